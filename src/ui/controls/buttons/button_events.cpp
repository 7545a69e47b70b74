/*
 * Turns a control's interaction callbacks into backend events. The constructor installs handlers
 * on the interaction states once; each update() replaces the gates and url those handlers read
 * when they fire, so they act on the latest build's values. Until the first update() the default
 * gates apply: clicks go out, hover and long press do not.
 */
#include "ui/controls/buttons/button_events.h"

#include "core/control.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "services/links.h"
#include "ui/host/control_host.h"
#include "ui/app/zarn_app_services.h"
#include "ui/look/interaction_states.h"

namespace zarn {

bool focusRequested(const Control& control, bool firstBuild,
                    std::optional<std::string>& lastToken)
{
    std::optional<std::string> token = control.attrString("focus");
    const bool requested = (firstBuild && control.attrBool("autofocus", false)) ||
                           (token && !token->empty() && token != lastToken);
    // Stored even when absent, so builds with "a", "a", none, "a" request focus on the first and
    // the fourth.
    lastToken = std::move(token);
    return requested;
}

ButtonEvents::ButtonEvents(ControlHost& host, look::InteractionStates& states,
                           std::string logName)
    : m_host(host), m_states(states), m_logName(std::move(logName))
{
    states.onActivate = [this] {
        debugLog(m_logName, " ", m_host.id(), " clicked!");
        if (!m_url.empty() && !openWebBrowser(m_url, m_urlTarget))
            debugLog(m_logName, " ", m_host.id(), ": cannot open \"", m_url, "\"");
        // A closed click gate stops only this event: the url is already handled, and onActivated
        // still runs.
        if (m_gates.click)
            send("click");
        if (onActivated)
            onActivated();
    };
    states.onLongPress = [this] {
        if (!m_gates.longPress)
            return;
        debugLog(m_logName, " ", m_host.id(), " long pressed!");
        send(m_gates.longPressEvent);
    };
    states.onHover = [this](bool inside) {
        if (!m_gates.hover)
            return;
        debugLog(m_logName, " ", m_host.id(), " hovered!");
        send("hover", inside ? "true" : "false");
    };
    states.onFocusChange = [this](bool focused) { send(focused ? "focus" : "blur"); };
}

void ButtonEvents::update(const Control& control, Gates gates)
{
    m_gates = gates;
    m_url = control.attrString("url", "");
    m_urlTarget = control.attrString("urlTarget", "");
    m_states.setLongPressEnabled(gates.longPress);
    if (focusRequested(control, !m_built, m_focusToken))
        m_states.requestFocus();
    // Set only after the check above, so "autofocus" counts in the first update() alone.
    m_built = true;
}

void ButtonEvents::send(const char* name, std::optional<std::string> data)
{
    m_host.services().backend().triggerControlEvent(m_host.id(), name, std::move(data));
}

} // namespace zarn
