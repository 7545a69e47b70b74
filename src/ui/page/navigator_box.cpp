/*
 * Keeps a stack of page boxes on screen and animates the change from one set to the next. setPages
 * compares the new set with the old one and starts at most one push or pop; its animation poses
 * the boxes frame by frame and drives the floating button's flight along with them. While a
 * transition runs, layout sizes the boxes but leaves their offsets to the animation, and the
 * finished handlers undo the poses, hide covered pages and report popped ones. Once settled, the
 * top scaffold's background may be painted here instead. Visibility and backdrop both depend on
 * isAnimating, so they are worked out again after a transition's bookkeeping is cleared.
 */
#include "ui/page/navigator_box.h"

#include <algorithm>

#include <QtCore/QEasingCurve>
#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRectangleNode>

#include "ui/page/hero_flight.h"
#include "ui/page/scaffold_box.h"

namespace zarn {

namespace {

QEasingCurve cubicBezier(qreal x1, qreal y1, qreal x2, qreal y2)
{
    // A Bezier spline curve starts at (0, 0) by itself; the segment has to end at (1, 1) so that
    // progress 1 gives exactly the settled pose.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1.0, 1.0));
    return curve;
}

// The standard Material motion curve (fast out, slow in).
const QEasingCurve& fastOutSlowIn()
{
    // Built once and kept, because the curve is evaluated for each animation frame.
    static const QEasingCurve curve = cubicBezier(0.4, 0.0, 0.2, 1.0);
    return curve;
}

// The iOS-style page slide: quick at first, settling slowly.
const QEasingCurve& fastLinearToSlowEaseIn()
{
    static const QEasingCurve curve = cubicBezier(0.18, 1.0, 0.04, 1.0);
    return curve;
}

// The zoom transition of desktop Material pages: the entering page grows from 85 % while it
// fades in, the page below grows to 105 % behind it.
constexpr qreal kEnterScale = 0.85;
constexpr qreal kBelowScale = 1.05;
// Fade upwards: the entering page rises by a quarter of its height while it fades in.
constexpr qreal kFadeUpwardsRise = 0.25;
// Open upwards: the entering page rises from the bottom edge while the page below moves up by
// 5 % of the height behind it.
constexpr qreal kOpenUpwardsBelowRise = 0.05;
// The iOS-style slide: the entering page comes in from the end edge while the page below moves
// a third of the width the other way.
constexpr qreal kCupertinoBelowShift = 1.0 / 3.0;

// Poses the top page of a transition and the page beneath it at progress `t` (0 before the
// push, 1 settled); popping runs the same poses backwards.
void posePages(PageTransition kind, bool dialog, QQuickItem* top, QQuickItem* below, qreal t,
               QSizeF size)
{
    // Scaling has to grow and shrink around the middle of the page; the origin has no effect on
    // the poses that merely move or fade.
    if (top)
        top->setTransformOrigin(QQuickItem::Center);
    if (below)
        below->setTransformOrigin(QQuickItem::Center);
    // A dialog slides by its full height whatever its transition kind is, and the page below keeps
    // its place. At t = 0 the dialog sits just under the bottom edge, at t = 1 its offset is 0.
    if (dialog) {
        if (top)
            top->setY((1 - fastOutSlowIn().valueForProgress(t)) * size.height());
        return;
    }
    switch (kind) {
    case PageTransition::fadeUpwards:
        if (top) {
            top->setY((1 - fastOutSlowIn().valueForProgress(t)) * kFadeUpwardsRise * size.height());
            // The fade lags behind the linear progress: at t = 0.5 the opacity is 0.25.
            top->setOpacity(QEasingCurve(QEasingCurve::InQuad).valueForProgress(t));
        }
        break;
    case PageTransition::openUpwards: {
        const qreal e = fastOutSlowIn().valueForProgress(t);
        if (top)
            top->setY((1 - e) * size.height());
        // Negative, so the page below moves up: at the end of a push in a navigator 800 high it
        // stands at -40. It is left there by the pose; resetLook brings it back to 0 when the
        // transition finishes.
        if (below)
            below->setY(-e * kOpenUpwardsBelowRise * size.height());
        break;
    }
    case PageTransition::cupertino: {
        const qreal e = fastLinearToSlowEaseIn().valueForProgress(t);
        if (top)
            top->setX((1 - e) * size.width());
        // With a width of 900 the page below ends at -300 while the entering page arrives at 0,
        // which gives the slower movement behind it.
        if (below)
            below->setX(-e * kCupertinoBelowShift * size.width());
        break;
    }
    case PageTransition::zoom:
    case PageTransition::predictive:
    case PageTransition::none: {
        // A predictive back transition follows a back gesture; pushes and pops without one
        // (all of them on the desktop) zoom.
        const qreal e = fastOutSlowIn().valueForProgress(t);
        if (top) {
            top->setOpacity(e);
            // Halfway along the eased curve (e = 0.5) the entering page has scale 0.925 and the
            // page below 1.025.
            top->setScale(kEnterScale + (1 - kEnterScale) * e);
        }
        if (below)
            below->setScale(1 + (kBelowScale - 1) * e);
        break;
    }
    }
}

} // namespace

NavigatorBox::NavigatorBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_hero(std::make_unique<HeroFlight>(this))
{
    // Pages in a transition move past the edges or grow beyond them; clipping keeps them inside
    // the navigator's area.
    setClip(true);
    // Other mouse buttons are not accepted by this item, so the press handler deals with the back
    // button alone.
    setAcceptedMouseButtons(Qt::BackButton);
}

NavigatorBox::~NavigatorBox()
{
    // A button in the air goes back to its view first.
    m_hero.reset();
    // The scaffold is not owned and may live on, so it has to paint its own background again.
    if (m_backdrop)
        m_backdrop->setBackgroundPaintedBelow(false);
    // Stopping an animation midway does not emit finished, so no handler touches the pages or
    // calls the owner during destruction. The animations are children of this object and are
    // deleted with it.
    for (Leaving& leaving : m_leaving)
        leaving.animation->stop();
    if (m_entering)
        m_entering->stop();
}

NavigatorBox* NavigatorBox::of(QQuickItem* item)
{
    // The search starts at the item itself, so a navigator passed in is its own answer; a null
    // item gives null.
    for (QQuickItem* it = item; it; it = it->parentItem())
        if (auto* navigator = qobject_cast<NavigatorBox*>(it))
            return navigator;
    return nullptr;
}

std::vector<std::string> NavigatorBox::leavingKeys() const
{
    std::vector<std::string> keys;
    for (const Leaving& leaving : m_leaving)
        keys.push_back(leaving.page.key);
    return keys;
}

bool NavigatorBox::isAnimating() const { return m_entering || !m_leaving.empty(); }

void NavigatorBox::resetLook(QQuickItem* item)
{
    // Callers pass guarded pointers that may have cleared, so null is accepted. Stacking order (z)
    // and visibility are not part of the look and stay as they are.
    if (!item)
        return;
    item->setOpacity(1);
    item->setScale(1);
    item->setPosition(QPointF(0, 0));
}

void NavigatorBox::setPages(const std::vector<AnimatedTransitionPage>& pages)
{
    // A copy of the old set, because the transition is chosen by comparing both sets after m_pages
    // has been replaced; popped points into this copy.
    const std::vector<AnimatedTransitionPage> old = m_pages;
    m_pages = pages;
    auto hasKey = [](const std::vector<AnimatedTransitionPage>& list, const std::string& key) {
        return std::any_of(list.begin(), list.end(),
                           [&](const AnimatedTransitionPage& p) { return p.key == key; });
    };
    // Compares boxes rather than keys: a box that is shown again under another key must neither
    // leave nor be detached.
    auto shows = [this](const layout::RenderBox* child) {
        return std::any_of(m_pages.begin(), m_pages.end(),
                           [&](const AnimatedTransitionPage& p) { return p.child == child; });
    };
    for (const AnimatedTransitionPage& page : m_pages)
        if (page.child && page.child->parentItem() != this)
            page.child->setParentItem(this);

    // The old top page leaves with a transition when the new set lost it.
    const AnimatedTransitionPage* popped = nullptr;
    // The first set appears without a transition, even when its top page asks for one.
    const bool first = m_firstSet;
    m_firstSet = false;
    if (!first && !old.empty() && !m_pages.empty()) {
        const AnimatedTransitionPage& top = m_pages.back();
        const AnimatedTransitionPage& oldTop = old.back();
        // Pages are matched by key, so new content under the same key is neither a push nor a pop
        // and is swapped without a transition.
        const bool topIsNew = !hasKey(old, top.key);
        const bool oldTopGone = !hasKey(m_pages, oldTop.key) && !shows(oldTop.child);
        const auto animates = [](const AnimatedTransitionPage& page) {
            return !page.fadeTransition && page.durationMs > 0 &&
                   page.transition != PageTransition::none;
        };
        // A push wins when the top was replaced: going from [a, b] to [a, c] slides c in over a,
        // and b is detached below without a pop. If the new top does not animate, the old top may
        // still leave with its own transition.
        if (topIsNew && animates(top))
            startPush(top, m_pages.size() > 1 ? m_pages[m_pages.size() - 2].child.data() : nullptr);
        else if (oldTopGone && animates(oldTop) && oldTop.child) {
            popped = &oldTop;
            startPop(oldTop, top.child);
        }
    }
    // Pages that are gone (and not leaving) are detached; their owner releases them.
    for (const AnimatedTransitionPage& page : old) {
        if (!page.child || shows(page.child) || (popped && page.child == popped->child))
            continue;
        // A page popped by an earlier call may still be on its way out; finishLeaving detaches it
        // later.
        const bool leaving = std::any_of(m_leaving.begin(), m_leaving.end(), [&](const Leaving& l) {
            return l.page.child == page.child;
        });
        // A box that has already been given another parent is left alone.
        if (!leaving && page.child->parentItem() == this) {
            resetLook(page.child);
            page.child->setParentItem(nullptr);
        }
    }
    // Restacks the siblings from the bottom up, each right after its predecessor, so the paint
    // order follows the list even when kept pages changed places.
    for (size_t i = 1; i < m_pages.size(); ++i)
        if (m_pages[i].child && m_pages[i - 1].child)
            m_pages[i].child->stackAfter(m_pages[i - 1].child);
    // Has to come after the loops above, since it looks the flight's views up in the new m_pages
    // and in m_leaving.
    keepFlightOnStage();
    applyVisibility();
    markNeedsLayout();
}

void NavigatorBox::keepFlightOnStage()
{
    if (!m_hero->isFlying())
        return;
    auto onStage = [this](const QQuickItem* view) {
        return view &&
               (std::any_of(m_pages.begin(), m_pages.end(),
                            [&](const AnimatedTransitionPage& p) { return p.child == view; }) ||
                std::any_of(m_leaving.begin(), m_leaving.end(),
                            [&](const Leaving& l) { return l.box == view; }));
    };
    // Both ends are needed: the flight leads from one view's place to the other's, so losing
    // either ends it early.
    if (!onStage(m_hero->fromView()) || !onStage(m_hero->toView())) {
        landFlight();
    }
}

void NavigatorBox::landFlight()
{
    m_hero->land();
    // Cleared together with the landing, so that the animation which drove the flight no longer
    // passes its progress on.
    m_heroDriver = nullptr;
}

void NavigatorBox::startPush(const AnimatedTransitionPage& page, layout::RenderBox* below)
{
    // A flight of a transition cut short lands at once.
    landFlight();
    // A push that is cut short never reaches its finished handler, so its boxes are put back here,
    // before the two members are pointed at the new pair.
    if (m_entering) {
        m_entering->stop();
        m_entering->deleteLater();
        resetLook(m_enteringBox);
        resetLook(m_belowBox);
    }
    m_enteringBox = page.child;
    m_belowBox = below;
    const bool dialog = page.fullscreenDialog;
    const PageTransition kind = page.transition;
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(page.durationMs);
    // The animation captures its own pointer to tell whether the current flight belongs to it; a
    // pop still running beside this push must not steer the push's flight.
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this, dialog, kind, animation](const QVariant& v) {
        const qreal t = v.toReal();
        if (m_heroDriver == animation)
            m_hero->setProgress(fastOutSlowIn().valueForProgress(t));
        posePages(kind, dialog, m_enteringBox, m_belowBox, t, size());
    });
    // The order matters: m_entering has to be null before applyVisibility runs, because
    // isAnimating would otherwise keep the covered page visible and hold back the backdrop.
    connect(animation, &QVariantAnimation::finished, this, [this, animation] {
        if (m_heroDriver == animation)
            landFlight();
        resetLook(m_enteringBox);
        resetLook(m_belowBox);
        m_enteringBox = nullptr;
        m_belowBox = nullptr;
        if (m_entering == animation)
            m_entering = nullptr;
        animation->deleteLater();
        applyVisibility();
    });
    m_entering = animation;
    // Poses the start by hand, so that the new page is not seen settled at full size before the
    // first value arrives.
    posePages(kind, dialog, m_enteringBox, m_belowBox, 0, size());
    // The flight follows this animation only when begin reports that one took off.
    if (m_hero->begin(below, page.child))
        m_heroDriver = animation;
    animation->start();
}

