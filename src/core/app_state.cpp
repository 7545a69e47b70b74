/*
 * Builds the first client state, derives later ones by copying, and compares them; also looks up
 * the width of a named size breakpoint by exact match, giving nullopt for an unknown name.
 */
#include "core/app_state.h"

#include <memory>
#include <utility>

namespace zarn {

std::optional<double> sizeBreakpointWidth(std::string_view name)
{
    for (const SizeBreakpoint& breakpoint : sizeBreakpoints)
        if (breakpoint.name == name)
            return breakpoint.width;
    return std::nullopt;
}

AppState AppState::initial()
{
    AppState state;
    auto page = std::make_shared<Control>();
    page->id = "page";
    page->pid = "";
    page->type = "page";
    page->name = "";
    state.controls.set(std::move(page));
    return state;
}

AppState AppState::copyWith(Changes changes) const
{
    // Copying first leaves the current state untouched, and since the changes came in by value,
    // their contents can be moved out. A present but empty text still overwrites, so .error = ""
    // clears the error.
    AppState next = *this;
    auto take = [](auto& field, auto& change) {
        if (change)
            field = std::move(*change);
    };
    take(next.pageUri, changes.pageUri);
    take(next.assetsDir, changes.assetsDir);
    take(next.route, changes.route);
    take(next.deepLinkingRoute, changes.deepLinkingRoute);
    take(next.sessionId, changes.sessionId);
    take(next.isLoading, changes.isLoading);
    take(next.isRegistered, changes.isRegistered);
    take(next.reconnectDelayMs, changes.reconnectDelayMs);
    take(next.error, changes.error);
    take(next.size, changes.size);
    take(next.displayBrightness, changes.displayBrightness);
    take(next.media, changes.media);
    take(next.controls, changes.controls);
    return next;
}

// States that differ only in fields such as route or size compare equal.
bool AppState::operator==(const AppState& other) const
{
    return isLoading == other.isLoading && error == other.error && sessionId == other.sessionId &&
           controls == other.controls;
}

} // namespace zarn
