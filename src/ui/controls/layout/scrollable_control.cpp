/*
 * Wraps a control's content in a scrolling view when its scroll mode asks for one, and turns the
 * view's movement into events. ScrollableControl::apply configures a ScrollViewBox and queues
 * requested scrolls until a layout has run, as the extents are settled then. Wheel, keys and the
 * bar go through userScrollBy, programmatic scrolls through scrollTo, and both end in moveTo
 * between beginActivity and endActivity. The notifications emitted on the way reach
 * onNotification, which throttles them and sends them as JSON. ViewportCulling keeps far-off
 * children out of the renderer: the view updates its sets after layout or scrolling, and the
 * window's synchronisation applies them to the nodes.
 */
#include "ui/controls/layout/scrollable_control.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include <QtCore/QDateTime>
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtGui/QWheelEvent>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGNode>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickitemchangelistener_p.h>

#include "core/debug_log.h"
#include "core/json_reader.h"
#include "core/zarn_control_backend.h"
#include "ui/host/control_host.h"
#include "ui/wrappers/implicit_animation.h"
#include "ui/app/zarn_app_services.h"
#include "ui/layout/flex_box.h"

namespace zarn {

namespace {

long long nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

} // namespace

// The four metrics and a type are written for every kind, and further keys depend on the kind. An
// update that moved 20 to offset 120 of 500 in a viewport of 400 gives p 120, minse 0, maxse 500,
// vd 400, t "update" and sd 20. The ordered object keeps the keys in the order they are set here.
std::string scrollEventJson(const ScrollNotification& n)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["p"] = n.pixels;
    json["minse"] = n.minScrollExtent;
    json["maxse"] = n.maxScrollExtent;
    json["vd"] = n.viewportDimension;
    switch (n.kind) {
    case ScrollNotificationKind::userScroll:
        json["t"] = "user";
        json["dir"] = n.direction == UserScrollDirection::forward   ? "forward"
                      : n.direction == UserScrollDirection::reverse ? "reverse"
                                                                    : "idle";
        break;
    case ScrollNotificationKind::end: json["t"] = "end"; break;
    case ScrollNotificationKind::overscroll:
        json["t"] = "over";
        json["os"] = n.overscroll;
        json["v"] = n.velocity;
        break;
    case ScrollNotificationKind::update:
        json["t"] = "update";
        json["sd"] = n.scrollDelta;
        break;
    case ScrollNotificationKind::start: json["t"] = "start"; break;
    }
    return json.dump();
}

// Takes the children of the content's flex boxes that lie outside a range along the scroll axis
// out of the rendered scene graph, reached from the content through flex boxes and single-child
// boxes (not through nested scroll boxes, which cull their own). A culled item stays visible and
// enabled, so it keeps its place in the focus chain, in the accessibility tree and in text
// selection; only its node is detached from its parent's node after each synchronisation of the
// window, so that the renderer does not visit its subtree. It is put back in paint order when the
// range comes near it again; when it moves to another parent, or the culling is released, the
// window's own update of the parent's child nodes puts it back.
class ViewportCulling final : public QQuickItemChangeListener {
public:
    // The same mask has to go to both adding and removing the listener, or the removal does not
    // match what was registered.
    static constexpr QQuickItemPrivate::ChangeTypes kChanges =
        QQuickItemPrivate::Destroyed | QQuickItemPrivate::Parent;

    // Items can outlive the culling, so none may keep a pointer to this listener.
    ~ViewportCulling() override { release(); }

    // Recomputes the culled set for a range given in content coordinates. Each call is a numbered
    // pass: walk stamps the items it finds outside with the new number, so an entry still bearing
    // an older one was not reached. If three items were culled in pass 7 and pass 8 stamps two of
    // them, the third is handed back.
    void update(layout::RenderBox* content, bool vertical, qreal from, qreal to)
    {
        m_vertical = vertical;
        m_from = from;
        m_to = to;
        ++m_pass;
        walk(content, 0);
        // What this pass did not reach (inside a culled item, or no longer in the content) goes
        // back to the scene graph.
        for (auto it = m_culled.begin(); it != m_culled.end();) {
            if (it->second == m_pass) {
                ++it;
                continue;
            }
            QQuickItem* item = it->first;
            // The entry leaves the map before uncull puts the item into m_shown, so that an item
            // is in at most one of the two sets.
            it = m_culled.erase(it);
            uncull(item);
        }
    }

