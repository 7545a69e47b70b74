#pragma once
// What rows and columns share: their children in a line along the layout's axis, or in a
// wrapping flow with "wrap", handed to the scrollable wrapper.

#include <memory>

#include "ui/host/control_element.h"
#include "ui/layout/layout_types.h"

namespace zarn {

namespace layout {
class FlexBox;
class WrapBox;
} // namespace layout

class ScrollableControl;

class FlexControlBase : public ControlElement {
public:
    ~FlexControlBase() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override { return m_outer; }
    bool readsChildAttributes() const override { return false; }

    // The layout box in use: the line or the wrapping flow.
    layout::FlexBox* flexBox() const { return m_flex; }
    layout::WrapBox* wrapBox() const { return m_wrap; }
    ScrollableControl& scrollable() const { return *m_scrollable; }

protected:
    // `displayName` is the name in the build log ("Row", "Column"); `crossAttr` the attribute of
    // the cross-axis alignment.
    FlexControlBase(ControlHost& host, layout::Axis axis, const char* displayName,
                    const char* crossAttr);

private:
    layout::Axis m_axis;
    const char* m_displayName;
    const char* m_crossAttr;
    layout::FlexBox* m_flex = nullptr;
    layout::WrapBox* m_wrap = nullptr;
    layout::RenderBox* m_outer = nullptr;
    std::unique_ptr<ScrollableControl> m_scrollable;
};

} // namespace zarn
