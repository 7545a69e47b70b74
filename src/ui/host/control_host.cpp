#include "ui/host/control_host.h"

#include <exception>
#include <utility>

#include "core/debug_log.h"
#include "ui/wrappers/common_wrappers.h"
#include "ui/host/control_element.h"
#include "ui/host/create_control.h"
#include "ui/controls/control_registry.h"
#include "ui/wrappers/error_control.h"
#include "ui/app/zarn_app_services.h"
#include "ui/layout/render_box.h"

namespace zarn {

namespace {

// What an absent control shows: nothing, at size 0 by 0.
class EmptyBox : public layout::RenderBox {
public:
    EmptyBox() = default;

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override
    {
        return constraints.constrain(QSizeF(0, 0));
    }
};

const ControlPtr kNoControl;

// From this many children on, a host keeps the map its model was read from (see setModel).
constexpr std::size_t kReuseChildren = 256;

bool sameChildrenForParent(const std::vector<ControlPtr>& a, const std::vector<ControlPtr>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && !sameForParent(*a[i], *b[i]))
            return false;
    return true;
}

} // namespace

namespace {

// The child ids of `model` that a change of their record would not lead to this control by the
// record's parent id: the ids without a record and those whose record names another parent (a
// malformed tree lists one id in several places). The host index wakes the control for these.
std::vector<std::string> childrenNamingOthers(const ControlViewModel& model)
{
    std::vector<std::string> out;
    const Control& control = *model.control;
    std::size_t next = 0;
    for (const std::string& id : control.childIds) {
        const bool hasRecord = next < model.children.size() && model.children[next]->id == id;
        if (!hasRecord || model.children[next]->pid != control.id)
            out.push_back(id);
        if (hasRecord)
            ++next;
    }
    return out;
}

} // namespace

bool sameForParent(const Control& a, const Control& b)
{
    return a.id == b.id && a.type == b.type && a.name == b.name && a.isVisible() == b.isVisible();
}

bool ControlHost::readsChildAttributes() const
{
    return !m_element || m_element->readsChildAttributes();
}

ControlHost::ControlHost(ZarnAppServices& services, std::string id, ControlHost* parentHost)
    : m_services(services), m_id(std::move(id)), m_parentHost(parentHost)
{
    m_depth = m_parentHost ? m_parentHost->m_depth + 1 : m_services.baseDepth();
    if (m_depth > kMaxControlDepth)
        m_refusal = Refusal::tooDeep;
    for (const ControlHost* h = m_parentHost; h && m_refusal == Refusal::none; h = h->m_parentHost)
        if (h->m_id == m_id)
            m_refusal = Refusal::repeated;
    m_services.registerHost(this);
}

ControlHost::~ControlHost()
{
    watchPlatform(false);
    if (m_key.kind == ControlKey::Kind::global)
        m_services.removeGlobalKey(m_key.text, this);
    setFollowsPlatformBrightness(false);
    m_services.setListedChildren(this, &m_listed, nullptr);
    m_services.unregisterHost(this);
    // Children first: their boxes are item children of ours and must not outlive their hosts.
    m_children.clear();
    m_wrappers.reset();
    m_element.reset();
}

const ControlPtr& ControlHost::control() const { return m_model ? m_model->control : kNoControl; }

namespace {

// A parent that rebuilt hands down a new record of itself. Children read only its type, so a new
// record of the same parent is no reason to rebuild them.
bool sameForChild(const BuildContext& a, const BuildContext& b)
{
    const bool sameParent = a.parent == b.parent || (a.parent && b.parent &&
                                                     a.parent->id == b.parent->id &&
                                                     a.parent->type == b.parent->type);
    BuildContext rest = b;
    rest.parent = a.parent;
    return sameParent && a == rest;
}

} // namespace

void ControlHost::setContext(const BuildContext& context)
{
    if (m_box && sameForChild(context, m_context)) {
        m_context = context;
        return;
    }
    m_context = context;
    if (m_box)
        build();
}