    // Drops all culling at once instead of waiting for synchronise, for when the content or the
    // window goes away. Items waiting in m_shown are included, since their nodes may still be
    // detached and they still have the listener.
    void release()
    {
        for (const auto& [item, pass] : m_culled) {
            QQuickItemPrivate::get(item)->removeItemChangeListener(this, kChanges);
            restoreThroughParent(item);
        }
        m_culled.clear();
        for (QQuickItem* item : m_shown) {
            QQuickItemPrivate::get(item)->removeItemChangeListener(this, kChanges);
            restoreThroughParent(item);
        }
        m_shown.clear();
    }

    // Run while the window synchronises, after its own update of the nodes.
    void synchronise()
    {
        // Repeated at each synchronisation, because the window's own update may have put a node
        // back. Removing a child node detaches it without deleting it, so the item keeps its node
        // for later. An item that has no node yet is skipped and caught in a later round.
        for (const auto& [item, pass] : m_culled) {
            QSGNode* node = QQuickItemPrivate::get(item)->itemNodeInstance;
            if (node && node->parent())
                node->parent()->removeChildNode(node);
        }
        if (m_shown.empty())
            return;
        // Siblings often come back together; the set makes reattach go through each parent's
        // children once.
        std::unordered_set<QQuickItem*> parents;
        for (QQuickItem* item : m_shown)
            if (item->parentItem())
                parents.insert(item->parentItem());
        for (QQuickItem* parent : parents)
            reattach(parent);
        // The listener stays until here because an item destroyed or moved while it waits must
        // still leave m_shown.
        for (QQuickItem* item : m_shown)
            QQuickItemPrivate::get(item)->removeItemChangeListener(this, kChanges);
        m_shown.clear();
    }

    int count() const { return static_cast<int>(m_culled.size()); }

private:
    void cull(QQuickItem* item, bool culled)
    {
        // Called for children inside the range as well; for one that was not culled this does
        // nothing.
        if (!culled) {
            if (m_culled.erase(item))
                uncull(item);
            return;
        }
        // An item already culled only gets the new pass number. One that was still waiting to be
        // shown again keeps its listener, so a second one is not added; registering it twice would
        // leave one behind after the single removal.
        const auto [it, added] = m_culled.try_emplace(item, m_pass);
        it->second = m_pass;
        if (!added)
            return;
        // Listened to while culled or waiting to be put back.
        if (!m_shown.erase(item))
            QQuickItemPrivate::get(item)->addItemChangeListener(this, kChanges);
        requestFrame(item); // which detaches it
    }

    static void requestFrame(QQuickItem* item)
    {
        if (QQuickWindow* window = item->window())
            window->update();
    }

    void uncull(QQuickItem* item)
    {
        // The node cannot be put back here, as the scene graph may only be changed while the
        // window synchronises. The item waits in m_shown and the requested frame brings that
        // synchronisation about.
        m_shown.insert(item);
        requestFrame(item);
    }

    // The window puts the nodes of a box's children back when it updates them.
    static void restoreThroughParent(QQuickItem* item)
    {
        if (QQuickItem* parent = item->parentItem())
            QQuickItemPrivate::get(parent)->dirty(QQuickItemPrivate::ChildrenChanged);
    }

    // Puts the detached nodes of the items shown again among `parent`'s child nodes, in the
    // order the window keeps them: children below zero, the parent's own content, the others.
    void reattach(QQuickItem* parent)
    {
        QQuickItemPrivate* p = QQuickItemPrivate::get(parent);
        if (!p->itemNodeInstance)
            return;
        QSGNode* container = p->childContainerNode();
        // The last node known to be in place, after which the next detached one goes. With
        // children A, B and C in paint order and B detached, A becomes the anchor, B is inserted
        // after it and C is found in place. With A detached and nothing before it, A is prepended.
        QSGNode* after = nullptr;
        bool pastContent = false;
        for (QQuickItem* child : p->paintOrderChildItems()) {
            // The parent's own content is painted between its children with negative z and the
            // rest, so on the first child at zero or above the anchor moves to the paint node.
            if (!pastContent && child->z() >= 0) {
                pastContent = true;
                if (p->paintNode && p->paintNode->parent() == container)
                    after = p->paintNode;
            }
            QSGNode* node = QQuickItemPrivate::get(child)->itemNodeInstance;
            if (!node)
                continue;
            if (node->parent() == container) {
                after = node;
                continue;
            }
            // A node without a parent may also belong to a child that is still culled or was
            // hidden explicitly. Only those waiting in m_shown are put back, and a node that hangs
            // elsewhere is left alone.
            if (node->parent() || !m_shown.count(child) || !QQuickItemPrivate::get(child)->explicitVisible)
                continue;
            if (after)
                container->insertChildNodeAfter(node, after);
            else
                container->prependChildNode(node);
            after = node;
        }
    }

