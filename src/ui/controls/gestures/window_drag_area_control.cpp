/*
 * Turns a free drag on the content into a system move of its window, and a double tap into a
 * toggle between maximised and restored. The constructor wires both gestures once to the box's
 * pointer region; each build then refreshes the child and whether the double tap competes.
 */
#include "ui/controls/gestures/window_drag_area_control.h"

#include <stdexcept>

#include <QtQuick/QQuickWindow>

#include "core/debug_log.h"
#include "ui/input/pointer_routing.h"
#include "ui/page/desktop_window.h"

namespace zarn {

WindowDragAreaControl::WindowDragAreaControl(ControlHost& host)
    : ControlElement(host), m_box(new layout::SingleChildBox()),
      m_region(std::make_unique<input::PointerRegion>(m_box))
{
    m_region->setBehavior(input::HitBehavior::opaque);
    input::DragRecognizer* drag = m_region->addDrag(input::DragAxis::free);
    drag->onStart = [this](const input::PointerEvent&) {
        if (QQuickWindow* window = m_box->window()) {
            debugLog("WindowDragArea ", controlId(), " startSystemMove()");
            window->startSystemMove();
        }
    };
    input::DoubleTapRecognizer* doubleTap = m_region->addDoubleTap();
    // The window is looked up at each tap, since the box has none until it is placed in a scene.
    doubleTap->onDoubleTap = [this] {
        QQuickWindow* window = m_box->window();
        if (!window || !m_maximizable)
            return;
        // An unknown state counts as not maximised, so the tap then maximises.
        if (getWindowMediaData(window).isMaximized.value_or(false))
            unmaximizeWindow(window);
        else
            maximizeWindow(window);
    };
}

WindowDragAreaControl::~WindowDragAreaControl()
{
    // The region was built on m_box, so it goes first; left to member destruction it would outlive
    // the box.
    m_region.reset();
    delete m_box;
}

layout::RenderBox* WindowDragAreaControl::box() const
{
    return m_box;
}

void WindowDragAreaControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const ControlPtr content = childInSlot(model, "content");
    if (!content)
        throw std::runtime_error("WindowDragArea.content must be provided and visible");
    m_maximizable = control.attrBool("maximizable", true);
    // A double tap that cannot maximise takes no part in the arena, so taps inside are not held.
    for (const auto& recognizer : m_region->recognizers())
        if (auto* doubleTap = dynamic_cast<input::DoubleTapRecognizer*>(recognizer.get()))
            doubleTap->setEnabled(m_maximizable);
    m_box->setChild(childBox(content->id, childContext(model, context)));
}

} // namespace zarn
