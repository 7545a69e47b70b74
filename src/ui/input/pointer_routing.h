#pragma once
// Pointer routing: one router per window hit-tests the item tree from the top layer down and
// hands pointer input to the regions that controls register, so that the pointer reaches exactly
// what the user sees under it.
//
// Hit testing. The router walks the items of the window from the top: children before their
// parent, a parent's children from the highest z (and, at equal z, the last) down, as Qt paints
// them; an item that clips its children is only entered where it contains the point. Each item
// takes part by its HitMode:
//   - automatic (every item nobody declared): an item that accepts Qt mouse buttons or hover is
//     native input (a text field, a QML control that handles its own pointer); an item that
//     paints (ItemHasContents) is solid; any other item is transparent;
//   - solid: hit wherever item->contains(point); the pointer stops there;
//   - transparent: never hit itself, its children are still tested;
//   - ignoreSubtree: neither the item nor anything below it is hit ("ignoreInteractions");
//   - passThrough: the item and its children are hit as with automatic, but the item's parent
//     hears of no hit, so what is painted below the item is tested (and hit) as well.
// A PointerRegion on an item adds its HitBehavior (opaque: like solid; translucent: on the path
// where the item contains the point but lets what lies beneath be hit as well; deferToChild: on
// the path only where something inside the item is hit). The hit path lists, innermost first,
// every hit item and every region whose item contains the point above a hit.
//
// Delivery. When the first entry of the path is native input, the event goes on through Qt's
// own delivery to that item (keyboard focus, text selection and QML controls work as usual).
// Otherwise the router keeps the event from Qt (so nothing covered gets it) and dispatches it:
//   - hover: every enabled region on the path is hovered ("inside"); a region gets onEnter when
//     it joins the path, onHover while the pointer moves inside it, onExit when it leaves the
//     path. Moving from an outer region into an inner one sends nothing to the outer one. Hover
//     is tracked for mouse pointers, while buttons are held too, and again after each frame, so
//     a region that moves under a resting pointer is entered or left.
//   - cursor: the innermost enabled region on the path that sets a cursor decides it; without
//     one the arrow shows (native items keep the cursor Qt gives them).
//   - press, move, release, cancel: every enabled region on the path at the press gets them, in
//     path order, for the whole press (the press "captures" its regions until the release).
//   - touch: a touch sequence drives the press above with its first finger. Besides, every
//     finger is hit-tested where it goes down, and each enabled region on its path that has
//     onTouches follows the sequence from then on: it gets every touch event as a TouchFrame
//     (all fingers on the screen, each marked when it went down on the region) until the last
//     finger is up. Multi-finger gestures (pinch, multi-tap, several drags at once) are built on
//     these frames; cancelPress() ends the routed press when such a gesture takes over.
//   - gestures: the recognisers of the regions on the path at the press compete in one arena
//     per press, as in a retained toolkit. A recogniser wins by accepting (a long press at its
//     deadline, a drag past its slop), which rejects all others; one that rejects itself (a tap
//     moved beyond the tap slop, a long press released early) leaves the others; when one
//     member is left it wins; at the release an undecided arena goes to its first member, the
//     innermost. So a short tap on a child that handles only long press reaches the parent's
//     tap, a long press goes to the child, and a drag beyond the slop cancels a pending tap.
//     A double tap holds the arena of its first press open past the release: the taps there
//     wait until a second press near it within kDoubleTapTimeout makes it the winner (the taps
//     are cancelled), or until the time runs out or a press lands elsewhere (the taps go on).
//
// How a control uses it (the container is the reference user):
//
//   auto* region = new input::PointerRegion(myBox);            // owned by the item
//   region->setBehavior(input::HitBehavior::opaque);
//   region->setCursor(Qt::PointingHandCursor);                 // std::nullopt: what lies beneath
//   region->onEnter = [](const input::PointerEvent&) { ... };  // hover; isHovered() as state
//   region->onExit = [](const input::PointerEvent&) { ... };
//   region->onPress = [](const input::PointerEvent&) { ... };  // raw; isPressed() as state
//   input::TapRecognizer* tap = region->addTap();
//   tap->onTapDown = [](const input::PointerEvent& e) { ... e.local ... };
//   tap->onTap = [] { send "click" };
//   tap->onTapCancel = [] { ... };
//   input::LongPressRecognizer* hold = region->addLongPress();
//   hold->onLongPressStart = [](const input::PointerEvent&) { send "long_press" };
//   input::DragRecognizer* pan = region->addDrag(input::DragAxis::free);
//   pan->onUpdate = [](const input::PointerEvent& e) { ... e.delta ... };
//   region->setEnabled(false);   // disabled: no callbacks, no gestures, no cursor; still hit
//   input::setHitMode(item, input::HitMode::ignoreSubtree);     // "ignoreInteractions"
//
// A region's item only needs to be in a window; the router of that window is made on first
// use and installs itself as an event filter on the window. The regions' own items should not
// accept Qt mouse buttons or hover (they would count as native input): the router delivers to
// them. Keyboard input is not routed: controls take focus and keys through Qt as usual;
// setFocusOnPress(true) gives the region's item active focus on a press.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QPointer>

