/*
 * Lays out and paints the box around a text input: icons, short texts, label, hint and supporting
 * line, over a frame that draws the fill and border. The setters store what changed and ask for a
 * layout; performLayout measures the parts, gives the input the width left over, places them and
 * records where the label rests and where it floats. placeLabel blends between those two places by
 * the label's progress, at the end of a layout and at each animation step, and tells the frame
 * what gap to leave in its outline. The label can thus move without a new layout, using the places
 * of the last one. Hover and presses are reported through callbacks.
 */
#include "ui/controls/inputs/input_decoration_box.h"

#include <algorithm>
#include <cmath>

#include <QtCore/QVariantAnimation>
#include <QtGui/QCursor>
#include <QtGui/QHoverEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtQuick/QQuickPaintedItem>

#include "ui/controls/inputs/text_editor_box.h"
#include "ui/look/look.h"

namespace zarn {

// The container: fill, hover layer and border, with the outline's gap for a floating label.
class FieldFrameItem : public QQuickPaintedItem {
public:
    explicit FieldFrameItem(QQuickItem* parent) : QQuickPaintedItem(parent)
    {
        setAntialiasing(true);
        // A negative z keeps the frame behind its sibling items, so the fill does not cover the
        // text and icons.
        setZ(-1);
    }

    void setLook(const InputDecorationLook& look)
    {
        m_look = look;
        update();
    }
    // The part of the top edge the outline leaves open (item x range); width 0: none.
    void setGap(double from, double width)
    {
        // placeLabel calls this on each animation step and layout, often with the same values, so
        // an unchanged gap must not cost a repaint.
        if (from == m_gapFrom && width == m_gapWidth)
            return;
        m_gapFrom = from;
        m_gapWidth = width;
        update();
    }
    const InputDecorationLook& look() const { return m_look; }

    void paint(QPainter* p) override
    {
        const QRectF r(0, 0, width(), height());
        if (r.isEmpty())
            return;
        const BorderRadius& c = m_look.radius;
        // Builds a clockwise path from the end of the top left corner; in Qt a negative sweep
        // turns an arc clockwise.
        const auto roundedPath = [&](const QRectF& rect, double tl, double tr, double br,
                                     double bl) {
            QPainterPath path;
            // Limiting a radius to half the shorter side stops neighbouring arcs from overlapping.
            // The lower limit of 0 matters too: the outline below passes the radius less half the
            // stroke, which for a square corner and a 1 pixel side is -0.5.
            const double maxR = std::min(rect.width(), rect.height()) / 2;
            tl = std::clamp(tl, 0.0, maxR);
            tr = std::clamp(tr, 0.0, maxR);
            br = std::clamp(br, 0.0, maxR);
            bl = std::clamp(bl, 0.0, maxR);
            path.moveTo(rect.left() + tl, rect.top());
            path.lineTo(rect.right() - tr, rect.top());
            path.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
            path.lineTo(rect.right(), rect.bottom() - br);
            path.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0,
                       -90);
            path.lineTo(rect.left() + bl, rect.bottom());
            path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
            path.lineTo(rect.left(), rect.top() + tl);
            path.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
            path.closeSubpath();
            return path;
        };
        const bool underline = m_look.kind == FormFieldInputBorder::underline;
        // A filled or underlined container keeps its bottom corners square.
        const QPainterPath shape =
            underline ? roundedPath(r, c.topLeft, c.topRight, 0, 0)
                      : roundedPath(r, c.topLeft, c.topRight, c.bottomRight, c.bottomLeft);
        p->setPen(Qt::NoPen);
        // The state layer goes over the fill so that a translucent colour tints it. It is painted
        // even when there is no fill.
        if (m_look.filled && m_look.fill)
            p->fillPath(shape, QColor::fromRgba(*m_look.fill));
        if (colorAlpha(m_look.stateLayer) > 0)
            p->fillPath(shape, QColor::fromRgba(m_look.stateLayer));
        // A collapsed field loses its border here but keeps the fill and state layer painted
        // above.
        if (m_look.collapsed || !m_look.side || m_look.side->width <= 0 ||
            m_look.side->style == BorderStyle::none)
            return;
        const BorderSide& side = *m_look.side;
        const QColor color = QColor::fromRgba(side.color);
        if (underline) {
            // The line lies wholly inside the bottom edge, so a thicker side grows upwards and
            // leaves the item's size alone.
            p->fillRect(QRectF(0, r.height() - side.width, r.width(), side.width), color);
            return;
        }
        if (m_look.kind != FormFieldInputBorder::outline)
            return;
        // A pen is centred on its path, so the path moves in by half the stroke to stay within the
        // item. With radius 4 and a 2 pixel side the path has radius 3, and the stroke's outer
        // edge follows the fill's radius of 4.
        const double half = side.width / 2;
        const QPainterPath outline =
            roundedPath(r.adjusted(half, half, -half, -half), c.topLeft - half, c.topRight - half,
                        c.bottomRight - half, c.bottomLeft - half);
        p->save();
        // The gap is cut by clipping away a strip of the top edge, one pixel larger than the
        // stroke above and below: for a 1 pixel side it runs from y -1 to 2. The surrounding save
        // and restore keep the clip from outlasting the outline.
        if (m_gapWidth > 0) {
            QPainterPath clip;
            clip.addRect(r.adjusted(-1, -1, 1, 1));
            QPainterPath gap;
            gap.addRect(QRectF(m_gapFrom, -1, m_gapWidth, side.width + 2));
            p->setClipPath(clip.subtracted(gap));
        }
        p->setPen(QPen(color, side.width));
        p->setBrush(Qt::NoBrush);
        p->drawPath(outline);
        p->restore();
    }

private:
    InputDecorationLook m_look;
    double m_gapFrom = 0;
    double m_gapWidth = 0;
};