void NavigatorBox::startPop(const AnimatedTransitionPage& page, layout::RenderBox* revealed)
{
    if (!page.child)
        return;
    landFlight();
    const bool dialog = page.fullscreenDialog;
    const PageTransition kind = page.transition;
    auto* animation = new QVariantAnimation(this);
    // Runs the push poses backwards: t = 1 is the settled page, t = 0 the page gone.
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    animation->setDuration(page.durationMs);
    // The owner may delete either box while the animation runs, so the handlers hold guarded
    // pointers and not the plain ones.
    QPointer<layout::RenderBox> box(page.child);
    box->setParentItem(this);
    // Lifts the leaving page above the remaining ones, which were stacked without it;
    // finishLeaving sets z back to 0.
    box->setZ(1);
    QPointer<layout::RenderBox> revealedBox(revealed);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this, box, revealedBox, dialog, kind, animation](const QVariant& v) {
                const qreal t = v.toReal();
                // The animation runs from 1 down to 0; the flight from the leaving view on.
                if (m_heroDriver == animation)
                    m_hero->setProgress(fastOutSlowIn().valueForProgress(1 - t));
                if (!box)
                    return;
                // Under a dialog the revealed page was never moved, so it is not passed on.
                posePages(kind, dialog, box, dialog ? nullptr : revealedBox.data(), t, size());
            });
    // The key is copied because `page` refers to the caller's old list, which is gone by the time
    // the animation finishes.
    const std::string key = page.key;
    connect(animation, &QVariantAnimation::finished, this, [this, key, revealedBox, animation] {
        if (m_heroDriver == animation)
            landFlight();
        resetLook(revealedBox);
        finishLeaving(key);
    });
    // Recorded before the animation starts, so that isAnimating, layout and keepFlightOnStage
    // already count the page as leaving.
    m_leaving.push_back({page, animation, box, revealedBox});
    if (m_hero->begin(page.child, revealed))
        m_heroDriver = animation;
    animation->start();
}