class QQuickItem;
class QQuickWindow;

namespace zarn::input {

// How far a pressed pointer may move and still make a tap or long press (logical pixels).
inline constexpr double kTapSlop = 18;
// How far a pointer must move along its axis before a drag claims the press: mouse pointers are
// precise, touches are not. A free (pan) drag needs twice the distance.
inline constexpr double kMouseDragSlop = 1;
inline constexpr double kTouchDragSlop = 18;
// How long a press must last to become a long press.
inline constexpr std::chrono::milliseconds kLongPressTimeout{500};
// How soon and how near the second press of a double tap comes after the first one's release.
inline constexpr std::chrono::milliseconds kDoubleTapTimeout{300};
inline constexpr double kDoubleTapSlop = 100;

enum class PointerKind { mouse, touch, stylus, invertedStylus, trackpad, unknown };

// The name a pointer kind has in event data ("mouse", "touch", "stylus", "invertedStylus",
// "trackpad", "unknown").
const char* pointerKindName(PointerKind kind);

struct PointerEvent {
    QPointF local;  // in the coordinates of the item of the region or recogniser
    QPointF scene;  // in window coordinates
    QPointF delta;  // scene movement since the previous event of this press or hover
    Qt::MouseButton button = Qt::NoButton; // the button that went down or up
    Qt::MouseButtons buttons;              // the buttons held
    Qt::KeyboardModifiers modifiers;
    PointerKind kind = PointerKind::mouse;
    quint64 timestamp = 0; // milliseconds, as the platform stamps its events
};

// One finger of a touch frame.
struct TouchPoint {
    enum class State { pressed, moved, stationary, released };
    int id = -1;
    QPointF local; // in the coordinates of the region's item
    QPointF scene;
    State state = State::stationary;
    bool own = false;    // it went down on the region
    bool routed = false; // it drives the routed press (taps, long presses, drags)
};

// The fingers of one touch event, as a region that follows the sequence sees them.
struct TouchFrame {
    std::vector<TouchPoint> points; // every finger on the screen, released ones last time
    Qt::KeyboardModifiers modifiers;
    PointerKind kind = PointerKind::touch;
    quint64 timestamp = 0; // milliseconds
    bool cancelled = false; // the sequence ended without its releases
    // The region's own fingers that are still down.
    int ownDown() const;
};

enum class HitMode { automatic, transparent, solid, ignoreSubtree, passThrough };

// Declares how `item` takes part in hit testing (see the top of this file). Kept with the item
// until it is destroyed or declared again.
void setHitMode(QQuickItem* item, HitMode mode);
HitMode hitMode(const QQuickItem* item);

enum class HitBehavior { deferToChild, opaque, translucent };

class PointerRegion;
class GestureArena;

// One gesture kind of a region. Recognisers are made and owned by their region.
class GestureRecognizer {
public:
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    // A disabled recogniser does not join arenas.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // The buttons it answers (default: the left button).
    void setButtons(Qt::MouseButtons buttons) { m_buttons = buttons; }
    Qt::MouseButtons buttons() const { return m_buttons; }
    PointerRegion& region() const { return m_region; }

protected:
    explicit GestureRecognizer(PointerRegion& region) : m_region(region) {}