    // Here `at` is the item's start along the scroll axis in content coordinates, summed on the
    // way down. A column at 300 whose child lies at 50 with a height of 40 gives that child 350 to
    // 390. Children of a culled item are not visited: their nodes went with its node, and update
    // then drops their own entries.
    void walk(QQuickItem* item, qreal at)
    {
        if (auto* flex = qobject_cast<layout::FlexBox*>(item)) {
            for (layout::RenderBox* child : flex->children()) {
                if (child->parentItem() != item)
                    continue;
                const qreal start = at + (m_vertical ? child->y() : child->x());
                const qreal end = start + (m_vertical ? child->height() : child->width());
                // Strict comparisons keep a child that just touches the range in the scene graph.
                const bool outside = end < m_from || start > m_to;
                cull(child, outside);
                if (!outside)
                    walk(child, start);
            }
            return;
        }
        auto* single = qobject_cast<layout::SingleChildBox*>(item);
        if (!single || qobject_cast<layout::ScrollBox*>(item))
            return;
        if (layout::RenderBox* child = single->child(); child && child->parentItem() == item)
            walk(child, at + (m_vertical ? child->y() : child->x()));
    }

    void itemDestroyed(QQuickItem* item) override
    {
        // The pointer must leave both sets before it dangles. The listener needs no removal, as
        // the item is going away.
        m_culled.erase(item);
        m_shown.erase(item);
    }
    // The window's update of the new parent's child nodes takes the node in.
    void itemParentChanged(QQuickItem* item, QQuickItem*) override
    {
        // Both erasures have to run, whichever set holds the item. The listener is removed only if
        // one did, which keeps the rule that an item is listened to exactly while it is in a set.
        const bool culled = m_culled.erase(item) > 0;
        if (m_shown.erase(item) > 0 || culled)
            QQuickItemPrivate::get(item)->removeItemChangeListener(this, kChanges);
    }

    // Each culled item with the pass that last found it outside.
    std::unordered_map<QQuickItem*, unsigned> m_culled;
    // Items no longer culled whose nodes go back at the next synchronisation.
    std::unordered_set<QQuickItem*> m_shown;
    unsigned m_pass = 0;
    bool m_vertical = true;
    qreal m_from = 0;
    qreal m_to = 0;
};

ScrollViewBox::ScrollViewBox(QQuickItem* parent)
    : layout::ScrollBox(parent), m_culling(std::make_unique<ViewportCulling>())
{
    // The bar is a child of the view and calls back into it through ScrollBarTarget; the view
    // answers by moving and handing the bar new metrics.
    m_bar = new ScrollBarItem(*this, this);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setFlag(ItemIsFocusScope, false);
    connect(this, &layout::ScrollBox::scrollMetricsChanged, this, [this] {
        updateBar();
        // During performLayout the culling waits, because children may not have their final
        // positions yet; performLayout runs it once at the end.
        if (!m_inLayout)
            updateCulling();
    });
}

ScrollViewBox::~ScrollViewBox()
{
    // The synchronisation handler holds a plain pointer to the culling, so it is disconnected
    // before the members are destroyed.
    QObject::disconnect(m_focusWatch);
    QObject::disconnect(m_syncWatch);
    if (m_animation)
        m_animation->stop();
}

int ScrollViewBox::culledItems() const { return m_culling->count(); }

void ScrollViewBox::updateCulling()
{
    layout::RenderBox* content = child();
    if (!content || !window()) {
        m_culling->release();
        return;
    }
    // Half a viewport on each side, for shadows, small overflows and the next wheel step.
    const qreal margin = viewportExtent() / 2;
    // With an offset of 1000 and a viewport of 400 the margin is 200 and the range runs from 800
    // to 1600. A child ending at 790 is culled, one starting at 1600 is kept.
    m_culling->update(content, axis() == layout::Axis::Vertical, scrollOffset() - margin,
                      scrollOffset() + viewportExtent() + margin);
}

