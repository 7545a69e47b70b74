#include "ui/app/zarn_app.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtQuick/QQuickWindow>

#include "core/debug_log.h"
#include "services/client_storage.h"
#include "services/page_method_services.h"
#include "session/zarn_server.h"
#include "ui/app/zarn_app_errors_handler.h"
#include "ui/app/zarn_app_main.h"
#include "ui/page/desktop_window.h"

namespace zarn {

namespace {

// The client storage of the application: named after the application, and for a nested one
// after its address too, under the platform's data directory of the application.
QString clientStorageFileOf(const ZarnAppArgs& args)
{
    QString name = QCoreApplication::applicationName();
    if (args.controlId)
        name += QStringLiteral(".") +
                QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromStdString(args.pageUrl),
                                                             QCryptographicHash::Sha1)
                                        .toHex()
                                        .left(16));
    return clientStorageFile(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                             name);
}

} // namespace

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
    m_pageMethods.reset();
    m_services.reset();
}

void ZarnApp::setArgs(const ZarnAppArgs& args, ZarnAppServices* parentAppServices)
{
    if (m_services && args.pageUrl == m_pageUrl)
        return;
    close();
    m_pageUrl = args.pageUrl;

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
    // Registration describes the window as the window events do.
    serverOptions.windowMediaProvider = [this](std::function<void(WindowMediaData)> done) {
        done(getWindowMediaData(window()));
    };
    m_pageMethods = std::make_unique<DesktopPageMethods>(clientStorageFileOf(args),
                                                         [this] { windowToFront(window()); });
    serverOptions.pageMethodServices = m_pageMethods.get();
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
    // The page reports the page size and sets the first route, which starts registration, once
    // its first layout pass has given it a size.
    m_main = new ZarnAppMain(m_services.get(), this);
    m_main->setSize(size());
}

QSizeF ZarnApp::performLayout(const layout::BoxConstraints& constraints)
{
    // Nested in a layout, the application takes all the room it is given.
    const QSizeF size(constraints.hasBoundedWidth() ? constraints.maxW : constraints.minW,
                      constraints.hasBoundedHeight() ? constraints.maxH : constraints.minH);
    if (!m_placed) {
        m_placed = true;
        // The page waits for its area; an empty one changes no geometry, so tell it by a pass.
        if (m_main)
            m_main->scheduleLayout();
    }
    return constraints.constrain(size);
}

void ZarnApp::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    layout::RenderBox::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() == oldGeometry.size())
        return;
    if (m_main)
        m_main->setSize(newGeometry.size());
}

} // namespace zarn
