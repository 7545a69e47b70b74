#include "ui/app/zarn_app.h"

#include <QtCore/QTimer>
#include <QtQuick/QQuickWindow>

#include "core/debug_log.h"
#include "session/zarn_server.h"
#include "ui/app/zarn_app_errors_handler.h"
#include "ui/app/zarn_app_main.h"

namespace zarn {

ZarnApp::ZarnApp(QQuickItem* parent) : layout::RenderBox(parent) {}

ZarnApp::~ZarnApp() { close(); }

void ZarnApp::close()
{
    QObject::disconnect(m_errorsConnection);
    if (m_server)
        m_server->disconnect();
    delete m_main;
    m_main = nullptr;
    m_server.reset();
    m_services.reset();
}

void ZarnApp::setArgs(const ZarnAppArgs& args, ZarnAppServices* parentAppServices)
{
    if (m_services && args.pageUrl == m_pageUrl)
        return;
    close();
    m_pageUrl = args.pageUrl;
    m_routeSet = false;

    ZarnAppOptions options;
    options.pageUrl = args.pageUrl;
    options.assetsDir = args.assetsDir.value_or("");
    options.showAppStartupScreen = args.showAppStartupScreen.value_or(false);
    options.appStartupScreenMessage = args.appStartupScreenMessage.value_or("");
    options.controlId = args.controlId;
    options.reconnectIntervalMs = args.reconnectIntervalMs;
    options.reconnectTimeoutMs = args.reconnectTimeoutMs;
    options.parentAppServices = parentAppServices;
    options.createControlFactories = args.createControlFactories;
    m_services = std::make_unique<ZarnAppServices>(options, args.engine);

    ZarnServer::Options serverOptions;
    serverOptions.controlInvokeMethods = m_services->controlInvokeMethods();
    if (args.reconnectIntervalMs)
        serverOptions.reconnectIntervalMs = *args.reconnectIntervalMs;
    if (args.reconnectTimeoutMs)
        serverOptions.reconnectTimeoutMs = *args.reconnectTimeoutMs;
    if (ZarnAppErrorsHandler* handler = args.errorsHandler) {
        serverOptions.errorsHandler = [handler](const std::string& error) {
            handler->onError(error);
        };
    }
    serverOptions.windowMediaProvider = [this](std::function<void(WindowMediaData)> done) {
        WindowMediaData data;
        if (QQuickWindow* w = window()) {
            data.isMaximized = w->windowState() & Qt::WindowMaximized;
            data.isMinimized = w->windowState() & Qt::WindowMinimized;
            data.isFullScreen = w->windowState() & Qt::WindowFullScreen;
            data.isFocused = w->isActive();
            data.width = w->width();
            data.height = w->height();
            data.top = w->y();
            data.left = w->x();
        }
        done(data);
    };
    m_server = std::make_unique<ZarnServer>(m_services->store(), std::move(serverOptions));
    m_services->setBackend(m_server.get());

    // Errors of a top-level application go out on its own session once registered; those of a
    // nested one go out on the enclosing session, as an event of its "zarnapp" control.
    if (ZarnAppErrorsHandler* handler = args.errorsHandler) {
        ZarnServer* server = m_server.get();
        ZarnAppServices* services = m_services.get();
        if (!args.controlId) {
            m_errorsConnection = QObject::connect(handler, &ZarnAppErrorsHandler::changed, this,
                                                  [handler, server, services] {
                                                      if (services->store().state().isRegistered)
                                                          server->sendPageEvent(
                                                              "page", "error", handler->error());
                                                  });
        } else if (parentAppServices) {
            const std::string controlId = *args.controlId;
            m_errorsConnection = QObject::connect(
                handler, &ZarnAppErrorsHandler::changed, this,
                [handler, parentAppServices, controlId] {
                    parentAppServices->backend().triggerControlEvent(controlId, "error",
                                                                     handler->error());
                });
        }
    }

    m_services->store().dispatch(PageLoadAction{m_pageUrl, options.assetsDir});
    m_main = new ZarnAppMain(m_services.get(), this);
    m_main->setSize(size());
    // The first route starts registration; the page size goes first so that registration
    // carries the real geometry. Inside a layout that size is known after the first pass.
    QTimer::singleShot(0, this, &ZarnApp::startRegistration);
}

void ZarnApp::startRegistration()
{
    if (!m_services || m_routeSet)
        return;
    const bool insideLayout = !parentItem() || qobject_cast<layout::RenderBox*>(parentItem());
    if (insideLayout && !m_laidOut)
        return; // performLayout calls again
    m_routeSet = true;
    reportSize();
    m_services->store().dispatch(SetPageRouteAction{"/", m_server.get()});
}

QSizeF ZarnApp::performLayout(const layout::BoxConstraints& constraints)
{
    if (!m_laidOut) {
        m_laidOut = true;
        // Registration waits for the size this pass gives.
        if (m_services && !m_routeSet)
            QTimer::singleShot(0, this, &ZarnApp::startRegistration);
    }
    // Nested in a layout, the application takes all the room it is given.
    const QSizeF size(constraints.hasBoundedWidth() ? constraints.maxW : constraints.minW,
                      constraints.hasBoundedHeight() ? constraints.maxH : constraints.minH);
    return constraints.constrain(size);
}

void ZarnApp::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    layout::RenderBox::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() == oldGeometry.size())
        return;
    if (m_main)
        m_main->setSize(newGeometry.size());
    if (m_routeSet)
        reportSize();
}

void ZarnApp::reportSize()
{
    if (!m_services)
        return;
    m_services->store().dispatch(
        PageSizeChangeAction{Size{width(), height()}, std::nullopt, m_server.get()});
}

} // namespace zarn
