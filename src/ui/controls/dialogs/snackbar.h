#pragma once
// The snack bar ("snackbar"): a brief message at the bottom of the window, shown by the page's
// message host when "open" turns true (the client writes it back as "false" at once, so the next
// "true" shows it again). Its content, an optional action button ("action", sending "action")
// and close icon; fixed (spanning the window) or floating (inset, or "width" wide). A swipe in
// its "dismissDirection" (down unless given) past 40 % of its size, or a fling that way, takes it
// away. It takes no room in the page.

#include <memory>
#include <optional>

#include "decode/named_choices.h"
#include "ui/host/control_element.h"

namespace zarn {

namespace input {
class PointerRegion;
}

namespace layout {
class ConstrainedBox;
class FlexBox;
class PaddingBox;
}

class ButtonBox;
class ContainerBox;
struct MessageRequest;

class SnackBarControl : public ControlElement {
public:
    explicit SnackBarControl(ControlHost& host);
    ~SnackBarControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

    ContainerBox* surface() const { return m_surface; }
    ButtonBox* actionButton() const { return m_action; }
    ButtonBox* closeButton() const { return m_close; }

private:
    void buildLook(const Control& control, const BuildContext& context);
    void refreshButtons();
    void show(const Control& control);
    void setDismissDirection(DismissDirection direction, bool rightToLeft);
    void swipeEnded(QPointF velocity);

    layout::ConstrainedBox* m_empty;
    ContainerBox* m_surface;
    layout::PaddingBox* m_padding;
    layout::FlexBox* m_row;
    layout::PaddingBox* m_contentPad;
    ButtonBox* m_action;
    ButtonBox* m_close;
    input::PointerRegion* m_swipe = nullptr;
    DismissDirection m_direction = DismissDirection::none;
    bool m_rightToLeft = false;
    QPointF m_swiped; // how far the surface moved
    bool m_lastOpen = false;
    Color m_actionColor = 0;
    Color m_closeColor = 0;
    std::unique_ptr<QObject> m_context;
};

} // namespace zarn
