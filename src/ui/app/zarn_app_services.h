#pragma once
// The per-application container: the store, the control backend, the QML engine the visuals are
// made with, and the index of mounted control hosts through which store changes wake exactly the
// hosts whose records (or whose children's records) changed.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include "core/zarn_control_backend.h"
#include "core/zarn_store.h"

class QQmlComponent;
class QQmlEngine;
class QQuickItem;

namespace zarn {

class ControlHost;

struct ZarnAppOptions {
    std::string pageUrl;
    std::string assetsDir;
    bool showAppStartupScreen = false;
    std::string appStartupScreenMessage;
    std::optional<std::string> controlId;
    std::optional<int> reconnectIntervalMs;
    std::optional<int> reconnectTimeoutMs;
};

class ZarnAppServices : public QObject {
    Q_OBJECT
public:
    // `engine` makes the QML visuals; a new one is owned when none is given.
    explicit ZarnAppServices(ZarnAppOptions options, QQmlEngine* engine = nullptr,
                             QObject* parent = nullptr);
    ~ZarnAppServices() override;

    const ZarnAppOptions& options() const { return m_options; }
    ZarnStore& store() { return m_store; }
    QQmlEngine* qmlEngine() const { return m_engine; }

    // The backend controls talk through. Until one is set, events are logged and dropped.
    ZarnControlBackend& backend();
    void setBackend(ZarnControlBackend* backend) { m_backend = backend; }

    // Makes a visual from the style file qrc:/zarn/<name>.qml; null (logged) when it fails.
    QQuickItem* createVisual(const QString& name);

    // The services of the application an item belongs to, or null.
    static ZarnAppServices* maybeOf(const QQuickItem* item);

    void registerHost(ControlHost* host);
    void unregisterHost(ControlHost* host);
    ControlHost* host(const std::string& id) const;

    // The root host replaced its box; the application main re-attaches it.
    void rootBoxChanged(ControlHost* host);

signals:
    void rootBoxReplaced();

private:
    void onStateChanged(const AppState& state, const ChangedIds& changedIds);

    ZarnAppOptions m_options;
    ZarnStore m_store;
    ZarnStore::SubscriptionId m_subscription = 0;
    AppState m_lastState;
    QQmlEngine* m_engine = nullptr;
    std::unique_ptr<QQmlEngine> m_ownEngine;
    ZarnControlBackend* m_backend = nullptr;
    QHash<QString, QQmlComponent*> m_components;
    std::unordered_map<std::string, ControlHost*> m_hosts;
};

} // namespace zarn
