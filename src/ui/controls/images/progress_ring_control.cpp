/*
 * Draws a circular progress ring and keeps it in step with its control's attributes. A build
 * pushes colours, value and stroke into the painted item; painting then asks arc() for the angles,
 * which come from the shown value or, without one, from the animation clock. The stroke may reach
 * outside the layout box, so outset() serves both itemRect(), which enlarges the item, and
 * paint(), which finds the box again inside it. The two must agree, or the ring shifts.
 */
#include "ui/controls/images/progress_ring_control.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QAccessible>
#include <QtGui/QPainter>

#include "core/colors.h"
#include "core/debug_log.h"
#include "ui/look/accessibility.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {

constexpr const char* kTokens = "circular-progress-indicator";
// The indicator's box leaves this much of the token size free on each side.
constexpr qreal kContainerPadding = 4;

// The indeterminate arc: each 1333 ms its head runs 270 degrees ahead and its tail follows, on
// the standard curve, so every arc starts where the last one's tail stopped; the whole turns
// once every 1333 * 360 / 306 ms besides. Five rounds of four arcs are a whole number of turns
// of both, so the loop does not jump.
constexpr double kArcMs = 1333;
constexpr double kRotateMs = kArcMs * 360 / 306;
// In one loop the arcs advance 20 * 270 = 5400 degrees, 15 turns, and the extra rotation 20 * 306
// = 6120 degrees, 17 turns. A change to the count or to either angle must keep both multiples of
// 360.
constexpr int kCycleMs = int(kArcMs) * 4 * 5;
constexpr double kArcDegrees = 270;
// Head and tail coincide where one arc ends and the next begins; without this the arc would vanish
// there.
constexpr double kMinSweep = 10;
// Value changes: 500 ms, decelerating.
constexpr int kValueMs = 500;

const QEasingCurve& arcCurve()
{
    static const QEasingCurve curve = cubicCurve(0.4, 0, 0.2, 1);
    return curve;
}

} // namespace

CircularProgressItem::CircularProgressItem(QQuickItem* parent)
    : ProgressIndicatorItem(kCycleMs, kValueMs, cubicCurve(0, 0, 0.2, 1), parent)
{
}

// A width or alignment that is not finite becomes 4 or 0. This asks for a repaint alone, so the
// caller must request layout when outset() changes.
void CircularProgressItem::setStroke(qreal width, std::optional<StrokeCap> cap, qreal align)
{
    width = std::isfinite(width) ? std::clamp<qreal>(width, 0, 1000) : 4;
    align = std::isfinite(align) ? std::clamp<qreal>(align, -1, 1) : 0;
    if (width == m_strokeWidth && cap == m_cap && align == m_strokeAlign)
        return;
    m_strokeWidth = width;
    m_cap = cap;
    m_strokeAlign = align;
    update();
}

qreal CircularProgressItem::outset() const
{
    // For a width of 4 this gives 0 at alignment -1, 2 at 0 and 4 at 1.
    return m_strokeWidth / 2 * (1 + m_strokeAlign);
}

std::pair<double, double> CircularProgressItem::arc() const
{
    if (value())
        return {0, 360 * shownValue()};
    // Halfway through the first arc, at t = 666.5, the head has finished and the tail has not
    // begun: start is 153 degrees, all from the extra rotation, and the sweep is 10 + 270 = 280.
    const double t = cycleTime();
    const double inArc = std::fmod(t, kArcMs) / kArcMs;
    const double round = std::floor(t / kArcMs);
    const double head = intervalValue(arcCurve(), 0, 0.5, inArc);
    const double tail = intervalValue(arcCurve(), 0.5, 1, inArc);
    const double start = std::fmod(round * kArcDegrees + tail * kArcDegrees + t / kRotateMs * 360,
                                   360);
    return {start, kMinSweep + (head - tail) * kArcDegrees};
}

