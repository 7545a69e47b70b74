/*
 * Lays out and draws a single destination: an icon part, a label part and up to three decoration
 * items behind or above them. The setters store what they are given, and those that change the
 * face go through syncFaceParents, which picks the items to show and who parents them, before
 * asking for a layout. performLayout records the box size, the indicator's centre and the face
 * rectangle; paintParts combines these with the look and the selection progress to place the
 * decorations. State changes and animation ticks call paintParts alone, so they cost no layout.
 */
#include "ui/controls/navigation/destination_box.h"

#include <algorithm>
#include <cmath>

#include <QtCore/QVariantAnimation>
#include <QtGui/QAccessible>
#include <QtGui/QKeyEvent>

#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/paint/decorated_box_item.h"
#include "ui/wrappers/badge_box.h"

namespace zarn {

namespace {

// Negative z puts the indicator and then the state layer behind the icon and label, which stay at
// the default 0; the ring lies above them.
constexpr double kIndicatorZ = -3;
constexpr double kStateLayerZ = -2;
constexpr double kFocusRingZ = 2;

// Color packs alpha in its top byte, whereas QColor takes it as the last argument, so the channels
// are passed one by one.
QColor toQColor(Color c) { return QColor(colorRed(c), colorGreen(c), colorBlue(c), colorAlpha(c)); }

} // namespace

DestinationBox::DestinationBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_states(new look::InteractionStates(this))
{
    // DestinationGroup replaces this hook with its own when it creates a box; from then on a state
    // change repaints only as far as the group's owner passes on a new look.
    m_states->onChanged = [this] { paintParts(); };
}

DestinationBox::~DestinationBox()
{
    // Stopped first, so that no further tick reaches paintParts while the box is being torn down.
    if (m_animation)
        m_animation->stop();
    // Content boxes belong to their hosts.
    for (QPointer<layout::RenderBox>* content : {&m_iconContent, &m_labelContent})
        if (*content)
            (*content)->setParentItem(nullptr);
}

// Applies a new look, pushing sizes and colours into the glyph and label that exist already; ones
// created later read m_look in ensureGlyph and setLabel.
void DestinationBox::setLook(const DestinationLook& look)
{
    // Makes it cheap to call this on every state change, even when nothing visible differs.
    if (look == m_look)
        return;
    // Only fields that performLayout reads count here; radii, indicator, state layer and ring
    // colours need just a repaint. A new label colour does cause a layout, because the colour is
    // part of labelStyle.
    const bool relayout = look.iconBesideLabel != m_look.iconBesideLabel ||
                          look.indicatorSize != m_look.indicatorSize ||
                          look.iconSize != m_look.iconSize || look.gap != m_look.gap ||
                          look.showLabel != m_look.showLabel || look.minWidth != m_look.minWidth ||
                          look.minHeight != m_look.minHeight || look.padLeft != m_look.padLeft ||
                          look.padTop != m_look.padTop || look.padRight != m_look.padRight ||
                          look.padBottom != m_look.padBottom ||
                          look.alignStart != m_look.alignStart ||
                          !(look.labelStyle == m_look.labelStyle);
    m_look = look;
    if (m_glyph) {
        m_glyph->setIconSize(look.iconSize);
        m_glyph->setColor(toQColor(look.iconColor));
    }
    // The text box takes text, style and colour in one call, so a style change has to send the
    // text again. Without a colour in the style, the label takes the icon's.
    if (m_label && !m_labelText.isEmpty())
        m_label->setText(m_labelText, look.labelStyle, TextParagraph{.softWrap = false, .maxLines = 1},
                         toQColor(look.labelStyle.color.value_or(look.iconColor)));
    if (relayout)
        markNeedsLayout();
    // Needed even when the parts are the same, since showLabel decides the label's visibility
    // there.
    syncFaceParents();
    paintParts();
}

// Creates the glyph on first use, so a destination with content for its icon has none. It is
// hidden from screen readers because the box itself carries the spoken name.
IconBox* DestinationBox::ensureGlyph()
{
    if (!m_glyph) {
        m_glyph = new IconBox(this);
        m_glyph->setIconSize(m_look.iconSize);
        m_glyph->setColor(toQColor(m_look.iconColor));
        look::setAccessibleIgnored(m_glyph, true);
    }
    return m_glyph;
}

// The new label is empty and unstyled; setLabel fills it straight after the call.
TextBox* DestinationBox::ensureLabel()
{
    if (!m_label) {
        m_label = new TextBox(this);
        look::setAccessibleIgnored(m_label, true);
    }
    return m_label;
}

void DestinationBox::setIcon(const std::optional<IconData>& icon)
{
    if (icon == m_icon && (!icon || m_glyph))
        return;
    m_icon = icon;
    // Without an icon the glyph is emptied but kept, ready for the next one; iconPart stops
    // returning it because m_icon is empty.
    if (icon)
        ensureGlyph()->setIcon(icon);
    else if (m_glyph)
        m_glyph->setIcon(std::nullopt);
    syncFaceParents();
    markNeedsLayout();
}

void DestinationBox::setIconContent(layout::RenderBox* content)
{
    if (content == m_iconContent)
        return;
    // The old content is detached only while it still hangs under this box or its badge. If its
    // host has placed it elsewhere meanwhile, clearing the parent would tear it out of its new
    // place.
    if (m_iconContent && m_iconContent->parentItem() &&
        (m_iconContent->parentItem() == this || m_iconContent->parentItem() == m_badge))
        m_iconContent->setParentItem(nullptr);
    m_iconContent = content;
    syncFaceParents();
    markNeedsLayout();
}

void DestinationBox::setLabel(const QString& text)
{
    if (text == m_labelText && (text.isEmpty() || m_label))
        return;
    m_labelText = text;
    if (!text.isEmpty())
        ensureLabel()->setText(text, m_look.labelStyle, TextParagraph{.softWrap = false, .maxLines = 1},
                               toQColor(m_look.labelStyle.color.value_or(m_look.iconColor)));
    syncFaceParents();
    markNeedsLayout();
}

void DestinationBox::setLabelContent(layout::RenderBox* content)
{
    if (content == m_labelContent)
        return;
    // As for the icon content, a label that has already moved to another parent is left there.
    if (m_labelContent && m_labelContent->parentItem() == this)
        m_labelContent->setParentItem(nullptr);
    m_labelContent = content;
    syncFaceParents();
    markNeedsLayout();
}

// Adds, updates or removes the badge box, which becomes the icon part's parent while it exists.
void DestinationBox::setBadge(ZarnAppServices& services, const std::optional<BadgeDetails>& badge,
                              const ColorScheme* scheme, bool rightToLeft)
{
    if (!badge) {
        if (m_badge) {
            // The icon is released before the badge is deleted, and m_badge is cleared before
            // syncFaceParents, which then puts the icon back directly under this box.
            m_badge->setChild(nullptr);
            delete m_badge;
            m_badge = nullptr;
            syncFaceParents();
            markNeedsLayout();
        }
        return;
    }
    if (!m_badge) {
        m_badge = new BadgeBox(services, this);
        look::setAccessibleIgnored(m_badge, true);
    }
    m_badge->setBadge(*badge, scheme, rightToLeft);
    syncFaceParents();
    markNeedsLayout();
}

// Content wins over the glyph. The result is the bare icon; performLayout substitutes the badge
// around it.
layout::RenderBox* DestinationBox::iconPart() const
{
    if (m_iconContent)
        return m_iconContent;
    return m_icon ? m_glyph : nullptr;
}

// Content wins over text. showLabel plays no part here; syncFaceParents and performLayout each
// apply it.
layout::RenderBox* DestinationBox::labelPart() const
{
    if (m_labelContent)
        return m_labelContent;
    return m_labelText.isEmpty() ? nullptr : m_label;
}

// Brings parents and visibility in line with iconPart and labelPart. It has to run after each
// change to content, glyph, label, badge or showLabel, and does no harm when repeated.
void DestinationBox::syncFaceParents()
{
    layout::RenderBox* icon = iconPart();
    if (m_glyph)
        m_glyph->setVisible(icon == m_glyph);
    // With a badge, the icon goes inside it, and the badge shows only if there is an icon to sit
    // on.
    if (m_badge) {
        m_badge->setChild(icon);
        m_badge->setVisible(icon != nullptr);
    } else if (icon && icon->parentItem() != this) {
        icon->setParentItem(this);
    }
    // A glyph that content has replaced returns to this box, hidden, so it does not stay behind in
    // the badge.
    if (m_glyph && icon != m_glyph && m_glyph->parentItem() != this)
        m_glyph->setParentItem(this);
    layout::RenderBox* label = labelPart();
    if (m_label)
        m_label->setVisible(label == m_label && m_look.showLabel);
    if (label && label->parentItem() != this)
        label->setParentItem(this);
    if (m_labelContent)
        m_labelContent->setVisible(m_look.showLabel);
}

// Records the selection and moves m_progress towards 1 or 0, by animation or at once.
void DestinationBox::setSelected(bool selected, int animationMs)
{
    // Repeating the current selection leaves a running animation alone instead of restarting it,
    // which matters because the group calls this for every box each time it shows its selection.
    if (selected == m_selected && (m_animation || m_progress == (selected ? 1.0 : 0.0)))
        return;
    m_selected = selected;
    m_states->setSelected(selected);
    if (m_accessible)
        look::setAccessibleSelected(this, selected);
    // m_progress keeps the value of the last tick, so a reversal starts from there: deselected at
    // 0.4, the indicator shrinks from 0.4 to 0 rather than jumping to full width first.
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    const double target = selected ? 1 : 0;
    // A box not yet in a window takes its final state directly, so an initially selected
    // destination does not grow in.
    if (animationMs <= 0 || !window()) {
        m_progress = target;
        paintParts();
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(m_progress);
    animation->setEndValue(target);
    animation->setDuration(animationMs);
    animation->setEasingCurve(look::easingCurve(look::Easing::emphasizedDecelerate));
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toDouble();
        paintParts();
    });
    connect(animation, &QVariantAnimation::finished, this, [this, animation] {
        // The comparison keeps an older animation from clearing the pointer to a newer one.
        // Deletion is deferred because this runs inside the animation's own signal.
        if (m_animation == animation)
            m_animation = nullptr;
        animation->deleteLater();
    });
    m_animation = animation;
    animation->start();
}