void NavigatorBox::finishLeaving(const std::string& key)
{
    auto it = std::find_if(m_leaving.begin(), m_leaving.end(),
                           [&](const Leaving& l) { return l.page.key == key; });
    if (it == m_leaving.end())
        return;
    // Copied and erased first, so that applyVisibility and the handler below see a navigator in
    // which this page is no longer leaving.
    Leaving leaving = *it;
    m_leaving.erase(it);
    leaving.animation->deleteLater();
    // The box may have returned to the set while it was leaving; it then stays a child and just
    // loses its transition look.
    const bool stillShown = std::any_of(m_pages.begin(), m_pages.end(), [&](const auto& p) {
        return p.child == leaving.box;
    });
    if (leaving.box) {
        resetLook(leaving.box);
        leaving.box->setZ(0);
        if (!stillShown)
            leaving.box->setParentItem(nullptr);
    }
    applyVisibility();
    // Comes last, because the owner may release the page's content in this call.
    if (m_pageGone)
        m_pageGone(key);
}

void NavigatorBox::applyVisibility()
{
    // Only the top page shows, with the page below it while a transition runs.
    for (size_t i = 0; i < m_pages.size(); ++i) {
        layout::RenderBox* box = m_pages[i].child;
        if (!box)
            continue;
        const bool top = i + 1 == m_pages.size();
        // Written as i + 2 == size rather than size - 2, which would wrap around for a single
        // page. With three pages, index 1 shows during a transition and index 0 stays hidden.
        const bool belowTransition = i + 2 == m_pages.size() && isAnimating();
        const bool visible = top || belowTransition || box == m_belowBox;
        if (box->isVisible() != visible) {
            box->setVisible(visible);
            // Layout passes over hidden boxes, so a box that appears again may still have the size
            // from before it was hidden.
            if (visible)
                box->markNeedsLayout();
        }
        // Only the top page takes input.
        box->setEnabled(top);
    }
    // Leaving pages are usually no longer in m_pages, so the loop above misses them. They stay
    // visible to the end but take no input.
    for (const Leaving& leaving : m_leaving)
        if (leaving.box) {
            leaving.box->setVisible(true);
            leaving.box->setEnabled(false);
        }
    updateBackdrop(size());
}

