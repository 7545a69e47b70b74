/*
 * Turns mouse, touch, wheel and platform gesture input on one box into named control events,
 * mostly with JSON data. build() reads which events are wanted into Gates, and
 * installRecognizers() makes the matching recognisers when those flags change; their callbacks
 * filter and format the input and pass it to send(). Scale events have four sources: a one-pointer
 * drag, a touch pinch, a platform pinch and a trackpad scroll. Multi-touch taps bypass the
 * recognisers and are counted by fingerDown() and fingerUp().
 */
#include "ui/controls/gestures/gesture_detector_control.h"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include <QtCore/QDateTime>
#include <QtCore/QTimer>
#include <QtGui/QAccessible>
#include <QtGui/QGuiApplication>
#include <QtGui/QNativeGestureEvent>
#include <QtGui/QPointingDevice>
#include <QtGui/QStyleHints>
#include <QtGui/QWheelEvent>

#include "core/conventions.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/mouse_cursor.h"
#include "ui/host/mouse_cursors.h"
#include "ui/input/pinch_tracker.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/accessibility.h"

namespace zarn {

namespace {

using Json = nlohmann::ordered_json;

// Pixels of one wheel line, as scroll views take them.
constexpr double kWheelLinePixels = 20;
// The scroll distance that doubles the scale when a trackpad scroll scales.
constexpr double kScrollScaleDistance = 200;
// How long the fingers of a multi-touch stay down to make a multi long press.
constexpr int kMultiLongPressMs = 1000;

long long nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

Json kindOf(const input::PointerEvent& e)
{
    return input::pointerKindName(e.kind);
}

Json timestampOf(const input::PointerEvent& e)
{
    // A timestamp of 0 is sent as JSON null, so the receiver does not take it for a real time.
    return e.timestamp ? Json(e.timestamp) : Json();
}

// The keys lx and ly hold the position within the box, gx and gy the one in the scene. The JSON
// type keeps insertion order, so "kind" comes first when it is asked for.
Json positions(const input::PointerEvent& e, bool withKind)
{
    Json data = Json::object();
    if (withKind)
        data["kind"] = kindOf(e);
    data["lx"] = e.local.x();
    data["ly"] = e.local.y();
    data["gx"] = e.scene.x();
    data["gy"] = e.scene.y();
    return data;
}

// There is no default case: a kind without a case of its own falls through to the unknown result
// below.
PointerDeviceKind deviceKindOf(input::PointerKind kind)
{
    switch (kind) {
    case input::PointerKind::mouse:
        return PointerDeviceKind::mouse;
    case input::PointerKind::touch:
        return PointerDeviceKind::touch;
    case input::PointerKind::stylus:
        return PointerDeviceKind::stylus;
    case input::PointerKind::invertedStylus:
        return PointerDeviceKind::invertedStylus;
    case input::PointerKind::trackpad:
        return PointerDeviceKind::trackpad;
    case input::PointerKind::unknown:
        break;
    }
    return PointerDeviceKind::unknown;
}

} // namespace

// One flag for each event that can be asked for. build() compares a fresh set with the stored one
// to decide whether the recognisers must be made anew, while the callbacks that stay installed
// read the stored set when they run.
struct GestureDetectorControl::Gates {
    bool tap = false, tapDown = false, tapUp = false;
    bool secondaryTap = false, secondaryTapDown = false, secondaryTapUp = false;
    bool doubleTap = false, doubleTapDown = false;
    bool longPressStart = false, longPressEnd = false;
    bool secondaryLongPressStart = false, secondaryLongPressEnd = false;
    bool horizontalStart = false, horizontalUpdate = false, horizontalEnd = false;
    bool verticalStart = false, verticalUpdate = false, verticalEnd = false;
    bool panStart = false, panUpdate = false, panEnd = false;
    bool scaleStart = false, scaleUpdate = false, scaleEnd = false;
    bool multiTap = false, multiLongPress = false;
    bool scroll = false, hover = false, enter = false, exit = false;