// Until this has run, setSelected leaves the accessible selected flag alone; it is therefore
// brought up to date here.
void DestinationBox::setAccessibility(int role, const QString& name)
{
    look::setAccessible(this, role, name);
    look::setAccessibleSelected(this, m_selected);
    m_accessible = true;
}

void DestinationBox::setTabStop(bool stop)
{
    m_tabStop = stop;
    // The disabled state is read only at this moment, so the tab stop must be set again after it
    // changes.
    setActiveFocusOnTab(stop && !m_states->has(WidgetState::disabled));
}

void DestinationBox::setArrowAxis(Qt::Orientation orientation, bool rightToLeft)
{
    m_arrowAxis = orientation;
    m_rightToLeft = rightToLeft;
}

// Turns an arrow key on the group's axis into a step. Right to left, the left key gives +1, since
// the next destination lies to the left; up and down are never swapped.
void DestinationBox::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    if (m_arrowAxis == Qt::Horizontal) {
        if (event->key() == Qt::Key_Left)
            step = m_rightToLeft ? 1 : -1;
        else if (event->key() == Qt::Key_Right)
            step = m_rightToLeft ? -1 : 1;
    } else if (event->key() == Qt::Key_Up) {
        step = -1;
    } else if (event->key() == Qt::Key_Down) {
        step = 1;
    }
    // Other keys, and arrows across the axis, are ignored so that they travel on to the parent
    // item.
    if (step == 0 || !onArrow) {
        event->ignore();
        return;
    }
    event->accept();
    onArrow(step);
}

