#pragma once
// The small choices and values that steer the layout boxes.

#include <optional>

#include <QtCore/QPointF>
#include <QtCore/QSizeF>

namespace zarn::layout {

enum class Axis { Horizontal, Vertical };

// Placement of children along a row's or column's main axis.
enum class MainAxisAlignment { Start, End, Center, SpaceBetween, SpaceAround, SpaceEvenly };

// Placement of children across a row or column. Baseline applies to rows; a column places its
// children as with Start.
enum class CrossAxisAlignment { Start, End, Center, Stretch, Baseline };

// Min: as small as the children (the "tight" row or column); Max: all the room given.
enum class MainAxisSize { Min, Max };

// Tight: a flexible child fills its share; Loose: it may stay smaller.
enum class FlexFit { Tight, Loose };

// Placement of children within a run, and of the runs, in a wrapping flow: the same choices as
// along a row.
using WrapAlignment = MainAxisAlignment;
enum class WrapCrossAlignment { Start, End, Center };

// How a stack constrains its children that are not positioned.
enum class StackFit { Loose, Expand, Passthrough };

// A point in a box: -1 is the left or top edge, 0 the centre, 1 the right or bottom edge.
struct Alignment {
    qreal x = 0;
    qreal y = 0;
    bool operator==(const Alignment&) const = default;

    static constexpr Alignment topLeft() { return {-1, -1}; }
    static constexpr Alignment center() { return {0, 0}; }

    // Offset of a child of size `child` placed at this point of a box of size `box`.
    QPointF along(QSizeF box, QSizeF child) const
    {
        return {(box.width() - child.width()) * (x + 1) / 2,
                (box.height() - child.height()) * (y + 1) / 2};
    }
};

// Space before the first of `count` children and between two of them when `freeSpace` is left
// over along an axis.
struct SpaceDistribution {
    qreal leading = 0;
    qreal between = 0;
};
inline SpaceDistribution distributeSpace(MainAxisAlignment alignment, qreal freeSpace, int count)
{
    switch (alignment) {
    case MainAxisAlignment::Start:
        return {0, 0};
    case MainAxisAlignment::End:
        return {freeSpace, 0};
    case MainAxisAlignment::Center:
        return {freeSpace / 2, 0};
    case MainAxisAlignment::SpaceBetween:
        return {0, count > 1 ? freeSpace / (count - 1) : 0};
    case MainAxisAlignment::SpaceAround:
        return count > 0 ? SpaceDistribution{freeSpace / count / 2, freeSpace / count}
                         : SpaceDistribution{};
    case MainAxisAlignment::SpaceEvenly:
        return {freeSpace / (count + 1), freeSpace / (count + 1)};
    }
    return {};
}

// Where a child of a stack places itself; a child with any field set is positioned.
struct Positioned {
    std::optional<qreal> left, top, right, bottom, width, height;
    bool operator==(const Positioned&) const = default;
    bool isPositioned() const { return left || top || right || bottom || width || height; }
};

} // namespace zarn::layout