    // True when at least one recogniser is needed. Multi-touch, scroll, hover, enter and exit are
    // left out because they arrive through region callbacks or wheel() and need none.
    bool anyGesture() const
    {
        return tap || tapDown || tapUp || secondaryTap || secondaryTapDown || secondaryTapUp ||
               doubleTap || doubleTapDown || longPressStart || longPressEnd ||
               secondaryLongPressStart || secondaryLongPressEnd || horizontalStart ||
               horizontalUpdate || horizontalEnd || verticalStart || verticalUpdate ||
               verticalEnd || panStart || panUpdate || panEnd || anyScale();
    }
    bool anyScale() const { return scaleStart || scaleUpdate || scaleEnd; }
    bool anyMulti() const { return multiTap || multiLongPress; }
    bool operator==(const Gates&) const = default;
};

GestureDetectorBox::GestureDetectorBox(GestureDetectorControl& control) : m_control(control) {}

QSizeF GestureDetectorBox::performLayout(const layout::BoxConstraints& constraints)
{
    if (child())
        return SingleChildBox::performLayout(constraints);
    // Without a child the box fills the directions that have a limit and takes 0 in the others: a
    // largest size of 300 by infinity gives 300 by 0, which constrain() then raises to the minimum
    // if there is one.
    const QSizeF biggest = constraints.biggest();
    return constraints.constrain(QSizeF(std::isfinite(biggest.width()) ? biggest.width() : 0,
                                        std::isfinite(biggest.height()) ? biggest.height() : 0));
}

void GestureDetectorBox::accessiblePressAction()
{
    m_control.pressForScreenReader();
}

void GestureDetectorBox::wheelEvent(QWheelEvent* event)
{
    m_control.wheel(event);
}

// A native gesture the control does not handle goes on to the base class like other events, so a
// false from nativeGesture() must mean that nothing was consumed.
bool GestureDetectorBox::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture &&
        m_control.nativeGesture(static_cast<QNativeGestureEvent*>(event)))
        return true;
    return SingleChildBox::event(event);
}

// The hover, enter and exit callbacks are set once here and look at the gates and devices on each
// call, so a rebuild changes what they send without setting them again.
GestureDetectorControl::GestureDetectorControl(ControlHost& host)
    : ControlElement(host), m_box(new GestureDetectorBox(*this)),
      m_region(std::make_unique<input::PointerRegion>(m_box)), m_gates(std::make_unique<Gates>())
{
    m_region->setBehavior(input::HitBehavior::translucent);
    const long long created = nowMs();
    // Counting from creation means that an interval also holds back the first update: with a
    // dragInterval of 100, one that comes 60 ms after creation is not sent.
    for (Track* track : {&m_pan, &m_horizontal, &m_vertical, &m_hover})
        track->lastSent = created;

    // Hover, enter and exit.
    m_region->onEnter = [this](const input::PointerEvent& e) {
        if (!allowed(e) || !(m_gates->enter || m_gates->hover))
            return;
        // Stored even if only hover is wanted, so the first hover event measures its dx and dy
        // from the point of entry.
        m_hover.last = e.local;
        if (!m_gates->enter)
            return;
        Json data = {{"ts", timestampOf(e)}, {"kind", kindOf(e)}};
        data.update(positions(e, false));
        send("enter", data.dump());
    };
    m_region->onHover = [this](const input::PointerEvent& e) {
        if (!allowed(e) || !m_gates->hover)
            return;
        const long long now = nowMs();
        // With an interval of 50 and the last event sent at 1000, a move at 1050 is held back and
        // one at 1051 goes out. A move held back leaves m_hover.last alone, so the next dx and dy
        // cover the whole way since the last event sent.
        if (now - m_hover.lastSent <= m_hoverInterval)
            return;
        Json data = {{"ts", timestampOf(e)}, {"kind", kindOf(e)}};
        data.update(positions(e, false));
        data["dx"] = e.local.x() - m_hover.last.x();
        data["dy"] = e.local.y() - m_hover.last.y();
        m_hover.last = e.local;
        m_hover.lastSent = now;
        send("hover", data.dump());
    };
    m_region->onExit = [this](const input::PointerEvent& e) {
        if (!allowed(e) || !m_gates->exit)
            return;
        Json data = {{"ts", timestampOf(e)}, {"kind", kindOf(e)}};
        data.update(positions(e, false));
        send("exit", data.dump());
    };
}