// The frame becomes a child item of this box, which owns it through Qt's parent relation.
InputDecorationBox::InputDecorationBox(QQuickItem* parent)
    : MultiChildBox(parent), m_frame(new FieldFrameItem(this))
{
    setAcceptHoverEvents(true);
    // Items get no mouse presses by default; the right button is needed for the context menu.
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
#if QT_CONFIG(cursor)
    setCursor(Qt::IBeamCursor);
#endif
}

InputDecorationBox::~InputDecorationBox() = default;

// Defined here because turning the pointer into a QQuickItem needs the full class, which is local
// to this source file.
QQuickItem* InputDecorationBox::frame() const
{
    return m_frame;
}

// Rebuilds the child list from the filled slots, skipping empty ones and adding a box found in two
// slots once. The frame is not listed, since performLayout sets its position and size directly.
void InputDecorationBox::refreshChildren()
{
    std::vector<layout::RenderBox*> children;
    for (layout::RenderBox* box :
         {m_parts.icon, m_parts.prefixIcon, m_parts.prefix, m_parts.hint, m_input, m_parts.suffix,
          m_parts.suffixIcon, m_parts.supporting, m_parts.counter, m_parts.label})
        if (box && std::find(children.begin(), children.end(), box) == children.end())
            children.push_back(box);
    setChildren(children);
    markNeedsLayout();
}

void InputDecorationBox::setInput(layout::RenderBox* input)
{
    if (input == m_input)
        return;
    m_input = input;
    refreshChildren();
}

void InputDecorationBox::setParts(const InputDecorationParts& parts)
{
    if (parts == m_parts)
        return;
    m_parts = parts;
    // The label shrinks about its start corner, so its start edge stays put while it scales.
    // setRightToLeft repeats this, because the label and the direction can change in either order.
    if (m_parts.label) {
        m_parts.label->setTransformOrigin(m_rtl ? QQuickItem::TopRight : QQuickItem::TopLeft);
    }
    refreshChildren();
}

void InputDecorationBox::setLook(const InputDecorationLook& look)
{
    if (look == m_look)
        return;
    m_look = look;
    // The frame repaints with the new look at once; the layout asked for below applies the metrics
    // and ends in placeLabel, which works out the gap for the new border kind.
    m_frame->setLook(look);
    markNeedsLayout();
}

void InputDecorationBox::setRightToLeft(bool rtl)
{
    if (rtl == m_rtl)
        return;
    m_rtl = rtl;
    if (m_parts.label)
        m_parts.label->setTransformOrigin(m_rtl ? QQuickItem::TopRight : QQuickItem::TopLeft);
    markNeedsLayout();
}