void NavigatorBox::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    layout::RenderBox::geometryChange(newGeometry, oldGeometry);
    // A mere move changes neither whether the scaffold covers the navigator nor the rectangle to
    // paint.
    if (newGeometry.size() != oldGeometry.size()) {
        updateBackdrop(newGeometry.size());
        update();
    }
}

void NavigatorBox::updateBackdrop(QSizeF navigatorSize)
{
    // Only a settled top page that covers the navigator exactly, with no transform, opacity or
    // decoration between the two, has its background painted here: the same pixels.
    ScaffoldBox* scaffold = nullptr;
    // During a transition the background has to move and fade with its page, so the scaffold
    // paints it itself.
    if (!isAnimating() && !m_pages.empty())
        scaffold = qobject_cast<ScaffoldBox*>(m_pages.back().child.data());
    if (scaffold &&
        (scaffold->parentItem() != this || !scaffold->isVisible() || scaffold->opacity() != 1 ||
         scaffold->scale() != 1 || scaffold->rotation() != 0 || scaffold->position() != QPointF() ||
         scaffold->size() != navigatorSize || navigatorSize.isEmpty()))
        scaffold = nullptr;
    // The old scaffold gets its background back before the new one gives its own up, so no
    // scaffold is left without one.
    if (scaffold != m_backdrop) {
        if (m_backdrop) {
            disconnect(m_backdrop, &ScaffoldBox::backgroundChanged, this, nullptr);
            m_backdrop->setBackgroundPaintedBelow(false);
        }
        m_backdrop = scaffold;
        if (scaffold) {
            connect(scaffold, &ScaffoldBox::backgroundChanged, this,
                    [this] { updateBackdrop(size()); });
            scaffold->setBackgroundPaintedBelow(true);
        }
    }
    // Read even when the scaffold is the same, since this also runs on backgroundChanged. A
    // scaffold that was deleted has cleared the pointer, which gives transparent.
    const QColor color = m_backdrop ? m_backdrop->background() : QColor(Qt::transparent);
    if (color != m_backdropColor) {
        m_backdropColor = color;
        // With a transparent colour the item counts as having no contents and needs no paint node.
        setFlag(ItemHasContents, m_backdropColor.alpha() > 0);
        update();
    }
}

