/*
 * Stacks modal routes over a window's content and moves the keyboard focus into and out of them.
 * push builds a route, lays out its panel, gives it the focus and animates its progress from 0 to
 * 1; place turns window size, spec, progress and drag into the panel's geometry, so changes to
 * those end there. close and forget both pass through end, which marks the route ended, hands the
 * focus back, may run onEnded and animates to 0, after which remove drops the route. An ended
 * route stays in the stack while it closes, but top skips it, and focus, key handling and hit
 * testing follow top.
 */
#include "ui/controls/dialogs/dialog_layer.h"

#include <algorithm>
#include <cmath>

#include <QtCore/QVariantAnimation>
#include <QtGui/QAccessible>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickWindow>

#include "decode/box_decoration.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/input/pointer_routing.h"
#include "ui/layout/constrained_box.h"
#include "ui/layout/layout_root.h"
#include "ui/look/accessibility.h"
#include "ui/look/look.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

// Above the page and its hero flights, below the menus.
constexpr qreal kDialogLayerZ = 1e6;
// A bottom route dragged down further than this share of its height, or released faster than
// this (pixels per second), closes.
constexpr double kDragCloseShare = 0.5;
constexpr double kDragCloseVelocity = 700;
// Centred routes grow from this scale as they fade in.
constexpr double kOpenScale = 0.9;

// Walks depth first, a parent before its children, so the order is that of the item tree and not
// of positions on screen. A hidden or disabled item cuts off its whole subtree.
void collectTabItems(QQuickItem* item, std::vector<QQuickItem*>& out)
{
    if (!item || !item->isVisible() || !item->isEnabled())
        return;
    if (item->activeFocusOnTab())
        out.push_back(item);
    for (QQuickItem* child : item->childItems())
        collectTabItems(child, out);
}

} // namespace

std::vector<QQuickItem*> tabItemsIn(QQuickItem* root)
{
    std::vector<QQuickItem*> out;
    collectTabItems(root, out);
    return out;
}

// ---------------------------------------------------------------------------------------------

DialogRoute::DialogRoute(DialogRouteSpec spec, QQuickItem* parent)
    : QQuickItem(parent), m_barrier(new paint::DecoratedBoxItem(this)),
      m_barrierRegion(new input::PointerRegion(m_barrier)), m_panel(new layout::LayoutRoot(this)),
      m_panelRegion(new input::PointerRegion(m_panel))
{
    // The parent must not be null: its size is read here, and the route covers it from the start.
    setObjectName(QStringLiteral("zarnDialogRoute"));
    setSize(parent->size());
    m_barrier->setSize(size());
    input::setHitMode(m_barrier, input::HitMode::solid);
    m_barrierRegion->setBehavior(input::HitBehavior::opaque);
    m_barrierRegion->onPress = [this](const input::PointerEvent&) {
        if (!m_ended && m_spec.barrierDismissible)
            DialogLayer::close(this);
    };
    m_panel->setSizing(layout::LayoutRoot::Sizing::Content);
    // Presses on the content stay with it, also where no control of it is.
    m_panelRegion->setBehavior(input::HitBehavior::opaque);
    // This wrapper stays for the route's whole life and carries the size limits, while the
    // caller's content comes and goes as its child. place and releaseContent reach it through
    // m_panel->content().
    auto* limits = new layout::ConstrainedBox(m_panel);
    m_panel->setContent(limits);
    // place works from the panel's own width and height, so it has to run again whenever a layout
    // changes them.
    connect(m_panel, &layout::LayoutRoot::laidOut, this, &DialogRoute::place);
    connect(m_panel, &QQuickItem::widthChanged, this, &DialogRoute::place);
    connect(m_panel, &QQuickItem::heightChanged, this, &DialogRoute::place);
    // update uses the wrapper without a null check, so setContent has to come first. Progress 0
    // then gives the starting pose: transparent at 0.9 scale when centred, or just below the
    // window's bottom edge for a sheet.
    update(std::move(spec));
    setProgress(0);
}

