/*
 * Lays out, paints and hit-tests a box with margin, decoration, padding, one child and optional
 * ripple, clip, blur and colour filter. Helper items are created on first need and then kept. If
 * there is an effect item it holds the others, and a clip item inside it holds the child, so
 * contentRoot() and childParent() name the current parents. performLayout() stores the decorated
 * rectangle, the box without its margin, from which painting, item placement, shapes and hit tests
 * work. Setters compare first, then refresh only what depends on the change. The lerp functions at
 * the top blend two looks for a transition.
 */
#include "ui/controls/layout/container_box.h"

#include <algorithm>
#include <cmath>

#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRectangleNode>

#include "decode/gradients.h"
#include "ui/controls/layout/ink_ripple_item.h"
#include "ui/input/pointer_routing.h"
#include "ui/paint/decorated_box_item.h"
#include "ui/paint/decoration_geometry.h"
#include "ui/paint/paint_effect_item.h"

namespace zarn {

namespace {

using layout::kInfinity;

// Blends only two finite values: 100 to 200 at 0.25 gives 125. If either side is unset or infinite
// there is nothing to blend, so the target applies at once.
std::optional<qreal> lerpOptional(std::optional<qreal> a, std::optional<qreal> b, double t)
{
    if (a && b && std::isfinite(*a) && std::isfinite(*b))
        return *a + (*b - *a) * t;
    return b;
}

// A `t` below 0 extrapolates here; finiteMargins() cuts negative results to 0 at layout.
QMarginsF lerpMargins(const QMarginsF& a, const QMarginsF& b, double t)
{
    return a + (b - a) * t;
}

// Colours need a share from 0 to 1, while sizes and offsets are allowed to follow `t` outside it.
double unit(double t)
{
    return std::clamp(t, 0.0, 1.0);
}

Color fadeColor(Color c, double t)
{
    return withAlpha(c, int(std::lround(colorAlpha(c) * unit(t))));
}

// A colour present on one side only fades in or out through its alpha, and one that fades out is
// dropped entirely once `t` reaches 1.
std::optional<Color> lerpOptionalColor(std::optional<Color> a, std::optional<Color> b, double t)
{
    if (a && b)
        return lerpColor(*a, *b, unit(t));
    if (b)
        return fadeColor(*b, t);
    if (a && t < 1)
        return fadeColor(*a, 1 - t);
    return std::nullopt;
}

// The floor of 0 keeps an extrapolated radius from turning negative.
BorderRadius lerpRadius(const BorderRadius& a, const BorderRadius& b, double t)
{
    const auto l = [t](double x, double y) { return std::max(0.0, x + (y - x) * t); };
    return {l(a.topLeft, b.topLeft), l(a.topRight, b.topRight), l(a.bottomLeft, b.bottomLeft),
            l(a.bottomRight, b.bottomRight)};
}

BorderSide lerpSide(const BorderSide& a, const BorderSide& b, double t)
{
    if (a.style == BorderStyle::none && b.style == BorderStyle::none)
        return b;
    // A missing side blends from (or to) a side of no width in the other's colour.
    BorderSide from =
        a.style == BorderStyle::none
            ? BorderSide{withAlpha(b.color, 0), 0.0, b.strokeAlignment, BorderStyle::solid}
            : a;
    BorderSide to = b.style == BorderStyle::none ? BorderSide{withAlpha(a.color, 0), 0.0,
                                                              a.strokeAlignment, BorderStyle::solid}
                                                 : b;
    BorderSide out = to;
    out.color = lerpColor(from.color, to.color, unit(t));
    out.width = std::max(0.0, from.width + (to.width - from.width) * t);
    out.strokeAlignment = from.strokeAlignment + (to.strokeAlignment - from.strokeAlignment) * t;
    // Returns the real target, so a side that disappears ends with style none and not as a solid
    // side of zero width.
    if (t >= 1)
        return b;
    return out;
}

BoxShadow lerpShadow(const BoxShadow& a, const BoxShadow& b, double t)
{
    BoxShadow out = b;
    out.color = lerpColor(a.color, b.color, unit(t));
    out.offset = {a.offset.x + (b.offset.x - a.offset.x) * t,
                  a.offset.y + (b.offset.y - a.offset.y) * t};
    // Blur is floored at 0, while the spread below is not, since a shadow may have a negative
    // spread.
    out.blurRadius = std::max(0.0, a.blurRadius + (b.blurRadius - a.blurRadius) * t);
    out.spreadRadius = a.spreadRadius + (b.spreadRadius - a.spreadRadius) * t;
    return out;
}

// The decoration scaled in by `t` from nothing: colours fade in, widths and blurs grow.
BoxDecoration fadeIn(BoxDecoration d, double t)
{
    // Only alphas are scaled: fill, shadow and gradient colours. Borders, radii and blur radii
    // keep the values they have in `d`.
    if (d.color)
        d.color = fadeColor(*d.color, t);
    for (BoxShadow& shadow : d.shadows)
        shadow.color = fadeColor(shadow.color, t);
    if (d.gradient)
        for (Color& c : d.gradient->colors)
            c = fadeColor(c, t);
    return d;
}

std::optional<BoxDecoration> lerpDecoration(const std::optional<BoxDecoration>& a,
                                            const std::optional<BoxDecoration>& b, double t)
{
    // Equal decorations need no blending, which also covers the case where both are absent.
    if (t >= 1 || a == b)
        return b;
    if (!a && !b)
        return std::nullopt;
    if (!a)
        return fadeIn(*b, t);
    if (!b)
        return fadeIn(*a, 1 - t);
    // Starts from the target, so whatever is not blended below, such as the image or the shape,
    // switches at the first step.
    BoxDecoration out = *b;
    out.color = lerpOptionalColor(a->color, b->color, t);
    if (a->borderRadius || b->borderRadius) {
        out.borderRadius = lerpRadius(a->borderRadius.value_or(BorderRadius::zero()),
                                      b->borderRadius.value_or(BorderRadius::zero()), t);
    }
    if (a->border || b->border) {
        const Border from = a->border.value_or(Border{});
        const Border to = b->border.value_or(Border{});
        out.border = Border{lerpSide(from.top, to.top, t), lerpSide(from.right, to.right, t),
                            lerpSide(from.bottom, to.bottom, t), lerpSide(from.left, to.left, t)};
    }
    // Shadows are blended pair by pair, which needs equal counts. Going from a flat card's empty
    // list to a raised card's two shadows takes the target's list at once.
    if (a->shadows.size() == b->shadows.size()) {
        for (std::size_t i = 0; i < b->shadows.size(); ++i)
            out.shadows[i] = lerpShadow(a->shadows[i], b->shadows[i], t);
    }
    // Gradients blend only their colours, and only between the same kind with the same number of
    // colours; otherwise the target's gradient is used.
    if (a->gradient && b->gradient && a->gradient->kind == b->gradient->kind &&
        a->gradient->colors.size() == b->gradient->colors.size()) {
        for (std::size_t i = 0; i < b->gradient->colors.size(); ++i)
            out.gradient->colors[i] =
                lerpColor(a->gradient->colors[i], b->gradient->colors[i], unit(t));
    }
    // A circle takes no corner radius, so one blended from the other decoration has to go.
    if (out.shape == BoxShape::circle)
        out.borderRadius.reset();
    return out;
}

// How far the decoration's border reaches into the box: padding added to the container's own.
QMarginsF borderInsets(const std::optional<BoxDecoration>& decoration)
{
    // Only the decoration passed in counts; layout passes the background one, so a foreground
    // border lies over the content without moving it.
    if (!decoration || !decoration->border)
        return {};
    const Border& b = *decoration->border;
    return {paint::sideInset(b.left), paint::sideInset(b.top), paint::sideInset(b.right),
            paint::sideInset(b.bottom)};
}

// An effect item and the passes it paints with take no pointer; its content is hit as usual.
void pointerTransparent(paint::PaintEffectItem* effect)
{
    // Marks the items that exist at the time of the call. Both callers run it right after creating
    // the effect, before any content is moved in.
    input::setHitMode(effect, input::HitMode::transparent);
    for (QQuickItem* item : effect->childItems())
        input::setHitMode(item, input::HitMode::transparent);
}

// Infinite, NaN and negative margins become 0, so the sizes in performLayout() stay finite and are
// not enlarged by a negative inset.
QMarginsF finiteMargins(const QMarginsF& m)
{
    const auto f = [](qreal v) { return std::isfinite(v) ? std::max<qreal>(0, v) : 0; };
    return {f(m.left()), f(m.top()), f(m.right()), f(m.bottom())};
}

} // namespace

ContainerLook lerpContainerLook(const ContainerLook& a, const ContainerLook& b, double t)
{
    // Gives the exact target at the end of a transition, with no rounding left over.
    if (t >= 1)
        return b;
    ContainerLook out = b;
    out.width = lerpOptional(a.width, b.width, t);
    out.height = lerpOptional(a.height, b.height, t);
    out.padding = lerpMargins(a.padding, b.padding, t);
    out.margin = lerpMargins(a.margin, b.margin, t);
    // Alignment blends only if both looks have one. Otherwise the target's value applies at once,
    // because having an alignment or not changes how the child is laid out.
    if (a.alignment && b.alignment) {
        out.alignment = layout::Alignment{a.alignment->x + (b.alignment->x - a.alignment->x) * t,
                                          a.alignment->y + (b.alignment->y - a.alignment->y) * t};
    }
    out.decoration = lerpDecoration(a.decoration, b.decoration, t);
    out.foreground = lerpDecoration(a.foreground, b.foreground, t);
    return out;
}

ContainerBox::ContainerBox(QQuickItem* parent) : layout::RenderBox(parent)
{
    updateHitMode();
}

ContainerBox::~ContainerBox()
{
    // The child belongs to its own host: detach it rather than delete it with our items.
    if (m_child && m_child->parentItem() == childParent())
        m_child->setParentItem(nullptr);
}

QQuickItem* ContainerBox::contentRoot() const
{
    return m_effects ? m_effects->contentItem() : const_cast<ContainerBox*>(this);
}

// Also serves as the ownership test: a child whose parent is no longer this item has been taken by
// another parent, and this box then neither detaches nor lays it out.
QQuickItem* ContainerBox::childParent() const
{
    return m_clipItem ? m_clipItem->contentItem() : contentRoot();
}

void ContainerBox::moveIntoContentRoot(QQuickItem* item)
{
    if (item && item->parentItem() != contentRoot())
        item->setParentItem(contentRoot());
}

void ContainerBox::setChild(layout::RenderBox* child)
{
    // The same child is skipped only while it still sits here. If it was moved elsewhere in the
    // meantime it is adopted again.
    if (child == m_child && (!child || child->parentItem() == childParent()))
        return;
    // Leaves the old child alone if another parent already holds it.
    if (m_child && m_child != child && m_child->parentItem() == childParent())
        m_child->setParentItem(nullptr);
    m_child = child;
    if (child)
        child->setParentItem(childParent());
    markNeedsLayout();
}

void ContainerBox::setLook(const ContainerLook& look)
{
    if (look == m_look)
        return;
    // The comparisons need the old look, so they come before m_look is replaced.
    const bool decorationChanged = look.decoration != m_look.decoration;
    const bool foregroundChanged = look.foreground != m_look.foreground;
    const bool geometryChanged = look.width != m_look.width || look.height != m_look.height ||
                                 look.padding != m_look.padding || look.margin != m_look.margin ||
                                 look.alignment != m_look.alignment ||
                                 borderInsets(look.decoration) != borderInsets(m_look.decoration);
    m_look = look;
    if (decorationChanged)
        refreshBackground();
    if (foregroundChanged) {
        // The item is created for the first foreground and kept; a later look without one only
        // empties its decoration.
        if (m_look.foreground && !m_foreground) {
            m_foreground = new paint::DecoratedBoxItem(
                contentRoot(), paint::DecoratedBoxItem::Position::foreground);
            input::setHitMode(m_foreground, input::HitMode::transparent);
            placeItems();
        }
        if (m_foreground)
            m_foreground->setDecoration(m_look.foreground);
    }
    // After the background: whether the box paints itself decides its hit mode.
    if (decorationChanged || foregroundChanged)
        updateHitMode();
    // Clip, ripple and effects follow the corners of the decoration.
    if (decorationChanged)
        updateShapes();
    // A change of colours, radii or shadows alone repaints without a layout pass.
    if (geometryChanged)
        markNeedsLayout();
}

void ContainerBox::refreshBackground()
{
    // A plain colour is painted by the box itself, saving an item per box. The ripple and the
    // effects sit between the box's own painting and the background, so they need the item.
    const bool own = m_look.decoration &&
                     paint::DecoratedBoxItem::isPlainRect(*m_look.decoration) && !m_ripple &&
                     !m_effects;
    const std::optional<Color> ownColor = own ? m_look.decoration->color : std::optional<Color>();
    // The flag is what makes Qt Quick call updatePaintNode(), and updateHitMode() reads it, so it
    // has to be set before that call.
    if (ownColor != m_ownBackground) {
        m_ownBackground = ownColor;
        setFlag(ItemHasContents, ownColor.has_value());
        update();
        updateHitMode();
    }
    if (own) {
        // Emptied because the box now paints the same colour itself; a translucent colour would
        // otherwise be laid on twice.
        if (m_background)
            m_background->setDecoration(std::nullopt);
        return;
    }
    if (m_look.decoration && !m_background) {
        m_background = new paint::DecoratedBoxItem(contentRoot(),
                                                   paint::DecoratedBoxItem::Position::background);
        input::setHitMode(m_background, input::HitMode::transparent);
        placeItems();
    }
    if (m_background)
        m_background->setDecoration(m_look.decoration);
}

QSGNode* ContainerBox::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    // With nothing to draw the old node is deleted and null returned, as the scene graph expects
    // from the item that owns the node.
    if (!m_ownBackground || colorAlpha(*m_ownBackground) == 0 || m_decoratedRect.isEmpty()) {
        delete oldNode;
        return nullptr;
    }
    auto* node = static_cast<QSGRectangleNode*>(oldNode);
    // The window creates the node on the first paint; later paints reuse it and only update
    // rectangle and colour.
    if (!node)
        node = window()->createRectangleNode();
    node->setRect(m_decoratedRect);
    node->setColor(QColor::fromRgba(QRgb(*m_ownBackground)));
    return node;
}

