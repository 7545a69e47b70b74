#pragma once
// The iOS alert ("cupertinoalertdialog", and "alertdialog" under the adaptive rule): a 270 wide
// translucent, blurred panel rounded by 14 with its title and content centred and its actions
// below a hairline, two side by side, more stacked. It follows the alert dialog's "open"
// lifecycle: shown as a modal route while "open" is true; closing from Python, a barrier press or
// Escape (neither while "modal") or the control going away end it, which writes "open" back as
// "false" and sends "dismiss" once.

#include <memory>
#include <vector>

#include "ui/host/control_element.h"

namespace zarn {

namespace layout {
class AlignBox;
class ConstrainedBox;
class FlexBox;
class PaddingBox;
class ScrollBox;
}

class ContainerBox;
class CupertinoSeparatedBox;
class DialogRouteOwner;
struct DialogRouteSpec;

class CupertinoAlertDialogControl : public ControlElement {
public:
    explicit CupertinoAlertDialogControl(ControlHost& host);
    ~CupertinoAlertDialogControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

    ContainerBox* surface() const { return m_surface; }
    CupertinoSeparatedBox* actions() const { return m_actions; }
    DialogRouteOwner& owner() const { return *m_owner; }

private:
    bool buildSurface(const ControlViewModel& model, const BuildContext& context);
    DialogRouteSpec routeSpec(const Control& control, const BuildContext& context) const;

    layout::ConstrainedBox* m_empty;
    ContainerBox* m_surface;
    layout::FlexBox* m_column;
    layout::ScrollBox* m_scroll;
    layout::FlexBox* m_texts;
    layout::PaddingBox* m_titlePad;
    layout::AlignBox* m_titleAlign;
    layout::PaddingBox* m_contentPad;
    layout::AlignBox* m_contentAlign;
    ContainerBox* m_divider;
    CupertinoSeparatedBox* m_actions;
    std::unique_ptr<DialogRouteOwner> m_owner;
    std::shared_ptr<const TextStyle> m_titleStyle, m_contentStyle, m_actionStyle;
};

} // namespace zarn
