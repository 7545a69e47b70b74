#include "ui/controls/canvas/dash_path.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QPolygonF>

namespace zarn {

namespace {

bool walkable(const std::vector<double>& intervals)
{
    return !intervals.empty() && std::all_of(intervals.begin(), intervals.end(), [](double v) {
        return std::isfinite(v) && v > 0.0;
    });
}

double lengthOf(QPointF a, QPointF b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// Walks one contour forward: the dashes come in increasing distance, so the edge where the last
// one ended is where the next one is looked for.
struct ContourWalk {
    const QPolygonF& contour;
    std::vector<double> lengths;
    double total = 0.0;
    qsizetype edge = 1;     // the edge from point edge - 1 to point edge
    double edgeStart = 0.0; // distance at its start

    explicit ContourWalk(const QPolygonF& c) : contour(c)
    {
        lengths.reserve(std::size_t(c.size()));
        for (qsizetype i = 1; i < c.size(); ++i) {
            lengths.push_back(lengthOf(c[i - 1], c[i]));
            total += lengths.back();
        }
    }

    QPointF at(qsizetype i, double d) const
    {
        const double length = lengths[std::size_t(i - 1)];
        const double t = length > 0.0 ? std::clamp(d / length, 0.0, 1.0) : 0.0;
        return contour[i - 1] + (contour[i] - contour[i - 1]) * t;
    }

    // Adds the part from distance `from` to `to`, starting with a move.
    void addSegment(double from, double to, QPainterPath& out)
    {
        while (edge < contour.size() && edgeStart + lengths[std::size_t(edge - 1)] < from) {
            edgeStart += lengths[std::size_t(edge - 1)];
            ++edge;
        }
        if (edge >= contour.size())
            return;
        out.moveTo(at(edge, from - edgeStart));
        while (edge < contour.size()) {
            const double edgeEnd = edgeStart + lengths[std::size_t(edge - 1)];
            if (to <= edgeEnd) {
                out.lineTo(at(edge, to - edgeStart));
                return;
            }
            out.lineTo(contour[edge]);
            edgeStart = edgeEnd;
            ++edge;
        }
    }
};

// More dashes than this would take long to build and draw: the path is drawn solid instead.
constexpr double kMaxDashes = 200000;

} // namespace

QPainterPath dashPath(const QPainterPath& path, const std::vector<double>& intervals)
{
    if (!walkable(intervals))
        return path;
    const QList<QPolygonF> contours = path.toSubpathPolygons();
    std::vector<ContourWalk> walks;
    walks.reserve(std::size_t(contours.size()));
    double total = 0.0;
    for (const QPolygonF& contour : contours) {
        if (contour.size() < 2)
            continue;
        walks.emplace_back(contour);
        total += walks.back().total;
    }
    double cycle = 0.0;
    for (double interval : intervals)
        cycle += interval;
    if (!std::isfinite(total) || total / cycle * double(intervals.size()) > kMaxDashes)
        return path;
    QPainterPath out;
    std::size_t position = 0;
    for (ContourWalk& walk : walks) {
        double distance = 0.0;
        bool draw = true;
        while (distance < walk.total) {
            const double interval = intervals[position];
            position = (position + 1) % intervals.size();
            if (draw)
                walk.addSegment(distance, distance + interval, out);
            distance += interval;
            draw = !draw;
        }
    }
    return out;
}

} // namespace zarn
