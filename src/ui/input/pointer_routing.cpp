/*
 * Decides which items of a Qt Quick window get pointer input, and turns presses into gestures. A
 * process-wide registry holds the declared items, and one router per window filters that window's
 * events. For an event the router hit tests the item tree into a path, innermost first, and either
 * leaves the input to Qt or dispatches it to the regions on the path. A press gathers their
 * recognisers in an arena, where one wins and the others are rejected. Callbacks may delete items,
 * regions or recognisers, so the code works on copies and guarded pointers and checks again after
 * calling out.
 */
#include "ui/input/pointer_routing.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <unordered_map>

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QPointingDevice>
#include <QtGui/QTouchEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickwindow_p.h>

namespace zarn::input {

namespace {

// What the router knows of one item: its declared hit mode and the regions on it.
struct ItemEntry {
    HitMode mode = HitMode::automatic;
    // Not owned: a region adds itself in its constructor and takes itself out in its destructor.
    // They stand in order of creation, which is also the order in which their recognisers join an
    // arena.
    std::vector<PointerRegion*> regions;
    // The item's own watch of its window, made only when nothing else tells of its window
    // changes (see followWindow).
    QMetaObject::Connection windowWatch;
};

using Registry = std::unordered_map<const QQuickItem*, ItemEntry>;

// All declared items of the process (everything runs on the UI thread). Never freed: items
// may outlive the program's static objects.
Registry& registry()
{
    static auto* entries = new Registry;
    return *entries;
}

// Looks up without creating, so asking about an undeclared item leaves no entry behind. The
// pointer survives later insertions into the map but not the removal of this entry.
const ItemEntry* findEntry(const QQuickItem* item)
{
    auto& entries = registry();
    auto it = entries.find(item);
    return it == entries.end() ? nullptr : &it->second;
}

void followWindow(QQuickItem* item);

// Keeps the registry in step with its items without a connection per item: one listener on
// every declared item hears of its destruction and of its new parents.
class ItemWatcher final : public QQuickItemChangeListener {
public:
    // Adding and removing the listener must use this same mask, or the removal would leave part of
    // the registration in place.
    static constexpr QQuickItemPrivate::ChangeTypes kChanges =
        QQuickItemPrivate::Destroyed | QQuickItemPrivate::Parent;

    // The map is keyed by address. Without this erasure, a new item allocated at the same address
    // would inherit the hit mode and regions of the dead one.
    void itemDestroyed(QQuickItem* item) override { registry().erase(item); }
    void itemParentChanged(QQuickItem* item, QQuickItem*) override { followWindow(item); }
};

// Kept for the life of the process like the registry, because items that still name it as their
// listener may be destroyed after static objects are gone.
ItemWatcher& itemWatcher()
{
    static auto* watcher = new ItemWatcher;
    return *watcher;
}

// Creates the entry on first use and registers the listener just then, so an item is listened to
// once however often it is declared. dropEntryIfEmpty() is the counterpart that undoes both.
ItemEntry& entryFor(QQuickItem* item)
{
    auto [it, added] = registry().try_emplace(item);
    if (added)
        QQuickItemPrivate::get(item)->addItemChangeListener(&itemWatcher(), ItemWatcher::kChanges);
    return it->second;
}

// A router follows every window that holds a declared item. An item's window changes with its
// own parent or with one further up, so a declared item watches its window itself only below
// a parent that is not declared: the listener hears of an item's new parent, and below a
// declared parent the window is the parent's, which that parent follows.
void followWindow(QQuickItem* item)
{
    // Called for its effect: of() creates the window's router if there is none yet. An item
    // outside a window gets here again later, through the listener or the window watch.
    if (QQuickWindow* window = item->window())
        PointerRouter::of(window);
    auto& entries = registry();
    auto it = entries.find(item);
    if (it == entries.end() || it->second.windowWatch)
        return;
    // An item without a parent needs no watch, since the listener reports when it gets one. Below
    // a declared parent the watch would repeat what that parent already follows.
    QQuickItem* parent = item->parentItem();
    if (!parent || entries.count(parent))
        return;
    // The item is both sender and context, so the connection ends with it. The handle is kept for
    // dropEntryIfEmpty() and also marks that a watch exists.
    it->second.windowWatch =
        QObject::connect(item, &QQuickItem::windowChanged, item, [](QQuickWindow* window) {
            if (window)
                PointerRouter::of(window);
        });
}

// Drops the entry of an item that is back to the automatic rule without regions, unless a
// declared child relies on it to follow the window.
void dropEntryIfEmpty(QQuickItem* item)
{
    auto& entries = registry();
    auto it = entries.find(item);
    if (it == entries.end() || it->second.mode != HitMode::automatic ||
        !it->second.regions.empty())
        return;
    // A declared child without its own watch counts on this item to follow the window. Dropping
    // the entry would leave that child deaf to a window change further up, so the empty entry
    // stays.
    for (const QQuickItem* child : QQuickItemPrivate::get(item)->childItems) {
        auto found = entries.find(child);
        if (found != entries.end() && !found->second.windowWatch)
            return;
    }
    // An item that had no watch holds an empty handle here, and disconnecting that does nothing.
    // The entry is erased last because the handle lives in it.
    QObject::disconnect(it->second.windowWatch);
    QQuickItemPrivate::get(item)->removeItemChangeListener(&itemWatcher(), ItemWatcher::kChanges);
    entries.erase(it);
}

// Tells whether Qt's own delivery could give this item anything. One of mouse buttons, hover or
// touch is enough; hitTest() later separates items that take just extra buttons from truly
// interactive ones.
bool takesQtInput(const QQuickItem* item)
{
    return item->acceptedMouseButtons() != Qt::NoButton || item->acceptHoverEvents() ||
           item->acceptTouchEvents();
}

// An event without a device counts as a mouse. For pens the device type does not tell the two ends
// apart, so the pointer type decides between the tip and the eraser.
PointerKind kindOf(const QPointerEvent* event)
{
    const QPointingDevice* device = event->pointingDevice();
    if (!device)
        return PointerKind::mouse;
    switch (device->type()) {
    case QInputDevice::DeviceType::TouchScreen:
        return PointerKind::touch;
    case QInputDevice::DeviceType::TouchPad:
        return PointerKind::trackpad;
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush:
        return device->pointerType() == QPointingDevice::PointerType::Eraser
                   ? PointerKind::invertedStylus
                   : PointerKind::stylus;
    case QInputDevice::DeviceType::Mouse:
        return PointerKind::mouse;
    default:
        return PointerKind::unknown;
    }
}

// Only a mouse gets the mouse slop; pens, trackpads and unknown devices share the one for touch.
double dragSlop(PointerKind kind)
{
    return kind == PointerKind::mouse ? kMouseDragSlop : kTouchDragSlop;
}

} // namespace

const char* pointerKindName(PointerKind kind)
{
    switch (kind) {
    case PointerKind::mouse:
        return "mouse";
    case PointerKind::touch:
        return "touch";
    case PointerKind::stylus:
        return "stylus";
    case PointerKind::invertedStylus:
        return "invertedStylus";
    case PointerKind::trackpad:
        return "trackpad";
    case PointerKind::unknown:
        break;
    }
    return "unknown";
}

// Declaring an item automatic is the same as not declaring it, so an item without an entry is left
// alone. One that has an entry goes back to the default and loses the entry, unless regions or a
// dependent child still need it.
void setHitMode(QQuickItem* item, HitMode mode)
{
    if (!item)
        return;
    if (mode == HitMode::automatic && !findEntry(item))
        return;
    entryFor(item).mode = mode;
    dropEntryIfEmpty(item);
    if (mode != HitMode::automatic)
        followWindow(item);
}

// Undeclared items report automatic, the same value a fresh entry starts with, so callers cannot
// tell the two apart.
HitMode hitMode(const QQuickItem* item)
{
    const ItemEntry* entry = findEntry(item);
    return entry ? entry->mode : HitMode::automatic;
}

// ---------------------------------------------------------------------------------------------
// The arena of one press.

class GestureArena {
public:
    // Members outlive the arena, so it only cuts their links and calls no callbacks. A recogniser
    // without an arena may still call resolve() or holdArena(); both then do nothing.
    ~GestureArena()
    {
        for (GestureRecognizer* member : m_members)
            member->m_arena = nullptr;
    }

    // The order of adding is the order of priority: press() adds the recognisers of the innermost
    // region first, and sweep() gives an undecided press to the first member.
    void add(GestureRecognizer* recognizer)
    {
        recognizer->m_arena = this;
        m_members.push_back(recognizer);
    }

    bool contains(const GestureRecognizer* recognizer) const
    {
        return std::find(m_members.begin(), m_members.end(), recognizer) != m_members.end();
    }

    // Returns a copy, because handling an event can remove members in the middle of a loop.
    // Callers check contains() before they touch the next one.
    std::vector<GestureRecognizer*> members() const { return m_members; }

