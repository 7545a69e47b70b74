#pragma once
// Size limits that a parent box hands to a child: the child picks a size within them. The
// decoded attribute form (decode/box_constraints.h) converts with from().

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <QtCore/QMarginsF>
#include <QtCore/QSizeF>

#include "decode/box_constraints.h"

namespace zarn::layout {

inline constexpr qreal kInfinity = std::numeric_limits<qreal>::infinity();

struct BoxConstraints {
    qreal minW = 0;
    qreal maxW = kInfinity;
    qreal minH = 0;
    qreal maxH = kInfinity;

    bool operator==(const BoxConstraints&) const = default;

    // Exactly `size`.
    // The decoded form of an attribute, made usable (see normalized()).
    static BoxConstraints from(const ::zarn::BoxConstraints& decoded)
    {
        return BoxConstraints{decoded.minWidth, decoded.maxWidth, decoded.minHeight,
                              decoded.maxHeight}
            .normalized();
    }
    static BoxConstraints tight(QSizeF size)
    {
        return {size.width(), size.width(), size.height(), size.height()};
    }
    // Exactly the given width and/or height; an absent axis is left free (0 to unbounded).
    static BoxConstraints tightFor(std::optional<qreal> width, std::optional<qreal> height)
    {
        BoxConstraints c;
        if (width)
            c.minW = c.maxW = *width;
        if (height)
            c.minH = c.maxH = *height;
        return c;
    }
    // Anything from zero up to `size`.
    static BoxConstraints loose(QSizeF size) { return {0, size.width(), 0, size.height()}; }
    // As large as the parent allows: tight to the given axes, infinite where absent.
    static BoxConstraints expand(std::optional<qreal> width = {}, std::optional<qreal> height = {})
    {
        const qreal w = width.value_or(kInfinity);
        const qreal h = height.value_or(kInfinity);
        return {w, w, h, h};
    }

    bool hasBoundedWidth() const { return maxW < kInfinity; }
    bool hasBoundedHeight() const { return maxH < kInfinity; }
    bool hasTightWidth() const { return minW >= maxW; }
    bool hasTightHeight() const { return minH >= maxH; }
    bool isTight() const { return hasTightWidth() && hasTightHeight(); }

    qreal constrainWidth(qreal w) const { return std::clamp(w, minW, std::max(minW, maxW)); }
    qreal constrainHeight(qreal h) const { return std::clamp(h, minH, std::max(minH, maxH)); }
    QSizeF constrain(QSizeF s) const
    {
        return {constrainWidth(s.width()), constrainHeight(s.height())};
    }
    QSizeF smallest() const { return {minW, minH}; }
    QSizeF biggest() const { return {constrainWidth(kInfinity), constrainHeight(kInfinity)}; }

    // Same maxima, minima dropped to zero.
    BoxConstraints loosen() const { return {0, maxW, 0, maxH}; }
    // These constraints moved inside `outer` as far as they can go.
    BoxConstraints enforce(const BoxConstraints& outer) const
    {
        const auto clampW = [&](qreal v) { return std::clamp(v, outer.minW, outer.maxW); };
        const auto clampH = [&](qreal v) { return std::clamp(v, outer.minH, outer.maxH); };
        return {clampW(minW), clampW(maxW), clampH(minH), clampH(maxH)};
    }
    // Tight on the given axes, within these constraints.
    BoxConstraints tighten(std::optional<qreal> width, std::optional<qreal> height) const
    {
        BoxConstraints c = *this;
        if (width)
            c.minW = c.maxW = constrainWidth(*width);
        if (height)
            c.minH = c.maxH = constrainHeight(*height);
        return c;
    }
    // Room left inside after taking `insets` off every side (never below zero).
    BoxConstraints deflate(const QMarginsF& insets) const
    {
        const qreal h = insets.left() + insets.right();
        const qreal v = insets.top() + insets.bottom();
        const qreal dMinW = std::max<qreal>(0, minW - h);
        const qreal dMinH = std::max<qreal>(0, minH - v);
        return {dMinW, std::max(dMinW, maxW - h), dMinH, std::max(dMinH, maxH - v)};
    }
    // A usable form of constraints that came from outside: no NaN, minima not negative, maxima
    // not below minima. An infinite minimum stays: it asks for all the room the parent has.
    BoxConstraints normalized() const
    {
        const auto fixMin = [](qreal v) { return std::isnan(v) ? 0 : std::max<qreal>(0, v); };
        const auto fixMax = [](qreal v, qreal lo) {
            return std::isnan(v) ? kInfinity : std::max(lo, v);
        };
        const qreal nMinW = fixMin(minW);
        const qreal nMinH = fixMin(minH);
        return {nMinW, fixMax(maxW, nMinW), nMinH, fixMax(maxH, nMinH)};
    }
};

} // namespace zarn::layout