// Moves the label between resting (progress 0) and floating (1). An unchanged value returns early
// unless a run is still going: then a call without animation jumps to the end, and one with
// animation starts again from the present progress.
void InputDecorationBox::setLabelFloating(bool floating, bool animate)
{
    if (floating == m_floating && (!m_labelMotion || m_labelMotion->state() != QVariantAnimation::Running))
        return;
    m_floating = floating;
    const double target = floating ? 1 : 0;
    if (!animate || !window()) {
        // A run still going would overwrite the progress set below at its next step, so it is
        // stopped first.
        if (m_labelMotion)
            m_labelMotion->stop();
        m_progress = target;
        placeLabel();
        return;
    }
    if (!m_labelMotion) {
        m_labelMotion = new QVariantAnimation(this);
        connect(m_labelMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_progress = v.toDouble();
            placeLabel();
        });
    }
    m_labelMotion->stop();
    // Starting from the present progress avoids a jump when the label turns back midway: at 0.4 it
    // runs from 0.4 down to 0, over the full duration.
    m_labelMotion->setStartValue(m_progress);
    m_labelMotion->setEndValue(target);
    m_labelMotion->setDuration(look::durationMs(look::Duration::short3));
    m_labelMotion->setEasingCurve(look::easingCurve(look::Easing::standard));
    m_labelMotion->start();
}

// Applies the present progress to the label's scale and position, using the sizes and places kept
// by performLayout. It changes just the item's transform, so it asks for no layout.
void InputDecorationBox::placeLabel()
{
    layout::RenderBox* label = m_parts.label;
    if (!label) {
        m_frame->setGap(0, 0);
        return;
    }
    const double t = m_progress;
    // With a floating scale of 0.75, half way gives 1 - 0.25 * 0.5 = 0.875.
    const double scale = 1 + (m_look.floatingScale - 1) * t;
    label->setScale(scale);
    QPointF at = m_restingLabel + (m_floatingLabel - m_restingLabel) * t;
    label->setPosition(at);
    if (m_look.kind == FormFieldInputBorder::outline && !m_look.filled && t > 0 &&
        !m_look.collapsed) {
        // The gap opens along with the label and has 4 pixels to spare on both sides. A label 80
        // wide at scale 0.75 covers 60 when floating, so the gap is 68; half way it is 30 + 8 =
        // 38.
        const double w = m_labelSize.width() * m_look.floatingScale * t;
        // The label's x belongs to its unscaled box. Right to left it shrinks towards the right
        // edge, so the visible text starts further in: x + 80 - 60 in the same example.
        const double left = m_rtl ? m_floatingLabel.x() + m_labelSize.width() - w
                                  : m_floatingLabel.x();
        // The frame expects the gap in its own coordinates, hence the container's x is taken off.
        m_frame->setGap(left - m_container.x() - 4, w > 0 ? w + 8 : 0);
    } else {
        m_frame->setGap(0, 0);
    }
}

