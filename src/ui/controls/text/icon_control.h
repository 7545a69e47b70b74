#pragma once
// The icon control: a glyph of the Material or iOS-style icon fonts by name, in a size and
// colour.

#include "ui/host/control_element.h"

namespace zarn {

class IconBox;

class IconControl : public ControlElement {
public:
    explicit IconControl(ControlHost& host);
    ~IconControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    IconBox* iconBox() const { return m_box; }

private:
    IconBox* m_box;
};

} // namespace zarn