// The content belongs to the caller, so it is detached while m_panel still exists and does not go
// down with the route.
DialogRoute::~DialogRoute()
{
    m_spec.onEnded = nullptr;
    releaseContent();
}

// m_content is a QPointer, so content its owner has already deleted reads as null here. The child
// check leaves content alone that the caller has meanwhile put elsewhere.
void DialogRoute::releaseContent()
{
    auto* limits = qobject_cast<layout::ConstrainedBox*>(m_panel->content());
    if (limits && m_content && limits->child() == m_content)
        limits->setChild(nullptr);
    m_content = nullptr;
}

// Replaces the whole spec, onEnded included, so a caller has to fill in all of it again. The
// constructor comes through here too, with a default m_spec as the previous one.
void DialogRoute::update(DialogRouteSpec spec)
{
    const bool hadDrag = m_spec.enableDrag;
    m_spec = std::move(spec);
    auto* limits = qobject_cast<layout::ConstrainedBox*>(m_panel->content());
    // The same content pointer stays attached through an update, so a rebuild does not take it out
    // of the panel and put it back.
    if (m_content != m_spec.content) {
        releaseContent();
        m_content = m_spec.content;
        limits->setChild(m_spec.content);
    }
    BoxDecoration barrier;
    barrier.color = m_spec.barrier;
    m_barrier->setDecoration(barrier);
    look::setAccessible(m_panel, QAccessible::Dialog, m_spec.accessibleName);
    // The recognizer is added only when dragging goes from off to on; otherwise repeated updates
    // would stack recognizers and count a movement several times.
    if (m_spec.enableDrag && !hadDrag) {
        input::DragRecognizer* drag = m_panelRegion->addDrag(input::DragAxis::vertical);
        drag->onUpdate = [this](const input::PointerEvent& event) {
            if (m_ended || !m_spec.enableDrag)
                return;
            // Stops at zero, so a sheet cannot be pulled above its resting place: at an offset of
            // 30, a move of -50 gives 0 and not -20.
            m_drag = std::max(0.0, m_drag + event.delta.y());
            place();
        };
        drag->onEnd = [this](QPointF velocity) { dragEnded(velocity.y()); };
        // A cancelled drag counts as a release without speed, so the distance alone decides.
        drag->onCancel = [this] { dragEnded(0); };
    } else if (!m_spec.enableDrag && hadDrag) {
        for (const auto& recognizer : m_panelRegion->recognizers()) {
            m_panelRegion->removeRecognizer(recognizer.get());
            break;
        }
        m_drag = 0;
    }
    place();
}

// With a panel 400 high, a release closes the route when it was dragged more than 200 pixels or
// moves down faster than 700 pixels per second; at exactly 200 and slower it slides back. m_drag
// is left as it is on closing, so the closing motion goes on from where the sheet was released.
void DialogRoute::dragEnded(double velocity)
{
    if (m_ended)
        return;
    if (velocity > kDragCloseVelocity || m_drag > m_panel->height() * kDragCloseShare) {
        DialogLayer::close(this);
        return;
    }
    // Back up into place.
    auto* back = new QVariantAnimation(this);
    back->setStartValue(m_drag);
    back->setEndValue(0.0);
    back->setDuration(look::durationMs(look::Duration::short4));
    back->setEasingCurve(look::easingCurve(look::Easing::standardDecelerate));
    connect(back, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_drag = value.toDouble();
        place();
    });
    back->start(QAbstractAnimation::DeleteWhenStopped);
}

bool DialogRoute::contains(const QPointF&) const
{
    // The whole window: the route's wheel turns reach nothing beneath.
    return true;
}

