#pragma once
// Small helpers for the layout engine tests: fixed-size boxes, item geometry, and tight or loose
// room under a layout root.

#include <optional>

#include <QtCore/QRectF>

#include "ui/layout/align_box.h"
#include "ui/layout/constrained_box.h"
#include "ui/layout/layout_root.h"

namespace zarn::layout::test_boxes {

// A box of the given width and height (unconstrained where absent).
inline ConstrainedBox* fixedBox(QQuickItem* parent, std::optional<qreal> width,
                                std::optional<qreal> height)
{
    auto* box = new ConstrainedBox(parent);
    box->setFixedSize(width, height);
    return box;
}

inline QRectF geometry(const QQuickItem* item) { return {item->position(), item->size()}; }

// Where to put a box so that it gets loose constraints up to the root's size when `loose`, tight
// ones otherwise.
inline QQuickItem* contentParent(LayoutRoot& root, bool loose)
{
    if (!loose)
        return &root;
    auto* align = new AlignBox(&root);
    align->setAlignment(Alignment::topLeft());
    return align;
}

} // namespace zarn::layout::test_boxes