    // Arena protocol, driven by the router. `down` joins the arena of a press; `handle`
    // receives every later event of that press (move, up); `cancel` ends it unexpectedly
    // (window lost, region gone). `accepted`/`rejected` announce the arena's verdict.
    virtual void down(const PointerEvent& event) = 0;
    virtual void handle(const PointerEvent& event, bool up) = 0;
    virtual void accepted() = 0;
    virtual void rejected() = 0;
    // The recogniser claims (true) or gives up (false) the press.
    void resolve(bool accept);
    // Keeps the arena of the ended press undecided until this recogniser resolves it.
    void holdArena();
    // `scene` in the region's item coordinates.
    QPointF toLocal(QPointF scene) const;

private:
    friend class GestureArena;
    friend class PointerRouter;
    friend class PointerRegion;
    PointerRegion& m_region;
    GestureArena* m_arena = nullptr;
    Qt::MouseButtons m_buttons = Qt::LeftButton;
    bool m_enabled = true;
};

// A tap: press and release within kTapSlop, when the arena gives it the press.
class TapRecognizer : public GestureRecognizer {
public:
    explicit TapRecognizer(PointerRegion& region) : GestureRecognizer(region) {}
    // At the press (a tap may follow).
    std::function<void(const PointerEvent&)> onTapDown;
    // At the release of a tap, before onTap.
    std::function<void(const PointerEvent&)> onTapUp;
    std::function<void()> onTap;
    // After onTapDown, when the press turns out to be no tap (moved away, another gesture won).
    std::function<void()> onTapCancel;

protected:
    void down(const PointerEvent& event) override;
    void handle(const PointerEvent& event, bool up) override;
    void accepted() override;
    void rejected() override;

private:
    void finish();
    std::optional<PointerEvent> m_down, m_up;
    bool m_won = false;
};

// A long press: held for kLongPressTimeout within kTapSlop.
class LongPressRecognizer : public GestureRecognizer {
public:
    explicit LongPressRecognizer(PointerRegion& region);
    ~LongPressRecognizer() override;
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    // At the deadline, with the pointer where it is then.
    std::function<void(const PointerEvent&)> onLongPressStart;
    // Moves after the start.
    std::function<void(const PointerEvent&)> onLongPressMove;
    // At the release after a start; the event carries the release velocity in `delta`
    // (pixels per second).
    std::function<void(const PointerEvent&)> onLongPressEnd;
    // A started long press lost its press (window lost, region gone).
    std::function<void()> onLongPressCancel;

protected:
    void down(const PointerEvent& event) override;
    void handle(const PointerEvent& event, bool up) override;
    void accepted() override;
    void rejected() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::chrono::milliseconds m_timeout = kLongPressTimeout;
};

// A double tap: two taps in a row, the second pressed within kDoubleTapTimeout of the first
// one's release and within kDoubleTapSlop of the first press.
class DoubleTapRecognizer : public GestureRecognizer {
public:
    explicit DoubleTapRecognizer(PointerRegion& region);
    ~DoubleTapRecognizer() override;
    // At the second press.
    std::function<void(const PointerEvent&)> onDoubleTapDown;
    // At the second release.
    std::function<void()> onDoubleTap;

protected:
    void down(const PointerEvent& event) override;
    void handle(const PointerEvent& event, bool up) override;
    void accepted() override;
    void rejected() override;

private:
    friend class PointerRouter;
    // A press starts while the arena of the first tap is held: it is the second press, or the
    // double tap gives up.
    void nextPress(const PointerEvent& event);
    bool isSecondPress(const PointerEvent& event) const;
    void reset();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

enum class DragAxis { free, horizontal, vertical };

// A drag: claims the press once the pointer moves past the drag slop along its axis (at once
// when it is alone in the arena).
class DragRecognizer : public GestureRecognizer {
public:
    DragRecognizer(PointerRegion& region, DragAxis axis);
    ~DragRecognizer() override;
    DragAxis axis() const { return m_axis; }
    // The drag starts; the event is the press position.
    std::function<void(const PointerEvent&)> onStart;
    // The pointer moved; `delta` is the movement since the last update (along the axis only
    // for horizontal and vertical drags).
    std::function<void(const PointerEvent&)> onUpdate;
    // The pointer went up; `velocity` in pixels per second (along the axis only for axis drags).
    std::function<void(QPointF velocity)> onEnd;
    // A started drag lost its press.
    std::function<void()> onCancel;

protected:
    void down(const PointerEvent& event) override;
    void handle(const PointerEvent& event, bool up) override;
    void accepted() override;
    void rejected() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    DragAxis m_axis;
};

// A pointer region of a control: hover, cursor, raw press callbacks and gesture recognisers on
// one item. Several regions may share an item (a control and its tooltip).
class PointerRegion : public QObject {
    Q_OBJECT
public:
    // Owned by `item` (deleted with it) unless deleted first.
    explicit PointerRegion(QQuickItem* item);
    ~PointerRegion() override;