void ControlHost::refresh(const AppState& state)
{
    // A model of many children takes over those that did not change since the last one.
    const bool reuse = m_model && m_model->children.size() >= kReuseChildren;
    std::optional<ControlViewModel> model =
        reuse ? ControlViewModel::fromState(state, m_id, *m_model, m_modelControls)
              : ControlViewModel::fromState(state, m_id);
    if (!model) {
        // A record that disappears later leaves the element as it was last built.
        if (!m_box)
            setBox(nullptr);
        return;
    }
    const bool brightnessChanged =
        m_followsPlatformBrightness && state.displayBrightness != m_lastBrightness;
    m_lastBrightness = state.displayBrightness;
    bool platformChanged = false;
    if (m_followsPagePlatform) {
        const PagePlatform platform = pagePlatformFromState(state);
        platformChanged = platform != m_lastPlatform;
        m_lastPlatform = platform;
    }
    // The outermost page shows the loading and error views, which follow the page status.
    const bool pageStatusChanged =
        !m_parentHost && (state.isLoading != m_lastLoading || state.error != m_lastError);
    m_lastLoading = state.isLoading;
    m_lastError = state.error;
    if (m_model && m_box && !brightnessChanged && !pageStatusChanged && !platformChanged) {
        if (*m_model == *model)
            return;
        // Only children changed, in attributes this element does not read: their own hosts
        // take the change, and this element keeps what it built.
        if (sameRecord(m_model->control, model->control) && !readsChildAttributes() &&
            sameChildrenForParent(m_model->children, model->children)) {
            setModel(std::move(*model), state);
            return;
        }
    }
    setModel(std::move(*model), state);
    build();
}

// Keeps `model`, lists the children the index wakes this host for, and remembers the map of a
// model of many children for the next one.
void ControlHost::setModel(ControlViewModel model, const AppState& state)
{
    m_model = std::move(model);
    std::vector<std::string> listed = childrenNamingOthers(*m_model);
    m_services.setListedChildren(this, &m_listed, &listed);
    m_listed = std::move(listed);
    m_modelControls = m_model->children.size() >= kReuseChildren ? state.controls : ControlMap();
}

void ControlHost::rebuild()
{
    if (m_model)
        build();
}

void ControlHost::build()
{
    if (m_building) {
        // A child replaced its box while we were building: our build picks the new box up only
        // if it comes later, so build once more after this one.
        m_rebuildAgain = true;
        return;
    }
    m_building = true;
    m_services.buildStarted();
    do {
        m_rebuildAgain = false;
        buildElement();
    } while (m_rebuildAgain);
    m_services.buildFinished();
    m_building = false;
    // The parent hears of a new box only once this build is over: its build may drop this host,
    // so nothing here may touch the host after telling it.
    if (std::exchange(m_boxReplaced, false))
        announceBox();
}

void ControlHost::announceBox()
{
    if (m_parentHost)
        m_parentHost->rebuild();
    else
        m_services.rootBoxChanged(this);
}

void ControlHost::buildElement()
{
    if (!m_model) {
        setBox(nullptr);
        return;
    }
    const Control& control = *m_model->control;
    ++m_buildCount;
    ++m_buildGeneration;
    if (refuseMount()) {
        dropUnusedChildren();
        return;
    }

    std::unique_ptr<ControlWrappers> retiredWrappers;
    std::unique_ptr<ControlElement> retired;
    try {
        // The adaptive rule picks the element: the control's own or its iOS-style twin.
        watchPlatform(!adaptiveTwin(control.type).empty() && adaptiveFlag(control, m_context));
        m_lastPlatform = pagePlatformFromState(m_services.store().state());
        const std::string_view type = elementTypeFor(control, m_context, m_lastPlatform);
        if (!m_element || m_elementType != type) {
            // The old element and wrappers go once the new box is set: made while they live,
            // the new box cannot take the old one's address, which the parent would not see as
            // a new box.
            retiredWrappers = std::move(m_wrappers);
            if (m_element && m_elementType == ErrorControl::kTypeTag)
                m_failedElement = std::move(m_element);
            retired = std::move(m_element);
            m_element = createElement(type);
            m_elementType = type;
            m_wrappers = std::make_unique<ControlWrappers>(*this);
        }
        // Edges outside a stack are refused by the full wrapper set (ControlWrappers::apply).
        const WrapperKind kind = m_element->wrapperKind();
        BuildContext context = m_context;
        const auto themeRequest = themeScopeRequest(
            m_id, control, m_context, m_services.store().state().displayBrightness);
        setFollowsPlatformBrightness(themeRequest && themeRequest->followsPlatform);
        if (themeRequest)
            context = applyThemeScope(control, *themeRequest, m_context);
        m_element->build(*m_model, context);
        setBox(m_wrappers->apply(m_element->box(), control, context, kind));
        applyKey(control);
        m_failedElement.reset();
    } catch (const ControlBuildError& error) {
        debugLog("Error building ", control.type, " ", m_id, ": ", error.what(), ": ",
                 error.details());
        showError(error.what(), error.details());
    } catch (const std::exception& error) {
        debugLog("Error building ", control.type, " ", m_id, ": ", error.what());
        showError(error.what(), {});
    }
    retiredWrappers.reset();
    retired.reset();
    dropUnusedChildren();
}

