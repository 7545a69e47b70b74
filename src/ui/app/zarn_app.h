#pragma once
// The root of one running application: makes the services (store and session) for its page
// address and renders the page (whose first route starts registration).

#include <memory>
#include <optional>
#include <string>

#include "ui/app/zarn_app_services.h"
#include "ui/layout/render_box.h"

namespace zarn {

class PageMethodServices;
class ZarnAppErrorsHandler;
class ZarnAppMain;
class ZarnServer;

struct ZarnAppArgs {
    std::string pageUrl;
    std::optional<std::string> assetsDir;
    std::optional<bool> showAppStartupScreen;
    std::optional<std::string> appStartupScreenMessage;
    std::optional<std::string> controlId;
    ZarnAppErrorsHandler* errorsHandler = nullptr;
    std::optional<int> reconnectIntervalMs;
    std::optional<int> reconnectTimeoutMs;
    std::vector<CreateControlFactory> createControlFactories;
    // The engine for QML visuals; null: the services own one.
    QQmlEngine* engine = nullptr;
};

class ZarnApp : public layout::RenderBox {
    Q_OBJECT
public:
    explicit ZarnApp(QQuickItem* parent = nullptr);
    ~ZarnApp() override;

    // Builds with `args`: a new page address makes new services (the earlier session is
    // disconnected); the same address keeps the services, store and session.
    void setArgs(const ZarnAppArgs& args, ZarnAppServices* parentAppServices = nullptr);

    ZarnAppServices* services() const { return m_services.get(); }
    ZarnServer* server() const { return m_server.get(); }
    ZarnAppMain* main() const { return m_main; }
    // True once an enclosing layout has given the application its area, even an empty one.
    bool placedByLayout() const { return m_placed; }

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void close();

    std::string m_pageUrl;
    std::unique_ptr<ZarnAppServices> m_services;
    std::unique_ptr<PageMethodServices> m_pageMethods;
    std::unique_ptr<ZarnServer> m_server;
    ZarnAppMain* m_main = nullptr;
    bool m_placed = false;
    QMetaObject::Connection m_errorsConnection;
};

} // namespace zarn
