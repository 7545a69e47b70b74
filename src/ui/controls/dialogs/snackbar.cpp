/*
 * Puts a message surface into the window's message host when "open" rises to true, while the page
 * itself only receives an empty box. A build that opens the bar fills in its content and look at
 * once, then leaves the showing to a zero timer, which also resets "open". Later builds refresh
 * the surface only while it is the host's current bar. The buttons and the swipe share that test:
 * each acts on the host only if this surface is still current. A drag shifts the surface directly,
 * and its end undoes the shift before deciding on dismissal.
 */
#include "ui/controls/dialogs/snackbar.h"

#include <QtCore/QObject>
#include <QtGui/QAccessible>
#include <QtQuick/QQuickWindow>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/borders.h"
#include "decode/edge_insets.h"
#include "decode/named_choices.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/dialogs/dialog_look.h"
#include "ui/controls/dialogs/message_host.h"
#include "ui/controls/layout/container_box.h"
#include "ui/host/control_host.h"
#include "ui/host/layout_conversions.h"
#include "ui/input/pointer_routing.h"
#include "ui/layout/constrained_box.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/padding_box.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {
constexpr const char* kSnackBar = "snackbar";
constexpr const char* kNoContent = "SnackBar.content must be provided and visible";
} // namespace

// m_row is created under m_padding and has no delete of its own in the destructor; the other boxes
// start without a parent and are deleted there one by one.
SnackBarControl::SnackBarControl(ControlHost& host)
    : ControlElement(host), m_empty(new layout::ConstrainedBox()), m_surface(new ContainerBox()),
      m_padding(new layout::PaddingBox()), m_row(new layout::FlexBox(m_padding)),
      m_contentPad(new layout::PaddingBox()), m_action(new ButtonBox()), m_close(new ButtonBox()),
      m_context(std::make_unique<QObject>())
{
    // This box stands in the page for the control, and build and show find the window through it,
    // not through the surface.
    m_empty->setFixedSize(0, 0);
    m_surface->setChild(m_padding);
    m_row->setDirection(layout::Axis::Horizontal);
    m_row->setCrossAxisAlignment(layout::CrossAxisAlignment::Center);
    // The text takes all the width the buttons leave, which pushes them to the end of the row.
    m_contentPad->setFlex(1, layout::FlexFit::Tight);
    // The event goes out before the bar is hidden. The bar is hidden only if it is still the
    // current one, so a late press can't hide another control's message.
    m_action->states().onActivate = [this] {
        debugLog("SnackBar ", controlId(), " clicked!");
        backend().triggerControlEvent(controlId(), "action");
        if (MessageHost* messages = MessageHost::existing(m_surface->window()))
            if (messages->currentSnackBar() == m_surface)
                messages->hideCurrentSnackBar();
    };
    m_close->states().onActivate = [this] {
        if (MessageHost* messages = MessageHost::existing(m_surface->window()))
            if (messages->currentSnackBar() == m_surface)
                messages->hideCurrentSnackBar();
    };
}

SnackBarControl::~SnackBarControl()
{
    // The swipe region goes first: it was created under the surface, and its drag callbacks hold
    // this control.
    delete m_swipe;
    // Gone with its control, shown or queued.
    for (QQuickItem* item : {static_cast<QQuickItem*>(m_surface), static_cast<QQuickItem*>(m_empty)})
        if (MessageHost* messages = MessageHost::existing(item->window()))
            messages->forget(m_surface);
    // Destroying the context object cancels a pending zero timer from build, whose callback would
    // otherwise run on a deleted control.
    m_context.reset();
    // The content box came from childBox and is not deleted here, so it is let go before its
    // holder is. The row likewise lets go of its three boxes before they are deleted.
    m_contentPad->setChild(nullptr);
    m_row->setChildren({});
    delete m_action;
    delete m_close;
    delete m_contentPad;
    m_surface->setChild(nullptr);
    delete m_padding;
    delete m_surface;
    delete m_empty;
}

layout::RenderBox* SnackBarControl::box() const { return m_empty; }