bool ControlHost::refuseMount()
{
    if (m_refusal == Refusal::none)
        return false;
    const Control& control = *m_model->control;
    const std::string message = "Error displaying " + control.type;
    if (m_refusal == Refusal::repeated) {
        debugLog("Control ", m_id, " contains itself");
        showError(message, "Control \"" + m_id +
                               "\" contains itself: a control can appear only once on the way "
                               "from the page to it. Its content is not shown here.");
    } else {
        debugLog("Control ", m_id, " is nested too deep");
        showError(message, "Controls are nested more than " + std::to_string(kMaxControlDepth) +
                               " levels deep; this control and those inside it are not shown.");
    }
    return true;
}

void ControlHost::watchPlatform(bool watch)
{
    if (watch == m_followsPagePlatform)
        return;
    m_followsPagePlatform = watch;
    m_services.setFollowsPagePlatform(this, watch);
}

std::unique_ptr<ControlElement> ControlHost::createElement(std::string_view type)
{
    const auto& factories = m_services.createControlFactories();
    if (!factories.empty()) {
        const CreateControlArgs args{*this, *m_model, m_context};
        for (const CreateControlFactory& factory : factories)
            if (std::unique_ptr<ControlElement> element = factory(args))
                return element;
    }
    return createWidget(type, *this);
}

void ControlHost::applyKey(const Control& control)
{
    ControlKey key = controlKey(control);
    if (m_key.kind == ControlKey::Kind::global && !(key == m_key))
        m_services.removeGlobalKey(m_key.text, this);
    const bool takesKey = elementTakesKey(control.type);
    if (key.kind == ControlKey::Kind::global)
        m_services.setGlobalKey(key.text, takesKey ? this : nullptr);
    // A value key names the control's outermost item, where tests and tools look it up. An
    // unnamed item is left alone: naming it, even with nothing, gives it Qt's extra data.
    if (m_box) {
        const bool named = key.kind == ControlKey::Kind::value && takesKey;
        if (named)
            m_box->setObjectName(QString::fromStdString(key.text));
        else if (!m_box->objectName().isEmpty())
            m_box->setObjectName(QString());
    }
    m_key = std::move(key);
}

void ControlHost::setFollowsPlatformBrightness(bool follows)
{
    if (follows == m_followsPlatformBrightness)
        return;
    m_followsPlatformBrightness = follows;
    m_services.setFollowsPlatformBrightness(this, follows);
}

void ControlHost::showError(const std::string& message, const std::string& details)
{
    m_wrappers.reset();
    if (!m_element || m_elementType != ErrorControl::kTypeTag) {
        m_element.reset();
        m_element = m_failedElement ? std::move(m_failedElement)
                                    : std::make_unique<ErrorControl>(*this);
        m_elementType = ErrorControl::kTypeTag;
    }
    auto* error = static_cast<ErrorControl*>(m_element.get());
    error->setError(message, details);
    error->build(*m_model, m_context);
    setBox(error->box());
}

void ControlHost::setBox(layout::RenderBox* box)
{
    if (!box) {
        if (!m_emptyBox) {
            m_emptyBox = new EmptyBox();
            m_emptyBox->setParent(this);
        }
        box = m_emptyBox;
    }
    if (box == m_box)
        return;
    const bool replaced = m_box != nullptr;
    m_box = box;
    if (!replaced)
        return;
    if (m_building)
        m_boxReplaced = true;
    else
        announceBox();
}

ControlHost& ControlHost::mountChild(const std::string& childId, const BuildContext& context)
{
    auto it = m_children.find(childId);
    if (it == m_children.end()) {
        auto host = std::make_unique<ControlHost>(m_services, childId, this);
        host->m_context = context;
        host->refresh(m_services.store().state());
        if (!host->m_box)
            host->setBox(nullptr);
        it = m_children.emplace(childId, std::move(host)).first;
    } else {
        it->second->setContext(context);
    }
    it->second->m_usedInGeneration = m_buildGeneration;
    return *it->second;
}

ControlHost* ControlHost::childHost(const std::string& childId) const
{
    auto it = m_children.find(childId);
    return it == m_children.end() ? nullptr : it->second.get();
}

void ControlHost::releaseChild(const std::string& childId)
{
    auto it = m_children.find(childId);
    if (it == m_children.end())
        return;
    // Out of the map before it goes, so that nothing it does while it is destroyed finds it.
    std::unique_ptr<ControlHost> child = std::move(it->second);
    m_children.erase(it);
    child.reset();
}

void ControlHost::dropUnusedChildren()
{
    for (auto it = m_children.begin(); it != m_children.end();) {
        if (it->second->m_usedInGeneration == m_buildGeneration)
            ++it;
        else
            it = m_children.erase(it);
    }
}

} // namespace zarn