QSGNode* NavigatorBox::updatePaintNode(QSGNode* node, UpdatePaintNodeData*)
{
    // The old node has to be deleted here, as returning null gives up the last pointer to it.
    if (m_backdropColor.alpha() == 0 || !window()) {
        delete node;
        return nullptr;
    }
    auto* rect = static_cast<QSGRectangleNode*>(node);
    // The window creates the node, so it suits the scene graph backend in use.
    if (!rect)
        rect = window()->createRectangleNode();
    const QRectF box(0, 0, width(), height());
    // Rectangle and colour are written only when they differ, so a node that still fits is left
    // untouched.
    if (rect->rect() != box)
        rect->setRect(box);
    if (rect->color() != m_backdropColor)
        rect->setColor(m_backdropColor);
    return rect;
}

QSizeF NavigatorBox::performLayout(const layout::BoxConstraints& constraints)
{
    // Fills a bounded axis and falls back to the minimum on an unbounded one: at most 800 wide
    // with no height limit and a minimum height of 0 gives 800 by 0.
    const QSizeF size(constraints.hasBoundedWidth() ? constraints.maxW : constraints.minW,
                      constraints.hasBoundedHeight() ? constraints.maxH : constraints.minH);
    const layout::BoxConstraints tight = layout::BoxConstraints::tight(constraints.constrain(size));
    auto place = [&](layout::RenderBox* box) {
        if (!box || box->parentItem() != this || !box->isVisible())
            return;
        // Pages get tight constraints and so no say in their size. A moving page is laid out too,
        // so that it follows a resize in the middle of a transition.
        box->layout(tight);
        // Boxes in a transition keep the offset the animation gives them.
        const bool moving = (m_entering && (box == m_enteringBox || box == m_belowBox)) ||
                            std::any_of(m_leaving.begin(), m_leaving.end(),
                                        [&](const Leaving& l) {
                                            return l.box == box || l.revealed == box;
                                        });
        if (!moving)
            box->setPosition(QPointF(0, 0));
    };
    for (const AnimatedTransitionPage& page : m_pages)
        place(page.child);
    for (const Leaving& leaving : m_leaving)
        place(leaving.box);
    // The flying button follows its landing place as the new view is laid out.
    m_hero->place();
    // The item does not have its new size yet, so the size is passed in; the call follows the page
    // layout because it compares the scaffold's size with it.
    updateBackdrop(constraints.constrain(size));
    return constraints.constrain(size);
}