// Background, foreground, ripple and clip cover the decorated rectangle, while the effect item
// covers the whole box with its margin. Setters call this after creating an item so that it has
// its geometry without waiting for a layout.
void ContainerBox::placeItems()
{
    for (QQuickItem* item :
         {static_cast<QQuickItem*>(m_background), static_cast<QQuickItem*>(m_foreground),
          static_cast<QQuickItem*>(m_ripple), static_cast<QQuickItem*>(m_clipItem)}) {
        if (item) {
            item->setPosition(m_decoratedRect.topLeft());
            item->setSize(m_decoratedRect.size());
        }
    }
    if (m_effects)
        m_effects->setSize(size());
}

void ContainerBox::setClipBehavior(Clip clip)
{
    if (clip == m_clip)
        return;
    m_clip = clip;
    // The clip item is kept when clipping is turned off later; updateShapes() then passes it
    // Clip::none.
    if (clip != Clip::none && !m_clipItem) {
        m_clipItem = new paint::PaintEffectItem(contentRoot());
        pointerTransparent(m_clipItem);
        placeItems();
        if (m_child)
            m_child->setParentItem(m_clipItem->contentItem());
        // The child's position is relative to its parent, which has just changed. With margin 10
        // and padding 5 it sits at 15 in the box but at 5 in the clip item.
        markNeedsLayout();
    }
    updateShapes();
}

