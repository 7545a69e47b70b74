#pragma once
// Pinch: the scale, rotation and focal point of two or more fingers of a region, from the touch
// frames the pointer router hands it. A change in the number of fingers ends the pinch and
// starts another from where the fingers are, so that each pinch measures from its own start.

#include <functional>
#include <vector>

#include <QtCore/QPointF>

#include "ui/input/pointer_routing.h"

namespace zarn::input {

struct ScaleDetails {
    QPointF focal;      // the fingers' centre in window coordinates
    QPointF localFocal; // the same in the region's item
    QPointF focalDelta; // since the previous update, in window coordinates
    int pointers = 0;
    // Since the start: the mean distance of the fingers from the focal point, overall and along
    // each axis, relative to its value at the start, and the turn (radians, clockwise) of the
    // line through the first two fingers.
    double scale = 1.0, horizontalScale = 1.0, verticalScale = 1.0, rotation = 0.0;
};

struct ScaleEnd {
    int pointers = 0;         // fingers still down
    double scaleVelocity = 0; // change of the scale per second at the end
    QPointF velocity;         // of the focal point, pixels per second
};

class PinchTracker {
public:
    std::function<void(const ScaleDetails&)> onStart;
    std::function<void(const ScaleDetails&)> onUpdate;
    std::function<void(const ScaleEnd&)> onEnd;

    // The next frame of the region's touch sequence; only its own fingers count.
    void feed(const TouchFrame& frame);
    bool isActive() const { return m_active; }

private:
    struct Finger {
        int id;
        QPointF scene, local;
    };
    struct Measure {
        QPointF focal, localFocal;
        double span = 0, horizontalSpan = 0, verticalSpan = 0, angle = 0;
    };
    static Measure measure(const std::vector<Finger>& fingers);
    void end(int remaining);

    bool m_active = false;
    std::vector<int> m_order; // own fingers down, in the order they went down
    Measure m_start;
    ScaleDetails m_last;
    quint64 m_lastTime = 0;
    double m_scaleVelocity = 0;
    QPointF m_velocity;
};

} // namespace zarn::input
