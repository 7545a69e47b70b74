#pragma once
// A scaffold placed anywhere in a page: its own app bar, content, drawers, bottom sheet,
// navigation bar and floating action button, chosen by the children's slot names.

#include <memory>

#include "ui/host/control_element.h"

namespace zarn {

class DrawerSync;
class ScaffoldBox;

class PageletControl : public ControlElement {
public:
    explicit PageletControl(ControlHost& host);
    ~PageletControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ScaffoldBox* scaffold() const { return m_scaffold; }

private:
    ScaffoldBox* m_scaffold;
    std::unique_ptr<DrawerSync> m_drawers;
};

} // namespace zarn