GestureDetectorControl::~GestureDetectorControl()
{
    if (m_multiLongPress)
        m_multiLongPress->stop();
    // The region was built on the box, so it goes first.
    m_region.reset();
    delete m_box;
}

layout::RenderBox* GestureDetectorControl::box() const
{
    return m_box;
}

void GestureDetectorControl::send(const char* name, const std::optional<std::string>& data)
{
    debugLog("GestureDetector ", controlId(), " ", name);
    backend().triggerControlEvent(controlId(), name, data);
}

// A screen reader's press has no pointer, so it sends the plain tap without tap_down or tap_up and
// is not filtered by device.
void GestureDetectorControl::pressForScreenReader()
{
    if (m_gates->tap)
        send("tap");
}

bool GestureDetectorControl::allowed(const input::PointerEvent& event) const
{
    // No set means that the devices are not restricted. An empty set is different: it lets no
    // device through.
    return !m_devices || m_devices->count(deviceKindOf(event.kind));
}

void GestureDetectorControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("GestureDetector build: ", controlId());
    const auto gate = [&](const char* name) { return control.attrBool(name, false); };
    Gates g;
    g.tap = gate("onTap");
    g.tapDown = gate("onTapDown");
    g.tapUp = gate("onTapUp");
    g.secondaryTap = gate("onSecondaryTap");
    g.secondaryTapDown = gate("onSecondaryTapDown");
    g.secondaryTapUp = gate("onSecondaryTapUp");
    g.doubleTap = gate("onDoubleTap");
    g.doubleTapDown = gate("onDoubleTapDown");
    g.longPressStart = gate("onLongPressStart");
    g.longPressEnd = gate("onLongPressEnd");
    g.secondaryLongPressStart = gate("onSecondaryLongPressStart");
    g.secondaryLongPressEnd = gate("onSecondaryLongPressEnd");
    g.horizontalStart = gate("onHorizontalDragStart");
    g.horizontalUpdate = gate("onHorizontalDragUpdate");
    g.horizontalEnd = gate("onHorizontalDragEnd");
    g.verticalStart = gate("onVerticalDragStart");
    g.verticalUpdate = gate("onVerticalDragUpdate");
    g.verticalEnd = gate("onVerticalDragEnd");
    g.panStart = gate("onPanStart");
    g.panUpdate = gate("onPanUpdate");
    g.panEnd = gate("onPanEnd");
    g.scaleStart = gate("onScaleStart");
    g.scaleUpdate = gate("onScaleUpdate");
    g.scaleEnd = gate("onScaleEnd");
    g.multiTap = gate("onMultiTap");
    g.multiLongPress = gate("onMultiLongPress");
    g.scroll = gate("onScroll");
    g.hover = gate("onHover");
    g.enter = gate("onEnter");
    g.exit = gate("onExit");

    const std::optional<MouseCursor> cursor =
        parseMouseCursor(choiceText(control.findAttr("mouseCursor")));
    // A mouse cursor alone is reason enough for a detector; one with neither a cursor nor an event
    // is refused before any member is changed.
    if (!g.anyGesture() && !g.anyMulti() && !g.scroll && !cursor && !g.hover && !g.enter &&
        !g.exit)
        throw std::runtime_error("GestureDetector should have at least one event handler defined");

    m_multiTapTouches = control.attrInt("multiTapTouches", 0);
    m_dragInterval = control.attrInt("dragInterval", 0);
    m_hoverInterval = control.attrInt("hoverInterval", 0);
    m_trackpadScrollCausesScale = control.attrBool("trackpadScrollCausesScale", false);
    m_devices.reset();
    if (const auto names = parseStringList(control, "allowedDevices")) {
        // The set exists as soon as the attribute gives a list, and names that do not parse are
        // left out. A list of nothing but unknown names therefore blocks the devices instead of
        // lifting the restriction.
        m_devices.emplace();
        for (const std::string& name : *names)
            if (auto kind = parsePointerDeviceKind(name))
                m_devices->insert(*kind);
    }
    m_region->setCursor(cursor ? std::optional(toQtCursorShape(*cursor)) : std::nullopt);
    // A rebuild with the same flags keeps the recognisers, so a gesture in progress survives it.
    // The second test catches a region whose recognisers do not agree with what the flags need.
    if (!(g == *m_gates) || m_region->recognizers().empty() != !g.anyGesture()) {
        *m_gates = g;
        // The new gates must be stored by now, because installRecognizers() reads m_gates.
        installRecognizers();
    }
    // Fingers beyond the first: pinches and multi-touch.
    if (g.anyScale() || g.anyMulti()) {
        if (!m_region->onTouches)
            m_region->onTouches = [this](const input::TouchFrame& frame) { touches(frame); };
    } else {
        m_region->onTouches = nullptr;
    }
    if (g.anyMulti()) {
        // A mouse button counts as one finger; touches count through their frames.
        m_region->onPress = [this](const input::PointerEvent& e) {
            // Assigned on each press, so a touch or a device that is not allowed also clears the
            // flag, and the release that follows is not counted.
            m_buttonDown = e.kind != input::PointerKind::touch && allowed(e);
            if (m_buttonDown)
                fingerDown();
        };
        const auto up = [this] {
            // The exchange clears the flag as it reads it, so a press that gets both a release and
            // a cancel still lifts one finger only.
            if (std::exchange(m_buttonDown, false))
                fingerUp();
        };
        m_region->onRelease = [up](const input::PointerEvent&) { up(); };
        m_region->onCancel = up;
    } else {
        m_region->onPress = nullptr;
        m_region->onRelease = nullptr;
        m_region->onCancel = nullptr;
    }

    const ControlPtr content = childInSlot(model, "content");
    // The child is set before the accessibility call below, which takes the name from it.
    m_box->setChild(content ? childBox(content->id, childContext(model, context)) : nullptr);
    // A tappable detector is a button to screen readers, named by what it shows.
    if (g.tap && !control.attrBool("excludeFromSemantics", false))
        look::setAccessible(m_box, QAccessible::Button,
                            m_box->child() ? look::accessibleText(m_box->child()) : QString());
    else
        look::setAccessible(m_box, QAccessible::NoRole, QString(), std::nullopt, false);
}

