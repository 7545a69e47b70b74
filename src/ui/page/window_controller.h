#pragma once
// The page's hold on its desktop window: applies the page's window attributes on every build and
// reports the window's events to the store as window-event actions. A page nested inside another
// application (control "zarnapp") shares the outer page's window and leaves it alone.

#include <memory>

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>

#include "core/control.h"

class QQuickItem;
class QWindow;

namespace zarn {

class WindowAttributes;
class WindowEventListener;
class ZarnAppServices;

class WindowController {
public:
    // `anchor` is an item of the page: its window is the page's window.
    WindowController(QQuickItem* anchor, ZarnAppServices& services);
    ~WindowController();
    WindowController(const WindowController&) = delete;
    WindowController& operator=(const WindowController&) = delete;

    // Runs the window update with the page's current attributes and page arguments.
    void update(const ControlPtr& page);

    const WindowAttributes* attributes() const { return m_attributes.get(); }

private:
    void attachListener();

    ZarnAppServices& m_services;
    QPointer<QQuickItem> m_anchor;
    bool m_enabled;
    std::unique_ptr<WindowAttributes> m_attributes;
    std::unique_ptr<WindowEventListener> m_listener;
    QMetaObject::Connection m_windowChanged;
};

} // namespace zarn