void DestinationBox::accessiblePressAction() { look::pressForScreenReader(*m_states); }

// Measures icon and label, derives the content size, then places both and records the geometry
// paintParts needs. A 24x24 icon, a 64x32 indicator, a gap of 4 and a 40x16 label make 64x52
// stacked, or 108x32 side by side.
QSizeF DestinationBox::performLayout(const layout::BoxConstraints& constraints)
{
    const DestinationLook& l = m_look;
    layout::RenderBox* icon = iconPart();
    layout::RenderBox* iconBox = icon ? (m_badge ? static_cast<layout::RenderBox*>(m_badge) : icon)
                                      : nullptr;
    layout::RenderBox* label = l.showLabel ? labelPart() : nullptr;
    const QSizeF iconSize = iconBox ? iconBox->layout({0, constraints.maxW, 0, constraints.maxH})
                                    : QSizeF();
    const QSizeF labelSize = label ? label->layout({0, constraints.maxW, 0, constraints.maxH})
                                   : QSizeF();
    const QSizeF indicator(l.indicatorSize.width() < 0 ? 0 : l.indicatorSize.width(),
                           l.indicatorSize.height());
    // The icon's place: the indicator's size when there is one, else the icon's own.
    const QSizeF iconArea(std::max(indicator.width(), iconSize.width()),
                          std::max(indicator.height(), iconSize.height()));
    // The gap separates two parts, so a lone icon or label gets none.
    const double gap = label && iconBox ? l.gap : 0;
    QSizeF content;
    // Beside the label, the icon sits in a slot of the indicator's width (the whole row's
    // indicator takes none).
    const double slotW = iconBox ? std::max(iconSize.width(), indicator.width()) : 0;
    if (l.iconBesideLabel)
        content = QSizeF(slotW + gap + labelSize.width(),
                         std::max(iconBox ? iconArea.height() : 0.0, labelSize.height()));
    else
        content = QSizeF(std::max(iconBox ? iconArea.width() : 0.0, labelSize.width()),
                         (iconBox ? iconArea.height() : 0) + gap + labelSize.height());
    const QSizeF size = constraints.constrain(
        QSizeF(std::max(l.minWidth, content.width() + l.padLeft + l.padRight),
               std::max(l.minHeight, content.height() + l.padTop + l.padBottom)));
    const double innerW = size.width() - l.padLeft - l.padRight;
    const double innerH = size.height() - l.padTop - l.padBottom;
    if (l.iconBesideLabel) {
        // When the content is wider than the inner space, the maximum with 0 keeps it at the left
        // padding and lets it run over at the far end only.
        double x = l.padLeft + (l.alignStart ? 0 : std::max(0.0, (innerW - content.width()) / 2));
        const double midY = l.padTop + innerH / 2;
        if (iconBox) {
            // The icon is centred in its slot: 24 wide in a slot of 64 starts 20 in. The indicator
            // shares the slot's centre.
            const QPointF at(x + (slotW - iconSize.width()) / 2, midY - iconSize.height() / 2);
            iconBox->setPosition(at);
            m_iconRect = QRectF(at, iconSize);
            m_indicatorOrigin = QPointF(x + slotW / 2, midY);
            x += slotW + gap;
        }
        if (label)
            label->setPosition({x, midY - labelSize.height() / 2});
        if (!iconBox)
            m_indicatorOrigin = QPointF(size.width() / 2, midY);
    } else {
        // With 80 of inner height and 52 of content, top is 14 past the padding; the icon area's
        // 32 and the gap of 4 then put the label 50 past it.
        const double top = l.padTop + std::max(0.0, (innerH - content.height()) / 2);
        const double midX = l.padLeft + innerW / 2;
        if (iconBox) {
            const QPointF at(midX - iconSize.width() / 2, top + (iconArea.height() - iconSize.height()) / 2);
            iconBox->setPosition(at);
            m_iconRect = QRectF(at, iconSize);
        }
        if (label)
            label->setPosition({midX - labelSize.width() / 2,
                                top + (iconBox ? iconArea.height() + gap : 0)});
        m_indicatorOrigin = QPointF(midX, top + (iconBox ? iconArea.height() / 2 : content.height() / 2));
    }
    // A tab's label indicator follows this rectangle, which is empty when the box has neither
    // part.
    if (label)
        m_faceRect = QRectF(label->position(), labelSize);
    else
        m_faceRect = iconBox ? m_iconRect : QRectF();
    // Stored before paintParts, which sizes the state layer and a full-width indicator from it.
    m_boxSize = size;
    paintParts();
    return size;
}

