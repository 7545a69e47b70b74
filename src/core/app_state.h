#pragma once
// The whole client state: an immutable value replaced by the reducer on every action.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/control_map.h"
#include "core/page_media.h"
#include "core/size_breakpoints.h"

namespace zarn {

struct AppState {
    std::optional<std::string> pageUri;
    std::string assetsDir;
    std::string route;
    std::string deepLinkingRoute;
    std::string sessionId;
    bool isLoading = true;
    bool isRegistered = false;
    long long reconnectDelayMs = 0;
    std::string error;
    Size size;
    Brightness displayBrightness = Brightness::light;
    PageMediaData media;
    ControlMap controls;

    // The fields `copyWith` can change; an absent field keeps the current value. Use designated
    // initialisers in declaration order: `state.copyWith({.isLoading = false, .error = ""})`.
    struct Changes {
        std::optional<std::string> pageUri;
        std::optional<std::string> assetsDir;
        std::optional<std::string> route;
        std::optional<std::string> deepLinkingRoute;
        std::optional<std::string> sessionId;
        std::optional<bool> isLoading;
        std::optional<bool> isRegistered;
        std::optional<long long> reconnectDelayMs;
        std::optional<std::string> error;
        std::optional<Size> size;
        std::optional<Brightness> displayBrightness;
        std::optional<PageMediaData> media;
        std::optional<ControlMap> controls;
    };

    // Loading, no route, and a control map holding only the root: id "page", parent "", type
    // "page", name "", no children and no attributes.
    static AppState initial();

    AppState copyWith(Changes changes) const;

    // Equality over isLoading, error, sessionId and controls only.
    bool operator==(const AppState& other) const;
};

} // namespace zarn
