/*
 * Ties one page item to whichever window it is shown in. Page builds go in through the update call
 * to the remembered attributes, while window events come back out through a listener to the store.
 * The listener is rebuilt when the item's window changes. A nested application gets neither path.
 */
#include "ui/page/window_controller.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "core/actions.h"
#include "ui/app/zarn_app_services.h"
#include "ui/page/window_attributes.h"
#include "ui/page/window_event_listener.h"

namespace zarn {

// The enabled flag is declared before the attributes member, so it is already set when it decides
// whether they receive the anchor.
WindowController::WindowController(QQuickItem* anchor, ZarnAppServices& services)
    : m_services(services), m_anchor(anchor), m_enabled(services.parentAppServices() == nullptr),
      m_attributes(std::make_unique<WindowAttributes>(m_enabled ? anchor : nullptr))
{
    if (!m_enabled || !anchor)
        return;
    // The signal only fires on later changes, so the direct call below covers an anchor that is
    // already in a window.
    m_windowChanged = QObject::connect(anchor, &QQuickItem::windowChanged, anchor,
                                       [this](QQuickWindow*) { attachListener(); });
    attachListener();
}

// The connection's context is the anchor, which may outlive this object; the lambda holds `this`,
// so the link must be cut here.
WindowController::~WindowController() { QObject::disconnect(m_windowChanged); }

void WindowController::update(const ControlPtr& page)
{
    if (!m_enabled)
        return;
    const AppState& state = m_services.store().state();
    m_attributes->update(page, AssetLocation{state.pageUri.value_or(""), state.assetsDir});
}

void WindowController::attachListener()
{
    QWindow* window = m_anchor ? m_anchor->window() : nullptr;
    // The same window keeps its listener, so events are not reported twice.
    if (m_listener && m_listener->window() == window)
        return;
    m_listener.reset();
    if (!window)
        return;
    // The callback captures the services rather than this controller, and looks up the backend at
    // each event. The cast gives null while the backend is not a session.
    ZarnAppServices* services = &m_services;
    m_listener = std::make_unique<WindowEventListener>(
        window, [services](const std::string& name, const WindowMediaData& data) {
            // The session controller is the backend once the application has one.
            auto* session = dynamic_cast<ZarnSession*>(&services->backend());
            services->store().dispatch(WindowEventAction{name, data, session});
        });
}

} // namespace zarn