// Gets the keys that the focused item inside the route leaves unhandled. Escape is accepted even
// when the spec does not let it close the route, so it does not travel on to the items above;
// other keys are ignored and do.
void DialogRoute::keyPressEvent(QKeyEvent* event)
{
    auto* layer = qobject_cast<DialogLayer*>(parentItem());
    if (m_ended || !layer) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_spec.escapeDismissible)
            DialogLayer::close(this);
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void DialogRoute::wheelEvent(QWheelEvent* event)
{
    // Over the barrier: the page beneath stays where it is.
    event->accept();
}

// m_motion is kept after it finishes and replaced by the next animateTo, so a non-null pointer
// alone does not mean that something is moving.
bool DialogRoute::isAnimating() const
{
    return m_motion && m_motion->state() == QAbstractAnimation::Running;
}

void DialogRoute::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    m_barrier->setSize(newGeometry.size());
    if (newGeometry.size() != oldGeometry.size())
        place();
}

// Computes everything afresh from the current state, so it may run at any time and repeatedly. It
// first sets the limits, which can change the panel's size, and then positions the panel from the
// size it has.
void DialogRoute::place()
{
    auto* limits = qobject_cast<layout::ConstrainedBox*>(m_panel->content());
    if (!limits)
        return;
    const double w = width(), h = height();
    layout::BoxConstraints wanted;
    if (m_spec.placement == RoutePlacement::center) {
        const EdgeInsets& inset = m_spec.inset;
        // The limits are cut to the room inside the inset, the minimum too, so it cannot force the
        // content past the edges. In a window 800 wide with insets of 40, availW is 720; a
        // maxWidth of 560 stays 560, while 900 becomes 720.
        const double availW = std::max(0.0, w - inset.left - inset.right);
        const double availH = std::max(0.0, h - inset.top - inset.bottom);
        m_panel->setMaxContentSize({availW, availH});
        wanted = {std::min(m_spec.minWidth, availW), std::min(m_spec.maxWidth, availW),
                  std::min(m_spec.minHeight, availH), std::min(m_spec.maxHeight, availH)};
    } else {
        // A sheet spans the window up to its widest, and rises at most to its share of the
        // window's height.
        const double across = std::min(w, m_spec.maxWidth);
        const double up = std::min(h * m_spec.maxHeightFactor, m_spec.maxHeight);
        m_panel->setMaxContentSize({across, std::max(0.0, up)});
        // The minimum and maximum width are both `across`, so a sheet does not shrink to its
        // content: a maxWidth of 640 in a window 1000 wide gives exactly 640.
        wanted = {std::max(across, std::min(m_spec.minWidth, across)), across,
                  std::min(m_spec.minHeight, up), std::max(0.0, up)};
    }
    // place also runs on laidOut, so setting unchanged limits again could ask for a layout that
    // calls place once more, without end. The comparison uses the normalized form of the limits.
    if (!(limits->additionalConstraints() == wanted.normalized()))
        limits->setAdditionalConstraints(wanted);

    const double pw = m_panel->width(), ph = m_panel->height();
    const double eased = m_progress;
    if (m_spec.placement == RoutePlacement::center) {
        const EdgeInsets& inset = m_spec.inset;
        // Alignment shares out the space left over. With w 800, insets of 40 and a panel 560 wide,
        // freeW is 160: alignX -1 puts the left edge at 40, 0 at 120 and 1 at 200.
        const double freeW = std::max(0.0, w - inset.left - inset.right - pw);
        const double freeH = std::max(0.0, h - inset.top - inset.bottom - ph);
        m_panel->setPosition({inset.left + freeW * (m_spec.alignX + 1) / 2,
                              inset.top + freeH * (m_spec.alignY + 1) / 2});
        m_panel->setTransformOrigin(QQuickItem::Center);
        // The fade is over at half the progress while the growth goes on to the end: at 0.25 the
        // scale is 0.925 and the opacity 0.5, at 0.5 they are 0.95 and 1.
        m_panel->setScale(kOpenScale + (1 - kOpenScale) * eased);
        m_panel->setOpacity(std::clamp(eased * 2, 0.0, 1.0));
    } else {
        // With a window 800 high and a panel of 300, the top edge goes from 800 (just out of
        // sight) through 650 to 500, where the panel rests on the bottom edge. The drag offset is
        // added on top.
        m_panel->setPosition({(w - pw) / 2, h - ph * eased + m_drag});
        m_panel->setOpacity(1);
    }
    m_barrier->setOpacity(std::clamp(eased, 0.0, 1.0));
}

