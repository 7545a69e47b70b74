/*
 * Draws a horizontal progress bar as a track with one or two filled spans over it. The shared
 * indicator base runs the animations and holds the value; this code turns either the shown value
 * or the time within the cycle into spans, as fractions of the width, and paint() places them. The
 * control's build() resolves colours, sizes and direction and passes them to the bar and its box.
 */
#include "ui/controls/images/progress_bar_control.h"

#include <array>
#include <cmath>

#include <QtGui/QAccessible>
#include <QtGui/QPainter>

#include "core/colors.h"
#include "core/debug_log.h"
#include "decode/borders.h"
#include "ui/look/accessibility.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {

constexpr const char* kTokens = "linear-progress-indicator";

// The indeterminate animation: two lines, each a head and a tail moving across the track on
// their own curves within one 1800 ms cycle.
constexpr int kCycleMs = 1800;
// Value changes: 250 ms on the standard curve of the linear indicator.
constexpr int kValueMs = 250;

// Begin and end are milliseconds within the cycle. Each head starts and ends before its tail,
// which is what gives the line its length.
struct LineCurves {
    QEasingCurve head, tail;
    double headBegin, headEnd, tailBegin, tailEnd;
};

const std::array<LineCurves, 2>& lines()
{
    // The last tail ends at 1800, the length of the cycle, so nothing is left on the track when
    // the loop starts over.
    static const std::array<LineCurves, 2> curves = {
        LineCurves{cubicCurve(0.2, 0.0, 0.8, 1.0), cubicCurve(0.4, 0.0, 1.0, 1.0), 0, 750, 333,
                   1083},
        LineCurves{cubicCurve(0.0, 0.0, 0.65, 1.0), cubicCurve(0.10, 0.0, 0.45, 1.0), 1000, 1567,
                   1267, 1800},
    };
    return curves;
}

} // namespace

LinearProgressItem::LinearProgressItem(QQuickItem* parent)
    : ProgressIndicatorItem(kCycleMs, kValueMs, cubicCurve(0.4, 0, 0.6, 1), parent)
{
}

void LinearProgressItem::setRadii(const paint::CornerRadii& radii)
{
    if (radii == m_radii)
        return;
    m_radii = radii;
    update();
}

void LinearProgressItem::setRightToLeft(bool rightToLeft)
{
    if (rightToLeft == m_rightToLeft)
        return;
    m_rightToLeft = rightToLeft;
    update();
}

std::vector<std::pair<double, double>> LinearProgressItem::activeSpans() const
{
    // With a value set there is one span from the start edge, and it follows the animated value
    // rather than the target.
    if (value())
        return {{0.0, shownValue()}};
    std::vector<std::pair<double, double>> spans;
    const double t = cycleTime();
    for (const LineCurves& line : lines()) {
        const double head = intervalValue(line.head, line.headBegin, line.headEnd, t);
        const double tail = intervalValue(line.tail, line.tailBegin, line.tailEnd, t);
        // Before a line starts both ends are 0, and after it finishes both are 1, so it adds no
        // span. At 900 ms the first head is at 1 with its tail still moving, and the second line
        // has not begun: one span.
        if (head > tail)
            spans.emplace_back(tail, head);
    }
    return spans;
}

void LinearProgressItem::paint(QPainter* painter)
{
    const QRectF rect(0, 0, width(), height());
    if (rect.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    if (!m_radii.isZero())
        painter->setClipPath(paint::roundedRectPath(rect, m_radii.fittedTo(rect)));
    // The track goes down first, as the spans are painted over it; the rounded clip applies to
    // both.
    painter->fillRect(rect, trackColor());
    for (const auto& [from, to] : activeSpans()) {
        // Right to left mirrors the start and keeps the length: a span from 0.2 to 0.5 starts at
        // 0.5 and is still 0.3 wide.
        const double left = m_rightToLeft ? 1 - to : from;
        painter->fillRect(QRectF(rect.width() * left, 0, rect.width() * (to - from), rect.height()),
                          indicatorColor());
    }
}

// bar() casts the indicator to LinearProgressItem without a check, so the item passed here must be
// of that type.
ProgressBarBox::ProgressBarBox(QQuickItem* parent)
    : ProgressIndicatorBox(new LinearProgressItem, parent)
{
}

void ProgressBarBox::setMinHeight(qreal height)
{
    // NaN never equals itself, so without this each call with NaN would get past the comparison
    // and ask for layout again.
    if (!std::isfinite(height) || height < 0)
        height = 0;
    if (height == m_minHeight)
        return;
    m_minHeight = height;
    markNeedsLayout();
}

// This is only a wish, which the base box then constrains: an unbounded width gives 0 and so ends
// up as the minimum width, and a height above the maximum is cut to it.
QSizeF ProgressBarBox::sizeFor(const layout::BoxConstraints& constraints) const
{
    // All the width there is (none when unbounded), at least the minimum height.
    return {constraints.hasBoundedWidth() ? constraints.maxW : 0,
            std::max(constraints.minH, m_minHeight)};
}

ProgressBarControl::ProgressBarControl(ControlHost& host)
    : ControlElement(host), m_box(new ProgressBarBox)
{
}

ProgressBarControl::~ProgressBarControl()
{
    delete m_box;
}

layout::RenderBox* ProgressBarControl::box() const
{
    return m_box;
}

void ProgressBarControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("ProgressBar build: ", controlId());
    const ColorScheme& scheme = themeOf(context).colorScheme;
    LinearProgressItem* bar = m_box->bar();
    // The control's own colour comes first, then the theme's token, then the fixed colour; the
    // track below is resolved the same way.
    const Color indicator =
        attrColor(control, "color", &scheme)
            .value_or(look::tokenColor(scheme, kTokens, "active-indicator-color").value_or(0xFF6750A4));
    const Color track =
        attrColor(control, "bgColor", &scheme)
            .value_or(look::tokenColor(scheme, kTokens, "track-color").value_or(0xFFE6E0E9));
    bar->setColors(QColor::fromRgba(indicator), QColor::fromRgba(track));
    // A missing attribute stays an empty optional, which makes the bar indeterminate; a value of 0
    // is an empty bar instead.
    bar->setValue(control.attrDouble("value"));
    m_box->setMinHeight(control.attrDouble("minHeight", look::tokenNumber(kTokens, "track-height", 4)));
    const std::optional<BorderRadius> radius = parseBorderRadius(control, "borderRadius");
    bar->setRadii(radius ? paint::CornerRadii::fromBorderRadius(*radius) : paint::CornerRadii{});
    bar->setRightToLeft(rightToLeft(control, context));
    bar->setSemanticsValue(control.attrDouble("semanticsValue"));
    // Set on the bar and not on its box, because the bar is the item that offers a value to screen
    // readers.
    look::setAccessible(bar, QAccessible::ProgressBar,
                        QString::fromStdString(control.attrString("semanticsLabel", "")));
}

} // namespace zarn
