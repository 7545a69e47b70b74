/*
 * Lays out and paints a button from a ButtonLook: an icon and a face (foreign content or a text
 * label) over a container, a state layer and a ripple, with a focus ring on top. The free
 * functions merge styles and write what they decide for a set of states into the look. setLook
 * then stores it, recolours and repaints the parts, and asks for a layout only when a measure
 * changed. Parts are made on first need and afterwards hidden rather than deleted. A change of
 * size repaints the decorations, as their corners depend on it.
 */
#include "ui/controls/buttons/button_box.h"

#include <algorithm>

#include <QtGui/QPainterPath>
#include <QtQuick/QQuickItem>

#include "decode/button_style.h"
#include "theme/theme.h"
#include <QtGui/QAccessible>

#include "ui/controls/layout/ink_ripple_item.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/paint/decorated_box_item.h"
#include "ui/paint/decoration_geometry.h"

namespace zarn {

// A stadium or circle gives half the height, so 40 gives 20. Other shapes are reduced to their top
// left corner, since the result is a single radius.
double buttonShapeRadius(const OutlinedBorder& shape, double height)
{
    switch (shape.kind) {
    case OutlinedBorderKind::stadium:
    case OutlinedBorderKind::circle:
        return height / 2;
    default:
        return shape.radius.topLeft;
    }
}

namespace {

// The parts' stacking: container, state layer and ripple under the face (z 0), the focus ring
// above it.
constexpr double kContainerZ = -3, kStateLayerZ = -2, kRippleZ = -1, kFocusRingZ = 2;

// Null both when the property is absent and when it leaves these states open, so callers keep the
// value they already have.
template <typename T>
std::optional<T> resolved(const std::optional<WidgetStateProperty<T>>& p, WidgetStates s)
{
    return p ? p->resolve(s) : std::nullopt;
}

} // namespace

VisualDensity buttonDensity(std::optional<VisualDensity> own, const std::optional<ButtonStyle>& style,
                            VisualDensity themeDensity)
{
    if (own)
        return *own;
    if (style && style->visualDensity)
        return *style->visualDensity;
    return themeDensity;
}

// One unit of effective density is worth 4 in length: -1 vertically turns a height of 40 into 36
// and a vertical padding of 8 into 4. The offsets are added to what the look holds, so a second
// call on the same look would shift it again.
void applyVisualDensity(ButtonLook& look, VisualDensity density)
{
    const DensityOffset offset = effectiveDensity(density);
    const double dx = 4 * offset.horizontal;
    const double dy = 4 * offset.vertical;
    look.minWidth = std::max(0.0, look.minWidth + dx);
    look.height = std::max(0.0, look.height + dy);
    look.vertical = std::max(0.0, look.vertical + dy);
    // The side paddings only grow; a denser button gets a smaller minimum width but keeps its
    // leading and trailing padding.
    if (dx > 0) {
        look.leading += dx;
        look.trailing += dx;
    }
}

// Only gaps in the style are filled, so with several bases the strongest one has to be applied
// first.
void fillButtonStyle(ButtonStyle& style, const ButtonStyle& base)
{
    // State-dependent values fall through per state: where the style leaves a state open, the
    // base decides it.
    auto fill = [](auto& field, const auto& from) {
        if (!field)
            field = from;
        else if (from)
            field = field->over(*from);
    };
    // These values do not depend on states, so one that is set wins as a whole.
    auto fillPlain = [](auto& field, const auto& from) {
        if (!field)
            field = from;
    };
    fill(style.textStyle, base.textStyle);
    fill(style.backgroundColor, base.backgroundColor);
    fill(style.foregroundColor, base.foregroundColor);
    fill(style.overlayColor, base.overlayColor);
    fill(style.shadowColor, base.shadowColor);
    fill(style.surfaceTintColor, base.surfaceTintColor);
    fill(style.iconColor, base.iconColor);
    fill(style.elevation, base.elevation);
    fill(style.iconSize, base.iconSize);
    fill(style.padding, base.padding);
    fill(style.side, base.side);
    fill(style.shape, base.shape);
    fill(style.mouseCursor, base.mouseCursor);
    fillPlain(style.visualDensity, base.visualDensity);
    fillPlain(style.animationDuration, base.animationDuration);
    fillPlain(style.enableFeedback, base.enableFeedback);
    fillPlain(style.alignment, base.alignment);
}

// Writes only what the style decides for these states; the rest of the look, the elevation and the
// shadow colour stay as passed in. The caller therefore fills them with defaults first.
// look.height is read for the shape's radius, so it should be settled before this call.
void applyButtonStyle(ButtonLook& look, const ButtonStyle& style, WidgetStates states,
                      double& elevation, Color& shadowColor)
{
    if (auto v = resolved(style.backgroundColor, states))
        look.container = *v;
    if (auto v = resolved(style.foregroundColor, states)) {
        look.content = *v;
        // The icon follows the foreground only when the style has no icon colour at all. One that
        // merely leaves this state open lets the icon keep the colour it had.
        if (!style.iconColor)
            look.iconColor = *v;
    }
    if (auto v = resolved(style.iconColor, states))
        look.iconColor = *v;
    // States without a state layer opacity clear the layer, even where the style resolves an
    // overlay colour for them.
    if (auto v = resolved(style.overlayColor, states))
        look.stateLayer = look::stateLayerOpacity(states) > 0 ? *v : 0;
    // The ripple spreads the pressed overlay.
    if (auto v = resolved(style.overlayColor, states.with(WidgetState::pressed, true)))
        look.ripple = *v;
    if (auto v = resolved(style.elevation, states))
        elevation = *v;
    if (auto v = resolved(style.shadowColor, states))
        shadowColor = *v;
    if (auto v = resolved(style.iconSize, states))
        look.iconSize = *v;
    // A side of style none removes the outline, while an unresolved side keeps the one already in
    // the look.
    if (auto side = resolved(style.side, states))
        look.outline = side->style == BorderStyle::none ? std::nullopt : side;
    if (auto v = resolved(style.shape, states))
        look.radius = buttonShapeRadius(*v, look.height);
    if (auto v = resolved(style.padding, states)) {
        look.leading = v->left;
        look.trailing = v->right;
        // The look has one vertical padding for both edges, so the larger wins: 4 above and 8
        // below become 8 on each.
        look.vertical = std::max(v->top, v->bottom);
    }
    if (style.alignment) {
        look.alignX = style.alignment->x;
        look.alignY = style.alignment->y;
    }
}

ButtonBox::ButtonBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_states(new look::InteractionStates(this))
{
    // Only the box itself takes the pointer: its parts paint but are not hit.
    input::setHitMode(this, input::HitMode::solid);
    // The ripple is made by the first press, so a button that is never pressed carries no item for
    // it.
    m_states->onPressStart = [this](QPointF local) {
        InkRippleItem* ripple = ensureRipple();
        ripple->setVisible(true);
        ripple->press(local);
    };
    m_states->onPressEnd = [this] {
        if (m_ripple)
            m_ripple->release();
    };
}

ButtonBox::~ButtonBox()
{
    // Stop tracking before the item goes: its destruction moves the focus away.
    delete m_states;
    // Content that another parent has taken over in the meantime is left where it is.
    if (m_content && m_content->parentItem() == this)
        m_content->setParentItem(nullptr);
}

void ButtonBox::setLook(const ButtonLook& look)
{
    if (look == m_look)
        return;
    // These are the look fields that performLayout reads. A field newly read there belongs here
    // too, or changing it alone would leave the old arrangement in place. Colours, radius, shadows
    // and the like only need the repaint below.
    const bool relayout = look.height != m_look.height || look.minWidth != m_look.minWidth ||
                          look.leading != m_look.leading || look.trailing != m_look.trailing ||
                          look.vertical != m_look.vertical || look.iconSize != m_look.iconSize ||
                          look.gap != m_look.gap || look.maxWidth != m_look.maxWidth ||
                          look.maxHeight != m_look.maxHeight || look.alignX != m_look.alignX ||
                          look.alignY != m_look.alignY;
    // Stored before the repaint, because the paint functions read m_look and not the argument.
    m_look = look;
    if (m_icon) {
        m_icon->setIconSize(look.iconSize);
        m_icon->setColor(QColor::fromRgba(look.iconColor.value_or(look.content)));
    }
    // The label keeps its style; only the colour follows the state.
    if (m_label)
        m_label->setDefaultColor(QColor::fromRgba(look.content));
    if (m_content)
        m_content->setOpacity(look.contentOpacity);
    // Paints at the present size; if the layout then changes the size, geometryChange paints
    // again.
    paintLook();
    if (relayout)
        markNeedsLayout();
}

void ButtonBox::setIcon(const std::optional<IconData>& icon)
{
    m_hasIcon = icon.has_value();
    // A button that never had an icon gets no item for it; one that loses its icon keeps the item,
    // hidden, for the next.
    if (m_hasIcon || m_icon) {
        IconBox* box = ensureIcon();
        box->setIcon(icon);
        box->setVisible(m_hasIcon);
    }
    markNeedsLayout();
}

void ButtonBox::setLabel(const QString& text, const TextStyle& style)
{
    m_hasLabel = !text.isEmpty();
    if (m_hasLabel || m_label) {
        TextBox* label = ensureLabel();
        label->setVisible(m_hasLabel);
        // A colour in the style would override the default colour, through which setLook makes the
        // label follow the state. It is therefore taken out.
        TextStyle uncoloured = style;
        uncoloured.color.reset();
        label->setText(text, uncoloured, TextParagraph{.softWrap = false, .maxLines = 1},
                       QColor::fromRgba(m_look.content));
    }
    markNeedsLayout();
}

void ButtonBox::setContent(layout::RenderBox* content)
{
    if (m_content == content)
        return;
    // The previous content is detached, not deleted, and only if it is still a child of this box.
    if (m_content && m_content->parentItem() == this)
        m_content->setParentItem(nullptr);
    m_content = content;
    if (content) {
        content->setParentItem(this);
        content->setZ(0);
        // setLook reaches only the content present at the time, so new content takes the current
        // opacity here.
        content->setOpacity(m_look.contentOpacity);
    }
    markNeedsLayout();
}

void ButtonBox::setAccessibleName(const QString& name)
{
    // Kept for the icon and label made later.
    m_accessibleName = name;
    // The flag tells an empty name that was set from no name at all, so later parts receive the
    // empty one as well.
    m_hasAccessibleName = true;
    if (m_label)
        m_label->setAccessibleName(name);
    if (m_icon)
        m_icon->setAccessibleName(name);
}

void ButtonBox::setAccessibility(const QString& name, std::optional<bool> checked,
                                 const QStringList& fallbacks)
{
    // The inputs are kept because refreshSpokenName works the name out again when the content's
    // text changes.
    m_ownName = name;
    m_nameFallbacks = fallbacks;
    m_checked = checked;
    m_accessible = true;
    const QString spoken = spokenName();
    setAccessibleName(spoken);
    look::setAccessible(this, QAccessible::Button, spoken, checked);
}

// Takes the button's own name, then the text found in the content, then the first fallback that is
// not empty. With no own name, silent content and the fallbacks "" and "Save", the result is
// "Save".
QString ButtonBox::spokenName() const
{
    QString name = m_ownName;
    if (name.isEmpty() && m_content)
        name = look::accessibleText(m_content);
    for (const QString& fallback : m_nameFallbacks)
        if (name.isEmpty())
            name = fallback;
    return name;
}

void ButtonBox::refreshSpokenName()
{
    // A name of its own does not depend on the content, so it cannot go stale.
    if (!m_accessible || !m_ownName.isEmpty())
        return;
    const QString spoken = spokenName();
    // This runs after each layout, so an unchanged name stops here without being announced again.
    if (spoken == m_accessibleName)
        return;
    setAccessibleName(spoken);
    look::setAccessible(this, QAccessible::Button, spoken, m_checked);
}

void ButtonBox::accessiblePressAction()
{
    look::pressForScreenReader(*m_states);
}

// The hit area is the rounded outline, not the rectangle. On a 40 by 40 box with radius 20, the
// point (1, 1) lies about 27 from the centre and misses.
bool ButtonBox::contains(const QPointF& point) const
{
    const QRectF rect(0, 0, width(), height());
    return paint::roundedRectPath(rect, paint::CornerRadii::fromBorderRadius(
                                            shapeCorners(cornerRadius())))
        .contains(point);
}

// Measures the icon first, gives the face the width that is left, sizes the box around both and
// then places them. For example, padding 16 and 24, an 18 icon, a gap of 8 and a 60 wide face make
// 126, which beats a minimum width of 64.
QSizeF ButtonBox::performLayout(const layout::BoxConstraints& incoming)
{
    // The box's own limits ("sizeConstraints") within the parent's.
    layout::BoxConstraints constraints = incoming;
    // The parent's minimum is stronger than the look's limit: a minimum of 100 with a maxWidth of
    // 80 gives 100.
    constraints.maxW = std::max(constraints.minW, std::min(constraints.maxW, m_look.maxWidth));
    constraints.maxH = std::max(constraints.minH, std::min(constraints.maxH, m_look.maxHeight));
    const layout::BoxConstraints loose = constraints.loosen();
    const double padH = m_look.leading + m_look.trailing;
    // Empty parts measure 0 (a default QSizeF is -1 by -1).
    QSizeF iconSize(0, 0), faceSize(0, 0);
    if (m_hasIcon)
        iconSize = m_icon->layout(layout::BoxConstraints::tight({m_look.iconSize, m_look.iconSize}));
    // The gap counts only between an icon and a face, so an icon alone stays centred.
    const double gap = m_hasIcon && (m_content || m_hasLabel) ? m_look.gap : 0;
    // With 200 available, padding 16 and 24, an 18 icon and a gap of 8, the face may take 134. It
    // never goes below 0, however narrow the box.
    const double faceMax = std::max(0.0, loose.maxW - padH - iconSize.width() - gap);
    const layout::BoxConstraints faceConstraints{0, faceMax, 0,
                                                 std::max(0.0, loose.maxH - 2 * m_look.vertical)};
    // Content takes the place of the label when both are set.
    if (m_content)
        faceSize = m_content->layout(faceConstraints);
    else if (m_hasLabel)
        faceSize = m_label->layout(faceConstraints);
    const double contentW = iconSize.width() + gap + faceSize.width();
    const double contentH = std::max(iconSize.height(), faceSize.height());
    const QSizeF size =
        constraints.constrain({std::max(m_look.minWidth, contentW + padH),
                               std::max(m_look.height, contentH + 2 * m_look.vertical)});
    // The face sits at the alignment within the padding (centred by default).
    const double spareW = std::max(0.0, size.width() - padH - contentW);
    const double spareH = std::max(0.0, size.height() - 2 * m_look.vertical - contentH);
    // Alignment runs from -1 (all spare width after the content) to 1 (all before it). With 34
    // spare, a leading padding of 16 and alignment 0, the content starts at 33.
    double x = m_look.leading + spareW * (m_look.alignX + 1) / 2;
    // When padding and content do not fit together, the padding is given up and the content
    // centred in the box. A box held to 40 with padding 16 and 24 puts an 18 wide icon at 11
    // instead of 16.
    if (contentW + padH > size.width())
        x = (size.width() - contentW) / 2;
    // The centre line shared by icon and face, so parts of unequal height stay level. At height
    // 40, vertical padding 8 and content 20 high, the spare 4 is halved and the line falls at 20.
    const double cy = m_look.vertical + spareH * (m_look.alignY + 1) / 2 + contentH / 2;
    if (m_hasIcon) {
        m_icon->setPosition({x, cy - iconSize.height() / 2});
        x += iconSize.width() + gap;
    }
    QQuickItem* face = m_content ? static_cast<QQuickItem*>(m_content.data())
                                 : (m_hasLabel ? m_label : nullptr);
    if (face)
        face->setPosition({x, cy - faceSize.height() / 2});
    // The content's text may have changed with its layout.
    refreshSpokenName();
    return size;
}

void ButtonBox::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    layout::RenderBox::geometryChange(newGeometry, oldGeometry);
    // A mere move needs no repaint: the parts are children and move along.
    if (newGeometry.size() != oldGeometry.size())
        paintLook();
}