void DialogRoute::setProgress(double progress)
{
    m_progress = progress;
    place();
}

// Starts from the present progress, so closing a half-opened route turns round without a jump. A
// motion stopped early does not emit finished, so the `done` of the motion it replaces does not
// run.
void DialogRoute::animateTo(double target, int ms, std::function<void()> done)
{
    if (m_motion) {
        m_motion->stop();
        delete m_motion;
        m_motion = nullptr;
    }
    // Without a duration or a visible window, `done` runs before this returns. A route with openMs
    // 0 therefore emits opened inside push, before the caller holds the pointer, and one with
    // closeMs 0 has left the stack when end returns.
    if (ms <= 0 || !window() || !window()->isVisible()) {
        setProgress(target);
        if (done)
            done();
        return;
    }
    const bool opening = target > m_progress;
    m_motion = new QVariantAnimation(this);
    m_motion->setStartValue(m_progress);
    m_motion->setEndValue(target);
    m_motion->setDuration(ms);
    m_motion->setEasingCurve(look::easingCurve(opening ? look::Easing::emphasizedDecelerate
                                                       : look::Easing::emphasizedAccelerate));
    connect(m_motion, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setProgress(value.toDouble()); });
    if (done)
        connect(m_motion, &QVariantAnimation::finished, this, std::move(done));
    m_motion->start();
}

// ---------------------------------------------------------------------------------------------

DialogLayer::DialogLayer(QQuickItem* parent) : QQuickItem(parent)
{
    setObjectName(QStringLiteral("zarnDialogLayer"));
    setZ(kDialogLayerZ);
    // An empty layer stays hidden; push shows it and remove hides it again after the last route.
    setVisible(false);
    setSize(parent->size());
    connect(parent, &QQuickItem::widthChanged, this, [this, parent] { setSize(parent->size()); });
    connect(parent, &QQuickItem::heightChanged, this, [this, parent] { setSize(parent->size()); });
}

DialogLayer::~DialogLayer()
{
    // Routes still in the stack are deleted without their callbacks, and their destructors give
    // the contents back to the callers.
    if (window())
        window()->removeEventFilter(this);
    for (DialogRoute* route : m_routes)
        delete route;
    m_routes.clear();
}

// The layer is found by its type among the content item's direct children, so no separate table of
// windows has to be kept in step.
DialogLayer* DialogLayer::existing(QQuickWindow* window)
{
    if (!window || !window->contentItem())
        return nullptr;
    for (QQuickItem* child : window->contentItem()->childItems())
        if (auto* layer = qobject_cast<DialogLayer*>(child))
            return layer;
    return nullptr;
}

// Gives null for a null window, so a caller that may have none has to check before push.
DialogLayer* DialogLayer::of(QQuickWindow* window)
{
    if (!window)
        return nullptr;
    if (DialogLayer* layer = existing(window))
        return layer;
    return new DialogLayer(window->contentItem());
}

std::vector<DialogRoute*> DialogLayer::routes() const
{
    std::vector<DialogRoute*> out;
    for (DialogRoute* route : m_routes)
        if (!route->hasEnded())
            out.push_back(route);
    return out;
}

// A route in its closing motion is passed over, so the one beneath takes over focus and keys as
// soon as the upper one ends, not when it has left the screen.
DialogRoute* DialogLayer::top() const
{
    for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it)
        if (!(*it)->hasEnded())
            return *it;
    return nullptr;
}

bool DialogLayer::isAnimating() const
{
    return std::any_of(m_routes.begin(), m_routes.end(),
                       [](const DialogRoute* route) { return route->isAnimating(); });
}