bool NavigatorBox::maybePop()
{
    // An empty key marks the placeholder page, which cannot be popped; false lets the caller pass
    // the event on.
    if (m_pages.empty() || m_pages.back().key.empty())
        return false;
    // m_pages is not touched here: the page leaves once setPages is called with a set that lacks
    // it.
    if (m_popHandler)
        m_popHandler(m_pages.back().key);
    return true;
}

void NavigatorBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::BackButton && maybePop()) {
        event->accept();
        return;
    }
    // An ignored press goes on to the items beneath, so an outer navigator can answer when this
    // one has no page to pop.
    event->ignore();
}

void NavigatorBox::itemChange(ItemChange change, const ItemChangeData& value)
{
    layout::RenderBox::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    // The filter has to move along with the item, otherwise the old window would go on sending its
    // key presses here. The new window is null when the item leaves the scene.
    if (m_keyWindow)
        m_keyWindow->removeEventFilter(this);
    m_keyWindow = value.window;
    if (m_keyWindow)
        m_keyWindow->installEventFilter(this);
}

bool NavigatorBox::eventFilter(QObject* watched, QEvent* event)
{
    // Filters of several navigators may sit on the same window and see the same press, so each
    // works out the owner and lets the press through unless it is the owner itself.
    if (watched != m_keyWindow || event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Back)
        return false;
    // The navigator around the focus answers; with the focus outside every navigator, the
    // outermost one (nested applications have navigators of their own).
    QQuickItem* focus = m_keyWindow->activeFocusItem();
    NavigatorBox* owner = focus ? of(focus) : nullptr;
    if (!owner) {
        owner = this;
        // The loop does not stop at the first match, so the last navigator found on the way up,
        // the outermost, wins.
        for (QQuickItem* up = parentItem(); up; up = up->parentItem())
            if (auto* outer = qobject_cast<NavigatorBox*>(up))
                owner = outer;
    }
    // True consumes the key press; with no page to pop it travels on.
    return owner == this && maybePop();
}

} // namespace zarn
