/*
 * Maps each decoded cursor to a Qt shape through a single switch, several cursors sharing one
 * shape where Qt draws no difference.
 */
#include "ui/host/mouse_cursors.h"

namespace zarn {

Qt::CursorShape toQtCursorShape(MouseCursor cursor)
{
    using M = MouseCursor;
    switch (cursor) {
    case M::alias: return Qt::DragLinkCursor;
    case M::allScroll: return Qt::SizeAllCursor;
    case M::basic: return Qt::ArrowCursor;
    case M::cell: return Qt::CrossCursor;
    case M::click: return Qt::PointingHandCursor;
    case M::contextMenu: return Qt::ArrowCursor;
    case M::copy: return Qt::DragCopyCursor;
    case M::disappearing: return Qt::ArrowCursor;
    case M::forbidden: return Qt::ForbiddenCursor;
    case M::grab: return Qt::OpenHandCursor;
    case M::grabbing: return Qt::ClosedHandCursor;
    case M::help: return Qt::WhatsThisCursor;
    case M::move: return Qt::SizeAllCursor;
    case M::noDrop: return Qt::ForbiddenCursor;
    case M::none: return Qt::BlankCursor;
    case M::precise: return Qt::CrossCursor;
    // Qt's busy shape keeps an arrow, telling the user that work goes on but input is still
    // possible, unlike WaitCursor below.
    case M::progress: return Qt::BusyCursor;
    case M::resizeColumn: return Qt::SplitHCursor;
    case M::resizeRow: return Qt::SplitVCursor;
    // Qt has no one-way resize shapes, so a single direction shares the two-way arrow of its axis.
    case M::resizeDown:
    case M::resizeUp:
    case M::resizeUpDown: return Qt::SizeVerCursor;
    case M::resizeLeft:
    case M::resizeRight:
    case M::resizeLeftRight: return Qt::SizeHorCursor;
    // SizeBDiagCursor runs between bottom left and top right, SizeFDiagCursor between top left and
    // bottom right; swapping them would point across the drag.
    case M::resizeDownLeft:
    case M::resizeUpRight:
    case M::resizeUpRightDownLeft: return Qt::SizeBDiagCursor;
    case M::resizeDownRight:
    case M::resizeUpLeft:
    case M::resizeUpLeftDownRight: return Qt::SizeFDiagCursor;
    case M::text:
    case M::verticalText: return Qt::IBeamCursor;
    case M::wait: return Qt::WaitCursor;
    case M::zoomIn:
    case M::zoomOut: return Qt::ArrowCursor;
    }
    // Covers values that match no case, so the function returns a shape on every path.
    return Qt::ArrowCursor;
}

} // namespace zarn