void ContainerBox::ensureEffects()
{
    if (m_effects)
        return;
    m_effects = new paint::PaintEffectItem(this);
    pointerTransparent(m_effects);
    m_effects->setSize(size());
    // Moves every existing helper under the effect so that blur and filter apply to them together.
    // Helpers created later find the right parent through contentRoot().
    for (QQuickItem* item :
         {static_cast<QQuickItem*>(m_background), static_cast<QQuickItem*>(m_ripple),
          static_cast<QQuickItem*>(m_clipItem), static_cast<QQuickItem*>(m_foreground)})
        moveIntoContentRoot(item);
    // With a clip item the child has already moved along inside it.
    if (m_child && !m_clipItem)
        m_child->setParentItem(contentRoot());
    // A box with effects may not paint its own colour, so a plain background has to move into an
    // item now. This relies on m_effects being set.
    refreshBackground();
}

void ContainerBox::setBackdropBlur(std::optional<Blur> blur, std::optional<BorderRadius> radius)
{
    if (blur == m_blur && radius == m_blurRadius)
        return;
    m_blur = blur;
    m_blurRadius = radius;
    // Clearing the blur keeps the effect item; updateShapes() passes it the empty value.
    if (blur)
        ensureEffects();
    updateShapes();
}

void ContainerBox::setColorFilter(std::optional<ColorFilter> filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    if (filter)
        ensureEffects();
    updateShapes();
}