void ButtonBox::itemChange(ItemChange change, const ItemChangeData& value)
{
    // A part made on the way changes nothing in the layout (the face marks it where it does).
    if (m_addingPart && change == ItemChildAddedChange) {
        // Goes straight to QQuickItem, past the RenderBox handling that the call below runs for
        // other changes.
        QQuickItem::itemChange(change, value);
        return;
    }
    layout::RenderBox::itemChange(change, value);
}

template <typename Part>
Part* ButtonBox::addPart(double z)
{
    // The flag covers just the constructor: passing this box as the parent adds the child there,
    // which calls itemChange at once.
    m_addingPart = true;
    auto* part = new Part(this);
    m_addingPart = false;
    part->setZ(z);
    // Parts are left out of hit testing together with their children, so the pointer reaches the
    // box itself.
    input::setHitMode(part, input::HitMode::ignoreSubtree);
    return part;
}

// Siblings of equal z paint in child order, so a face part made late has to be moved down. With
// the children container, icon, content and a new label, the label passes over the first two and
// goes before the content.
void ButtonBox::stackFace(QQuickItem* part)
{
    // The icon and the label stack below whatever else the face holds, the icon first.
    for (QQuickItem* child : childItems()) {
        // Reaching the part itself means that nothing it belongs under comes earlier, so it stays.
        if (child == part)
            return;
        // The decorations have a z of their own and need no ordering here. The label also skips
        // the icon, which keeps the icon below it.
        if (child == m_container || child == m_stateLayer || child == m_ripple ||
            child == m_focusRing || (part == m_label && child == m_icon))
            continue;
        part->stackBefore(child);
        return;
    }
}

