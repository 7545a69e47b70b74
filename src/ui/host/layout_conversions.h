/*
 * Maps decoded attribute types to their layout engine counterparts, one inline overload per type,
 * so callers write toLayout whatever the enum. The enum switches name each value instead of
 * casting, which keeps them independent of the numbering on either side; WrapAlignment is the
 * exception.
 */
#pragma once
// Decoded attribute values turned into the layout engine's values.

#include <QtCore/QMarginsF>

#include "decode/alignment.h"
#include "decode/edge_insets.h"
#include "decode/named_choices.h"
#include "ui/layout/layout_types.h"

namespace zarn {

inline QMarginsF toMargins(const EdgeInsets& insets)
{
    // QMarginsF takes left, top, right, bottom, in that order.
    return {insets.left, insets.top, insets.right, insets.bottom};
}

inline layout::Alignment toLayout(const Alignment& alignment) { return {alignment.x, alignment.y}; }

inline layout::MainAxisAlignment toLayout(MainAxisAlignment value)
{
    // With no default case, compilers can warn when a new enumerator is left out here.
    switch (value) {
    case MainAxisAlignment::start: return layout::MainAxisAlignment::Start;
    case MainAxisAlignment::end: return layout::MainAxisAlignment::End;
    case MainAxisAlignment::center: return layout::MainAxisAlignment::Center;
    case MainAxisAlignment::spaceBetween: return layout::MainAxisAlignment::SpaceBetween;
    case MainAxisAlignment::spaceAround: return layout::MainAxisAlignment::SpaceAround;
    case MainAxisAlignment::spaceEvenly: return layout::MainAxisAlignment::SpaceEvenly;
    }
    // Reached only by a number that names no enumerator, which a cast can produce.
    return layout::MainAxisAlignment::Start;
}

inline layout::MainAxisAlignment toLayout(WrapAlignment value)
{
    // The cast relies on both decoded enums giving the same alignment the same number. Reordering
    // or inserting a value in just one of them would shift the results without a compile error.
    return toLayout(static_cast<MainAxisAlignment>(value));
}

inline layout::CrossAxisAlignment toLayout(CrossAxisAlignment value)
{
    switch (value) {
    case CrossAxisAlignment::start: return layout::CrossAxisAlignment::Start;
    case CrossAxisAlignment::end: return layout::CrossAxisAlignment::End;
    case CrossAxisAlignment::center: return layout::CrossAxisAlignment::Center;
    case CrossAxisAlignment::stretch: return layout::CrossAxisAlignment::Stretch;
    case CrossAxisAlignment::baseline: return layout::CrossAxisAlignment::Baseline;
    }
    return layout::CrossAxisAlignment::Start;
}

inline layout::WrapCrossAlignment toLayout(WrapCrossAlignment value)
{
    switch (value) {
    case WrapCrossAlignment::start: return layout::WrapCrossAlignment::Start;
    case WrapCrossAlignment::end: return layout::WrapCrossAlignment::End;
    case WrapCrossAlignment::center: return layout::WrapCrossAlignment::Center;
    }
    return layout::WrapCrossAlignment::Start;
}

inline layout::StackFit toLayout(StackFit value)
{
    switch (value) {
    case StackFit::loose: return layout::StackFit::Loose;
    case StackFit::expand: return layout::StackFit::Expand;
    case StackFit::passthrough: return layout::StackFit::Passthrough;
    }
    // Loose is the fallback for a value outside the enum, as Start is for the alignments.
    return layout::StackFit::Loose;
}

} // namespace zarn