void ContainerBox::setInput(const ContainerInput& input)
{
    if (input == m_input)
        return;
    // The handlers below are installed once and read m_input when they run, so it has to be
    // current before anything else happens.
    m_input = input;
    const bool interactive = input.tap || input.tapDown || input.longPress || input.hover;
    if (interactive && !m_region) {
        m_region = new input::PointerRegion(this);
        m_region->setBehavior(input::HitBehavior::opaque);
        m_region->onEnter = [this](const input::PointerEvent&) {
            if (m_input.hover && onHover)
                onHover(true);
        };
        m_region->onExit = [this](const input::PointerEvent&) {
            if (m_input.hover && onHover)
                onHover(false);
        };
    }
    // Without interactions the region is disabled rather than removed, so its recognisers survive
    // until they are wanted again.
    if (m_region) {
        m_region->setEnabled(interactive);
        m_region->setCursor(input.clickCursor ? std::optional(Qt::PointingHandCursor)
                                              : std::nullopt);
    }
    // One tap recogniser serves both the tap and the tap down, as one detector would.
    const bool wantsTap = input.tap || input.tapDown;
    // m_region exists here, because wanting a tap makes the box interactive.
    if (wantsTap && !m_tap) {
        m_tap = m_region->addTap();
        m_tap->onTapDown = [this](const input::PointerEvent& event) {
            // The ripple item starts at the decorated rectangle, so the margin is subtracted: with
            // margin 10 a press at (25, 30) starts at (15, 20).
            if (m_ripple && m_input.ink)
                m_ripple->press(event.local - m_decoratedRect.topLeft());
            if (m_input.tapDown && onTapDown) {
                const QPointF local = m_input.tapDownFromMargin
                                          ? event.local
                                          : event.local - m_decoratedRect.topLeft();
                onTapDown(local, event.scene);
            }
        };
        // A press that does not end in a tap still has to let its ripple go.
        m_tap->onTapCancel = [this] { releaseRipple(); };
        m_tap->onTap = [this] {
            releaseRipple();
            if (m_input.tap && onTap)
                onTap();
        };
    }
    if (m_tap)
        m_tap->setEnabled(wantsTap);
    if (input.longPress && !m_longPress) {
        m_longPress = m_region->addLongPress();
        m_longPress->onLongPressStart = [this](const input::PointerEvent&) {
            // The long press takes over from the tap, so the ripple ends here.
            releaseRipple();
            if (m_input.longPress && onLongPress)
                onLongPress();
        };
    }
    if (m_longPress)
        m_longPress->setEnabled(input.longPress);
    // Turning interactions off in the middle of a press would otherwise leave the ripple held.
    if (!interactive)
        releaseRipple();
    if (input.ink && !m_ripple) {
        m_ripple = new InkRippleItem(contentRoot());
        // Qt Quick paints a child with negative z beneath its parent's own content, so the ripple
        // would vanish under a colour the box paints itself. refreshBackground() below moves that
        // colour into an item.
        m_ripple->setZ(-0.5);
        input::setHitMode(m_ripple, input::HitMode::transparent);
        placeItems();
        updateShapes();
        refreshBackground();
    }
    if (m_ripple) {
        m_ripple->setVisible(input.ink);
        m_ripple->setColor(QColor::fromRgba(QRgb(input.inkColor)));
    }
}

