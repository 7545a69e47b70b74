#pragma once
// The iOS context menu ("cupertinocontextmenu"): its "content" shows in place; a long press on it
// (or the Menu key, or Shift+F10, while the focus is inside it) lifts the content onto a modal
// route over a blurred, dimmed page, with the "action" children listed beneath it in a rounded
// group. The barrier, Escape or an action's press end the route and put the content back. It is
// built without the common wrappers.

#include <memory>

#include <QtCore/QPointer>

#include "ui/host/control_element.h"

namespace zarn {

namespace layout {
class FlexBox;
}

class ContainerBox;
class CupertinoSeparatedBox;
class DialogRoute;
class LiftHolderBox;

class CupertinoContextMenuControl : public ControlElement {
public:
    explicit CupertinoContextMenuControl(ControlHost& host);
    ~CupertinoContextMenuControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

    // Lifts the content and shows the actions (what a long press does); nothing while shown.
    void open();
    DialogRoute* route() const;
    ContainerBox* actionsGroup() const { return m_group; }

private:
    void placeContent();

    LiftHolderBox* m_holder;
    layout::FlexBox* m_menu;
    ContainerBox* m_group;
    CupertinoSeparatedBox* m_list;
    QPointer<layout::RenderBox> m_content;
    QPointer<DialogRoute> m_route;
    Brightness m_brightness = Brightness::light;
    bool m_haptics = false;
};

} // namespace zarn
