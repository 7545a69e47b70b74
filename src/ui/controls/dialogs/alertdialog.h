#pragma once
// The alert dialog ("alertdialog"): a Material 3 dialog shown as a modal route over the page
// while "open" is true, with an optional icon above its title, its content and a row of actions.
// It takes no room in the page (its box is empty). Opening shows it after the frame; closing from
// the Python side, a barrier press (unless "modal"), Escape (the same) or the control going away
// end the route, which writes "open" back as "false" and sends "dismiss" once. The children stay
// live while it shows; the dialog's own look is read when it opens.

#include <memory>

#include "ui/host/control_element.h"

namespace zarn {

namespace layout {
class ConstrainedBox;
class FlexBox;
class PaddingBox;
class AlignBox;
class ScrollBox;
}

class ContainerBox;
class DialogRouteOwner;
class OverflowBarBox;
struct DialogRouteSpec;

class AlertDialogControl : public ControlElement {
public:
    explicit AlertDialogControl(ControlHost& host);
    ~AlertDialogControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

    // The dialog's surface (shown inside its route while open).
    ContainerBox* surface() const { return m_surface; }
    DialogRouteOwner& owner() const { return *m_owner; }

private:
    // Places the children in the surface; false when there is nothing to show.
    bool buildSurface(const ControlViewModel& model, const BuildContext& context);
    // The route's look and behaviour from the record as it is now.
    DialogRouteSpec routeSpec(const Control& control, const BuildContext& context) const;

    layout::ConstrainedBox* m_empty;
    ContainerBox* m_surface;
    layout::FlexBox* m_column;
    layout::PaddingBox* m_iconPad;
    layout::AlignBox* m_iconAlign;
    layout::PaddingBox* m_titlePad;
    layout::AlignBox* m_titleAlign;
    layout::PaddingBox* m_contentPad;
    layout::ScrollBox* m_scroll;
    layout::PaddingBox* m_actionsPad;
    OverflowBarBox* m_actions;
    std::vector<layout::PaddingBox*> m_actionPads;
    std::unique_ptr<DialogRouteOwner> m_owner;
};

} // namespace zarn