void ScrollViewBox::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange) {
        QObject::disconnect(m_focusWatch);
        QObject::disconnect(m_syncWatch);
        // Nodes belong to the window they were made for, so nothing may stay culled across a
        // change of window. The next layout or change of the scroll metrics culls afresh.
        m_culling->release();
        if (value.window) {
            m_focusWatch = connect(value.window, &QQuickWindow::activeFocusItemChanged, this,
                                   [this] { focusChanged(); });
            // The render thread runs it while the window synchronises, the GUI thread waiting.
            ViewportCulling* culling = m_culling.get();
            // The direct connection matters: a queued one would run on the GUI thread later, when
            // the renderer may already be reading the nodes.
            m_syncWatch = connect(value.window, &QQuickWindow::afterSynchronizing, this,
                                  [culling] { culling->synchronise(); }, Qt::DirectConnection);
        }
    } else if (change == ItemChildRemovedChange && value.item == child()) {
        m_culling->release();
    }
    layout::ScrollBox::itemChange(change, value);
}

// Brings a newly focused item into view. With nested views each one hears the signal, and the
// innermost acts for all, so the work is done once and from the inside out.
void ScrollViewBox::focusChanged()
{
    QQuickItem* focus = window() ? window()->activeFocusItem() : nullptr;
    if (!focus || !isAncestorOf(focus))
        return;
    const std::vector<ScrollViewBox*> views = enclosing(focus);
    if (views.empty() || views.front() != this)
        return; // the innermost view moves them all
    // The control that holds the focus (the row or column entry it belongs to) comes into view
    // whole when it fits, else the focused item itself.
    QQuickItem* shown = focus;
    for (QQuickItem* it = focus; it && it != this; it = it->parentItem()) {
        QQuickItem* parent = it->parentItem();
        if (qobject_cast<layout::FlexBox*>(parent) || parent == this) {
            shown = it;
            break;
        }
    }
    for (ScrollViewBox* view : views) {
        const qreal extent = view->axis() == layout::Axis::Vertical ? shown->height() : shown->width();
        // The fit is judged for each view by itself: an entry 300 high is shown whole in a
        // viewport of 400, while in one of 200 only the focused item is aimed for. The duration of
        // 0 makes it a jump.
        view->showItem(extent <= view->viewportExtent() ? shown : focus, 0, Curve::ease);
    }
}

void ScrollViewBox::setBarStyle(const BarStyle& style)
{
    m_bar->setStyle(style);
}

const ScrollViewBox::BarStyle& ScrollViewBox::barStyle() const
{
    return m_bar->style();
}

void ScrollViewBox::updateBar()
{
    m_bar->setOrientation(axis() == layout::Axis::Vertical ? Qt::Vertical : Qt::Horizontal);
    m_bar->setMetrics({contentExtent(), viewportExtent(), scrollOffset()});
}

void ScrollViewBox::scrollBarPressed()
{
    beginActivity(true, UserScrollDirection::idle);
}

void ScrollViewBox::scrollBarReleased()
{
    endActivity();
}

// The offset asked for is absolute and may lie beyond the ends, so it becomes a step from the
// present one, and dragging too far is reported as overscroll. The activity is not ended here;
// scrollBarReleased does that.
void ScrollViewBox::scrollBarDragTo(qreal offset)
{
    userScrollBy(offset - scrollOffset());
}

void ScrollViewBox::scrollBarPage(int direction)
{
    userScrollBy(direction * viewportExtent() * kPageShare);
}

QSizeF ScrollViewBox::performLayout(const layout::BoxConstraints& constraints)
{
    m_inLayout = true;
    const QSizeF size = layout::ScrollBox::performLayout(constraints);
    m_inLayout = false;
    // The bar covers the whole viewport, as it works out its strip along the edge from its own
    // size.
    m_bar->setPosition({0, 0});
    m_bar->setSize(size);
    updateBar();
    updateCulling();
    if (!m_afterLayout.empty()) {
        // The list is emptied before the actions run, so an action that calls runAfterLayout again
        // waits for the next layout. They run from the event loop, since scrolling or laying out
        // from within a layout would re-enter it. With the view as context they are dropped if it
        // is destroyed first.
        auto actions = std::move(m_afterLayout);
        m_afterLayout.clear();
        QTimer::singleShot(0, this, [actions] {
            for (const auto& action : actions)
                action();
        });
    }
    return size;
}