// Takes the slot as a member pointer, so that the icon and the label share the steps of making,
// naming and stacking.
template <typename Part>
Part* ButtonBox::addFacePart(Part* ButtonBox::*slot)
{
    // Held before stacking: the stacking tells the icon and the label apart by their slots.
    Part* part = this->*slot = addPart<Part>(0);
    // Hidden until setIcon or setLabel has something to show, since the accessors below can also
    // make an empty part.
    part->setVisible(false);
    if (m_hasAccessibleName)
        part->setAccessibleName(m_accessibleName);
    stackFace(part);
    return part;
}

IconBox* ButtonBox::ensureIcon()
{
    if (!m_icon) {
        addFacePart(&ButtonBox::m_icon);
        // setLook updates only an icon that exists, so a new one takes size and colour from the
        // current look here.
        m_icon->setIconSize(m_look.iconSize);
        m_icon->setColor(QColor::fromRgba(m_look.iconColor.value_or(m_look.content)));
    }
    return m_icon;
}

TextBox* ButtonBox::ensureLabel()
{
    if (!m_label)
        addFacePart(&ButtonBox::m_label)->setDefaultColor(QColor::fromRgba(m_look.content));
    return m_label;
}

InkRippleItem* ButtonBox::ensureRipple()
{
    if (!m_ripple) {
        m_ripple = addPart<InkRippleItem>(kRippleZ);
        m_ripple->setVisible(false);
        // The item stays visible after the press ends, until it reports that the ripple has faded.
        connect(m_ripple, &InkRippleItem::faded, this, [this] { m_ripple->setVisible(false); });
        // Earlier looks and sizes passed a missing ripple by, so it gets its shape and colour now.
        paintRipple(cornerRadius());
    }
    return m_ripple;
}

