#pragma once
// Dashing of drawn paths.

#include <vector>

#include <QtGui/QPainterPath>

namespace zarn {

// The dashed version of `path`: along each contour (curves flattened), "on" and "off" lengths
// taken in turn from `intervals`, a circular list whose position carries on from one contour to
// the next while each contour starts "on". A pattern that cannot be walked (empty, or with an
// entry that is not a finite positive number) leaves the path solid.
QPainterPath dashPath(const QPainterPath& path, const std::vector<double>& intervals);

} // namespace zarn