// Once no open route is left, the layer claims no points, so the page can be used while the last
// route is still fading out.
bool DialogLayer::contains(const QPointF& point) const
{
    return top() && QQuickItem::contains(point);
}

DialogRoute* DialogLayer::push(DialogRouteSpec spec)
{
    auto* route = new DialogRoute(std::move(spec), this);
    // Counts from the last route in the stack, also one that is closing, so the new route is drawn
    // above it.
    route->setZ(m_routes.empty() ? 0 : m_routes.back()->z() + 1);
    // Has to be read before the route joins m_routes, or top would return the new route itself.
    // Focus inside a lower route is remembered as it is; with no focused item, the lower route's
    // own remembered item is passed on, so closing both still leads back to the page.
    QQuickItem* focused = window() ? window()->activeFocusItem() : nullptr;
    if (focused && !isInside(focused, this))
        route->m_restoreFocus = focused;
    else if (DialogRoute* below = top())
        route->m_restoreFocus = focused ? focused : below->m_restoreFocus.data();
    m_routes.push_back(route);
    // Visibility comes before the search for focusable items: a child of a hidden item counts as
    // not visible, and tabItemsIn would find nothing.
    setVisible(true);
    updateFilter();
    // The panel needs its real size now, since the motion's first position is worked out from it.
    route->m_panel->layoutNow();
    route->place();
    // The keyboard focus goes into the route: its first focusable item, else the panel.
    const std::vector<QQuickItem*> items = tabItemsIn(route->m_panel);
    // The caller's wish counts only when the item lies inside this panel; otherwise the focus
    // would start outside the modal route.
    if (QQuickItem* first = route->m_spec.initialFocus; first && isInside(first, route->m_panel))
        first->forceActiveFocus(Qt::OtherFocusReason);
    else if (!items.empty())
        items.front()->forceActiveFocus(Qt::OtherFocusReason);
    else
        route->m_panel->forceActiveFocus(Qt::OtherFocusReason);
    QPointer<DialogRoute> guard = route;
    route->animateTo(1, route->m_spec.openMs, [guard] {
        if (guard)
            emit guard->opened();
    });
    return route;
}

// A second call does nothing, as m_ended is already set; that also holds for a call from inside
// onEnded.
void DialogLayer::close(DialogRoute* route)
{
    if (!route || route->m_ended)
        return;
    if (auto* layer = qobject_cast<DialogLayer*>(route->parentItem()))
        layer->end(route, true);
}

// A route already in its closing motion skips end and is just cut short. For an open one, end may
// have removed it already when there is no motion, and remove then finds nothing left to do.
void DialogLayer::forget(DialogRoute* route)
{
    if (!route)
        return;
    if (auto* layer = qobject_cast<DialogLayer*>(route->parentItem())) {
        if (!route->m_ended)
            layer->end(route, false);
        layer->remove(route);
    }
}

void DialogLayer::end(DialogRoute* route, bool callback)
{
    // Set before anything else, so that top, the focus search below and a nested close no longer
    // see this route as open.
    route->m_ended = true;
    // It takes no more input while it goes.
    input::setHitMode(route, input::HitMode::ignoreSubtree);
    route->setEnabled(false);
    // The focus goes back where it was when nothing else has taken it meanwhile.
    QQuickItem* focused = window() ? window()->activeFocusItem() : nullptr;
    // Disabling the route may already have taken the focus from it, so no focus at all, or focus
    // on the window's content item, counts as still being the route's. Focus anywhere else was
    // taken on purpose and stays.
    if (!focused || isInside(focused, route) || focused == window()->contentItem()) {
        // The remembered item may have been deleted, which the QPointer shows, or moved out of
        // this window.
        if (QQuickItem* back = route->m_restoreFocus; back && back->window() == window())
            back->forceActiveFocus(Qt::OtherFocusReason);
        else if (DialogRoute* below = top())
            below->m_panel->forceActiveFocus(Qt::OtherFocusReason);
    }
    updateFilter();
    // Moved out of the spec first, so the callback cannot run twice and stays alive even if it
    // destroys the route it belonged to.
    std::function<void()> ended = std::move(route->m_spec.onEnded);
    route->m_spec.onEnded = nullptr;
    QPointer<DialogRoute> guard = route;
    QPointer<DialogLayer> self = this;
    if (callback && ended)
        ended();
    // The callback may have deleted the route or the layer. If it only forgot the route, the route
    // has no window any more, so animateTo finishes at once and remove finds it gone from the
    // stack.
    if (!guard || !self)
        return;
    guard->animateTo(0, guard->m_spec.closeMs, [self, guard] {
        if (self && guard)
            self->remove(guard);
    });
}