    QQuickItem* item() const { return m_item; }

    void setBehavior(HitBehavior behavior);
    HitBehavior behavior() const { return m_behavior; }
    // A disabled region gets no callbacks, its recognisers join no arena and its cursor is not
    // shown; it is still hit by its behaviour. Disabling ends its hover and press at once.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // The cursor over the region; nothing: the cursor of what lies beneath.
    void setCursor(std::optional<Qt::CursorShape> cursor);
    std::optional<Qt::CursorShape> cursor() const { return m_cursor; }
    // Gives the item active focus (Qt::MouseFocusReason) when a press reaches the region.
    void setFocusOnPress(bool focus) { m_focusOnPress = focus; }

    TapRecognizer* addTap();
    LongPressRecognizer* addLongPress();
    DoubleTapRecognizer* addDoubleTap();
    DragRecognizer* addDrag(DragAxis axis);
    // Ends and deletes one of this region's recognisers.
    void removeRecognizer(GestureRecognizer* recognizer);
    const std::vector<std::unique_ptr<GestureRecognizer>>& recognizers() const
    {
        return m_recognizers;
    }

    // Hover: the pointer is over the region along the hit path.
    std::function<void(const PointerEvent&)> onEnter;
    std::function<void(const PointerEvent&)> onHover;
    std::function<void(const PointerEvent&)> onExit;
    // Raw press sequence of a pointer that went down on the region (any button).
    std::function<void(const PointerEvent&)> onPress;
    std::function<void(const PointerEvent&)> onMove;
    std::function<void(const PointerEvent&)> onRelease;
    std::function<void()> onCancel;
    // Touch: the frames of a touch sequence from the first finger that went down on the region
    // to the end of the sequence (see the top of this file).
    std::function<void(const TouchFrame&)> onTouches;

    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }

signals:
    void hoveredChanged(bool hovered);
    void pressedChanged(bool pressed);

private:
    friend class PointerRouter;
    void setHovered(bool hovered, const PointerEvent& event);
    void setPressed(bool pressed);

    QPointer<QQuickItem> m_item;
    HitBehavior m_behavior = HitBehavior::opaque;
    std::optional<Qt::CursorShape> m_cursor;
    std::vector<std::unique_ptr<GestureRecognizer>> m_recognizers;
    bool m_enabled = true;
    bool m_focusOnPress = false;
    bool m_hovered = false;
    bool m_pressed = false;
};

// One entry of a hit path.
struct HitEntry {
    QQuickItem* item = nullptr;
    bool native = false; // native input: Qt delivers to it
    std::vector<PointerRegion*> regions;
};

// The router of one window.
class PointerRouter : public QObject {
    Q_OBJECT
public:
    // The window's router, made on first use.
    static PointerRouter* of(QQuickWindow* window);
    ~PointerRouter() override;

    // The hit path at a window position, innermost first.
    std::vector<HitEntry> hitTest(QPointF scene) const;
    // The regions hovered now, innermost first.
    std::vector<PointerRegion*> hoveredRegions() const;
    // Runs the hover hit test again at the last pointer position (the scene moved).
    void refreshHover();
    // Ends the routed press as cancelled (a multi-finger gesture took over): its regions get
    // onCancel and its recognisers cancel; the rest of the press reaches none of them. Touch
    // frames go on. Not to be called from a recogniser's callback.
    void cancelPress();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PointerRouter(QQuickWindow* window);
    friend class PointerRegion;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace zarn::input
