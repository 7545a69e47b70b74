#pragma once
// Turns the named events of a desktop window into window-event callbacks carrying a fresh
// snapshot of the window. The in-between "resize" and "move" are dropped; "resized" and "moved"
// follow once a change has settled.

#include <functional>
#include <string>

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>

#include "core/page_media.h"

class QWindow;

namespace zarn {

class WindowEventListener {
public:
    using Callback = std::function<void(const std::string& eventName, const WindowMediaData&)>;

    WindowEventListener(QWindow* window, Callback onEvent);
    ~WindowEventListener();
    WindowEventListener(const WindowEventListener&) = delete;
    WindowEventListener& operator=(const WindowEventListener&) = delete;

    QWindow* window() const { return m_window; }

private:
    void onWindowEvent(const std::string& name);

    QPointer<QWindow> m_window;
    Callback m_onEvent;
    QMetaObject::Connection m_connection;
};

} // namespace zarn