// Most values follow one order: the control's attribute, then the theme, then the design token,
// then a colour of the scheme or a fixed number. A new setting should keep that order, so that the
// more specific source wins.
void SnackBarControl::buildLook(const Control& control, const BuildContext& context)
{
    const Theme& theme = themeOf(context);
    const ColorScheme& scheme = theme.colorScheme;
    const SnackBarTheme& snackTheme = theme.components.snackBar;
    // show works out the same choice again for the placement. The two must agree, or a bar placed
    // as floating would get the square corners of a fixed one.
    const bool floating = parseSnackBarBehavior(choiceText(control.findAttr("behavior")),
                                                snackTheme.behavior.value_or(SnackBarBehavior::fixed))
                              .value_or(SnackBarBehavior::fixed) == SnackBarBehavior::floating;

    SurfaceLook surface;
    surface.color = attrColor(control, "bgColor", &scheme)
                        .value_or(snackTheme.backgroundColor.value_or(
                            look::tokenColor(scheme, kSnackBar, "container-color")
                                .value_or(*scheme.inverseSurface)));
    surface.elevation = control.attrDouble(
        "elevation",
        snackTheme.elevation.value_or(look::tokenNumber(kSnackBar, "container-elevation", 6)));
    surface.shadowColor = look::tokenColor(scheme, kSnackBar, "container-shadow-color")
                              .value_or(*scheme.shadow);
    surface.shape = parseOutlinedBorder(control, "shape");
    if (!surface.shape)
        surface.shape = snackTheme.shape;
    // A fixed snack bar spans the window with square corners; a floating one rounds them.
    surface.radius = floating ? look::tokenNumber(kSnackBar, "container-shape", 4) : 0;
    applySurfaceLook(*m_surface, surface);
    m_surface->setClipBehavior(
        *parseClip(choiceText(control.findAttr("clipBehavior")), Clip::hardEdge));

    const std::string action = control.attrString("action", "");
    const bool showClose = control.attrBool("showCloseIcon", snackTheme.showCloseIcon.value_or(false));
    m_actionColor = attrColor(control, "actionColor", &scheme)
                        .value_or(snackTheme.actionTextColor.value_or(
                            look::tokenColor(scheme, kSnackBar, "action-label-text-color")
                                .value_or(*scheme.inversePrimary)));
    m_closeColor = attrColor(control, "closeIconColor", &scheme)
                       .value_or(snackTheme.closeIconColor.value_or(
                           look::tokenColor(scheme, kSnackBar, "icon-color")
                               .value_or(*scheme.onInverseSurface)));
    // A button that is not wanted keeps its old look here; it is left out of the row and hidden
    // below.
    if (!action.empty())
        setUpFlatButton(*m_action, theme, QString::fromStdString(action), {}, m_actionColor);
    if (showClose)
        setUpFlatButton(*m_close, theme, {}, "close", m_closeColor);
    // The order is content, action, close icon. The list is made afresh on each call, so a button
    // appears or goes when its attribute changes while the bar is shown.
    std::vector<layout::RenderBox*> row{m_contentPad};
    if (!action.empty())
        row.push_back(m_action);
    if (showClose)
        row.push_back(m_close);
    m_row->setChildren(row);
    m_row->setRightToLeft(context.rightToLeft);
    setDismissDirection(*parseDismissDirection(choiceText(control.findAttr("dismissDirection")),
                                               snackTheme.dismissDirection.value_or(DismissDirection::down)),
                        context.rightToLeft);
    // A button left out of the row still exists as an item, so its visibility has to be set as
    // well.
    m_action->setVisible(!action.empty());
    m_close->setVisible(showClose);
    // 16 before the text; the buttons sit 8 from the end, the text alone 16.
    const bool buttons = !action.empty() || showClose;
    m_padding->setPadding(toMargins(parseEdgeInsets(control, "padding")
                                        .value_or(EdgeInsets{16, 0, buttons ? 8.0 : 16.0, 0})));
    // The 14 above and below belongs to the text alone, so it does not add to the height of the
    // buttons. A "padding" attribute replaces only the outer padding, not this one.
    m_contentPad->setPadding({0, 14, buttons ? 8.0 : 0.0, 14});
}

