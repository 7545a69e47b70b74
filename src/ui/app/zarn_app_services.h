#pragma once
// The per-application container: the store, the control backend, the QML engine the visuals are
// made with, and the index of mounted control hosts that store changes wake.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QHash>
#include <QtCore/QObject>

#include "core/zarn_control_backend.h"
#include "core/zarn_session.h"
#include "core/zarn_store.h"
#include "ui/app/zarn_app_context.h"
#include "ui/host/host_index.h"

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
    void setGlobalKey(const std::string& key, ControlHost* host)
    {
        m_hostIndex.setGlobalKey(key, host);
    }
    void removeGlobalKey(const std::string& key, const ControlHost* host)
    {
        m_hostIndex.removeGlobalKey(key, host);
    }
    ControlHost* globalKey(const std::string& key) const
    {
        settle();
        return m_hostIndex.globalKey(key);
    }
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
    void registerHost(ControlHost* host) { m_hostIndex.registerHost(host); }
    void unregisterHost(ControlHost* host) { m_hostIndex.unregisterHost(host); }
    ControlHost* host(const std::string& id) const
    {
        settle();
        return m_hostIndex.host(id);
    }
    const std::vector<ControlHost*>& hosts(const std::string& id) const
    {
        settle();
        return m_hostIndex.hosts(id);
    }
    // The depth of the first host of `id`, or -1 when none is mounted.
    int depthOf(const std::string& id) const
    {
        settle();
        return m_hostIndex.depthOf(id);
    }

    // Records which child ids a host's view model holds (null: none), so that a change of any
    // of those records wakes that host, whatever parent the record itself names.
    void setListedChildren(ControlHost* host, const std::vector<std::string>* before,
                           const std::vector<std::string>* after)
    {
        m_hostIndex.setListedChildren(host, before, after);
    }

    // The depth of this application's page: 0 at the top, below its control when nested.
    int baseDepth() const { return m_baseDepth; }

    // Hosts that the adaptive rule may turn into their twins are woken when the page platform
    // changes.
    void setFollowsPagePlatform(ControlHost* host, bool follows)
    {
        m_hostIndex.setFollowsPagePlatform(host, follows);
    }
    // Hosts whose theme follows the platform brightness are woken when it changes.
    void setFollowsPlatformBrightness(ControlHost* host, bool follows)
    {
        m_hostIndex.setFollowsPlatformBrightness(host, follows);
    }

    // The root host replaced its box; the application main re-attaches it.
    void rootBoxChanged(ControlHost*) { emit rootBoxReplaced(); }

    // Store changes do not build at once: the hosts they wake are marked, and built once, parents
    // first, from the state of that moment, before the next layout pass (the application main
    // calls this). Many messages within one frame thus build each changed control once. The
    // store itself changes at once, so what a control reads or sends sees every dispatch.
    void buildPendingHosts() { m_hostIndex.buildPending(); }
    bool hasPendingBuilds() const { return m_hostIndex.hasPending(); }
    // Hosts report their builds, so that lookups from outside a build can build what is pending
    // first (host(), hosts() and globalKey() see the tree as the store describes it).
    void buildStarted() { m_hostIndex.buildStarted(); }
    void buildFinished() { m_hostIndex.buildFinished(); }

signals:
    void rootBoxReplaced();
    // Hosts were marked for building; a layout pass should follow.
    void buildsPending();

private:
    // Builds what is pending unless a build is running.
    void settle() const
    {
        if (m_hostIndex.canSettle())
            const_cast<HostIndex&>(m_hostIndex).buildPending();
    }

    ZarnAppOptions m_options;
    std::shared_ptr<MethodHandlers> m_controlInvokeMethods = std::make_shared<MethodHandlers>();
    ZarnAppContext m_appContext;
    ZarnStore m_store;
    ZarnStore::SubscriptionId m_subscription = 0;
    QQmlEngine* m_engine = nullptr;
    std::unique_ptr<QQmlEngine> m_ownEngine;
    ZarnControlBackend* m_backend = nullptr;
    QHash<QString, QQmlComponent*> m_components;
    int m_baseDepth = 0;
    HostIndex m_hostIndex{m_store, [this] { emit buildsPending(); }};
};

} // namespace zarn