// Despite being const, this and the accessors below make the part when it is missing, so calling
// one can add a child to the box.
IconBox* ButtonBox::iconBox() const
{
    return const_cast<ButtonBox*>(this)->ensureIcon();
}

TextBox* ButtonBox::labelBox() const
{
    return const_cast<ButtonBox*>(this)->ensureLabel();
}

InkRippleItem* ButtonBox::rippleItem() const
{
    return const_cast<ButtonBox*>(this)->ensureRipple();
}

paint::DecoratedBoxItem* ButtonBox::containerItem() const
{
    return decoratedPart(&ButtonBox::m_container, kContainerZ, &ButtonBox::paintContainer);
}

paint::DecoratedBoxItem* ButtonBox::stateLayerItem() const
{
    return decoratedPart(&ButtonBox::m_stateLayer, kStateLayerZ, &ButtonBox::paintStateLayer);
}

paint::DecoratedBoxItem* ButtonBox::focusRingItem() const
{
    return decoratedPart(&ButtonBox::m_focusRing, kFocusRingZ, &ButtonBox::paintFocusRing);
}

// Works on the slot and paint function it is given, so the three decorations share one way of
// being made on demand.
paint::DecoratedBoxItem* ButtonBox::decoratedPart(paint::DecoratedBoxItem* ButtonBox::*part,
                                                  double z, void (ButtonBox::*paint)(double)) const
{
    auto* self = const_cast<ButtonBox*>(this);
    if (!(self->*part)) {
        // The slot is filled before painting: with an empty slot and nothing to show, the paint
        // functions return early. This way the new item also gets its proper visibility.
        self->*part = self->addPart<paint::DecoratedBoxItem>(z);
        (self->*paint)(cornerRadius());
    }
    return self->*part;
}