// Makes the drag region anew only when the direction changes, so that an ordinary rebuild of a
// shown bar does not break off a swipe under way.
void SnackBarControl::setDismissDirection(DismissDirection direction, bool rightToLeft)
{
    // Stored before the early return, because the drag handler reads it at each move and the text
    // direction can change while the dismiss direction stays the same.
    m_rightToLeft = rightToLeft;
    if (direction == m_direction && (m_swipe || direction == DismissDirection::none))
        return;
    m_direction = direction;
    delete m_swipe;
    m_swipe = nullptr;
    if (direction == DismissDirection::none)
        return;
    // Up, down and vertical fall to the vertical axis; none has already returned.
    const bool across = direction == DismissDirection::horizontal ||
                        direction == DismissDirection::startToEnd ||
                        direction == DismissDirection::endToStart;
    m_swipe = new input::PointerRegion(m_surface);
    m_swipe->setBehavior(input::HitBehavior::translucent);
    m_swipe->setCursor(std::nullopt);
    input::DragRecognizer* drag =
        m_swipe->addDrag(across ? input::DragAxis::horizontal : input::DragAxis::vertical);
    // m_swiped counts from zero for each drag and holds the shift already applied to the surface.
    drag->onStart = [this](const input::PointerEvent&) { m_swiped = {}; };
    drag->onUpdate = [this](const input::PointerEvent& event) {
        // The surface follows the pointer in the directions that dismiss it.
        QPointF moved = m_swiped + event.delta;
        const bool forward = !m_rightToLeft; // start to end runs right
        switch (m_direction) {
        // The total shift is clamped, not the single step. With start to end running right, a
        // shift of 10 and a step of -25 give -15, clamped to 0, so the surface goes back by 10 and
        // stops at its place.
        case DismissDirection::startToEnd: moved.setX(forward ? std::max(0.0, moved.x()) : std::min(0.0, moved.x())); break;
        case DismissDirection::endToStart: moved.setX(forward ? std::min(0.0, moved.x()) : std::max(0.0, moved.x())); break;
        case DismissDirection::up: moved.setY(std::min(0.0, moved.y())); break;
        case DismissDirection::down: moved.setY(std::max(0.0, moved.y())); break;
        // Horizontal and vertical dismiss both ways, so their shift is not clamped.
        default: break;
        }
        // Only the difference is added, which keeps the position the surface had before the drag
        // as the base.
        m_surface->setPosition(m_surface->position() + (moved - m_swiped));
        m_swiped = moved;
    };
    drag->onEnd = [this](QPointF velocity) { swipeEnded(velocity); };
    // A cancelled drag ends with zero velocity: it can still dismiss by distance, but never as a
    // fling.
    drag->onCancel = [this] { swipeEnded({}); };
}

void SnackBarControl::swipeEnded(QPointF velocity)
{
    // Far enough, or flung the way it moved: gone; otherwise back in place.
    constexpr double kFling = 700;
    const QPointF moved = m_swiped;
    // The shift is taken back before the decision, so the surface is at its own place whether it
    // stays or is removed.
    m_surface->setPosition(m_surface->position() - moved);
    m_swiped = {};
    const bool across = m_swipe && m_direction != DismissDirection::up &&
                        m_direction != DismissDirection::down && m_direction != DismissDirection::vertical;
    const double distance = across ? moved.x() : moved.y();
    const double extent = across ? m_surface->width() : m_surface->height();
    const double speed = across ? velocity.x() : velocity.y();
    // A bar 48 high must move at least 19.2. The test for a positive extent keeps a surface
    // without size from counting as far, since 0 >= 0 would hold.
    const bool far = extent > 0 && std::abs(distance) >= 0.4 * extent;
    // Speed and shift must have the same sign: a shift of 5 with a speed of 900 dismisses, with
    // -900 it does not. Without any shift there is no fling.
    const bool flung = distance != 0 && std::abs(speed) > kFling && (speed > 0) == (distance > 0);
    if (!far && !flung)
        return;
    if (MessageHost* messages = MessageHost::existing(m_surface->window()))
        if (messages->currentSnackBar() == m_surface)
            messages->removeCurrentSnackBar();
}