// Being in m_routes decides whether there is anything to do, so repeated calls are harmless. The
// content is let go at once, for its owner to reuse or delete, while the route waits for
// deleteLater because this can be running inside a signal of its own animation.
void DialogLayer::remove(DialogRoute* route)
{
    const auto it = std::find(m_routes.begin(), m_routes.end(), route);
    if (it == m_routes.end())
        return;
    m_routes.erase(it);
    route->releaseContent();
    route->deleteLater();
    route->setVisible(false);
    route->setParentItem(nullptr);
    if (m_routes.empty())
        setVisible(false);
    updateFilter();
}

void DialogLayer::updateFilter()
{
    if (!window())
        return;
    // Qt asks the filter installed last first, so taking it off and putting it on again moves the
    // layer ahead of other filters on the window. With no open route it stays off.
    window()->removeEventFilter(this);
    if (top())
        window()->installEventFilter(this);
}

void DialogLayer::cycleFocus(int step)
{
    DialogRoute* route = top();
    if (!route)
        return;
    const std::vector<QQuickItem*> items = tabItemsIn(route->m_panel);
    if (items.empty()) {
        route->m_panel->forceActiveFocus(Qt::TabFocusReason);
        return;
    }
    QQuickItem* focused = window() ? window()->activeFocusItem() : nullptr;
    // The last match wins; as parents come before children in the list, a focusable item nested in
    // another is the one found. With three items, +1 from index 2 wraps to 0 and -1 from 0 to 2;
    // with no match, forward starts at 0 and backward at 2.
    int current = -1;
    for (int i = 0; i < int(items.size()); ++i)
        if (isInside(focused, items[i]))
            current = i;
    const int count = int(items.size());
    const int next = current < 0 ? (step > 0 ? 0 : count - 1) : (current + step + count) % count;
    items[next]->forceActiveFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// Only Tab and Backtab are swallowed. Other key presses return false and go on to the window's
// normal delivery, by which Escape climbs from the focused item to DialogRoute::keyPressEvent.
bool DialogLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window() || event->type() != QEvent::KeyPress)
        return QQuickItem::eventFilter(watched, event);
    DialogRoute* route = top();
    if (!route)
        return false;
    // Open menus (their own layer) take the keys first.
    if (MenuLayer* menus = MenuLayer::existing(window()); menus && menus->depth() > 0)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        // The focus stays inside the top route (an item moves it along the window's whole chain
        // itself, so Tab is taken here before it arrives).
        cycleFocus(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) ? -1
                                                                                            : 1);
        return true;
    }
    // Other keys go to the focused item, which is kept inside the top route; what it leaves
    // reaches the route (Escape).
    QQuickItem* focused = window()->activeFocusItem();
    // Moving the focus before returning lets this same key press arrive inside the route and not
    // at an item of the page.
    if (!isInside(focused, route))
        route->m_panel->forceActiveFocus(Qt::OtherFocusReason);
    return false;
}

void DialogLayer::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Closing routes are resized as well, so a barrier still fading out keeps covering the window.
    // The new size makes each route run place.
    for (DialogRoute* route : m_routes)
        route->setSize(newGeometry.size());
}

} // namespace zarn