// Limited to half the shorter side: a radius of 20 on a 100 by 30 box becomes 15. Before the first
// layout the size is 0, and so is the radius.
double ButtonBox::cornerRadius() const
{
    return std::min(m_look.radius, std::min(width(), height()) / 2);
}

// The radius passed in counts only when the look has no corners of its own; those are each limited
// to half the shorter side.
BorderRadius ButtonBox::shapeCorners(double radius) const
{
    if (!m_look.corners)
        return BorderRadius::circular(radius);
    const double most = std::min(width(), height()) / 2;
    // The inner max keeps the upper bound from falling below 0, as std::clamp requires ordered
    // bounds.
    const auto fit = [most](double r) { return std::clamp(r, 0.0, std::max(0.0, most)); };
    return {fit(m_look.corners->topLeft), fit(m_look.corners->topRight),
            fit(m_look.corners->bottomLeft), fit(m_look.corners->bottomRight)};
}

// A splash radius of 0 or more gives a circle around the centre, which may reach outside the box:
// 24 on a 40 by 40 box gives a square of 48 starting at (-4, -4). A negative one counts as unset,
// and the whole box with the given radius is used.
QRectF ButtonBox::splashRect(double radius, double& splashRadius) const
{
    splashRadius = radius;
    if (m_look.splashRadius && *m_look.splashRadius >= 0) {
        splashRadius = *m_look.splashRadius;
        return QRectF(width() / 2 - splashRadius, height() / 2 - splashRadius, 2 * splashRadius,
                      2 * splashRadius);
    }
    return QRectF(0, 0, width(), height());
}