    // Called once every member has met the press. A member that accepted during its down() wins
    // now; failing that, a sole member wins without a contest.
    void close()
    {
        m_open = false;
        if (m_eager && contains(m_eager))
            resolveInFavorOf(m_eager);
        else
            resolveIfAlone();
    }

    // A member keeps the arena open past the release (a double tap waiting for its second press).
    void hold(GestureRecognizer* holder) { m_holder = holder; }
    GestureRecognizer* holder() const { return m_holder; }
    bool isHeld() const { return m_holder != nullptr; }
    // Ends a hold: an undecided arena goes on as at the release.
    void releaseHold()
    {
        // Does nothing more if a winner exists, since sweep() acts on undecided arenas alone.
        m_holder = nullptr;
        sweep();
    }
    // An arena that everyone has left counts as decided, as nobody remains to win it.
    bool isDecided() const { return m_winner != nullptr || m_members.empty(); }

    // Takes one member's verdict. Accepting while the arena is open is only noted, and the first
    // to do so keeps the claim; once it is closed, accepting wins at once if nobody has won. A
    // winner that accepts again gets accepted() once more, which LongPressRecognizer can handle.
    // Rejecting removes the member and may leave another one alone as the winner.
    void resolve(GestureRecognizer* recognizer, bool accept)
    {
        if (!contains(recognizer))
            return;
        // Remembered here because the hold is cleared before the verdict is carried out.
        const bool wasHolder = recognizer == m_holder;
        if (wasHolder)
            m_holder = nullptr;
        if (accept) {
            if (m_winner == recognizer)
                recognizer->accepted();
            else if (m_open)
                m_eager = m_eager ? m_eager : recognizer;
            else if (!m_winner)
                resolveInFavorOf(recognizer);
            return;
        }
        // Removal comes before the callback, so a recogniser that resolves again while being
        // rejected no longer has an arena to reach.
        remove(recognizer);
        recognizer->rejected();
        resolveIfAlone();
        // Nobody holds the press open any longer and the finger is already up. With two or more
        // members left, none wins by being alone, so the innermost one takes it here.
        if (wasHolder)
            sweep();
    }

    // The press ended undecided: the first member, the innermost, takes it.
    void sweep()
    {
        // A hold blocks the decision. A tap beside a waiting double tap therefore stays undecided
        // after the release.
        if (!m_holder && !m_winner && !m_members.empty())
            resolveInFavorOf(m_members.front());
    }

    // Everything ends: every member hears a rejection (which cancels what it started).
    void cancelAll()
    {
        // The list is emptied before the first callback, so anything that asks the arena during
        // the rejections finds it without members.
        const std::vector<GestureRecognizer*> members = std::exchange(m_members, {});
        for (GestureRecognizer* member : members) {
            member->m_arena = nullptr;
            member->rejected();
        }
    }

    // A member is going away.
    void remove(GestureRecognizer* recognizer)
    {
        // Clears each role the member may have had, so no pointer to it stays behind. It calls
        // nothing; the callers decide whether a rejection or a new winner follows.
        recognizer->m_arena = nullptr;
        std::erase(m_members, recognizer);
        if (m_eager == recognizer)
            m_eager = nullptr;
        if (m_winner == recognizer)
            m_winner = nullptr;
        if (m_holder == recognizer)
            m_holder = nullptr;
    }

    // Reached from the recogniser's base destructor. The derived part is gone by then, so
    // rejected() must not be called; the others may still win by its absence.
    void memberGone(GestureRecognizer* recognizer)
    {
        remove(recognizer);
        resolveIfAlone();
    }

private:
    void resolveIfAlone()
    {
        // An open arena is still handing out the press, so being alone means nothing yet. After
        // closing, a lone tap wins at the press and then waits for the release to fire.
        if (!m_open && !m_winner && m_members.size() == 1)
            resolveInFavorOf(m_members.front());
    }

    // The result is stored before any callback runs, so losers that look at the arena find it
    // decided. They hear their rejection before the winner is accepted, which means a tap's cancel
    // comes before a drag's start.
    void resolveInFavorOf(GestureRecognizer* winner)
    {
        m_winner = winner;
        m_eager = nullptr;
        const std::vector<GestureRecognizer*> losers = m_members;
        m_members = {winner};
        for (GestureRecognizer* loser : losers) {
            if (loser == winner)
                continue;
            loser->m_arena = nullptr;
            loser->rejected();
        }
        // A loser's callback may have removed the winner.
        if (m_winner == winner && contains(winner))
            winner->accepted();
    }

