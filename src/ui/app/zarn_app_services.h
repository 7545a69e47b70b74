#pragma once
// The per-application container: the store, the control backend, the QML engine the visuals are
// made with, and the index of mounted control hosts through which store changes wake exactly the
// hosts whose records changed and the hosts whose child lists name a changed record.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include "core/zarn_control_backend.h"
#include "core/zarn_session.h"
#include "core/zarn_store.h"
#include "ui/app/zarn_app_context.h"

class QQmlComponent;
class QQmlEngine;
class QQuickItem;

namespace zarn {

class ControlElement;
class ControlHost;
class ZarnAppServices;
struct CreateControlArgs;

// Offered every control before the built-in elements; the first element that is not null wins.
using CreateControlFactory =
    std::function<std::unique_ptr<ControlElement>(const CreateControlArgs& args)>;

struct ZarnAppOptions {
    std::string pageUrl;
    std::string assetsDir;
    bool showAppStartupScreen = false;
    std::string appStartupScreenMessage;
    std::optional<std::string> controlId;
    std::optional<int> reconnectIntervalMs;
    std::optional<int> reconnectTimeoutMs;
    // The services of the enclosing application, for a nested one.
    ZarnAppServices* parentAppServices = nullptr;
    std::vector<CreateControlFactory> createControlFactories;
};

class ZarnAppServices : public QObject {
    Q_OBJECT
public:
    // `engine` makes the QML visuals; a new one is owned when none is given.
    explicit ZarnAppServices(ZarnAppOptions options, QQmlEngine* engine = nullptr,
                             QObject* parent = nullptr);
    ~ZarnAppServices() override;

    const ZarnAppOptions& options() const { return m_options; }
    ZarnAppServices* parentAppServices() const { return m_options.parentAppServices; }
    const std::vector<CreateControlFactory>& createControlFactories() const
    {
        return m_options.createControlFactories;
    }
    ZarnStore& store() { return m_store; }
    const ZarnStore& store() const { return m_store; }

    // Method handlers by control id, shared with the session.
    const std::shared_ptr<MethodHandlers>& controlInvokeMethods() const
    {
        return m_controlInvokeMethods;
    }

    // The context this application's page sets for applications nested in it.
    ZarnAppContext& appContext() { return m_appContext; }
    const ZarnAppContext& appContext() const { return m_appContext; }

    // Controls whose "key" names them, by that text; a later control with the same text takes
    // the entry over. An entry goes when its control's key changes or its host goes.
    void setGlobalKey(const std::string& key, ControlHost* host);
    void removeGlobalKey(const std::string& key, const ControlHost* host);
    ControlHost* globalKey(const std::string& key) const;
    QQmlEngine* qmlEngine() const { return m_engine; }

    // The backend controls talk through. Until one is set, events are logged and dropped.
    ZarnControlBackend& backend();
    void setBackend(ZarnControlBackend* backend) { m_backend = backend; }

    // Makes a visual from the style file qrc:/zarn/<name>.qml; null (logged) when it fails.
    QQuickItem* createVisual(const QString& name);

    // The services of the application an item belongs to, or null.
    static ZarnAppServices* maybeOf(const QQuickItem* item);

    // Hosts by control id. A malformed tree can mount one id in several places: host() gives the
    // first mounted, hosts() all of them.
    void registerHost(ControlHost* host);
    void unregisterHost(ControlHost* host);
    ControlHost* host(const std::string& id) const;
    const std::vector<ControlHost*>& hosts(const std::string& id) const;

    // Records which child ids a host's view model holds (null: none), so that a change of any
    // of those records wakes that host, whatever parent the record itself names.
    void setListedChildren(ControlHost* host, const std::vector<std::string>* before,
                           const std::vector<std::string>* after);

    // The depth of this application's page: 0 at the top, below its control when nested.
    int baseDepth() const { return m_baseDepth; }

    // Hosts whose theme follows the platform brightness are woken when it changes.
    void setFollowsPlatformBrightness(ControlHost* host, bool follows);

    // The root host replaced its box; the application main re-attaches it.
    void rootBoxChanged(ControlHost* host);

    // Store changes do not build at once: the hosts they wake are marked, and built once, parents
    // first, from the state of that moment, before the next layout pass (the application main
    // calls this). Many messages within one frame thus build each changed control once. The
    // store itself changes at once, so what a control reads or sends sees every dispatch.
    void buildPendingHosts();
    bool hasPendingBuilds() const { return !m_pending.empty(); }
    // Hosts report their builds, so that lookups from outside a build can build what is pending
    // first (host(), hosts() and globalKey() see the tree as the store describes it).
    void buildStarted() { ++m_activeBuilds; }
    void buildFinished() { --m_activeBuilds; }

signals:
    void rootBoxReplaced();
    // Hosts were marked for building; a layout pass should follow.
    void buildsPending();

private:
    void onStateChanged(const AppState& state, const ChangedIds& changedIds);

    ZarnAppOptions m_options;
    std::shared_ptr<MethodHandlers> m_controlInvokeMethods = std::make_shared<MethodHandlers>();
    ZarnAppContext m_appContext;
    std::unordered_map<std::string, QPointer<ControlHost>> m_globalKeys;
    ZarnStore m_store;
    ZarnStore::SubscriptionId m_subscription = 0;
    AppState m_lastState;
    QQmlEngine* m_engine = nullptr;
    std::unique_ptr<QQmlEngine> m_ownEngine;
    ZarnControlBackend* m_backend = nullptr;
    QHash<QString, QQmlComponent*> m_components;
    std::unordered_map<std::string, std::vector<ControlHost*>> m_hosts;
    // Child id -> hosts whose current child list names it (once per listing).
    std::unordered_map<std::string, std::vector<ControlHost*>> m_listedBy;
    int m_baseDepth = 0;
    std::vector<ControlHost*> m_brightnessHosts;
    // Hosts woken since the last build, each once.
    std::vector<QPointer<ControlHost>> m_pending;
    std::unordered_map<const ControlHost*, bool> m_pendingSet;
    bool m_buildingPending = false;
    int m_activeBuilds = 0;
    // Builds what is pending unless a build is running.
    void settle() const;
};

} // namespace zarn
