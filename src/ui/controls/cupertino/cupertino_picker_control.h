#pragma once
// The iOS picker ("cupertinopicker"): its visible children on a wheel, each centred, the one in
// the middle chosen; the child in slot "selection_overlay" (or the iOS band) over the middle.
// "selectedIndex" is read once, when the element is made; each new item in the middle writes it
// back and sends "change" with its index.

#include <memory>

#include <QtCore/QPointer>
#include <vector>

#include "ui/host/control_element.h"

namespace zarn {

class CupertinoWheelBox;
struct TextStyle;

class CupertinoPickerControl : public ControlElement {
public:
    explicit CupertinoPickerControl(ControlHost& host);
    ~CupertinoPickerControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    CupertinoWheelBox* wheel() const { return m_wheel; }

private:
    CupertinoWheelBox* m_wheel;
    std::vector<QPointer<layout::RenderBox>> m_items;
    std::shared_ptr<const TextStyle> m_itemStyle;
    bool m_built = false;
};

} // namespace zarn
