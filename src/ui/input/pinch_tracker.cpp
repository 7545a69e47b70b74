/*
 * Turns successive touch frames into start, update and end callbacks. feed() keeps the region's
 * own fingers in landing order, ends the running pinch when their number changes or the frame is
 * cancelled, and then measures the fingers left. The first frame with two or more fingers becomes
 * the reference for later scales and turns. Velocities come from neighbouring frames, and end()
 * reports the last ones computed.
 */
#include "ui/input/pinch_tracker.h"

#include <algorithm>
#include <cmath>

namespace zarn::input {

PinchTracker::Measure PinchTracker::measure(const std::vector<Finger>& fingers)
{
    Measure m;
    if (fingers.empty())
        return m;
    const double n = double(fingers.size());
    // Two fingers at x 100 and 300 give a focal x of 200 and a horizontal span of 100.
    for (const Finger& f : fingers) {
        m.focal += f.scene / n;
        m.localFocal += f.local / n;
    }
    for (const Finger& f : fingers) {
        const QPointF d = f.scene - m.focal;
        m.span += std::hypot(d.x(), d.y()) / n;
        m.horizontalSpan += std::abs(d.x()) / n;
        m.verticalSpan += std::abs(d.y()) / n;
    }
    if (fingers.size() >= 2) {
        const QPointF d = fingers[1].scene - fingers[0].scene;
        m.angle = std::atan2(d.y(), d.x());
    }
    return m;
}

void PinchTracker::end(int remaining)
{
    m_active = false;
    if (onEnd)
        onEnd(ScaleEnd{remaining, m_scaleVelocity, m_velocity});
}

void PinchTracker::feed(const TouchFrame& frame)
{
    // The own fingers down, in the order they went down.
    std::vector<Finger> fingers;
    // Erasing keeps the order of the rest, so the angle stays tied to the same first two fingers.
    std::erase_if(m_order, [&](int id) {
        return std::none_of(frame.points.begin(), frame.points.end(), [&](const TouchPoint& p) {
            return p.id == id && p.own && p.state != TouchPoint::State::released;
        });
    });
    for (const TouchPoint& p : frame.points)
        if (p.own && p.state != TouchPoint::State::released &&
            std::find(m_order.begin(), m_order.end(), p.id) == m_order.end())
            m_order.push_back(p.id);
    if (frame.cancelled)
        m_order.clear();
    for (int id : m_order)
        for (const TouchPoint& p : frame.points)
            if (p.id == id)
                fingers.push_back({id, p.scene, p.local});

    const int count = int(fingers.size());
    // Going from two fingers to three ends with 3 remaining and starts anew in this same frame.
    if (m_active && (count != m_last.pointers || frame.cancelled))
        end(count);
    if (count < 2)
        return;
    const Measure now = measure(fingers);
    ScaleDetails details;
    details.focal = now.focal;
    details.localFocal = now.localFocal;
    details.pointers = count;
    if (!m_active) {
        m_active = true;
        m_start = now;
        m_scaleVelocity = 0;
        m_velocity = QPointF();
        m_last = details;
        m_lastTime = frame.timestamp;
        if (onStart)
            onStart(details);
        return;
    }
    // Fingers level at the start have a vertical span of 0; the ratio then stays 1 instead of
    // dividing by zero.
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 1.0; };
    details.focalDelta = now.focal - m_last.focal;
    details.scale = ratio(now.span, m_start.span);
    details.horizontalScale = ratio(now.horizontalSpan, m_start.horizontalSpan);
    details.verticalScale = ratio(now.verticalSpan, m_start.verticalSpan);
    // Angles jump at half a turn: from 3.0 to -3.0 the difference is -6.0, which becomes about
    // 0.28.
    double turn = now.angle - m_start.angle;
    // The shorter way round.
    while (turn > M_PI)
        turn -= 2 * M_PI;
    while (turn < -M_PI)
        turn += 2 * M_PI;
    details.rotation = turn;
    // A repeated timestamp keeps the earlier velocities.
    if (frame.timestamp > m_lastTime) {
        const double seconds = double(frame.timestamp - m_lastTime) / 1000.0;
        m_scaleVelocity = (details.scale - m_last.scale) / seconds;
        m_velocity = details.focalDelta / seconds;
    }
    m_last = details;
    m_lastTime = frame.timestamp;
    if (onUpdate)
        onUpdate(details);
}

} // namespace zarn::input