    // Not owned, innermost region first; just the winner remains after a decision.
    std::vector<GestureRecognizer*> m_members;
    // The first member to accept while the arena was open; it wins at close() if it is still a
    // member.
    GestureRecognizer* m_eager = nullptr;
    GestureRecognizer* m_winner = nullptr;
    GestureRecognizer* m_holder = nullptr;
    bool m_open = true;
};

// ---------------------------------------------------------------------------------------------
// Recognisers.

GestureRecognizer::~GestureRecognizer()
{
    // Leaving can make the last other member win, so deleting a recogniser may run callbacks of
    // another one.
    if (m_arena)
        m_arena->memberGone(this);
}

void GestureRecognizer::resolve(bool accept)
{
    if (m_arena)
        m_arena->resolve(this, accept);
}

void GestureRecognizer::holdArena()
{
    if (m_arena)
        m_arena->hold(this);
}

// Used where an event is replayed later than it happened. The item may have moved since, so the
// local position is worked out from the window position again.
QPointF GestureRecognizer::toLocal(QPointF scene) const
{
    QQuickItem* item = m_region.item();
    return item ? item->mapFromScene(scene) : scene;
}

// onTapDown runs before the arena is decided. It is a promise that onTapCancel can take back,
// while onTap waits for both the win and the release.
void TapRecognizer::down(const PointerEvent& event)
{
    m_down = event;
    m_up.reset();
    m_won = false;
    if (onTapDown)
        onTapDown(event);
}

void TapRecognizer::handle(const PointerEvent& event, bool up)
{
    if (!m_down)
        return;
    // The release and the win can come in either order. The release is stored here, and whichever
    // comes second calls finish().
    if (up) {
        m_up = event;
        if (m_won)
            finish();
        return;
    }
    // Measured from the press in window coordinates, so an item that scrolls along with the finger
    // does not hide the movement. This also gives up a tap that has already won.
    const QPointF moved = event.scene - m_down->scene;
    if (std::hypot(moved.x(), moved.y()) > kTapSlop)
        resolve(false);
}

void TapRecognizer::accepted()
{
    m_won = true;
    if (m_up)
        finish();
}

void TapRecognizer::rejected()
{
    // After finish() no press is stored, so a late rejection does not report a completed tap as
    // cancelled.
    const bool wasDown = m_down.has_value();
    m_down.reset();
    m_up.reset();
    m_won = false;
    if (wasDown && onTapCancel)
        onTapCancel();
}

void TapRecognizer::finish()
{
    // The release is copied out because the fields are cleared before the callbacks. Anything that
    // reaches this recogniser from a callback then finds it at rest.
    const PointerEvent up = *m_up;
    m_down.reset();
    m_up.reset();
    m_won = false;
    // Callbacks last: they may delete this recogniser.
    auto tapUp = onTapUp;
    auto tap = onTap;
    if (tapUp)
        tapUp(up);
    if (tap)
        tap();
}

// A long press starts when two things are true: the arena is won and the deadline has passed. They
// can happen in either order, so each has its own flag, and `started` tells that onLongPressStart
// is due or done.
struct LongPressRecognizer::Impl {
    QTimer timer;
    std::optional<PointerEvent> down, last;
    bool started = false;
    bool won = false;
    bool deadlinePassed = false;
    // Recent positions for the release velocity.
    std::deque<std::pair<quint64, QPointF>> samples;
};

LongPressRecognizer::LongPressRecognizer(PointerRegion& region)
    : GestureRecognizer(region), m_impl(std::make_unique<Impl>())
{
    m_impl->timer.setSingleShot(true);
    // The connection belongs to the timer, and Impl owns the timer, so it cannot fire into a
    // deleted recogniser.
    QObject::connect(&m_impl->timer, &QTimer::timeout, [this] {
        if (!m_impl->down)
            return;
        m_impl->deadlinePassed = true;
        // With the arena already won, the start needs nothing more. Otherwise the recogniser
        // claims the arena now, and a win comes back through accepted() with the deadline flag
        // set.
        if (m_impl->won)
            accepted();
        else
            resolve(true);
    });
}

// Defined here because the unique_ptr needs the complete Impl to delete it; the same goes for the
// other recognisers with an Impl.
LongPressRecognizer::~LongPressRecognizer() = default;

namespace {

// Pixels per second over the samples of the last 100 ms.
QPointF velocityOf(const std::deque<std::pair<quint64, QPointF>>& samples)
{
    if (samples.size() < 2)
        return {};
    // An average from the oldest to the newest sample: 10 pixels in 50 ms give 200 pixels per
    // second. Equal or reversed times give zero instead of a division by zero.
    const auto& [t1, p1] = samples.back();
    const auto& [t0, p0] = samples.front();
    if (t1 <= t0)
        return {};
    return (p1 - p0) * (1000.0 / double(t1 - t0));
}

void addSample(std::deque<std::pair<quint64, QPointF>>& samples, const PointerEvent& event)
{
    samples.emplace_back(event.timestamp, event.scene);
    // At least two samples stay whatever their age, so slow movement still has a velocity. With
    // samples at 0 and 60 ms, one at 150 ms drops the first and leaves the last two. The second
    // loop limits the list to 20 when events come quickly.
    while (samples.size() > 2 && event.timestamp - samples.front().first > 100)
        samples.pop_front();
    while (samples.size() > 20)
        samples.pop_front();
}

} // namespace

void LongPressRecognizer::down(const PointerEvent& event)
{
    Impl& s = *m_impl;
    s.down = s.last = event;
    s.started = s.won = s.deadlinePassed = false;
    s.samples.clear();
    addSample(s.samples, event);
    // Starting a running timer restarts it, so the deadline counts from this press.
    s.timer.start(m_timeout);
}

void LongPressRecognizer::handle(const PointerEvent& event, bool up)
{
    Impl& s = *m_impl;
    if (!s.down)
        return;
    s.last = event;
    addSample(s.samples, event);
    if (up) {
        // Stopped first, so the deadline cannot pass after the finger is up.
        s.timer.stop();
        if (s.started) {
            PointerEvent end = event;
            // In the end event `delta` carries the release velocity in pixels per second, not a
            // distance.
            end.delta = velocityOf(s.samples);
            s.down.reset();
            s.started = false;
            auto callback = onLongPressEnd;
            if (callback)
                callback(end);
        } else {
            // Released before the deadline: no long press.
            resolve(false);
            // The rejection normally clears this already; without an arena resolve() does nothing,
            // and the press still has to end.
            s.down.reset();
        }
        return;
    }
    // Once the long press has started, movement is reported and no longer ends it; the slop below
    // applies to the waiting time alone.
    if (s.started) {
        if (onLongPressMove)
            onLongPressMove(event);
        return;
    }
    const QPointF moved = event.scene - s.down->scene;
    if (std::hypot(moved.x(), moved.y()) > kTapSlop) {
        s.timer.stop();
        resolve(false);
    }
}

void LongPressRecognizer::accepted()
{
    Impl& s = *m_impl;
    // Winning the arena early (alone in it) is no long press yet: the deadline decides.
    s.won = true;
    // This runs at the win and, if the win came first, again at the deadline. The checks let
    // through just the call for which both conditions hold, and `started` keeps it from starting
    // twice.
    if (!s.deadlinePassed || s.started || !s.last)
        return;
    s.started = true;
    // The latest position is used, not that of the press, because the finger may have drifted
    // within the slop while waiting.
    PointerEvent event = *s.last;
    event.local = toLocal(event.scene);
    if (onLongPressStart)
        onLongPressStart(event);
}

void LongPressRecognizer::rejected()
{
    Impl& s = *m_impl;
    s.timer.stop();
    // Read before the reset, since a cancel is due only to those who heard a start.
    const bool started = s.started;
    s.down.reset();
    s.started = s.won = s.deadlinePassed = false;
    if (started && onLongPressCancel)
        onLongPressCancel();
}

struct DoubleTapRecognizer::Impl {
    QTimer timer;
    // The first press. It is kept while waiting, because the position of the second press is
    // compared with it.
    std::optional<PointerEvent> down;
    // The first tap is over and the second press may come (the timer runs).
    bool waiting = false;
    // The press in progress is the second one.
    bool second = false;
};

DoubleTapRecognizer::DoubleTapRecognizer(PointerRegion& region)
    : GestureRecognizer(region), m_impl(std::make_unique<Impl>())
{
    m_impl->timer.setSingleShot(true);
    QObject::connect(&m_impl->timer, &QTimer::timeout, [this] {
        if (!m_impl->waiting)
            return;
        // The state is cleared before the arena is given up, since handing the arena on may run a
        // tap callback that leads back here.
        reset();
        // The held arena of the first tap, if any, goes to the others.
        resolve(false);
    });
}

DoubleTapRecognizer::~DoubleTapRecognizer() = default;

void DoubleTapRecognizer::reset()
{
    m_impl->timer.stop();
    m_impl->down.reset();
    m_impl->waiting = m_impl->second = false;
}

// The time limit is not checked here: when the timer runs out it clears `waiting`, so a late press
// fails at once. The distance is taken between the two presses, not from the first release.
bool DoubleTapRecognizer::isSecondPress(const PointerEvent& event) const
{
    if (!m_impl->waiting || !m_impl->down)
        return false;
    const QPointF moved = event.scene - m_impl->down->scene;
    return std::hypot(moved.x(), moved.y()) <= kDoubleTapSlop;
}

// Called by the router for the first tap's arena before the new press has one of its own. Winning
// there rejects the single tap that waited beside it, so a double tap does not also fire as a tap.
// `waiting` is left set so that down() still recognises the second press.
void DoubleTapRecognizer::nextPress(const PointerEvent& event)
{
    if (isSecondPress(event)) {
        // Wins the first tap's arena; the press itself is met in down().
        resolve(true);
    } else {
        reset();
        resolve(false);
    }
}

void DoubleTapRecognizer::down(const PointerEvent& event)
{
    Impl& s = *m_impl;
    if (isSecondPress(event)) {
        s.timer.stop();
        s.waiting = false;
        s.second = true;
        // The new arena is still open, so this notes a claim that close() settles. If another
        // member claimed it earlier, this recogniser is rejected and reset() clears the second
        // press.
        resolve(true);
        if (s.second && onDoubleTapDown)
            onDoubleTapDown(event);
        return;
    }
    // Anything else is a first press, including one that came too late or landed too far away.
    reset();
    s.down = event;
}

void DoubleTapRecognizer::handle(const PointerEvent& event, bool up)
{
    Impl& s = *m_impl;
    if (!s.down)
        return;
    if (!up) {
        const QPointF moved = event.scene - s.down->scene;
        // Only the first press is bound to the slop; the second one completes the double tap
        // wherever it is released.
        if (!s.second && std::hypot(moved.x(), moved.y()) > kTapSlop) {
            reset();
            resolve(false);
        }
        return;
    }
    if (s.second) {
        // Cleared before the callback so that the next press counts as a first one again.
        reset();
        auto callback = onDoubleTap;
        if (callback)
            callback();
        return;
    }
    // The router sweeps the arena right after this event. The hold must therefore be in place by
    // now, or the tap beside it would win without waiting for a second press.
    s.waiting = true;
    s.timer.start(kDoubleTapTimeout);
    holdArena();
}

// Nothing to do: a win only silences the others, and handle() fires the callback when the second
// press is released.
void DoubleTapRecognizer::accepted() {}

void DoubleTapRecognizer::rejected()
{
    reset();
}

struct DragRecognizer::Impl {
    std::optional<PointerEvent> down, last;
    // Movement gathered since the press and not yet reported, because the drag has not been won.
    QPointF pending;
    bool started = false;
    std::deque<std::pair<quint64, QPointF>> samples;
};

DragRecognizer::DragRecognizer(PointerRegion& region, DragAxis axis)
    : GestureRecognizer(region), m_impl(std::make_unique<Impl>()), m_axis(axis)
{
}

DragRecognizer::~DragRecognizer() = default;

void DragRecognizer::down(const PointerEvent& event)
{
    Impl& s = *m_impl;
    s.down = s.last = event;
    s.pending = {};
    s.started = false;
    s.samples.clear();
    addSample(s.samples, event);
}

namespace {

// A movement of (30, -4) becomes (30, 0) for a horizontal drag and stays as it is for a free one.
QPointF alongAxis(QPointF v, DragAxis axis)
{
    switch (axis) {
    case DragAxis::horizontal:
        return {v.x(), 0};
    case DragAxis::vertical:
        return {0, v.y()};
    case DragAxis::free:
        break;
    }
    return v;
}

} // namespace

void DragRecognizer::handle(const PointerEvent& event, bool up)
{
    Impl& s = *m_impl;
    if (!s.down)
        return;
    // Taken from this recogniser's own last event, so that the pending sum and the later updates
    // join without a gap.
    const QPointF moved = event.scene - s.last->scene;
    s.last = event;
    addSample(s.samples, event);
    if (up) {
        const bool started = s.started;
        s.down.reset();
        s.started = false;
        // Released before any drag began. As `started` is false, the rejection passes without
        // onCancel.
        if (!started) {
            resolve(false);
            return;
        }
        auto callback = onEnd;
        // onEnd gets the velocity alone, with the part across the axis set to zero.
        if (callback)
            callback(alongAxis(velocityOf(s.samples), m_axis));
        return;
    }
    if (s.started) {
        PointerEvent update = event;
        update.delta = alongAxis(moved, m_axis);
        if (onUpdate)
            onUpdate(update);
        return;
    }
    // The sum is signed, so moving 10 pixels right and 10 back leaves nothing pending: the slop is
    // measured by distance from the press, not by the length of the way.
    s.pending += moved;
    const double slop = dragSlop(event.kind);
    bool past = false;
    switch (m_axis) {
    case DragAxis::horizontal:
        past = std::abs(s.pending.x()) > slop;
        break;
    case DragAxis::vertical:
        past = std::abs(s.pending.y()) > slop;
        break;
    case DragAxis::free:
        // A free drag needs twice the slop, so that a drag along one axis competing for the same
        // press passes its own limit first and wins.
        past = std::hypot(s.pending.x(), s.pending.y()) > 2 * slop;
        break;
    }
    if (past)
        resolve(true);
}

void DragRecognizer::accepted()
{
    Impl& s = *m_impl;
    // A drag alone in its arena is accepted as soon as the arena closes and so starts at the
    // press, without any slop. Against others this runs once the slop has been passed.
    if (!s.down || s.started)
        return;
    s.started = true;
    // The start is reported at the press point even when it is decided later. With 20 pixels
    // pending on the axis, onStart names the press and the update that follows has a delta of 20.
    PointerEvent start = *s.down;
    start.local = toLocal(start.scene);
    start.delta = {};
    if (onStart)
        onStart(start);
    // The movement that passed the slop is the first update, so the updates add up to the
    // whole movement.
    if (s.started && s.last && !s.pending.isNull()) {
        PointerEvent update = *s.last;
        update.local = toLocal(update.scene);
        update.delta = alongAxis(s.pending, m_axis);
        // Cleared before the callback so that this movement cannot be reported twice.
        s.pending = {};
        if (onUpdate)
            onUpdate(update);
    }
}

void DragRecognizer::rejected()
{
    Impl& s = *m_impl;
    const bool started = s.started;
    s.down.reset();
    s.started = false;
    if (started && onCancel)
        onCancel();
}

// ---------------------------------------------------------------------------------------------
// Regions.

PointerRegion::PointerRegion(QQuickItem* item) : QObject(item), m_item(item)
{
    // The region is a QObject child of its item, so it lives no longer than the item does.
    // Registering it declares the item, and followWindow() then makes sure its window has a
    // router.
    entryFor(item).regions.push_back(this);
    followWindow(item);
}

PointerRegion::~PointerRegion()
{
    // The recognisers go first, while the region is still whole: leaving an arena can hand the
    // press to another recogniser and run its callbacks. The registry is touched only while the
    // item lives, as itemDestroyed() clears the entry of a dead one.
    m_recognizers.clear();
    if (m_item) {
        auto& entries = registry();
        auto it = entries.find(m_item.data());
        if (it != entries.end()) {
            std::erase(it->second.regions, this);
            dropEntryIfEmpty(m_item.data());
        }
    }
}

void PointerRegion::setBehavior(HitBehavior behavior)
{
    m_behavior = behavior;
}

void PointerRegion::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled)
        return;
    // Disabling withdraws the recognisers from the press in progress, so gestures that had started
    // hear their cancel. Hover and pressed state are then dropped. Enabling needs none of this,
    // since the next hit test picks the region up.
    for (auto& recognizer : m_recognizers)
        if (recognizer->m_arena)
            recognizer->m_arena->resolve(recognizer.get(), false);
    if (m_hovered) {
        m_hovered = false;
        emit hoveredChanged(false);
    }
    setPressed(false);
}

