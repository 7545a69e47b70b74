#pragma once
// Page tests: a backend that is also the session, so that what the reducer sends on the page's
// behalf (registration, "route_change", "resized") is recorded next to the control events.

#include <algorithm>
#include <string>
#include <vector>

#include "core/debug_log.h"
#include "core/zarn_session.h"
#include "ui/controls/page/page_control.h"
#include "ui_fixture.h"

namespace zarn::testing {

class SessionBackend : public RecordingBackend, public ZarnSession {
public:
    SessionBackend() { keepLifecycle = true; }
    std::vector<RegisterWebClientValues> registrations;
    std::vector<std::string> connects;

    // Like the session controller, a change for the client goes into the local store too.
    void updateControlState(const std::string& controlId, const AttrMap& props, bool client,
                            bool server) override
    {
        RecordingBackend::updateControlState(controlId, props, client, server);
        if (client && store) {
            // Names go into the store in lower case, as the session controller puts them.
            AttrMap map;
            for (const auto& [key, value] : props) {
                std::string lower = key;
                std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
                map.insert_or_assign(lower, value);
            }
            map.insert_or_assign("i", controlId);
            store->dispatch(UpdateControlPropsAction{UpdateControlPropsPayload{{map}}});
        }
    }
    ZarnStore* store = nullptr;
    void sendPageEvent(const std::string& target, const std::string& name,
                       std::optional<std::string> data) override
    {
        events.push_back({target, name, std::move(data)});
    }
    void registerWebClient(RegisterWebClientValues values) override
    {
        registrations.push_back(std::move(values));
    }
    void registerWebClientInternal() override {}
    void connect(const std::string& pageUri) override { connects.push_back(pageUri); }
    const MethodHandler* findMethodHandler(const std::string&) override { return nullptr; }
    void requestWindowMediaData(std::function<void(WindowMediaData)> done) override
    {
        WindowMediaData data;
        data.width = 400;
        data.height = 300;
        done(data);
    }
    std::string webPageName(const std::string&) override { return ""; }
    PageMethodServices* pageMethodServices() override { return nullptr; }

    int count(const std::string& target, const std::string& name) const
    {
        int n = 0;
        for (const RecordedEvent& event : events)
            n += event.target == target && event.name == name;
        return n;
    }
};

// A fixture whose backend is the recording session.
class PageFixture : public UiFixture {
public:
    explicit PageFixture(QSize size = {400, 300}, ZarnAppOptions options = {})
        : UiFixture(size, std::move(options))
    {
        services->setBackend(&session);
        session.store = &services->store();
        if (qEnvironmentVariableIsSet("ZARN_TEST_DEBUG")) setDebugLogging(true);
    }
    ~PageFixture() { services->setBackend(&backend); }

    PageControl* page() const
    {
        ControlHost* h = host("page");
        return h ? dynamic_cast<PageControl*>(h->element()) : nullptr;
    }
    // Lets the page take its first route (it waits for its first layout pass).
    void startRouting()
    {
        settle();
        waitUntil([this] { return !services->store().state().route.empty(); });
    }
    // Applies the session response with `controls` (wire objects by id).
    void registerSession(const nlohmann::ordered_json& controls)
    {
        nlohmann::ordered_json message = {
            {"action", "registerWebClient"},
            {"payload", {{"session", {{"id", "s1"}, {"controls", controls}}}, {"appInactive", false}}}};
        send(message.dump());
    }

    // Events go through the session here.
    bool hasEvent(const std::string& target, const std::string& name,
                  const std::optional<std::string>& data) const
    {
        for (const RecordedEvent& event : session.events)
            if (event.target == target && event.name == name && event.data == data)
                return true;
        return false;
    }

    SessionBackend session;
};

// A wire object for a control.
inline nlohmann::ordered_json wire(const std::string& id, const std::string& parent,
                                   const std::string& type,
                                   std::vector<std::string> children = {},
                                   nlohmann::ordered_json attrs = nlohmann::ordered_json::object())
{
    nlohmann::ordered_json object = {{"i", id}, {"p", parent}, {"t", type}, {"c", children}};
    for (auto& [key, value] : attrs.items())
        object[key] = value;
    return object;
}

} // namespace zarn::testing
