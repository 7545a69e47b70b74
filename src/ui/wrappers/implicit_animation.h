#pragma once
// Implicit animations: a value shown on screen moves to its new target over a duration along a
// named curve instead of jumping there. The owner keeps the value and its target; this class runs
// the clock and hands out the eased progress.

#include <functional>
#include <optional>

#include <QtCore/QEasingCurve>
#include <QtCore/QObject>
#include <QtCore/QVariantAnimation>

#include "decode/animations.h"

namespace zarn {

// The easing curve of a named animation curve: linear as such, the Bézier curves as Bézier
// splines, the formula curves (bounce, elastic, decelerate) through their reference evaluator.
QEasingCurve easingCurveFor(Curve curve);

class ImplicitAnimation : public QObject {
    Q_OBJECT
public:
    // Called with the eased progress (0 to 1; some curves overshoot) on every frame.
    using Step = std::function<void(double)>;
    // Called once when a run reaches its end (not when it is stopped or restarted).
    using Finished = std::function<void()>;

    explicit ImplicitAnimation(QObject* parent = nullptr);
    ~ImplicitAnimation() override;

    void setStep(Step step) { m_step = std::move(step); }
    void setFinished(Finished finished) { m_finished = std::move(finished); }

    // Starts a run from progress 0 with the duration and curve of `details`, dropping any run in
    // progress. A zero duration steps to 1 and finishes at once.
    void start(const ImplicitAnimationDetails& details);
    void stop();
    bool isRunning() const;

private:
    QVariantAnimation m_animation;
    Step m_step;
    Finished m_finished;
};

// Linear interpolation helpers for animated values.
inline double lerpDouble(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace zarn