void PointerRegion::setCursor(std::optional<Qt::CursorShape> cursor)
{
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    // Without the refresh the new shape would wait for the next mouse movement; a region that is
    // not hovered has no cursor to update.
    if (m_item && m_item->window() && m_hovered)
        PointerRouter::of(m_item->window())->refreshHover();
}

// The region owns what this and the other add functions return. The pointer is valid until
// removeRecognizer() or the end of the region.
TapRecognizer* PointerRegion::addTap()
{
    auto* tap = new TapRecognizer(*this);
    m_recognizers.emplace_back(tap);
    return tap;
}

LongPressRecognizer* PointerRegion::addLongPress()
{
    auto* press = new LongPressRecognizer(*this);
    m_recognizers.emplace_back(press);
    return press;
}

DoubleTapRecognizer* PointerRegion::addDoubleTap()
{
    auto* doubleTap = new DoubleTapRecognizer(*this);
    m_recognizers.emplace_back(doubleTap);
    return doubleTap;
}

DragRecognizer* PointerRegion::addDrag(DragAxis axis)
{
    auto* drag = new DragRecognizer(*this, axis);
    m_recognizers.emplace_back(drag);
    return drag;
}

void PointerRegion::removeRecognizer(GestureRecognizer* recognizer)
{
    // Deleting a recogniser also takes it out of a running arena, through its destructor. A
    // pointer this region does not own matches nothing.
    std::erase_if(m_recognizers, [recognizer](const std::unique_ptr<GestureRecognizer>& r) {
        return r.get() == recognizer;
    });
}

void PointerRegion::setHovered(bool hovered, const PointerEvent& event)
{
    if (hovered == m_hovered)
        return;
    // The flag changes before the callback, so code that asks isHovered() from there gets the new
    // answer. The callback may delete the region; the signal is then skipped.
    m_hovered = hovered;
    QPointer<PointerRegion> self(this);
    if (hovered ? bool(onEnter) : bool(onExit))
        (hovered ? onEnter : onExit)(event);
    if (self)
        emit hoveredChanged(hovered);
}

void PointerRegion::setPressed(bool pressed)
{
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    emit pressedChanged(pressed);
}

// ---------------------------------------------------------------------------------------------
// The router.

struct PointerRouter::Impl {
    // Who gets the input between a press and its end: nobody yet, the router's regions, or Qt. It
    // is chosen at the press and kept, so moving over other items in between does not change
    // hands.
    enum class Sequence { none, ours, native };

    QQuickWindow* window = nullptr;
    // Hover.
    QPointF lastPosition;
    bool pointerInside = false;
    PointerKind lastKind = PointerKind::mouse;
    Qt::KeyboardModifiers lastModifiers;
    // In path order, innermost first: leaving walks it forwards and entering walks it backwards.
    std::vector<QPointer<PointerRegion>> hovered;
    QPointF lastHoverPosition;
    // Whether Qt's own hover delivery saw the pointer since it was last told it left.
    bool qtHover = false;
    // The press in progress.
    Sequence sequence = Sequence::none;
    // The finger that acts as the pointer of the routed press, or -1 when there is none.
    int touchId = -1;
    // The regions following the touch sequence, with the fingers that went down on each, and
    // every finger down with its last position.
    struct TouchFollower {
        QPointer<PointerRegion> region;
        std::vector<int> own;
    };
    std::vector<TouchFollower> touchFollowers;
    std::map<int, QPointF> fingers;
    std::vector<QPointer<PointerRegion>> pressed;
    // The arena of the press in progress; empty between presses and after a cancel.
    std::unique_ptr<GestureArena> arena;
    // Arenas of ended presses that a double tap holds open.
    std::vector<std::unique_ptr<GestureArena>> held;
    QPointF lastPressPosition;
    // The shape the router set last, meaningful while `cursorOwned` is true. The flag keeps the
    // router from unsetting a cursor that Qt chose.
    std::optional<Qt::CursorShape> shownCursor;
    bool cursorOwned = false;
    // Limits the queue to one pending hover refresh, however many frames pass before it runs.
    bool refreshQueued = false;
    // The bounds of each item's subtree (itself and everything below it, drawn or not) in its
    // own coordinates, so that hit testing skips the subtrees that lie away from the pointer.
    // Kept until the item, something below it, or its place among its siblings changes.
    std::unordered_map<const QQuickItem*, QRectF> subtreeBounds;

    struct Dispatch;

    QRectF boundsOf(QQuickItem* item);
    void forgetBounds(const QQuickItem* item);
    void forgetChangedBounds();
};

namespace {

// The transform from `child`'s coordinates to its parent's.
QTransform toParentTransform(QQuickItem* child)
{
    QQuickItemPrivate* d = QQuickItemPrivate::get(child);
    // Most items are merely placed, and a plain translation then saves building the full matrix.
    if (child->scale() == 1 && child->rotation() == 0 && d->transforms.isEmpty())
        return QTransform::fromTranslate(child->x(), child->y());
    QTransform toParent;
    d->itemToParentTransform(toParent);
    return toParent;
}

} // namespace

QRectF PointerRouter::Impl::boundsOf(QQuickItem* item)
{
    if (auto it = subtreeBounds.find(item); it != subtreeBounds.end())
        return it->second;
    // Children first, on an explicit stack (item trees can be very deep).
    struct Pending {
        QQuickItem* item;
        bool childrenDone;
    };
    // Each item is met twice: first to push the children whose bounds are not known, then, once
    // they are done, to join their bounds with its own.
    std::vector<Pending> stack{{item, false}};
    while (!stack.empty()) {
        Pending& top = stack.back();
        QQuickItem* current = top.item;
        if (!top.childrenDone) {
            // `top` refers into the vector and is invalid after a push, so the flag is set and the
            // item copied out before the children are added.
            top.childrenDone = true;
            for (QQuickItem* child : current->childItems())
                if (!subtreeBounds.count(child))
                    stack.push_back({child, false});
            continue;
        }
        stack.pop_back();
        // A 100 by 50 item with a 20 by 20 child at (90, 40) gets bounds of 110 by 60. Children
        // that overflow their parent are thus still found by hit testing.
        QRectF bounds(0, 0, current->width(), current->height());
        for (QQuickItem* child : current->childItems())
            bounds |= toParentTransform(child).mapRect(subtreeBounds[child]);
        subtreeBounds[current] = bounds;
    }
    return subtreeBounds[item];
}