void ScrollViewBox::runAfterLayout(std::function<void()> action)
{
    m_afterLayout.push_back(std::move(action));
    // Without this an action queued while nothing has changed would wait for a layout that may not
    // come.
    markNeedsLayout();
}

// Innermost first, which showItem's callers rely on. The walk starts at the parent, so a scroll
// view passed in is not part of its own result.
std::vector<ScrollViewBox*> ScrollViewBox::enclosing(QQuickItem* item)
{
    std::vector<ScrollViewBox*> views;
    for (QQuickItem* it = item ? item->parentItem() : nullptr; it; it = it->parentItem())
        if (auto* view = qobject_cast<ScrollViewBox*>(it))
            views.push_back(view);
    return views;
}

ScrollNotification ScrollViewBox::metrics(ScrollNotificationKind kind) const
{
    ScrollNotification n;
    n.kind = kind;
    n.pixels = scrollOffset();
    n.minScrollExtent = 0;
    n.maxScrollExtent = maxScrollExtent();
    n.viewportDimension = viewportExtent();
    return n;
}

// Safe to repeat while an activity runs: start is sent once, and a user notice goes out only when
// the direction changes. Dragging the bar down and then up gives start, reverse with its updates,
// then forward with its updates. A press without movement passes idle and gives start alone.
void ScrollViewBox::beginActivity(bool user, UserScrollDirection direction)
{
    if (!m_active) {
        m_active = true;
        emit notified(metrics(ScrollNotificationKind::start));
    }
    if (user && direction != UserScrollDirection::idle && direction != m_direction) {
        m_direction = direction;
        m_userActive = true;
        ScrollNotification n = metrics(ScrollNotificationKind::userScroll);
        n.direction = direction;
        emit notified(n);
    }
    m_bar->setShown(true);
}

void ScrollViewBox::endActivity()
{
    if (!m_active)
        return;
    m_active = false;
    emit notified(metrics(ScrollNotificationKind::end));
    // The closing idle notice follows end, and only if a direction was announced. Resetting
    // m_direction lets the next scroll the same way announce itself again.
    if (m_userActive) {
        m_userActive = false;
        m_direction = UserScrollDirection::idle;
        ScrollNotification n = metrics(ScrollNotificationKind::userScroll);
        n.direction = UserScrollDirection::idle;
        emit notified(n);
    }
    m_bar->showForAWhile();
}

void ScrollViewBox::moveTo(qreal offset)
{
    const qreal before = scrollOffset();
    setScrollOffset(offset);
    // Measured from the offset actually reached, not the one asked for, so a request that moves
    // nothing sends no update.
    const qreal delta = scrollOffset() - before;
    if (delta != 0) {
        ScrollNotification n = metrics(ScrollNotificationKind::update);
        n.scrollDelta = delta;
        emit notified(n);
    }
}

// Moves by a user's step and leaves the activity open, so the caller has to see that endActivity
// follows. It takes over from a running animation.
void ScrollViewBox::userScrollBy(qreal delta)
{
    if (delta == 0)
        return;
    if (m_animation)
        m_animation->stop();
    const qreal target = scrollOffset() + delta;
    // Scrolling towards the end moves the content in reverse: the direction names the way the
    // content travels, as the toolkit's user-scroll notifications do.
    beginActivity(true, delta > 0 ? UserScrollDirection::reverse : UserScrollDirection::forward);
    moveTo(target);
    // What could not be scrolled, signed by the end it passed. With a maximum of 500, a step of 50
    // from 480 aims at 530 and gives 30; a step of -40 from 10 gives -30.
    const qreal over = target - std::clamp<qreal>(target, 0, maxScrollExtent());
    if (over != 0) {
        ScrollNotification n = metrics(ScrollNotificationKind::overscroll);
        n.overscroll = over;
        emit notified(n);
    }
}