// Replaces the recognisers with a set that fits the gates. The callbacks outlive this call, so
// they copy flags and names and refer to nothing local; the event names are string literals, which
// last as long as the program.
void GestureDetectorControl::installRecognizers()
{
    while (!m_region->recognizers().empty())
        m_region->removeRecognizer(m_region->recognizers().back().get());
    const Gates& g = *m_gates;

    // One recogniser for a button serves its down, up and tap events, and none is added when the
    // three are unwanted.
    const auto tapFamily = [this](Qt::MouseButton button, bool tap, bool down, bool up,
                                  const char* tapName, const char* downName, const char* upName) {
        if (!(tap || down || up))
            return;
        input::TapRecognizer* r = m_region->addTap();
        r->setButtons(button);
        if (down)
            r->onTapDown = [this, downName](const input::PointerEvent& e) {
                if (allowed(e))
                    send(downName, positions(e, true).dump());
            };
        // Up and tap come from the same callback, so the order is fixed: tap_up with its position
        // goes out first, then tap without data.
        if (up || tap)
            r->onTapUp = [this, up, tap, upName, tapName](const input::PointerEvent& e) {
                if (!allowed(e))
                    return;
                if (up)
                    send(upName, positions(e, true).dump());
                if (tap)
                    send(tapName);
            };
    };
    tapFamily(Qt::LeftButton, g.tap, g.tapDown, g.tapUp, "tap", "tap_down", "tap_up");
    tapFamily(Qt::RightButton, g.secondaryTap, g.secondaryTapDown, g.secondaryTapUp,
              "secondary_tap", "secondary_tap_down", "secondary_tap_up");

    if (g.doubleTap || g.doubleTapDown) {
        input::DoubleTapRecognizer* r = m_region->addDoubleTap();
        if (g.doubleTapDown)
            r->onDoubleTapDown = [this](const input::PointerEvent& e) {
                if (allowed(e))
                    send("double_tap_down", positions(e, true).dump());
            };
        if (g.doubleTap)
            r->onDoubleTap = [this] { send("double_tap"); };
    }

    // Start and end share a recogniser for each button. The button is what tells the primary long
    // press from the secondary one, as both run the same code.
    const auto longPress = [this](Qt::MouseButton button, bool start, bool end,
                                  const char* startName, const char* endName) {
        if (!(start || end))
            return;
        input::LongPressRecognizer* r = m_region->addLongPress();
        r->setButtons(button);
        if (start)
            r->onLongPressStart = [this, startName](const input::PointerEvent& e) {
                if (allowed(e))
                    send(startName, positions(e, false).dump());
            };
        if (end)
            r->onLongPressEnd = [this, endName](const input::PointerEvent& e) {
                if (!allowed(e))
                    return;
                Json data = positions(e, false);
                // The release event carries its velocity in the delta.
                data["vx"] = e.delta.x();
                data["vy"] = e.delta.y();
                send(endName, data.dump());
            };
    };
    longPress(Qt::LeftButton, g.longPressStart, g.longPressEnd, "long_press_start",
              "long_press_end");
    longPress(Qt::RightButton, g.secondaryLongPressStart, g.secondaryLongPressEnd,
              "secondary_long_press_start", "secondary_long_press_end");

    struct DragNames {
        const char *start, *update, *end;
    };
    // Each axis has its own Track, so the interval and the last position of a pan do not disturb
    // those of a horizontal or vertical drag. The callbacks keep a reference to it, which holds
    // because the tracks are members of the control.
    const auto drag = [this](input::DragAxis axis, Track& track, bool start, bool update, bool end,
                             DragNames names) {
        if (!(start || update || end))
            return;
        input::DragRecognizer* r = m_region->addDrag(axis);
        // Also installed when only updates are wanted: it records where the drag began, and
        // without that the first dx and dy would be measured from an earlier drag.
        if (start || update)
            r->onStart = [this, &track, start, names](const input::PointerEvent& e) {
                if (!allowed(e))
                    return;
                track.last = e.local;
                if (!start)
                    return;
                Json data = positions(e, true);
                data["ts"] = timestampOf(e);
                send(names.start, data.dump());
            };
        if (update)
            r->onUpdate = [this, &track, axis, names](const input::PointerEvent& e) {
                if (!allowed(e))
                    return;
                const long long now = nowMs();
                // Held back like hover: with an interval of 16 and the last update sent at 1000,
                // one at 1016 is skipped and one at 1017 sent. A skipped step is not lost, since
                // dx and dy are measured from the last update sent.
                if (now - track.lastSent <= m_dragInterval)
                    return;
                Json data = {{"dx", e.local.x() - track.last.x()},
                             {"dy", e.local.y() - track.last.y()}};
                // The pd value is this event's own delta along the axis, not the distance since
                // the last update sent as in dx and dy. A pan has no single axis and sends null.
                data["pd"] = axis == input::DragAxis::horizontal ? Json(e.delta.x())
                             : axis == input::DragAxis::vertical ? Json(e.delta.y())
                                                                 : Json();
                data.update(positions(e, false));
                data["ts"] = timestampOf(e);
                track.last = e.local;
                track.lastSent = now;
                send(names.update, data.dump());
            };
        // The recogniser hands over just a velocity at the end, so the data has no position; pv
        // repeats the part along the axis and is null for a pan.
        if (end)
            r->onEnd = [this, axis, names](QPointF velocity) {
                Json data = Json::object();
                data["pv"] = axis == input::DragAxis::horizontal ? Json(velocity.x())
                             : axis == input::DragAxis::vertical ? Json(velocity.y())
                                                                 : Json();
                data["vx"] = velocity.x();
                data["vy"] = velocity.y();
                send(names.end, data.dump());
            };
    };
    drag(input::DragAxis::horizontal, m_horizontal, g.horizontalStart, g.horizontalUpdate,
         g.horizontalEnd,
         {"horizontal_drag_start", "horizontal_drag_update", "horizontal_drag_end"});
    drag(input::DragAxis::vertical, m_vertical, g.verticalStart, g.verticalUpdate, g.verticalEnd,
         {"vertical_drag_start", "vertical_drag_update", "vertical_drag_end"});
    drag(input::DragAxis::free, m_pan, g.panStart, g.panUpdate, g.panEnd,
         {"pan_start", "pan_update", "pan_end"});

    // Scale with one pointer follows its focal point at a scale of 1; a pinch of the platform
    // (nativeGesture) and a scaling trackpad scroll change the scale.
    if (g.anyScale()) {
        input::DragRecognizer* r = m_region->addDrag(input::DragAxis::free);
        r->onStart = [this](const input::PointerEvent& e) {
            if (!allowed(e))
                return;
            // Set even if scale_start is not wanted, because the end and cancel callbacks use it
            // to tell whether an allowed drag was under way.
            m_dragScale = true;
            m_scaleStart = m_scaleLast = e.scene;
            if (!m_gates->scaleStart)
                return;
            const QPointF local = m_box->mapFromScene(e.scene);
            send("scale_start", Json({{"fpx", e.scene.x()},
                                      {"fpy", e.scene.y()},
                                      {"lfpx", local.x()},
                                      {"lfpy", local.y()},
                                      {"pc", 1}})
                                    .dump());
        };
        r->onUpdate = [this](const input::PointerEvent& e) {
            if (!allowed(e) || !m_gates->scaleUpdate)
                return;
            // Not subject to dragInterval: each update is sent, with the focal movement since the
            // one before. The scales stay at 1 and the rotation at 0, as one pointer can give
            // neither.
            const QPointF delta = e.scene - m_scaleLast;
            m_scaleLast = e.scene;
            send("scale_update", Json({{"fpx", e.scene.x()},
                                       {"fpy", e.scene.y()},
                                       {"fpdx", delta.x()},
                                       {"fpdy", delta.y()},
                                       {"lfpx", e.local.x()},
                                       {"lfpy", e.local.y()},
                                       {"pc", 1},
                                       {"hs", 1.0},
                                       {"vs", 1.0},
                                       {"s", 1.0},
                                       {"r", 0.0}})
                                     .dump());
        };
        r->onEnd = [this](QPointF velocity) {
            // A drag refused at its start because of its device never set the flag, so it gets no
            // scale_end either.
            if (!std::exchange(m_dragScale, false))
                return;
            if (m_gates->scaleEnd)
                send("scale_end",
                     Json({{"pc", 0}, {"vx", velocity.x()}, {"vy", velocity.y()}}).dump());
        };
        // A second finger ends the one-finger scale; the pinch starts anew.
        r->onCancel = [this] {
            // The exchange stands first so that the flag is cleared even when scale_end is not
            // wanted. A pointer count of 1 sets this end apart from a normal one, which sends 0.
            if (std::exchange(m_dragScale, false) && m_gates->scaleEnd)
                send("scale_end", Json({{"pc", 1}, {"vx", 0.0}, {"vy", 0.0}}).dump());
        };
    }
}