void ContainerBox::setIgnoreInteractions(bool ignore)
{
    if (ignore == m_ignoreInteractions)
        return;
    m_ignoreInteractions = ignore;
    updateHitMode();
}

void ContainerBox::updateHitMode()
{
    // Solid where it paints; transparent otherwise (a region still takes what it covers).
    const auto paints = [](const std::optional<BoxDecoration>& d) {
        // Any visible part makes the box solid, even a border or a shadow alone.
        return d && (d->color || d->gradient || d->image || d->border || !d->shadows.empty());
    };
    input::HitMode mode = paints(m_look.decoration) || paints(m_look.foreground)
                              ? input::HitMode::solid
                              : input::HitMode::transparent;
    // Comes after the paint test because ignoring wins over it and takes the children out as well.
    if (m_ignoreInteractions)
        mode = input::HitMode::ignoreSubtree;
    // The router's rule for undeclared items already makes a box that paints itself solid and
    // one that paints nothing itself transparent: such a box needs no entry of its own (most
    // boxes; an entry per box is a large part of mounting many of them).
    const bool paintsItself = flags().testFlag(ItemHasContents);
    if ((mode == input::HitMode::solid && paintsItself) ||
        (mode == input::HitMode::transparent && !paintsItself))
        mode = input::HitMode::automatic;
    if (input::hitMode(this) != mode)
        input::setHitMode(this, mode);
}