void PointerRouter::Impl::forgetBounds(const QQuickItem* item)
{
    // Cached bounds of an item imply cached bounds of everything below it, so the walk up can
    // stop at the first ancestor without them.
    subtreeBounds.erase(item);
    for (const QQuickItem* it = item->parentItem(); it; it = it->parentItem())
        if (!subtreeBounds.erase(it))
            break;
}

void PointerRouter::Impl::forgetChangedBounds()
{
    // Nothing is cached, so nothing can be out of date, and the walk over the changed items is
    // saved.
    if (subtreeBounds.empty())
        return;
    // Qt Quick lists every item changed since the last frame; the list is cleared when the
    // frame synchronises, so this runs before each hit test and before each synchronisation.
    constexpr quint32 geometry =
        QQuickItemPrivate::TransformOrigin | QQuickItemPrivate::Transform |
        QQuickItemPrivate::BasicTransform | QQuickItemPrivate::Position | QQuickItemPrivate::Size |
        QQuickItemPrivate::ChildrenChanged | QQuickItemPrivate::ChildrenStackingChanged |
        QQuickItemPrivate::ParentChanged | QQuickItemPrivate::Window | QQuickItemPrivate::Visible |
        QQuickItemPrivate::Clip;
    for (QQuickItem* item = QQuickWindowPrivate::get(window)->dirtyItemList; item;) {
        QQuickItemPrivate* d = QQuickItemPrivate::get(item);
        if (d->dirtyAttributes & geometry)
            forgetBounds(item);
        item = d->nextDirtyItem;
    }
}

// The router is a direct child of its window. That makes the lookup possible, keeps it to one
// router per window, and ends the router with the window.
PointerRouter* PointerRouter::of(QQuickWindow* window)
{
    if (!window)
        return nullptr;
    if (auto* router = window->findChild<PointerRouter*>(QString(), Qt::FindDirectChildrenOnly))
        return router;
    return new PointerRouter(window);
}

PointerRouter::PointerRouter(QQuickWindow* window)
    : QObject(window), m_impl(std::make_unique<Impl>())
{
    m_impl->window = window;
    window->installEventFilter(this);
    // Items move under a resting pointer (layout, animations): hover follows after each frame.
    // The refresh runs after the frame, outside the scene graph's synchronisation.
    // Geometry changes are read off Qt Quick's list of changed items before it is cleared.
    connect(
        window, &QQuickWindow::beforeSynchronizing, this, [this] { m_impl->forgetChangedBounds(); },
        Qt::DirectConnection);
    connect(window, &QQuickWindow::afterAnimating, this, [this] {
        // A touchless, pointerless window has no hover to follow, and one queued refresh covers
        // all frames until it runs.
        if (!m_impl->pointerInside || m_impl->refreshQueued)
            return;
        m_impl->refreshQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_impl->refreshQueued = false;
                // During a native press Qt has the pointer; hover is brought up to date at the
                // release instead.
                if (m_impl->sequence != Impl::Sequence::native)
                    refreshHover();
            },
            Qt::QueuedConnection);
    });
}

PointerRouter::~PointerRouter()
{
    // Recognisers can outlive the router, so they are detached and told to cancel whatever they
    // started.
    if (m_impl->arena)
        m_impl->arena->cancelAll();
    for (const auto& arena : m_impl->held)
        arena->cancelAll();
}