// Offsets out of range go to the nearest end. A duration of 0 or less sends start, update and end
// within this call; otherwise the end comes when the animation finishes.
void ScrollViewBox::scrollTo(qreal offset, int durationMs, Curve curve)
{
    offset = std::clamp<qreal>(offset, 0, maxScrollExtent());
    if (m_animation) {
        // Stopping an animation does not emit finished, so its handler does not end the activity.
        // The new scroll carries on in the same one, and listeners get one start and one end for
        // both.
        m_animation->stop();
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    if (durationMs <= 0) {
        beginActivity(false, UserScrollDirection::idle);
        moveTo(offset);
        endActivity();
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(scrollOffset());
    animation->setEndValue(offset);
    animation->setDuration(durationMs);
    animation->setEasingCurve(easingCurveFor(curve));
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { moveTo(v.toReal()); });
    connect(animation, &QVariantAnimation::finished, this, [this, animation] {
        // Cleared before endActivity, so that listeners to the end notice no longer see the view
        // as animating. The comparison keeps this handler from clearing an animation that has
        // replaced its own.
        if (m_animation == animation)
            m_animation = nullptr;
        animation->deleteLater();
        endActivity();
    });
    m_animation = animation;
    beginActivity(false, UserScrollDirection::idle);
    animation->start();
}

bool ScrollViewBox::isScrollAnimating() const { return m_animation != nullptr; }

// Scrolls by the least that brings the item into view, and not at all if it is there already. With
// offset 100 and viewport 400, an item from 450 to 550 gives 150 and one from 50 to 90 gives 50.
// An item longer than the viewport is aligned by its start.
void ScrollViewBox::showItem(QQuickItem* item, int durationMs, Curve curve)
{
    layout::RenderBox* content = child();
    if (!item || !content)
        return;
    const QRectF rect = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    const bool vertical = axis() == layout::Axis::Vertical;
    const qreal start = vertical ? rect.top() : rect.left();
    const qreal end = vertical ? rect.bottom() : rect.right();
    const qreal viewport = viewportExtent();
    qreal target = scrollOffset();
    if (end - start > viewport || start < target)
        target = start;
    else if (end > target + viewport)
        target = end - viewport;
    if (target != scrollOffset())
        scrollTo(target, durationMs, curve);
}

void ScrollViewBox::wheelEvent(QWheelEvent* event)
{
    const bool vertical = axis() == layout::Axis::Vertical;
    qreal delta = 0;
    const QPoint pixels = event->pixelDelta();
    if (!pixels.isNull()) {
        // Touchpads report pixels: follow the fingers.
        delta = -(vertical ? pixels.y() : (pixels.x() != 0 ? pixels.x() : pixels.y()));
    } else {
        const QPoint angle = event->angleDelta();
        // A horizontal view also takes vertical wheel movement when there is no horizontal one, so
        // an ordinary wheel scrolls it.
        const int steps = vertical ? angle.y() : (angle.x() != 0 ? angle.x() : angle.y());
        const int lines = QGuiApplication::styleHints()->wheelScrollLines();
        // Qt reports 120 units for a notch of a common wheel. A notch down is -120, which with 3
        // lines gives plus 3 times kWheelLinePixels. Dividing as a floating-point number keeps the
        // smaller steps of finer wheels.
        delta = -steps / 120.0 * lines * kWheelLinePixels;
    }
    const qreal before = scrollOffset();
    if (delta == 0 || (delta < 0 && before <= 0) || (delta > 0 && before >= maxScrollExtent())) {
        // Nothing to scroll here: an enclosing scroll view may take it.
        event->ignore();
        return;
    }
    userScrollBy(delta);
    endActivity();
    event->accept();
}

void ScrollViewBox::keyPressEvent(QKeyEvent* event)
{
    const bool vertical = axis() == layout::Axis::Vertical;
    const qreal page = viewportExtent() * kPageShare;
    qreal delta = 0;
    switch (event->key()) {
    case Qt::Key_Up: delta = vertical ? -kLineStep : 0; break;
    case Qt::Key_Down: delta = vertical ? kLineStep : 0; break;
    case Qt::Key_Left: delta = vertical ? 0 : -kLineStep; break;
    case Qt::Key_Right: delta = vertical ? 0 : kLineStep; break;
    case Qt::Key_PageUp: delta = -page; break;
    case Qt::Key_PageDown: delta = page; break;
    case Qt::Key_Home: delta = -scrollOffset(); break;
    case Qt::Key_End: delta = maxScrollExtent() - scrollOffset(); break;
    default: break;
    }
    const qreal before = scrollOffset();
    // Clamped before the move, so keys cause no overscroll: End from 490 of 500 moves by 10, and a
    // page down there does the same. A key that moves nothing, or is not handled, is ignored and
    // left to an enclosing item.
    const qreal target = std::clamp<qreal>(before + delta, 0, maxScrollExtent());
    if (target == before) {
        event->ignore();
        return;
    }
    userScrollBy(target - before);
    endActivity();
    event->accept();
}

void ScrollViewBox::mousePressEvent(QMouseEvent* event)
{
    // A press that no control inside took gives the scroll view the keyboard.
    forceActiveFocus(Qt::MouseFocusReason);
    event->ignore();
}

void ScrollViewBox::hoverMoveEvent(QHoverEvent* event)
{
    event->ignore();
}

void ScrollViewBox::hoverLeaveEvent(QHoverEvent* event)
{
    event->ignore();
}

// ---------------------------------------------------------------------------------------------

ScrollableControl::ScrollableControl(ControlHost& host) : m_host(host) {}

ScrollableControl::~ScrollableControl()
{
    if (m_view) {
        // The child is taken out first because it belongs to the caller and must not go with the
        // view.
        m_view->setChild(nullptr);
        delete m_view;
    }
}

namespace {

// Takes a number or a string that is one as a whole: "12.5" gives 12.5, while "12px" gives nothing
// because stod stops after two characters. Text that is no number or is out of range makes stod
// throw, which also ends in nothing.
std::optional<double> numberParam(const nlohmann::ordered_json& params, const char* key)
{
    if (!params.is_object() || !params.contains(key))
        return std::nullopt;
    const auto& value = params[key];
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        try {
            size_t used = 0;
            const std::string text = value.get<std::string>();
            const double number = std::stod(text, &used);
            if (used == text.size())
                return number;
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

} // namespace

// Returns what the caller should place: the child itself when nothing scrolls, else the view
// around it. The view is kept between calls, so its offset survives a rebuild.
layout::RenderBox* ScrollableControl::apply(layout::RenderBox* child, const Control& control,
                                            layout::Axis axis, const BuildContext& context)
{
    m_controlId = control.id;
    const ScrollMode mode = parseScrollMode(choiceText(control.findAttr("scroll")));
    const bool autoScroll = control.attrBool("autoScroll", false);
    m_notify = control.attrBool("onScroll", false);
    m_intervalMs = static_cast<int>(control.attrDouble("onScrollInterval", 10));

    if (mode == ScrollMode::none) {
        if (m_view) {
            m_view->setChild(nullptr);
            delete m_view;
            m_view = nullptr;
        }
        if (const std::string* method = control.findAttr("method"); method && *method != m_lastMethod) {
            // Nothing scrolls: the request is taken (cleared) and has nothing to move.
            runMethod(*method);
        }
        return child;
    }

    if (!m_view) {
        m_view = new ScrollViewBox();
        QObject::connect(m_view, &ScrollViewBox::notified, m_view,
                         [this](const ScrollNotification& n) { onNotification(n); });
    }
    m_view->setAxis(axis);
    if (m_view->child() != child)
        m_view->setChild(child);

    const PagePlatform platform = pagePlatformFromState(m_host.services().store().state());
    const bool mobile = platform == PagePlatform::IOS || platform == PagePlatform::Android;
    ScrollViewBox::BarStyle style;
    // Adaptive thus gives a lasting thumb 8 thick on a desktop and a fading one 4 thick on a
    // phone, while always keeps the thumb on both. Hidden still scrolls, with a thickness of 0
    // that removes the bar.
    style.thumbAlwaysVisible =
        mode == ScrollMode::always || (mode == ScrollMode::adaptive && !mobile);
    style.trackVisible = mode != ScrollMode::hidden;
    style.thickness = mode == ScrollMode::hidden ? 0 : mobile ? 4 : 8;
    // The theme's bar, except where the scroll mode decides: a thumb always shown, a hidden
    // bar's missing track, the hidden or mobile thickness.
    style.theme = themeOf(context).components.scrollbar;
    if (style.thumbAlwaysVisible)
        style.theme.thumbVisibility.reset();
    if (!style.trackVisible)
        style.theme.trackVisibility.reset();
    if (mode == ScrollMode::hidden || mobile)
        style.theme.thickness.reset();
    if (const ColorScheme* scheme = context.colorScheme) {
        auto toQ = [](Color c) {
            return QColor(colorRed(c), colorGreen(c), colorBlue(c), colorAlpha(c));
        };
        if (scheme->onSurface)
            style.onSurface = toQ(*scheme->onSurface);
        if (scheme->outline)
            style.outline = toQ(*scheme->outline);
    }
    m_view->setBarStyle(style);

    // Auto scroll takes precedence over a requested method. The end is read inside the action,
    // when the layout has measured content that may just have grown.
    if (autoScroll) {
        QPointer<ScrollViewBox> view(m_view);
        m_view->runAfterLayout([view] {
            if (view)
                view->scrollTo(view->maxScrollExtent(), 1000, Curve::ease);
        });
    } else if (const std::string* method = control.findAttr("method");
               method && *method != m_lastMethod) {
        runMethod(*method);
    }
    return m_view;
}

// Takes one request to scroll. The text is remembered first, so a rebuild carrying the same text
// does not run it again, and the attribute is cleared even if the request turns out to be
// unusable. Of the targets a key wins over an offset, and an offset over a delta.
void ScrollableControl::runMethod(const std::string& text)
{
    m_lastMethod = text;
    debugLog("ScrollableControl JSON method: ", text);
    const std::string id = m_controlId;
    ZarnAppServices& services = m_host.services();
    services.backend().updateControlState(id, {{"method", ""}});
    nlohmann::ordered_json json = readJsonOrDiscarded(text);
    if (json.is_discarded() || !json.is_object() || !json.contains("n") ||
        json["n"] != "scroll_to" || !m_view) {
        debugLog("ScrollableControl ignores method: ", text);
        return;
    }
    const nlohmann::ordered_json params =
        json.contains("p") ? json["p"] : nlohmann::ordered_json::object();
    const int duration = static_cast<int>(numberParam(params, "duration").value_or(0));
    Curve curve = Curve::ease;
    if (params.is_object() && params.contains("curve") && params["curve"].is_string())
        curve = parseCurve(params["curve"].get<std::string>(), Curve::ease).value_or(Curve::ease);

    QPointer<ScrollViewBox> view(m_view);
    if (params.is_object() && params.contains("key")) {
        // A key that is not a string is looked up by its JSON text, so the number 5 becomes "5".
        const std::string key = params["key"].is_string() ? params["key"].get<std::string>()
                                                          : params["key"].dump();
        ZarnAppServices* servicesPtr = &services;
        view->runAfterLayout([servicesPtr, key, duration, curve] {
            // Looked up when the action runs, not when it is queued, so a control created or
            // removed in between is treated as it then stands.
            ControlHost* target = servicesPtr->globalKey(key);
            if (!target || !target->box())
                return; // an unknown key does nothing
            QQuickItem* item = target->box();
            // Every enclosing scroll view, innermost first, brings the control into view.
            for (ScrollViewBox* enclosing : ScrollViewBox::enclosing(item))
                enclosing->showItem(item, duration < 1 ? 0 : duration, curve);
        });
    } else if (auto offset = numberParam(params, "offset")) {
        const double value = *offset;
        view->runAfterLayout([view, value, duration, curve] {
            if (!view)
                return;
            // Negative offsets count back from the end, with -1 as the end itself: at a maximum of
            // 500, -1 gives 500 and -101 gives 400.
            const qreal target = value < 0 ? view->maxScrollExtent() + value + 1 : value;
            view->scrollTo(target, duration, curve);
        });
    } else if (auto delta = numberParam(params, "delta")) {
        const double value = *delta;
        view->runAfterLayout([view, value, duration, curve] {
            if (view)
                view->scrollTo(view->scrollOffset() + value, duration, curve);
        });
    }
}

void ScrollableControl::onNotification(const ScrollNotification& notification)
{
    if (!m_notify)
        return;
    const long long now = nowMs();
    auto it = m_lastSent.find(notification.kind);
    // Each kind has its own timer, so a stream of updates does not hold back the end. With an
    // interval of 10, an update 10 ms after the last one sent is dropped and one after 11 ms goes
    // out. Dropped notices are not sent later, and they do not restart the interval.
    if (it != m_lastSent.end() && now - it->second <= m_intervalMs)
        return;
    m_lastSent[notification.kind] = now;
    debugLog("ScrollNotification ", m_controlId, " event");
    m_host.services().backend().triggerControlEvent(m_controlId, "onScroll",
                                                    scrollEventJson(notification));
}

} // namespace zarn