// Takes the touch frames for two independent uses: counting fingers for the multi-touch events and
// feeding the pinch tracker. A device list without touch turns both off.
void GestureDetectorControl::touches(const input::TouchFrame& frame)
{
    if (m_devices && !m_devices->count(PointerDeviceKind::touch))
        return;
    if (m_gates->anyMulti()) {
        for (const input::TouchPoint& p : frame.points) {
            if (!p.own)
                continue;
            // In a cancelled frame each of the box's own points counts as lifted, whatever its
            // state, so a running multi long press is stopped.
            if (p.state == input::TouchPoint::State::pressed && !frame.cancelled)
                fingerDown();
            else if (p.state == input::TouchPoint::State::released || frame.cancelled)
                fingerUp();
        }
    }
    if (!m_gates->anyScale())
        return;
    // Made at the first frame that needs it and then kept. Its callbacks read m_gates when they
    // run, so they follow later builds.
    if (!m_touchPinch) {
        m_touchPinch = std::make_unique<input::PinchTracker>();
        m_touchPinch->onStart = [this](const input::ScaleDetails& d) {
            // The pinch takes over from the taps and drags of the first finger.
            if (auto* router = input::PointerRouter::of(m_box->window()))
                router->cancelPress();
            if (m_gates->scaleStart)
                send("scale_start", Json({{"fpx", d.focal.x()},
                                          {"fpy", d.focal.y()},
                                          {"lfpx", d.localFocal.x()},
                                          {"lfpy", d.localFocal.y()},
                                          {"pc", d.pointers}})
                                        .dump());
        };
        m_touchPinch->onUpdate = [this](const input::ScaleDetails& d) {
            if (m_gates->scaleUpdate)
                send("scale_update", Json({{"fpx", d.focal.x()},
                                           {"fpy", d.focal.y()},
                                           {"fpdx", d.focalDelta.x()},
                                           {"fpdy", d.focalDelta.y()},
                                           {"lfpx", d.localFocal.x()},
                                           {"lfpy", d.localFocal.y()},
                                           {"pc", d.pointers},
                                           {"hs", d.horizontalScale},
                                           {"vs", d.verticalScale},
                                           {"s", d.scale},
                                           {"r", d.rotation}})
                                         .dump());
        };
        m_touchPinch->onEnd = [this](const input::ScaleEnd& e) {
            if (m_gates->scaleEnd)
                send("scale_end", Json({{"pc", e.pointers},
                                        {"vx", e.velocity.x()},
                                        {"vy", e.velocity.y()}})
                                      .dump());
        };
    }
    // Presses and releases are passed on as well as moves, since the tracker has to see the whole
    // sequence to know how many fingers are down.
    m_touchPinch->feed(frame);
}