void ContainerBox::releaseRipple()
{
    if (m_ripple)
        m_ripple->release();
}

void ContainerBox::updateShapes()
{
    // Measured from the decorated rectangle's corner, where the clip and ripple items have their
    // origin.
    const QRectF local(QPointF(0, 0), m_decoratedRect.size());
    const paint::BoxShapeGeometry shape =
        m_look.decoration ? paint::BoxShapeGeometry::of(local, *m_look.decoration)
                          : paint::BoxShapeGeometry{local, {}, false};
    if (m_clipItem)
        m_clipItem->setContentClip(shape, m_clip);
    if (m_ripple)
        m_ripple->setShape(shape.path());
    if (m_effects) {
        std::optional<paint::BoxShapeGeometry> area;
        // The blur covers the whole box including its margin, unlike the clip and ripple. Only a
        // radius needs the antialiased clip; straight edges use the hard one.
        if (m_blur) {
            paint::BoxShapeGeometry whole{QRectF(QPointF(0, 0), size()), {}, false};
            if (m_blurRadius)
                whole.radii = paint::CornerRadii::fromBorderRadius(*m_blurRadius);
            area = whole;
            m_effects->setContentClip(whole, m_blurRadius ? Clip::antiAlias : Clip::hardEdge);
        } else {
            m_effects->setContentClip(std::nullopt, Clip::none);
        }
        m_effects->setBackdropBlur(m_blur, area);
        m_effects->setColorFilter(m_filter);
    }
}

