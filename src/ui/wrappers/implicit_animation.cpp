/*
 * Turns named curves into Qt easing curves and runs one 0 to 1 animation whose eased progress goes
 * to the owner's step callback. start() replaces the current run, sets curve and duration, and
 * then lets the Qt animation drive the steps until the finished callback. A run of zero length
 * skips the clock and makes both calls before start() returns.
 */
#include "ui/wrappers/implicit_animation.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include <QtCore/QPointF>

#include "decode/curves.h"

namespace zarn {

namespace {

// Sizes the function table from slowMiddle, so that has to stay the enumerator with the highest
// value.
constexpr std::size_t kCurveCount = static_cast<std::size_t>(Curve::slowMiddle) + 1;

template <std::size_t Index> qreal curveFunction(qreal progress)
{
    return transformCurve(static_cast<Curve>(Index), progress);
}

template <std::size_t... Index>
constexpr std::array<QEasingCurve::EasingFunction, sizeof...(Index)>
curveFunctions(std::index_sequence<Index...>)
{
    return {&curveFunction<Index>...};
}

// One plain function per curve: QEasingCurve takes a function pointer without context.
constexpr auto kCurveFunctions = curveFunctions(std::make_index_sequence<kCurveCount>());

} // namespace

QEasingCurve easingCurveFor(Curve curve)
{
    const CurveShape shape = curveShape(curve);
    switch (shape.kind) {
    case CurveKind::linear:
        return QEasingCurve(QEasingCurve::Linear);
    case CurveKind::bezierSpline: {
        QEasingCurve easing(QEasingCurve::BezierSpline);
        for (const CubicSegment& segment : shape.segments) {
            easing.addCubicBezierSegment(QPointF(segment.control1.x, segment.control1.y),
                                         QPointF(segment.control2.x, segment.control2.y),
                                         QPointF(segment.end.x, segment.end.y));
        }
        return easing;
    }
    // Other kinds have no Qt shape here and go through the function table below.
    default:
        break;
    }
    const auto index = static_cast<std::size_t>(curve);
    // A value outside the table, such as a bad cast to Curve, eases linearly instead of reading
    // past the end.
    if (index >= kCurveFunctions.size())
        return QEasingCurve(QEasingCurve::Linear);
    QEasingCurve easing;
    easing.setCustomType(kCurveFunctions[index]);
    return easing;
}

ImplicitAnimation::ImplicitAnimation(QObject* parent) : QObject(parent)
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (m_step)
            m_step(value.toDouble());
    });
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        // A last step of exactly 1 comes before the finished callback, so the owner holds the
        // target value when it is told.
        if (m_step)
            m_step(1.0);
        if (m_finished)
            m_finished();
    });
}

ImplicitAnimation::~ImplicitAnimation()
{
    // No callbacks into an owner that is going away.
    m_step = nullptr;
    m_finished = nullptr;
    m_animation.stop();
}

void ImplicitAnimation::start(const ImplicitAnimationDetails& details)
{
    // Stopping by hand does not emit finished(), so the dropped run never reports an end.
    m_animation.stop();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(details.duration);
    // Casting truncates, so anything under 1 ms becomes 0 and takes the immediate path below. The
    // upper bound of 86,400,000 ms fits an int.
    const int duration = int(std::clamp<long long>(ms.count(), 0, 24LL * 3600 * 1000));
    m_animation.setEasingCurve(easingCurveFor(details.curve));
    m_animation.setDuration(duration);
    if (duration == 0) {
        if (m_step)
            m_step(1.0);
        if (m_finished)
            m_finished();
        return;
    }
    m_animation.start();
}

void ImplicitAnimation::stop()
{
    m_animation.stop();
}

bool ImplicitAnimation::isRunning() const
{
    return m_animation.state() == QAbstractAnimation::Running;
}

} // namespace zarn
