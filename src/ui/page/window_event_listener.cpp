/*
 * Connects to the desktop wrapper of a window and forwards its named events to one callback, each
 * with window data read at that moment. Events arrive as Qt strings, are filtered, logged and then
 * handed on.
 */
#include "ui/page/window_event_listener.h"

#include <QtGui/QWindow>

#include "core/debug_log.h"
#include "ui/page/desktop_window.h"

namespace zarn {

WindowEventListener::WindowEventListener(QWindow* window, Callback onEvent)
    : m_window(window), m_onEvent(std::move(onEvent))
{
    // A window without a desktop wrapper gets no connection, so the callback then never runs.
    if (DesktopWindow* desktop = DesktopWindow::of(window)) {
        m_connection = QObject::connect(desktop, &DesktopWindow::windowEvent, desktop,
                                        [this](const QString& name) {
                                            onWindowEvent(name.toStdString());
                                        });
    }
}

// The connected lambda holds `this` while its context is the desktop wrapper, so it must be
// removed before this object goes.
WindowEventListener::~WindowEventListener() { QObject::disconnect(m_connection); }

void WindowEventListener::onWindowEvent(const std::string& name)
{
    // Returning before the snapshot keeps a drag from reading and logging the window's state at
    // every step.
    if (name == "resize" || name == "move")
        return;
    debugLog("[WindowManager] onWindowEvent: ", name);
    const WindowMediaData data = getWindowMediaData(m_window);
    debugLog("WindowMediaData: ", windowMediaDataText(data));
    if (m_onEvent)
        m_onEvent(name, data);
}

} // namespace zarn
