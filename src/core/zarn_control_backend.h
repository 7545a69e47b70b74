#pragma once
// The narrow interface through which controls talk to the Python side. The session controller
// implements it; UI tests use a recording fake.

#include <optional>
#include <string>

#include "core/control.h"
#include "core/zarn_session.h"

namespace zarn {

class ZarnControlBackend {
public:
    virtual ~ZarnControlBackend() = default;

    // Sends the page event `eventName` with target `controlId`.
    virtual void triggerControlEvent(const std::string& controlId, const std::string& eventName,
                                     std::optional<std::string> eventData = std::nullopt) = 0;
    // Records attribute values the control changed itself: in the local store when `client`,
    // towards the Python side when `server`. Names are lower-cased.
    virtual void updateControlState(const std::string& controlId, const AttrMap& props,
                                    bool client = true, bool server = true) = 0;
    virtual void subscribeMethods(const std::string& controlId, MethodHandler handler) = 0;
    virtual void unsubscribeMethods(const std::string& controlId) = 0;
};

} // namespace zarn