// The four may run in any order, since the parts' z values decide the stacking.
void ButtonBox::paintLook()
{
    const double r = cornerRadius();
    paintContainer(r);
    paintStateLayer(r);
    paintRipple(r);
    paintFocusRing(r);
}

void ButtonBox::paintContainer(double r)
{
    BoxDecoration container;
    container.color = m_look.container;
    container.borderRadius = shapeCorners(r);
    container.shadows = m_look.shadows;
    if (m_look.outline && m_look.outline->style != BorderStyle::none && m_look.outline->width > 0) {
        BorderSide side = *m_look.outline;
        side.strokeAlignment = -1;
        container.border = Border{side, side, side, side};
    }
    const bool paints = container.color || container.border || !container.shadows.empty();
    // With nothing to paint, no item is made just to be hidden. An existing one goes on, so that
    // its old decoration is cleared.
    if (!paints && !m_container)
        return;
    if (!m_container)
        m_container = addPart<paint::DecoratedBoxItem>(kContainerZ);
    m_container->setPosition({0, 0});
    m_container->setSize(QSizeF(width(), height()));
    m_container->setDecoration(paints ? std::optional(container) : std::nullopt);
    m_container->setVisible(paints);
}

void ButtonBox::paintStateLayer(double r)
{
    // A press shows as the ripple, which spreads the pressed layer from where the press began;
    // a state layer under it would show the press twice.
    const bool rippled = m_states->has(WidgetState::pressed) && colorAlpha(m_look.ripple) > 0;
    // A fully transparent ripple does not suppress the layer, so a press still shows through it.
    const bool paints = colorAlpha(m_look.stateLayer) > 0 && !rippled;
    if (!paints && !m_stateLayer)
        return;
    if (!m_stateLayer)
        m_stateLayer = addPart<paint::DecoratedBoxItem>(kStateLayerZ);
    double splashR = 0;
    const QRectF splash = splashRect(r, splashR);
    m_stateLayer->setPosition(splash.topLeft());
    m_stateLayer->setSize(splash.size());
    if (paints) {
        BoxDecoration layer;
        layer.color = m_look.stateLayer;
        // With a splash radius set, the layer is a circle even if the look names separate corners.
        layer.borderRadius = m_look.splashRadius && *m_look.splashRadius >= 0
                                 ? BorderRadius::circular(splashR)
                                 : shapeCorners(r);
        m_stateLayer->setDecoration(layer);
    } else {
        m_stateLayer->setDecoration(std::nullopt);
    }
    m_stateLayer->setVisible(paints);
}