// Works in a fixed order: side parts first, then the input, label and hint in the width they
// leave, then heights and positions, and last the supporting line. The container's height depends
// on the input's, so placing cannot start earlier.
QSizeF InputDecorationBox::performLayout(const layout::BoxConstraints& constraints)
{
    const InputDecorationLook& k = m_look;
    const layout::BoxConstraints loose{0, constraints.maxW, 0, constraints.maxH};
    const auto measure = [&](layout::RenderBox* box, double maxW) {
        return box ? box->layout(layout::BoxConstraints{0, std::max(0.0, maxW), 0,
                                                        layout::kInfinity})
                   : QSizeF();
    };
    const QSizeF iconSize = measure(m_parts.icon, loose.maxW);
    // The outer icon stands beside the container, so its width and gap are kept apart from the
    // space used inside.
    const double outer = m_parts.icon ? iconSize.width() + k.outerIconGap : 0;
    const QSizeF prefixIconSize = measure(m_parts.prefixIcon, loose.maxW);
    const QSizeF suffixIconSize = measure(m_parts.suffixIcon, loose.maxW);
    const QSizeF prefixSize = measure(m_parts.prefix, loose.maxW);
    const QSizeF suffixSize = measure(m_parts.suffix, loose.maxW);

    const double leading = k.collapsed ? 0 : (m_parts.prefixIcon ? k.leadingWithIcon : k.leading);
    const double trailing =
        k.collapsed ? 0 : (m_parts.suffixIcon ? k.trailingWithIcon : k.trailing);
    // Sums the container width the input cannot use. For example, leading 12, a 24 wide prefix
    // icon, icon gap 4 and trailing 16 make 56, which leaves 244 of a 300 wide container.
    double inside = leading + trailing;
    if (m_parts.prefixIcon)
        inside += prefixIconSize.width() + k.iconGap;
    if (m_parts.suffixIcon)
        inside += suffixIconSize.width() + k.iconGap;
    if (m_parts.prefix)
        inside += prefixSize.width() + k.textGap;
    if (m_parts.suffix)
        inside += suffixSize.width() + k.textGap;

    // The width: all that is given, else what the input asks for.
    double width;
    double inputWidth;
    if (constraints.hasBoundedWidth()) {
        width = constraints.maxW;
        inputWidth = std::max(0.0, width - outer - inside);
    } else {
        // Without a width bound there is nothing to fill, so m_unboundedWidth is taken, brought
        // within the constraints.
        width = constraints.constrainWidth(m_unboundedWidth);
        inputWidth = std::max(0.0, width - outer - inside);
    }
    // The input gets an exact width but a free height, so it can grow with its lines. With no
    // input, one line height stands in and the field keeps its shape.
    const QSizeF inputSize =
        m_input ? m_input->layout(layout::BoxConstraints{inputWidth, inputWidth, 0,
                                                         layout::kInfinity})
                : QSizeF(inputWidth, k.lineHeight);
    const double line = std::max(k.lineHeight, inputSize.height());
    // The label is measured at full size; floating shrinks it by a transform, which does not
    // change this size.
    const QSizeF labelSize = measure(m_parts.label, inputWidth);
    const QSizeF hintSize = measure(m_parts.hint, inputWidth);
    m_labelSize = labelSize;

    // Vertical: a filled field with a label makes room for the floating label above the input.
    const bool roomForLabel = k.filled && m_parts.label && !k.collapsed;
    const double floatingHeight = labelSize.height() * k.floatingScale;
    double top = k.collapsed ? 0 : (roomForLabel ? k.labelTop + floatingHeight : k.top);
    double bottom = k.collapsed ? 0 : (roomForLabel ? k.labelBottom : k.bottom);
    // For a minimum of 56, a line of 24 and padding of 8 above and below, the content needs 40, so
    // the minimum wins. Without room for a label, the top then moves from 8 to (56 - 24) / 2 = 16.
    const double containerHeight =
        k.collapsed ? line : std::max(k.minHeight, top + line + bottom);
    // A single line sits in the middle of the room left.
    if (!k.collapsed && !roomForLabel)
        top = std::max(top, (containerHeight - line) / 2);
    const double containerWidth = width - outer;
    m_container = QRectF(m_rtl ? 0 : outer, 0, containerWidth, containerHeight);
    m_frame->setPosition(m_container.topLeft());
    m_frame->setSize(m_container.size());

    // Across, start to end; mirrored at the end for right to left.
    const auto placeX = [&](double x, double w) { return m_rtl ? width - x - w : x; };
    const auto centerY = [&](const QSizeF& s) { return top + (line - s.height()) / 2; };
    double x = outer + leading;
    if (m_parts.icon)
        m_parts.icon->setPosition({placeX(0, iconSize.width()),
                                   (containerHeight - iconSize.height()) / 2});
    if (m_parts.prefixIcon) {
        m_parts.prefixIcon->setPosition({placeX(x, prefixIconSize.width()),
                                         (containerHeight - prefixIconSize.height()) / 2});
        x += prefixIconSize.width() + k.iconGap;
    }
    // The label starts where the text part does, before a prefix text.
    const double labelX = x;
    if (m_parts.prefix) {
        m_parts.prefix->setPosition({placeX(x, prefixSize.width()), centerY(prefixSize)});
        x += prefixSize.width() + k.textGap;
    }
    if (m_input)
        m_input->setPosition({placeX(x, inputSize.width()), top + (line - inputSize.height()) / 2});
    // Lines the hint up with the input's text by baseline where both have one, else centres it.
    // This reads the input's y, so the input must be placed first.
    if (m_parts.hint)
        m_parts.hint->setPosition({placeX(x, hintSize.width()),
                                   m_input && m_input->baseline() && m_parts.hint->baseline()
                                       ? m_input->y() + *m_input->baseline() -
                                             *m_parts.hint->baseline()
                                       : centerY(hintSize)});
    x += inputWidth;
    if (m_parts.suffix) {
        x += k.textGap;
        m_parts.suffix->setPosition({placeX(x, suffixSize.width()), centerY(suffixSize)});
        x += suffixSize.width();
    }
    if (m_parts.suffixIcon) {
        x += k.iconGap;
        m_parts.suffixIcon->setPosition({placeX(x, suffixIconSize.width()),
                                         (containerHeight - suffixIconSize.height()) / 2});
    }

    // The label rests in the input line (at the top of a multiline input unless it aligns with
    // the hint) and floats to the top: inside a filled container, across an outline.
    const bool severalLines = inputSize.height() > k.lineHeight * 1.5;
    // The label rests in the first line when the input is taller than one and a half lines and
    // alignLabelWithHint is set; otherwise it is centred in the whole container.
    const double restingY = severalLines && k.alignLabelWithHint
                                ? top + (k.lineHeight - labelSize.height()) / 2
                                : (containerHeight - labelSize.height()) / 2;
    m_restingLabel = {placeX(labelX, labelSize.width()), restingY};
    // On an unfilled outline the floating label moves back to the plain leading padding, above a
    // prefix icon; in the other looks it keeps its resting start.
    double floatX = k.filled || k.kind != FormFieldInputBorder::outline ? labelX
                                                                         : outer + k.leading;
    // Across an outline the label is centred on the top edge: 16 high at scale 0.75 is 12, so y is
    // -6 and the upper half sticks out of the box.
    const double floatY = roomForLabel ? k.labelTop
                          : k.kind == FormFieldInputBorder::outline && !k.filled
                              ? -floatingHeight / 2
                              : std::max(0.0, top - floatingHeight);
    // Right to left the label scales about its top right corner.
    m_floatingLabel = {m_rtl ? width - floatX - labelSize.width() : floatX, floatY};
    // Must follow the container, label size and both label places set above. It keeps the present
    // progress, so a layout during the animation does not disturb the movement.
    placeLabel();

    // The supporting line under the container.
    double height = containerHeight;
    const double supportingWidth = containerWidth - 2 * k.supportingSide;
    // The counter is measured first and keeps its width; the supporting text gets what remains and
    // may take more height. The taller of the two sets the height added under the container.
    const QSizeF counterSize = measure(m_parts.counter, supportingWidth);
    const QSizeF supportingSize =
        measure(m_parts.supporting,
                supportingWidth - (m_parts.counter ? counterSize.width() + k.counterGap : 0));
    if (m_parts.supporting || m_parts.counter) {
        const double y = containerHeight + k.supportingTop;
        if (m_parts.supporting)
            m_parts.supporting->setPosition(
                {placeX(outer + k.supportingSide, supportingSize.width()), y});
        if (m_parts.counter)
            m_parts.counter->setPosition(
                {placeX(width - k.supportingSide - counterSize.width(), counterSize.width()), y});
        height = y + std::max(supportingSize.height(), counterSize.height());
    }
    return {width, height};
}

// Reports the input's baseline in this box's coordinates, so it depends on the y set by the last
// layout. Without an input, or if the input has no baseline, there is none.
std::optional<qreal> InputDecorationBox::baseline() const
{
    if (m_input)
        if (auto b = m_input->baseline())
            return m_input->y() + *b;
    return std::nullopt;
}

void InputDecorationBox::hoverEnterEvent(QHoverEvent* event)
{
    // Ignoring the event lets items behind this one see the hover as well.
    event->ignore();
    if (onHoverChanged)
        onHoverChanged(true);
}

void InputDecorationBox::hoverLeaveEvent(QHoverEvent* event)
{
    event->ignore();
    if (onHoverChanged)
        onHoverChanged(false);
}

void InputDecorationBox::mousePressEvent(QMouseEvent* event)
{
    // Accepting keeps the press from passing on to items behind the field.
    event->accept();
    if (event->button() == Qt::RightButton) {
        // Anywhere on the field: the context menu of its text.
        if (auto* editor = qobject_cast<TextEditorBox*>(m_input); editor && editor->editor())
            editor->openContextMenu(editor->editor()->mapFromScene(event->scenePosition()));
        return;
    }
    if (onPressOutsideInput)
        onPressOutsideInput();
}

} // namespace zarn