// With multiTapTouches at 3, the third finger gives a success and sets the count to 0, so a fourth
// one counts as 1. At 0 or 1 each finger that goes down is a success.
void GestureDetectorControl::fingerDown()
{
    // The count reaching the fingers needed is a success, and counting starts again.
    if (++m_fingers >= m_multiTapTouches) {
        m_fingers = 0;
        multiTap(true);
    }
}

// A single lifted finger resets the count and reports a failure, even after a success: a complete
// three-finger tap sends "true" and then "false" for each finger that lifts.
void GestureDetectorControl::fingerUp()
{
    m_fingers = 0;
    multiTap(false);
}

// A success starts the long press timer and a failure stops it, so multi_long_press is sent only
// if no finger lifts before the time is up. The timer works without the multi_tap event being
// wanted.
void GestureDetectorControl::multiTap(bool success)
{
    if (m_gates->multiLongPress) {
        if (success) {
            if (!m_multiLongPress) {
                m_multiLongPress = std::make_unique<QTimer>();
                m_multiLongPress->setSingleShot(true);
                QObject::connect(m_multiLongPress.get(), &QTimer::timeout,
                                 [this] { send("multi_long_press"); });
            }
            // Starting a timer that is already running restarts it, so another success before the
            // timeout begins the wait again.
            m_multiLongPress->start(kMultiLongPressMs);
        } else if (m_multiLongPress) {
            m_multiLongPress->stop();
        }
    }
    if (m_gates->multiTap)
        send("multi_tap", success ? "true" : "false");
}

