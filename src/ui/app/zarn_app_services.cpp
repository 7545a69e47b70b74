#include "ui/app/zarn_app_services.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include "core/debug_log.h"
#include "ui/app/zarn_app_main.h"
#include "ui/host/control_host.h"
#include "ui/qml/qml_resources.h"

namespace zarn {

namespace {

// Stands in for the session before one is attached: nothing leaves the client.
class DroppingBackend : public ZarnControlBackend {
public:
    void triggerControlEvent(const std::string& controlId, const std::string& eventName,
                             std::optional<std::string>) override
    {
        debugLog("No session: dropped event ", eventName, " of ", controlId);
    }
    void updateControlState(const std::string& controlId, const AttrMap&, bool, bool) override
    {
        debugLog("No session: dropped state of ", controlId);
    }
    void subscribeMethods(const std::string&, MethodHandler) override {}
    void unsubscribeMethods(const std::string&) override {}
};

} // namespace

ZarnAppServices::ZarnAppServices(ZarnAppOptions options, QQmlEngine* engine, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_engine(engine)
{
    initQmlResources();
    if (!m_engine) {
        m_ownEngine = std::make_unique<QQmlEngine>();
        m_engine = m_ownEngine.get();
    }
    // A nested page without a theme mode of its own follows the enclosing page's.
    if (const ZarnAppContext* enclosing = ZarnAppContext::maybeOf(*this)) {
        // With this object as the context, the connection ends when either side is destroyed.
        connect(enclosing, &ZarnAppContext::changed, this, [this] { m_hostIndex.rebuild("page"); });
    }
    // A nested application's tree continues below its control in the enclosing one.
    if (ZarnAppServices* parent = m_options.parentAppServices; parent && m_options.controlId) {
        // An unmounted control gives -1 and leaves the base depth at 0; a control at depth 3 puts
        // this page at 4.
        if (const int depth = parent->depthOf(*m_options.controlId); depth >= 0)
            m_baseDepth = depth + 1;
    }
    m_subscription = m_store.subscribe([this](const AppState& state, const ChangedIds& changedIds) {
        m_hostIndex.stateChanged(state, changedIds);
    });
}

ZarnAppServices::~ZarnAppServices()
{
    // The callback uses m_hostIndex, the last member and so destroyed before the store; it must
    // not run from here on.
    m_store.unsubscribe(m_subscription);
    // Members go only after this body, so the components are deleted while an owned engine still
    // exists.
    qDeleteAll(m_components);
}

ZarnControlBackend& ZarnAppServices::backend()
{
    static DroppingBackend dropping;
    return m_backend ? *m_backend : dropping;
}

QQuickItem* ZarnAppServices::createVisual(const QString& name)
{
    // The reference points into the hash, so filling it below caches the component. One that
    // failed to load stays cached too, and fails again on the next call.
    QQmlComponent*& component = m_components[name];
    if (!component) {
        component = new QQmlComponent(m_engine, QUrl(QStringLiteral("qrc:/zarn/%1.qml").arg(name)),
                                      QQmlComponent::PreferSynchronous);
    }
    QObject* object = component->create();
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        debugLog("Cannot create visual ", name.toStdString(), ": ",
                 component->errorString().toStdString());
        delete object;
        return nullptr;
    }
    return item;
}

ZarnAppServices* ZarnAppServices::maybeOf(const QQuickItem* item)
{
    // The nearest application main wins, so an item inside a nested application gets that
    // application's services.
    for (const QQuickItem* it = item; it; it = it->parentItem())
        if (auto* main = qobject_cast<const ZarnAppMain*>(it))
            return main->services();
    return nullptr;
}

} // namespace zarn