void ButtonBox::paintRipple(double r)
{
    if (!m_ripple)
        return;
    // The item covers the whole box and only its shape follows the splash, so the press point,
    // given in the box's coordinates, fits the ripple unchanged.
    m_ripple->setPosition({0, 0});
    m_ripple->setSize(QSizeF(width(), height()));
    double splashR = 0;
    const QRectF splash = splashRect(r, splashR);
    const BorderRadius corners = m_look.splashRadius && *m_look.splashRadius >= 0
                                     ? BorderRadius::circular(splashR)
                                     : shapeCorners(r);
    m_ripple->setShape(paint::roundedRectPath(splash, paint::CornerRadii::fromBorderRadius(corners)));
    m_ripple->setColor(QColor::fromRgba(m_look.ripple));
}

void ButtonBox::paintFocusRing(double r)
{
    // Losing the ring only hides its item; the next focus reuses it.
    if (!m_look.focusRing) {
        if (m_focusRing)
            m_focusRing->setVisible(false);
        return;
    }
    if (!m_focusRing)
        m_focusRing = addPart<paint::DecoratedBoxItem>(kFocusRingZ);
    const double o = look::kFocusRingOffset;
    // The ring lies outside the box by the offset on each side: an offset of 2 would put a 104 by
    // 44 ring at (-2, -2) around a 100 by 40 box.
    m_focusRing->setPosition({-o, -o});
    m_focusRing->setSize(QSizeF(width(), height()) + QSizeF(2 * o, 2 * o));
    BorderSide ring{*m_look.focusRing, look::kFocusRingWidth, 1.0, BorderStyle::solid};
    BoxDecoration decoration;
    decoration.border = Border{ring, ring, ring, ring};
    const BorderRadius corners = shapeCorners(r);
    // A rounded corner grows by the offset to run parallel to the button's edge, while a square
    // one stays square: with an offset of 2, 8 becomes 10 and 0 stays 0.
    const auto out = [o](double c) { return c > 0 ? c + o : 0.0; };
    decoration.borderRadius = m_look.corners ? BorderRadius{out(corners.topLeft), out(corners.topRight),
                                                            out(corners.bottomLeft),
                                                            out(corners.bottomRight)}
                                             : BorderRadius::circular(r + o);
    m_focusRing->setDecoration(decoration);
    m_focusRing->setVisible(true);
}

} // namespace zarn