// The given width and height include padding and border but not the margin. With at most 200 x
// 100, margin 10, padding 5 and width 150, the decorated part may be 150 wide and up to 80 high,
// and the child gets 140 by up to 70. A child 20 high gives a decorated part of 150 x 30 and a box
// of 170 x 50.
QSizeF ContainerBox::performLayout(const layout::BoxConstraints& constraints)
{
    const QMarginsF margin = finiteMargins(m_look.margin);
    const QMarginsF padding = finiteMargins(m_look.padding) + borderInsets(m_look.decoration);
    const layout::BoxConstraints afterMargin = constraints.deflate(margin);
    layout::BoxConstraints sized = afterMargin;
    const bool hasSize = m_look.width || m_look.height;
    // The wanted size is held within what the parent leaves after the margin, so a width of 500 in
    // 180 becomes 180.
    if (hasSize)
        sized = layout::BoxConstraints::tightFor(m_look.width, m_look.height)
                    .normalized()
                    .enforce(afterMargin);
    const layout::BoxConstraints inner = sized.deflate(padding);

    // Stays empty when there is no child and both width and height are set: the constraints in
    // `sized` then supply the size.
    QSizeF contentSize;
    QPointF childOffset(padding.left(), padding.top());
    // A child that has moved to another parent is treated as absent, so two boxes do not lay out
    // the same item.
    layout::RenderBox* child =
        m_child && m_child->parentItem() == childParent() ? m_child.data() : nullptr;
    if (child) {
        // An aligned child may be smaller than the space. The content area takes the full extent
        // of each bounded axis and the child's size on an unbounded one, then the child is placed
        // within it.
        if (m_look.alignment) {
            const QSizeF childSize = child->layout(inner.loosen());
            contentSize =
                inner.constrain({inner.hasBoundedWidth() ? kInfinity : childSize.width(),
                                 inner.hasBoundedHeight() ? kInfinity : childSize.height()});
            childOffset += m_look.alignment->along(contentSize, childSize);
        } else {
            contentSize = child->layout(inner);
        }
    } else if (!(m_look.width && m_look.height)) {
        // No child: as large as allowed, or as small as allowed along an unbounded axis.
        contentSize = {inner.hasBoundedWidth() ? inner.maxW : inner.minW,
                       inner.hasBoundedHeight() ? inner.maxH : inner.minH};
    }
    const QSizeF decorated =
        sized.constrain({contentSize.width() + padding.left() + padding.right(),
                         contentSize.height() + padding.top() + padding.bottom()});
    const QSizeF size =
        constraints.constrain({decorated.width() + margin.left() + margin.right(),
                               decorated.height() + margin.top() + margin.bottom()});

    const QRectF decoratedRect(QPointF(margin.left(), margin.top()), decorated);
    const bool rectChanged = decoratedRect != m_decoratedRect;
    m_decoratedRect = decoratedRect;
    // Compared before placeItems() resizes the effect item, or the change would go unnoticed.
    const bool effectsResized = m_effects && m_effects->size() != size;
    setSize(size); // placeItems() sizes the effect item from it
    placeItems();
    // Inside the clip item the origin is already the decorated corner, so the margin is left out.
    if (child)
        child->setPosition(m_clipItem ? childOffset : childOffset + decoratedRect.topLeft());
    if (rectChanged || effectsResized)
        updateShapes();
    // The box's own colour is drawn in this rectangle, so the node needs the new one.
    if (rectChanged && m_ownBackground)
        update();
    return size;
}

// The margin takes no hits, nor do the areas cut off by rounded corners or a circle. With a radius
// of 12, a point 1 pixel in from both edges is about 15.6 from the corner's centre and so falls
// outside.
bool ContainerBox::contains(const QPointF& point) const
{
    if (!m_decoratedRect.contains(point))
        return false;
    if (!m_look.decoration)
        return true;
    const paint::BoxShapeGeometry shape =
        paint::BoxShapeGeometry::of(QRectF(QPointF(0, 0), m_decoratedRect.size()),
                                    *m_look.decoration);
    return shape.isRectangle() || shape.path().contains(point - m_decoratedRect.topLeft());
}

} // namespace zarn