namespace {

// One item on the walk, with the pointer in its own coordinates. `childHit` is set from below and
// stops the search among the siblings further back; `insideNative` is handed down from the parent.
struct WalkFrame {
    QQuickItem* item;
    QPointF local;
    const ItemEntry* entry;
    QList<QQuickItem*> children; // in paint order, bottom first: walked from the back
    qsizetype next = 0;          // children left to walk
    bool childHit = false;
    bool insideNative = false;
    bool native = false;
};

// The children of `item` in paint order, bottom first: by z, and at equal z in list order.
// Sorting is skipped (and the list shared, not copied) when all children have the same z.
QList<QQuickItem*> paintOrderChildren(QQuickItem* item)
{
    // Iterating with const iterators keeps the list shared. The sort works on a detached copy, so
    // the item's own child order is untouched, and its stability keeps list order among children
    // of equal z.
    QList<QQuickItem*> children = item->childItems();
    const bool sameZ = std::all_of(children.cbegin(), children.cend(), [&](QQuickItem* child) {
        return child->z() == children.front()->z();
    });
    if (!sameZ) {
        std::stable_sort(children.begin(), children.end(),
                         [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    }
    return children;
}

// `parentLocal`, a point in the coordinates of `child`'s parent, in the child's coordinates.
// Only the child's own transform is applied, so the walk maps each item once instead of
// composing the transform of every item from the window down.
std::optional<QPointF> mapFromParent(QQuickItem* child, QPointF parentLocal)
{
    QQuickItemPrivate* d = QQuickItemPrivate::get(child);
    if (child->scale() == 1 && child->rotation() == 0 && d->transforms.isEmpty())
        return parentLocal - child->position();
    QTransform toParent;
    d->itemToParentTransform(toParent);
    bool invertible = false;
    // A child scaled to zero has no inverse transform. It covers no area, so it is reported as
    // unreachable instead of being mapped.
    const QTransform fromParent = toParent.inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    return fromParent.map(parentLocal);
}

} // namespace

// Walks the tree from the topmost children inwards and adds an item to the path when it is left,
// so inner items come before the ones around them. The first hit among siblings hides those behind
// it. The path may hold translucent regions ahead of the item that was really hit.
std::vector<HitEntry> PointerRouter::hitTest(QPointF scene) const
{
    std::vector<HitEntry> path;
    QQuickItem* root = m_impl->window ? m_impl->window->contentItem() : nullptr;
    if (!root)
        return path;
    m_impl->forgetChangedBounds();

    // An explicit stack instead of recursion: item trees can be very deep.
    std::vector<WalkFrame> stack;
    const auto enter = [&stack](QQuickItem* item, QPointF local, bool insideNative) {
        if (!item->isVisible())
            return false;
        const ItemEntry* entry = findEntry(item);
        if (entry && entry->mode == HitMode::ignoreSubtree)
            return false;
        // A clipping item hides whatever of its children lies outside it, so the whole subtree is
        // skipped. Without clipping, children may be hit outside their parent.
        if (item->clip() && !item->contains(local))
            return false;
        WalkFrame frame{item, local, entry, paintOrderChildren(item)};
        frame.next = frame.children.size();
        const bool automatic =
            !entry || entry->mode == HitMode::automatic || entry->mode == HitMode::passThrough;
        // A region on an item takes it away from Qt, even if it accepts mouse buttons. Disabled
        // items are not native either, as Qt would not deliver to them.
        frame.native = automatic && (!entry || entry->regions.empty()) && item->isEnabled() &&
                       takesQtInput(item);
        // Below an interactive native item its painted parts belong to it (a field's text);
        // below one that only takes extra buttons (a navigator's back button) they are ours.
        frame.insideNative =
            insideNative ||
            (frame.native && ((item->acceptedMouseButtons() & Qt::LeftButton) ||
                              item->acceptHoverEvents() || item->acceptTouchEvents()));
        stack.push_back(std::move(frame));
        return true;
    };

    enter(root, root->mapFromScene(scene), false);
    while (!stack.empty()) {
        WalkFrame& frame = stack.back();
        if (!frame.childHit && frame.next > 0) {
            // Taken from the back of the paint order, so the child drawn on top is asked first.
            // Entering it pushes onto the stack and may move `frame`, which is why the loop starts
            // over right after.
            QQuickItem* child = frame.children[--frame.next];
            const std::optional<QPointF> local = mapFromParent(child, frame.local);
            // Nothing in a subtree away from the pointer can be hit.
            if (local && m_impl->boundsOf(child).contains(*local))
                enter(child, *local, frame.insideNative);
            continue;
        }
        // Children done: the item itself.
        QQuickItem* item = frame.item;
        const ItemEntry* entry = frame.entry;
        const HitMode mode = entry ? entry->mode : HitMode::automatic;
        bool opaqueRegion = false;
        bool translucentRegion = false;
        if (entry) {
            for (PointerRegion* region : entry->regions) {
                opaqueRegion |= region->behavior() == HitBehavior::opaque;
                translucentRegion |= region->behavior() == HitBehavior::translucent;
            }
        }
        const bool hasRegions = entry && !entry->regions.empty();
        bool solid = mode == HitMode::solid;
        const bool automatic = mode == HitMode::automatic || mode == HitMode::passThrough;
        // Without a declared mode, regions or native input, an item counts as solid if it paints
        // something. Plain containers therefore let the pointer through to what lies behind them.
        if (automatic && !frame.native && !frame.insideNative && !hasRegions)
            solid = item->flags().testFlag(QQuickItem::ItemHasContents);
        const bool childHit = frame.childHit;
        bool hit = childHit;
        bool contains = false;
        if (childHit || solid || frame.native || hasRegions) {
            // contains() may be a custom shape test, so it is asked just where the answer can
            // matter.
            contains = item->contains(frame.local);
            // With no child hit, the item must stop the pointer by itself: by being solid or
            // native, or through an opaque region. Other regions wait for a child to be hit.
            if (!childHit && contains && (solid || frame.native || opaqueRegion))
                hit = true;
        }
        // A translucent region joins the path without counting as a hit, so the items behind it
        // are still searched. An item whose child was hit outside its own area passes the hit up
        // but stays off the path itself.
        if (contains && (hit || translucentRegion)) {
            // On the path: the item hit itself (solid or native), native input around it, and
            // the regions that take this point.
            HitEntry hitEntry{item, frame.native, {}};
            if (hasRegions) {
                for (PointerRegion* region : entry->regions)
                    if (hit || region->behavior() == HitBehavior::translucent)
                        hitEntry.regions.push_back(region);
            }
            if (frame.native || (hit && !childHit) || !hitEntry.regions.empty())
                path.push_back(std::move(hitEntry));
        }
        stack.pop_back();
        // A passThrough item can be on the path and still leave its parent unaware of the hit, so
        // the siblings behind it get their turn.
        if (!stack.empty() && hit && mode != HitMode::passThrough)
            stack.back().childHit = true;
    }
    return path;
}

std::vector<PointerRegion*> PointerRouter::hoveredRegions() const
{
    std::vector<PointerRegion*> out;
    // The list is from the last hover update; regions deleted or disabled since then are filtered
    // out.
    for (const auto& region : m_impl->hovered)
        if (region && region->isHovered())
            out.push_back(region);
    return out;
}

namespace {

// Flattens the path and keeps its order, innermost first, which becomes the priority in the arena
// and for the cursor.
std::vector<PointerRegion*> enabledRegions(const std::vector<HitEntry>& path)
{
    std::vector<PointerRegion*> regions;
    for (const HitEntry& entry : path)
        for (PointerRegion* region : entry.regions)
            if (region->isEnabled() && region->item())
                regions.push_back(region);
    return regions;
}

PointerEvent eventFor(const PointerEvent& base, const QQuickItem* item)
{
    PointerEvent event = base;
    if (item)
        event.local = item->mapFromScene(base.scene);
    return event;
}

// The front of the path is the topmost item at the point. An empty path is not native, so the
// router keeps input over empty space.
bool topIsNative(const std::vector<HitEntry>& path)
{
    return !path.empty() && path.front().native;
}

} // namespace

// Hover, cursor and the press dispatch of one window.
struct PointerRouter::Impl::Dispatch {
    explicit Dispatch(PointerRouter::Impl& s) : s(s) {}

    void updateHover(const std::vector<HitEntry>& path, const PointerEvent& base)
    {
        std::vector<PointerRegion*> now;
        // Touch does not hover. For kinds other than mouse and stylus the new list stays empty, so
        // regions still hovered are left.
        if (base.kind == PointerKind::mouse || base.kind == PointerKind::stylus)
            now = enabledRegions(path);
        PointerEvent event = base;
        event.delta = base.scene - s.lastHoverPosition;
        s.lastHoverPosition = base.scene;
        // The new list is in place before any callback runs, so hoveredRegions() called from one
        // reads the current state.
        const std::vector<QPointer<PointerRegion>> before = std::move(s.hovered);
        s.hovered.clear();
        for (PointerRegion* region : now)
            s.hovered.emplace_back(region);
        // Leaving, innermost first.
        for (const auto& region : before) {
            // `now` holds plain pointers that an exit callback may have made stale; they are only
            // compared here, not followed.
            if (region && std::find(now.begin(), now.end(), region.data()) == now.end())
                region->setHovered(false, eventFor(event, region->item()));
        }
        // Entering, outermost first; moving inside the others.
        for (auto it = s.hovered.rbegin(); it != s.hovered.rend(); ++it) {
            PointerRegion* region = *it;
            if (!region)
                continue;
            // A region that was hovered before hears onHover, but only if the pointer really
            // moved: a refresh after a frame repeats the old position and gives a delta of zero.
            if (!region->isHovered()) {
                region->setHovered(true, eventFor(event, region->item()));
            } else if (!event.delta.isNull() && region->onHover) {
                region->onHover(eventFor(event, region->item()));
            }
        }
    }

    void clearHover(const PointerEvent& event)
    {
        const std::vector<QPointer<PointerRegion>> before = std::move(s.hovered);
        s.hovered.clear();
        for (const auto& region : before)
            if (region)
                region->setHovered(false, eventFor(event, region->item()));
    }

    // The cursor of the innermost enabled region with one; `onlyOverArrow` keeps a cursor that
    // Qt chose for native input.
    void updateCursor(const std::vector<HitEntry>& path, bool onlyOverArrow)
    {
        std::optional<Qt::CursorShape> shape;
        for (PointerRegion* region : enabledRegions(path)) {
            if (region->cursor()) {
                shape = region->cursor();
                break;
            }
        }
        if (onlyOverArrow) {
            // Qt chose a cursor for the native item under the pointer: it stays.
            const Qt::CursorShape current = s.window->cursor().shape();
            // An arrow counts as no choice by Qt, and a shape the router set itself may be
            // replaced. Anything else is Qt's, so the router gives up ownership and will not unset
            // it later.
            if (current != Qt::ArrowCursor && !(s.cursorOwned && s.shownCursor == current)) {
                s.cursorOwned = false;
                s.shownCursor.reset();
                return;
            }
        }
        if (shape) {
            // Setting the cursor is skipped when the shape is already shown, as this runs for each
            // mouse movement.
            if (!s.cursorOwned || s.shownCursor != shape)
                s.window->setCursor(*shape);
            s.shownCursor = shape;
            s.cursorOwned = true;
        } else if (s.cursorOwned) {
            s.window->unsetCursor();
            s.cursorOwned = false;
            s.shownCursor.reset();
        }
    }

    // Qt's hover delivery is told the pointer left, so that native items under what the router
    // now serves lose their hover.
    void takeHoverFromQt()
    {
        if (!s.qtHover)
            return;
        s.qtHover = false;
        QEvent leave(QEvent::Leave);
        // Calling event() directly goes past the router's own event filter. A leave sent the usual
        // way would also clear the hover that the router has just set up.
        static_cast<QObject*>(s.window)->event(&leave);
    }

    // A new press decides the arenas held for a second tap: their double taps win or give up.
    void settleHeld(const PointerEvent& event)
    {
        // The list is taken over before callbacks run, and the arenas die when this function
        // returns. That has to happen before press() fills a new arena: a dying arena clears the
        // links of its members, and they may be the same recognisers.
        std::vector<std::unique_ptr<GestureArena>> held = std::move(s.held);
        s.held.clear();
        for (const auto& arena : held) {
            // The holder answers the new press first, while its arena is undecided. If the press
            // is no second tap, the arena goes to the remaining members.
            if (auto* doubleTap = dynamic_cast<DoubleTapRecognizer*>(arena->holder());
                doubleTap && arena->contains(doubleTap))
                doubleTap->nextPress(event);
            arena->releaseHold();
        }
    }

    // Keeps an ended press's arena while a double tap holds it.
    void keepIfHeld(std::unique_ptr<GestureArena> arena)
    {
        // Arenas whose double tap ran out of time are dropped on this occasion. An arena that is
        // not held ends here, which detaches its members.
        std::erase_if(s.held, [](const auto& a) { return !a->isHeld(); });
        if (arena && arena->isHeld())
            s.held.push_back(std::move(arena));
    }

    void press(const std::vector<HitEntry>& path, const PointerEvent& event)
    {
        settleHeld(event);
        s.pressed.clear();
        s.arena = std::make_unique<GestureArena>();
        s.lastPressPosition = event.scene;
        const std::vector<PointerRegion*> regions = enabledRegions(path);
        // Pressed signals, focus changes and onPress may delete regions further along, so all of
        // them are watched from the start.
        std::vector<QPointer<PointerRegion>> guarded(regions.begin(), regions.end());
        for (const auto& region : guarded) {
            if (!region)
                continue;
            s.pressed.emplace_back(region.data());
            region->setPressed(true);
            if (region && region->m_focusOnPress && region->item())
                region->item()->forceActiveFocus(Qt::MouseFocusReason);
            if (region && region->onPress)
                region->onPress(eventFor(event, region->item()));
        }
        // Recognisers are collected after all regions have heard the press, so one that onPress
        // removed or disabled does not join. All are in the arena before the first meets the
        // press, which gives each a fair contest.
        GestureArena* arena = s.arena.get();
        for (const auto& region : guarded) {
            if (!region || !region->isEnabled())
                continue;
            for (const auto& recognizer : region->recognizers())
                if (recognizer->isEnabled() && (recognizer->buttons() & event.button))
                    arena->add(recognizer.get());
        }
        for (GestureRecognizer* recognizer : arena->members()) {
            // A callback may have cancelled the press and destroyed this arena. The address is
            // compared before the arena is used, and a member removed meanwhile is skipped.
            if (s.arena.get() != arena || !arena->contains(recognizer))
                continue;
            recognizer->down(eventFor(event, recognizer->region().item()));
        }
        if (s.arena.get() == arena)
            arena->close();
    }

    void move(const PointerEvent& base)
    {
        PointerEvent event = base;
        // The distance since the last press or move event, not since the press.
        event.delta = base.scene - s.lastPressPosition;
        s.lastPressPosition = base.scene;
        const std::vector<QPointer<PointerRegion>> pressed = s.pressed;
        for (const auto& region : pressed)
            if (region && region->isPressed() && region->onMove)
                region->onMove(eventFor(event, region->item()));
        // Fetched after the onMove callbacks, because one of them may have cancelled the press.
        GestureArena* arena = s.arena.get();
        if (!arena)
            return;
        for (GestureRecognizer* recognizer : arena->members()) {
            if (s.arena.get() != arena || !arena->contains(recognizer))
                continue;
            recognizer->handle(eventFor(event, recognizer->region().item()), false);
        }
    }

    void release(const PointerEvent& base)
    {
        PointerEvent event = base;
        event.delta = base.scene - s.lastPressPosition;
        // The arena and the list move into local variables, so a callback that calls cancelPress()
        // finds no press in progress and cannot destroy what is being used here.
        std::unique_ptr<GestureArena> arena = std::move(s.arena);
        const std::vector<QPointer<PointerRegion>> pressed = std::exchange(s.pressed, {});
        for (const auto& region : pressed) {
            if (!region || !region->isPressed())
                continue;
            // Cleared before onRelease, so the callback sees the region as no longer pressed.
            region->setPressed(false);
            if (region && region->onRelease)
                region->onRelease(eventFor(event, region->item()));
        }
        if (!arena)
            return;
        for (GestureRecognizer* recognizer : arena->members()) {
            if (!arena->contains(recognizer))
                continue;
            recognizer->handle(eventFor(event, recognizer->region().item()), true);
        }
        // Takes the decision if the recognisers left it open. With a tap and a double tap, the tap
        // has stored its release, the double tap holds, and the sweep waits; when the timer runs
        // out, the double tap gives up and the tap fires.
        arena->sweep();
        keepIfHeld(std::move(arena));
    }

    void cancel()
    {
        std::unique_ptr<GestureArena> arena = std::move(s.arena);
        const std::vector<QPointer<PointerRegion>> pressed = std::exchange(s.pressed, {});
        // Regions hear onCancel in place of onRelease, and then the recognisers hear their
        // rejection. Who owns the sequence is not changed here: after cancelPress() the rest of
        // the press is still swallowed.
        for (const auto& region : pressed) {
            if (!region || !region->isPressed())
                continue;
            region->setPressed(false);
            if (region && region->onCancel)
                region->onCancel();
        }
        if (arena)
            arena->cancelAll();
    }

    // Hands a touch event to the regions following the sequence; a finger going down adds the
    // regions on its path. `routedId` is the finger driving the routed press (-1: none).
    void touches(PointerRouter& router, const QTouchEvent* touch, bool cancelled, int routedId)
    {
        TouchFrame frame;
        frame.modifiers = touch->modifiers();
        frame.kind = kindOf(touch);
        frame.timestamp = touch->timestamp();
        frame.cancelled = cancelled;
        std::map<int, TouchPoint> points;
        // Starts from all fingers known to be down as stationary, so a finger the event does not
        // mention is still in the frame.
        for (const auto& [id, scene] : s.fingers)
            points[id] = TouchPoint{id, {}, scene, TouchPoint::State::stationary};
        for (const QEventPoint& p : touch->points()) {
            // Asked before the next line, which creates the entry if it is missing.
            const bool known = points.count(p.id());
            TouchPoint& point = points[p.id()];
            point.id = p.id();
            // A finger that did not move may come without its position: it keeps its last one.
            if (!known || p.state() != QEventPoint::Stationary)
                point.scene = p.scenePosition();
            switch (p.state()) {
            case QEventPoint::Pressed:
                point.state = TouchPoint::State::pressed;
                break;
            case QEventPoint::Released:
                point.state = TouchPoint::State::released;
                break;
            case QEventPoint::Updated:
                point.state = TouchPoint::State::moved;
                break;
            default:
                break;
            }
        }
        // Only a finger going down is hit tested. It stays with the regions found then, wherever
        // it moves later, and a finger on native input is not given to regions.
        for (const auto& [id, point] : points) {
            if (point.state != TouchPoint::State::pressed || cancelled)
                continue;
            const std::vector<HitEntry> path = router.hitTest(point.scene);
            if (topIsNative(path))
                continue;
            for (PointerRegion* region : enabledRegions(path)) {
                if (!region->onTouches)
                    continue;
                // A region that already follows the sequence just gains the finger, so it gets one
                // frame with all of them instead of one per finger.
                auto it = std::find_if(s.touchFollowers.begin(), s.touchFollowers.end(),
                                       [&](const auto& f) { return f.region == region; });
                if (it == s.touchFollowers.end())
                    it = s.touchFollowers.insert(s.touchFollowers.end(), {region, {}});
                it->own.push_back(id);
            }
        }
        s.fingers.clear();
        for (const auto& [id, point] : points) {
            frame.points.push_back(point);
            frame.points.back().routed = id == routedId;
            if (point.state != TouchPoint::State::released && !cancelled)
                s.fingers[id] = point.scene;
        }
        // Copied before the list is cleared, so the frame in which the last finger lifts, or the
        // sequence is cancelled, still reaches the regions.
        const std::vector<Impl::TouchFollower> followers = s.touchFollowers;
        if (s.fingers.empty())
            s.touchFollowers.clear();
        for (const Impl::TouchFollower& follower : followers) {
            if (!follower.region || !follower.region->isEnabled() || !follower.region->item() ||
                !follower.region->onTouches)
                continue;
            // Local positions and ownership differ between regions, so each gets its own copy of
            // the frame. Fingers of others are included, marked as not its own.
            TouchFrame own = frame;
            for (TouchPoint& point : own.points) {
                point.local = follower.region->item()->mapFromScene(point.scene);
                point.own = std::find(follower.own.begin(), follower.own.end(), point.id) !=
                            follower.own.end();
            }
            follower.region->onTouches(own);
        }
    }

    PointerRouter::Impl& s;
};

int TouchFrame::ownDown() const
{
    // Released points remain in the frame that reports them, so they must not be counted as down.
    return int(std::count_if(points.begin(), points.end(), [](const TouchPoint& p) {
        return p.own && p.state != TouchPoint::State::released;
    }));
}

void PointerRouter::cancelPress()
{
    if (m_impl->arena || !m_impl->pressed.empty())
        Impl::Dispatch(*m_impl).cancel();
}

void PointerRouter::refreshHover()
{
    Impl& s = *m_impl;
    if (!s.pointerInside)
        return;
    // Repeats the hit test at the last known position, so hover changes when items move under a
    // resting pointer. Over native input the cursor is left to Qt.
    const std::vector<HitEntry> path = hitTest(s.lastPosition);
    PointerEvent event;
    event.scene = s.lastPosition;
    event.kind = s.lastKind;
    event.modifiers = s.lastModifiers;
    Impl::Dispatch dispatch(s);
    dispatch.updateHover(path, event);
    if (!topIsNative(path))
        dispatch.updateCursor(path, false);
}

// Returns true for events the router has dealt with and false for those Qt should deliver as
// usual.
bool PointerRouter::eventFilter(QObject* watched, QEvent* event)
{
    Impl& s = *m_impl;
    if (watched != s.window)
        return false;
    Impl::Dispatch dispatch(s);
    QObject* window = s.window;
    // Hands the event to Qt's own delivery now, so that the cursor can be corrected after it.
    const auto forward = [&]() {
        // Goes to the window directly and so does not pass this filter again. Returning true
        // afterwards keeps Qt from delivering the event a second time.
        window->event(event);
        return true;
    };

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        PointerEvent pointer;
        pointer.scene = mouse->scenePosition();
        pointer.button = mouse->button();
        pointer.buttons = mouse->buttons();
        pointer.modifiers = mouse->modifiers();
        pointer.timestamp = mouse->timestamp();
        // Mouse events made from touch count as touch, so they neither hover nor get the smaller
        // movement allowance of a real mouse.
        pointer.kind = mouse->source() == Qt::MouseEventNotSynthesized ? kindOf(mouse)
                                                                         : PointerKind::touch;
        s.lastPosition = pointer.scene;
        s.lastKind = pointer.kind;
        s.lastModifiers = pointer.modifiers;
        s.pointerInside = true;
        const std::vector<HitEntry> path = hitTest(pointer.scene);

        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            dispatch.updateHover(path, pointer);
            // A further button joins the press in progress, whoever has it. One going down during
            // the router's own press is swallowed and starts no second gesture.
            if (s.sequence == Impl::Sequence::native)
                return forward();
            if (s.sequence == Impl::Sequence::ours) {
                mouse->accept();
                return true;
            }
            bool native = topIsNative(path);
            if (!native) {
                // A button no region here answers goes to native input along the path (the
                // back button of a navigator).
                bool wanted = false;
                bool nativeTakes = false;
                // Take a back button pressed over a label: no recogniser on the path answers it,
                // but a native item around the label accepts it, so the press goes to Qt. A left
                // button with a tap region on the path stays here.
                for (const HitEntry& entry : path) {
                    for (PointerRegion* region : entry.regions)
                        if (region->isEnabled())
                            for (const auto& recognizer : region->recognizers())
                                wanted |= recognizer->isEnabled() &&
                                          (recognizer->buttons() & pointer.button);
                    nativeTakes |=
                        entry.native && (entry.item->acceptedMouseButtons() & pointer.button);
                }
                native = !wanted && nativeTakes;
            }
            if (native) {
                // Set before forwarding, since handling the press may lead back into the router.
                // The cursor is corrected afterwards, when Qt has made its choice.
                s.sequence = Impl::Sequence::native;
                s.qtHover = true;
                const bool result = forward();
                dispatch.updateCursor(path, true);
                return result;
            }
            s.sequence = Impl::Sequence::ours;
            dispatch.takeHoverFromQt();
            mouse->accept();
            dispatch.press(path, pointer);
            dispatch.updateCursor(path, false);
            return true;
        }
        case QEvent::MouseButtonDblClick:
            if (s.sequence == Impl::Sequence::native)
                return forward();
            // DoubleTapRecognizer counts presses by itself, so outside a native press Qt's double
            // click is not needed.
            mouse->accept();
            return true;
        case QEvent::MouseMove: {
            dispatch.updateHover(path, pointer);
            // Moves go to the pressed regions even when the pointer has left them, so a drag can
            // run across the whole window.
            if (s.sequence == Impl::Sequence::ours) {
                dispatch.move(pointer);
                dispatch.updateCursor(path, false);
                mouse->accept();
                return true;
            }
            if (s.sequence == Impl::Sequence::native || topIsNative(path)) {
                s.qtHover = true;
                const bool result = forward();
                dispatch.updateCursor(path, true);
                return result;
            }
            dispatch.takeHoverFromQt();
            dispatch.updateCursor(path, false);
            mouse->accept();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (s.sequence == Impl::Sequence::native) {
                const bool result = forward();
                // The sequence lasts until the last button is up: with left and right down,
                // releasing one keeps it native.
                if (mouse->buttons() == Qt::NoButton)
                    s.sequence = Impl::Sequence::none;
                // Hit tested again, because the items may have changed while Qt handled the
                // release.
                dispatch.updateHover(hitTest(pointer.scene), pointer);
                return result;
            }
            if (s.sequence == Impl::Sequence::ours) {
                mouse->accept();
                if (mouse->buttons() == Qt::NoButton) {
                    // Ended before the callbacks, so whatever they trigger no longer sees a press
                    // in progress.
                    s.sequence = Impl::Sequence::none;
                    dispatch.release(pointer);
                }
                // Whatever the release changed (a click that rebuilt the page) shows at once.
                const std::vector<HitEntry> after = hitTest(pointer.scene);
                dispatch.updateHover(after, pointer);
                if (!topIsNative(after))
                    dispatch.updateCursor(after, false);
                return true;
            }
            dispatch.updateHover(path, pointer);
            return topIsNative(path) ? forward() : true;
        }
        default:
            break;
        }
        return false;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* touch = static_cast<QTouchEvent*>(event);
        if (event->type() == QEvent::TouchCancel) {
            if (s.sequence == Impl::Sequence::ours)
                dispatch.cancel();
            // Read before the state is cleared. The cancelled frame sent below is the last the
            // followers get, and it also empties the lists of fingers and followers.
            const bool ours = s.sequence == Impl::Sequence::ours || !s.touchFollowers.empty();
            s.sequence = Impl::Sequence::none;
            s.touchId = -1;
            dispatch.touches(*this, touch, true, -1);
            return ours ? true : false;
        }
        if (touch->points().isEmpty())
            return false;
        if (event->type() == QEvent::TouchBegin) {
            // A new sequence: nothing of an earlier one is left.
            s.touchFollowers.clear();
            s.fingers.clear();
        }
        // The first finger drives the routed press; further fingers go with it.
        const QEventPoint* point = nullptr;
        // While a finger drives the press, only that one is looked for; otherwise one that is just
        // going down qualifies.
        for (const QEventPoint& p : touch->points())
            if (s.touchId < 0 ? p.state() == QEventPoint::Pressed : p.id() == s.touchId)
                point = &p;
        // Ownership of a touch sequence is settled here at its start and by the first finger
        // alone. Once that finger lifts, later ones still reach the touch followers but start no
        // routed press.
        if (event->type() == QEvent::TouchBegin && s.sequence == Impl::Sequence::none) {
            point = &touch->points().front();
            const std::vector<HitEntry> path = hitTest(point->scenePosition());
            if (topIsNative(path)) {
                s.sequence = Impl::Sequence::native;
                return false;
            }
            s.sequence = Impl::Sequence::ours;
            s.touchId = point->id();
        }
        if (s.sequence == Impl::Sequence::native) {
            if (event->type() == QEvent::TouchEnd)
                s.sequence = Impl::Sequence::none;
            return false;
        }
        // The finger driving the routed press, before and after this event.
        const auto routedFinger = [&s] {
            // No finger counts as routed once the press has been cancelled, because the arena is
            // gone then.
            return s.sequence == Impl::Sequence::ours && s.arena ? s.touchId : -1;
        };
        // The arena appears during the first event and disappears during the last. Looking both
        // before and after marks the finger as routed in both: at the press only the later answer
        // names it, at the release only the earlier one.
        const int routedBefore = routedFinger();
        if (s.sequence == Impl::Sequence::ours && point) {
            PointerEvent pointer;
            pointer.scene = point->scenePosition();
            // A finger acts as the left button, so recognisers need no separate rule for touch.
            pointer.button = Qt::LeftButton;
            pointer.buttons =
                point->state() == QEventPoint::Released ? Qt::NoButton : Qt::LeftButton;
            pointer.modifiers = touch->modifiers();
            pointer.timestamp = touch->timestamp();
            pointer.kind = kindOf(touch);
            if (point->state() == QEventPoint::Pressed) {
                dispatch.press(hitTest(pointer.scene), pointer);
            } else if (point->state() == QEventPoint::Released) {
                s.sequence = Impl::Sequence::none;
                s.touchId = -1;
                dispatch.release(pointer);
            } else if (point->state() != QEventPoint::Stationary) {
                // A finger that did not move may come without its position.
                dispatch.move(pointer);
            }
        }
        // Every finger reaches the regions that follow the sequence, after the routed press.
        const int routedAfter = routedFinger();
        dispatch.touches(*this, touch, false, routedAfter >= 0 ? routedAfter : routedBefore);
        event->accept();
        return true;
    }
    case QEvent::Enter: {
        // Qt delivers hover at the entry point: only native input there may have it.
        auto* enter = static_cast<QEnterEvent*>(event);
        s.lastPosition = enter->scenePosition();
        s.pointerInside = true;
        const std::vector<HitEntry> path = hitTest(s.lastPosition);
        PointerEvent pointer;
        pointer.scene = s.lastPosition;
        pointer.kind = s.lastKind;
        dispatch.updateHover(path, pointer);
        // Letting Qt see the entry over a region would make native items beneath it hover, so the
        // event is consumed there.
        if (topIsNative(path)) {
            s.qtHover = true;
            return false;
        }
        dispatch.updateCursor(path, false);
        return true;
    }
    case QEvent::Leave: {
        PointerEvent pointer;
        pointer.scene = s.lastPosition;
        pointer.kind = s.lastKind;
        s.pointerInside = false;
        // Qt gets this same event, since false is returned below, and ends its own hover with it.
        // takeHoverFromQt() then has nothing left to do.
        s.qtHover = false;
        dispatch.clearHover(pointer);
        if (s.cursorOwned) {
            s.window->unsetCursor();
            s.cursorOwned = false;
            s.shownCursor.reset();
        }
        return false;
    }
    case QEvent::UngrabMouse:
    case QEvent::FocusAboutToChange:
        return false;
    case QEvent::Hide:
        // A hidden window may not get the release, so the press is cancelled now and no region
        // stays pressed.
        if (s.sequence == Impl::Sequence::ours)
            dispatch.cancel();
        s.sequence = Impl::Sequence::none;
        return false;
    default:
        return false;
    }
}

} // namespace zarn::input