// Scales the width about a fixed centre and leaves the height full. A 64x32 indicator centred at
// (50, 30) with progress 0.5 gives x 34, y 14, width 32, height 32.
QRectF DestinationBox::indicatorRect(double progress) const
{
    const QSizeF full = m_look.indicatorSize;
    const double w = full.width() < 0 ? m_boxSize.width() : full.width();
    const double h = full.height() < 0 ? m_boxSize.height() : full.height();
    const QPointF c = full.width() < 0 ? QPointF(m_boxSize.width() / 2, m_boxSize.height() / 2)
                                       : m_indicatorOrigin;
    return QRectF(c.x() - w * progress / 2, c.y() - h / 2, w * progress, h);
}

// Takes the member pointer by reference, so the item is created on first need and reused
// afterwards; paintParts hides parts instead of deleting them.
paint::DecoratedBoxItem* DestinationBox::ensurePart(paint::DecoratedBoxItem*& part, double z)
{
    if (!part) {
        part = new paint::DecoratedBoxItem(this);
        part->setZ(z);
        look::setAccessibleIgnored(part, true);
    }
    return part;
}

// Places and colours the three decoration items from the stored geometry, the look and the
// progress. It changes no sizes that layout depends on, so it may run at any time.
void DestinationBox::paintParts()
{
    const DestinationLook& l = m_look;
    // QSizeF counts a negative width as empty, so the whole-box indicator needs its own test.
    const bool hasIndicator = !l.indicatorSize.isEmpty() || l.indicatorSize.width() < 0;
    const double radius = std::min(l.indicatorRadius, indicatorRect(1).height() / 2);
    // The indicator grows from its centre and fades in with the selection.
    if (hasIndicator && colorAlpha(l.indicator) > 0 && m_progress > 0) {
        paint::DecoratedBoxItem* part = ensurePart(m_indicator, kIndicatorZ);
        const QRectF r = indicatorRect(m_progress);
        part->setPosition(r.topLeft());
        part->setSize(r.size());
        BoxDecoration d;
        // The opacity argument reaches 1 halfway: progress 0.25 gives 0.5, and from 0.5 on only
        // the width still grows.
        d.color = look::withOpacity(l.indicator, std::clamp(m_progress * 2, 0.0, 1.0));
        // Early in the growth the shape is narrower than its corners: at progress 0.2 a width of
        // 12.8 limits the radius to 6.4.
        d.borderRadius = BorderRadius::circular(std::min(radius, r.width() / 2));
        part->setDecoration(d);
        part->setVisible(true);
    } else if (m_indicator) {
        m_indicator->setVisible(false);
    }
    // Uses the indicator's full size whatever the progress, so hovering an unselected destination
    // shows the whole shape.
    const QRectF layerRect =
        hasIndicator && l.stateLayerOnIndicator ? indicatorRect(1) : QRectF(QPointF(), m_boxSize);
    const double layerRadius = hasIndicator && l.stateLayerOnIndicator ? radius : l.stateLayerRadius;
    if (colorAlpha(l.stateLayer) > 0) {
        paint::DecoratedBoxItem* part = ensurePart(m_stateLayer, kStateLayerZ);
        part->setPosition(layerRect.topLeft());
        part->setSize(layerRect.size());
        BoxDecoration d;
        d.color = l.stateLayer;
        d.borderRadius = BorderRadius::circular(layerRadius);
        part->setDecoration(d);
        part->setVisible(true);
    } else if (m_stateLayer) {
        m_stateLayer->setVisible(false);
    }
    if (l.focusRing) {
        paint::DecoratedBoxItem* part = ensurePart(m_focusRing, kFocusRingZ);
        // The ring's rectangle reaches out by the gap plus the stroke width, and its corners grow
        // by the same amount to stay concentric; square corners stay square.
        const double o = look::kFocusRingOffset + look::kFocusRingWidth;
        const QRectF r = layerRect.adjusted(-o, -o, o, o);
        part->setPosition(r.topLeft());
        part->setSize(r.size());
        BoxDecoration d;
        BorderSide side{*l.focusRing, look::kFocusRingWidth};
        side.strokeAlignment = -1;
        d.border = Border{side, side, side, side};
        d.borderRadius = BorderRadius::circular(layerRadius > 0 ? layerRadius + o : 0);
        part->setDecoration(d);
        part->setVisible(true);
    } else if (m_focusRing) {
        m_focusRing->setVisible(false);
    }
}

} // namespace zarn