// Turns the attributes into a request for the host. When there is no host it returns quietly, and
// the caller still writes "open" back.
void SnackBarControl::show(const Control& control)
{
    MessageHost* messages = MessageHost::of(m_empty->window());
    if (!messages)
        return;
    const Theme& theme = themeOf(host().context());
    const SnackBarTheme& snackTheme = theme.components.snackBar;
    MessageRequest request;
    request.box = m_surface;
    request.floating = parseSnackBarBehavior(choiceText(control.findAttr("behavior")),
                                             snackTheme.behavior.value_or(SnackBarBehavior::fixed))
                           .value_or(SnackBarBehavior::fixed) == SnackBarBehavior::floating;
    request.width = control.attrDouble("width");
    if (!request.width)
        request.width = snackTheme.width;
    // With a width the margin has no say.
    if (!request.width)
        request.margin = parseEdgeInsets(control, "margin")
                             .value_or(snackTheme.insetPadding.value_or(EdgeInsets{15, 5, 15, 10}));
    // The limit is applied before the cast, so a huge duration ends at 1073741824 ms, about 12
    // days, and does not overflow the int; a negative one becomes 0.
    request.durationMs = int(std::clamp<long long>(control.attrInt("duration", 4000), 0, 1 << 30));
    const std::string id = controlId();
    request.onVisible = [this, id] {
        debugLog("SnackBar.onVisible(", id, ")");
        backend().triggerControlEvent(id, "visible");
    };
    // Screen readers announce an alert as it appears, by its text.
    look::setAccessible(m_surface, QAccessible::AlertMessage, look::accessibleText(m_contentPad));
    // The current bar is taken away first, so the new one does not have to wait for it to run out.
    messages->removeCurrentSnackBar();
    messages->showSnackBar(std::move(request));
}

void SnackBarControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const bool open = control.attrBool("open", false);
    debugLog("Current open state: ", m_lastOpen);
    debugLog("New open state: ", open);
    // Only the change from false to true opens the bar. A change back to false just arms the next
    // opening; build does not hide a bar that is up.
    const bool opening = open && !m_lastOpen;
    // Stored before the returns and the throw below, so a failed opening is reported once and not
    // again on each build with "open" still true.
    m_lastOpen = open;

    const ControlPtr content = childInSlot(model, "content");
    const bool shown = MessageHost::existing(m_empty->window()) &&
                       (MessageHost::existing(m_empty->window())->currentSnackBar() == m_surface);
    if (!opening && !shown)
        return;
    // Missing content is an error only when opening; a bar already on display just loses its text.
    if (!content) {
        if (opening)
            throw ControlBuildError(kNoContent, "");
        m_contentPad->setChild(nullptr);
        return;
    }
    BuildContext children = childContext(model, context);
    const Theme& theme = themeOf(context);
    TextStyle style = dialogLookStyle(theme, kSnackBar, "supporting-text");
    if (theme.components.snackBar.contentTextStyle)
        style = style.merge(*theme.components.snackBar.contentTextStyle);
    // The theme's text style is merged over the token style, and icons in the content take the
    // resulting text colour.
    children.defaultTextStyle = std::make_shared<const TextStyle>(style);
    children.defaultIconColor = style.color;
    m_contentPad->setChild(childBox(content->id, children));
    buildLook(control, context);
    if (!opening)
        return;
    const std::string id = controlId();
    // After the frame: show it, and write "open" back so that the next "true" shows it again.
    QTimer::singleShot(0, m_context.get(), [this, id] {
        // The control is read again because its attributes may have changed since the build, or it
        // may be gone.
        const ControlPtr& now = host().control();
        if (!now)
            return;
        show(*now);
        backend().updateControlState(id, {{"open", "false"}});
    });
}

} // namespace zarn