void GestureDetectorControl::wheel(QWheelEvent* event)
{
    const Gates& g = *m_gates;
    // The device can be null; the event is then treated as coming from a wheel and cannot scale.
    const bool trackpad = event->pointingDevice() &&
                          event->pointingDevice()->type() == QInputDevice::DeviceType::TouchPad;
    // Scaling wins over scrolling: when both are wanted, a trackpad scroll that scales sends no
    // scroll event.
    const bool scales = g.anyScale() && trackpad && m_trackpadScrollCausesScale;
    if (!g.scroll && !scales) {
        // An ignored wheel event goes on to the items beneath, so a scroll view around the
        // detector still scrolls.
        event->ignore();
        return;
    }
    QPointF delta;
    if (!event->pixelDelta().isNull()) {
        // Qt's deltas are positive upwards and to the left, while the events count the other way:
        // a pixel delta of (0, -30) is sent as (0, 30).
        delta = -QPointF(event->pixelDelta());
    } else {
        const int lines = QGuiApplication::styleHints()->wheelScrollLines();
        // One wheel notch is 120 units. With 3 lines to a notch, an angle delta of (0, -120)
        // becomes 1 * 3 * 20 = 60 pixels down.
        delta = -QPointF(event->angleDelta()) / 120.0 * lines * kWheelLinePixels;
    }
    const QPointF local = event->position();
    const QPointF global = m_box->mapToScene(local);
    if (scales) {
        // A delta of -200 gives exp(1), about 2.72, a delta of 200 about 0.37 and no vertical
        // movement exactly 1. With the exponential, equal scrolls up and down multiply back to 1.
        // The factor belongs to this event alone and is not accumulated, and no scale_start or
        // scale_end goes with it.
        const double s = std::exp(-delta.y() / kScrollScaleDistance);
        if (g.scaleUpdate)
            send("scale_update", Json({{"fpx", global.x()},
                                       {"fpy", global.y()},
                                       {"fpdx", 0.0},
                                       {"fpdy", 0.0},
                                       {"lfpx", local.x()},
                                       {"lfpy", local.y()},
                                       {"pc", 0},
                                       {"hs", s},
                                       {"vs", s},
                                       {"s", s},
                                       {"r", 0.0}})
                                     .dump());
    } else {
        send("scroll", Json({{"gx", global.x()},
                             {"gy", global.y()},
                             {"lx", local.x()},
                             {"ly", local.y()},
                             {"dx", delta.x()},
                             {"dy", delta.y()}})
                           .dump());
    }
    // Accepted even if scale_update is not wanted, so a scroll that scales does not also move a
    // view around the detector.
    event->accept();
}