void CircularProgressItem::paint(QPainter* painter)
{
    // For width 4 and alignment 1, `out` is 4 and `inset` is 2: the centre line runs 2 outside the
    // box, and the stroke's outer edge meets the item's edge.
    const qreal out = outset();
    // The stroke's centre line: the box edge moved by the alignment.
    const qreal inset = out - m_strokeWidth / 2;
    const QRectF box(out, out, width() - 2 * out, height() - 2 * out);
    const QRectF circle = box.adjusted(-inset, -inset, inset, inset);
    if (circle.width() <= 0 || circle.height() <= 0 || m_strokeWidth <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    if (trackColor().alpha() > 0) {
        painter->setPen(QPen(trackColor(), m_strokeWidth, Qt::SolidLine, Qt::FlatCap));
        painter->drawEllipse(circle);
    }
    const auto [start, sweep] = arc();
    // At value 0 the track stands alone, without a dot from a round or square cap.
    if (sweep <= 0)
        return;
    const StrokeCap cap = m_cap.value_or(value() ? StrokeCap::butt : StrokeCap::square);
    const Qt::PenCapStyle penCap = cap == StrokeCap::round    ? Qt::RoundCap
                                   : cap == StrokeCap::square ? Qt::SquareCap
                                                              : Qt::FlatCap;
    painter->setPen(QPen(indicatorColor(), m_strokeWidth, Qt::SolidLine, penCap));
    // Qt counts sixteenths of a degree anticlockwise from three o'clock.
    if (sweep >= 360)
        painter->drawEllipse(circle);
    else
        painter->drawArc(circle, int(std::lround((90 - start) * 16)), int(std::lround(-sweep * 16)));
}

ProgressRingBox::ProgressRingBox(QQuickItem* parent)
    : ProgressIndicatorBox(new CircularProgressItem, parent)
{
}

QSizeF ProgressRingBox::sizeFor(const layout::BoxConstraints& constraints) const
{
    // With the fallback size of 48 the side is 40 before the constraints apply.
    const qreal side = look::tokenNumber(kTokens, "size", 48) - 2 * kContainerPadding;
    return constraints.constrain({side, side});
}

QRectF ProgressRingBox::itemRect(QSizeF size) const
{
    const qreal out = ring()->outset();
    return QRectF(QPointF(0, 0), size).adjusted(-out, -out, out, out);
}

ProgressRingControl::ProgressRingControl(ControlHost& host)
    : ControlElement(host), m_box(new ProgressRingBox)
{
}

ProgressRingControl::~ProgressRingControl()
{
    delete m_box;
}

layout::RenderBox* ProgressRingControl::box() const
{
    return m_box;
}

void ProgressRingControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("ProgressRing build: ", controlId());
    const ColorScheme& scheme = themeOf(context).colorScheme;
    CircularProgressItem* ring = m_box->ring();
    const Color indicator =
        attrColor(control, "color", &scheme)
            .value_or(look::tokenColor(scheme, kTokens, "active-indicator-color").value_or(0xFF6750A4));
    const Color track = attrColor(control, "bgColor", &scheme).value_or(0x00000000);
    ring->setColors(QColor::fromRgba(indicator), QColor::fromRgba(track));
    ring->setValue(control.attrDouble("value"));
    // The item's rectangle depends on the outset, so a changed one needs layout. Going from width
    // 4 to 8 at alignment 0 moves it from 2 to 4; at alignment -1 it stays 0 and the repaint is
    // enough.
    const qreal before = ring->outset();
    ring->setStroke(control.attrDouble("strokeWidth",
                                       look::tokenNumber(kTokens, "active-indicator-width", 4)),
                    parseStrokeCap(choiceText(control.findAttr("strokeCap"))),
                    control.attrDouble("strokeAlign", 0.0));
    if (ring->outset() != before)
        m_box->markNeedsLayout();
    ring->setSemanticsValue(control.attrDouble("semanticsValue"));
    look::setAccessible(ring, QAccessible::ProgressBar,
                        QString::fromStdString(control.attrString("semanticsLabel", "")));
}

} // namespace zarn