// Follows a platform pinch from its begin through the zoom steps to its end. The result tells the
// box whether the event was used; a false leaves it to the base class.
bool GestureDetectorControl::nativeGesture(QNativeGestureEvent* event)
{
    const Gates& g = *m_gates;
    if (!g.anyScale())
        return false;
    const QPointF local = event->position();
    const QPointF global = m_box->mapToScene(local);
    // Adds the focal point in scene and box coordinates to data given by value, so the caller's
    // keys come first in the result.
    const auto focal = [&](Json data) {
        data["fpx"] = global.x();
        data["fpy"] = global.y();
        data["lfpx"] = local.x();
        data["lfpy"] = local.y();
        return data;
    };
    switch (event->gestureType()) {
    case Qt::BeginNativeGesture:
        // Zoom and end events count only after a begin. The flag keeps a stray one from sending an
        // update or an end that has no start.
        m_pinching = true;
        m_pinch = 1.0;
        m_scaleStart = m_scaleLast = global;
        if (g.scaleStart)
            send("scale_start", focal(Json({{"pc", 2}})).dump());
        break;
    case Qt::ZoomNativeGesture: {
        if (!m_pinching)
            return false;
        // The platform reports each step as a fraction of the scale.
        m_pinch *= 1.0 + event->value();
        const QPointF delta = global - m_scaleLast;
        // Moved on even when updates are not wanted, so a handler added during the pinch gets the
        // movement of one step and not of the whole pinch.
        m_scaleLast = global;
        if (g.scaleUpdate) {
            Json data = focal(Json::object());
            data["fpdx"] = delta.x();
            data["fpdy"] = delta.y();
            data["pc"] = 2;
            data["hs"] = m_pinch;
            data["vs"] = m_pinch;
            data["s"] = m_pinch;
            data["r"] = 0.0;
            send("scale_update", data.dump());
        }
        break;
    }
    case Qt::EndNativeGesture:
        if (!m_pinching)
            return false;
        m_pinching = false;
        if (g.scaleEnd)
            send("scale_end", Json({{"pc", 0}, {"vx", 0.0}, {"vy", 0.0}}).dump());
        break;
    default:
        // Other kinds, such as rotation, are not used, which is why the updates above send a
        // rotation of 0.
        return false;
    }
    event->accept();
    return true;
}

} // namespace zarn
