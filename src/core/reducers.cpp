#include "core/reducers.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/debug_log.h"
#include "core/real_text.h"
#include "core/zarn_session.h"

namespace zarn {

namespace {

// The child lists one message changes. Each list is copied out of its record once, edited here
// as often as the message says, and stored back once by `store`, so that a message adding or
// removing many children of one parent costs in proportion to its size, not to that size times
// the number of children. While a message is applied every read of a child list goes through
// here: a record's own list may be stale until `store`.
class ChildLists {
public:
    explicit ChildLists(ControlMap& controls) : m_controls(controls) {}

    // The current children of `record`.
    const std::vector<std::string>& of(const Control& record)
    {
        auto it = m_lists.find(record.id);
        if (it == m_lists.end())
            return record.childIds;
        List& list = it->second;
        list.settle();
        return list.front;
    }

    // Takes over the children of `record`, which the map is about to replace: the list edited
    // here is the one stored back, whatever list the replacement carries.
    void adopt(const Control& record) { edit(record); }

    // Inserts `childId` among the children of `parent` at `index` (clamped), or at the end.
    void insert(const Control& parent, std::optional<long long> index, std::string childId)
    {
        List& list = edit(parent);
        list.settle();
        const std::size_t size = list.front.size() + list.backReversed.size();
        const std::size_t at =
            index ? std::size_t(std::clamp<long long>(*index, 0, (long long)size)) : size;
        list.moveGap(at);
        list.front.push_back(std::move(childId));
    }

    // Drops every occurrence of `childId` from the children of `parent`.
    void remove(const Control& parent, const std::string& childId)
    {
        edit(parent).removed.insert(childId);
    }

    // The record under `id` is gone, or was stored with the list it is to keep.
    void forget(const std::string& id) { m_lists.erase(id); }

    // Stores every edited record that is still in the map with its edited children.
    void store()
    {
        for (auto& [id, list] : m_lists) {
            const Control* record = m_controls.get(id);
            if (!record)
                continue;
            list.settle();
            list.moveGap(list.front.size());
            m_controls.set(record->copyWith(std::nullopt, std::move(list.front)));
        }
        m_lists.clear();
    }

private:
    // A list with a gap at the last insertion point: `front` holds the children before the gap,
    // `backReversed` those after it from the last one back, so that inserting at or near the
    // previous insertion point costs nothing more. `removed` ids are dropped on the next settle.
    struct List {
        std::vector<std::string> front;
        std::vector<std::string> backReversed;
        std::unordered_set<std::string> removed;

        void moveGap(std::size_t at)
        {
            while (front.size() > at) {
                backReversed.push_back(std::move(front.back()));
                front.pop_back();
            }
            while (front.size() < at && !backReversed.empty()) {
                front.push_back(std::move(backReversed.back()));
                backReversed.pop_back();
            }
        }
        // Applies the removals and joins the list into `front`.
        void settle()
        {
            if (removed.empty() && backReversed.empty())
                return;
            front.reserve(front.size() + backReversed.size());
            std::move(backReversed.rbegin(), backReversed.rend(), std::back_inserter(front));
            backReversed.clear();
            if (!removed.empty()) {
                std::erase_if(front, [&](const std::string& id) { return removed.count(id); });
                removed.clear();
            }
        }
    };

    List& edit(const Control& record)
    {
        auto [it, added] = m_lists.try_emplace(record.id);
        if (added)
            it->second.front = record.childIds;
        return it->second;
    }

    ControlMap& m_controls;
    std::unordered_map<std::string, List> m_lists;
};

// Visits the descendants of `root` depth-first in pre-order, each id once, as
// visit(parent record, child id, child record or null). `seen` holds the root's id and, after
// the walk, every id visited. `children` gives a record's current child list.
template <typename Children, typename Visit>
void walkDescendants(const ControlMap& controls, const Control& root,
                     std::unordered_set<std::string_view>& seen, Children&& children,
                     Visit&& visit)
{
    // An explicit stack of (record, its children, next child index).
    struct Frame {
        const Control* record;
        const std::vector<std::string>* children;
        std::size_t next;
    };
    std::vector<Frame> stack{{&root, &children(root), 0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.children->size()) {
            stack.pop_back();
            continue;
        }
        const Control& parent = *frame.record;
        const std::string& childId = (*frame.children)[frame.next++];
        if (!seen.insert(childId).second)
            continue;
        const Control* child = controls.get(childId);
        visit(parent, childId, child);
        if (child)
            stack.push_back({child, &children(*child), 0});
    }
}

std::vector<std::string> descendantIds(const ControlMap& controls, std::string_view id,
                                       ChildLists* lists)
{
    std::vector<std::string> result;
    const Control* root = controls.get(id);
    if (!root)
        return result;
    std::unordered_set<std::string_view> seen{id};
    walkDescendants(
        controls, *root, seen,
        [&](const Control& record) -> const std::vector<std::string>& {
            return lists ? lists->of(record) : record.childIds;
        },
        [&](const Control&, const std::string& childId, const Control*) {
            result.push_back(childId);
        });
    return result;
}

void addControls(ControlMap& controls, ChildLists& lists,
                 const std::vector<ControlPtr>& newControls)
{
    std::string topParentId;
    for (const ControlPtr& control : newControls) {
        if (!control)
            continue;
        if (topParentId.empty())
            topParentId = control->pid;
        const Control* previous = controls.get(control->id);
        if (previous) {
            // It keeps the children it has: the edited list is stored back over the record's.
            lists.adopt(*previous);
            controls.set(control->copyWith(std::nullopt, std::vector<std::string>{}));
            continue;
        }
        lists.forget(control->id);
        controls.set(control);
        if (control->pid != topParentId)
            continue;
        const Control* parent = controls.get(control->pid);
        if (!parent)
            continue;
        auto at = control->attrs.find("at");
        lists.insert(*parent,
                     at == control->attrs.end() ? std::nullopt : parseIntText(at->second),
                     control->id);
    }
}

// Erases every descendant of `id` and returns its record; null when there is none. A descendant
// whose record names as its parent a control outside the erased part, one that still lists it,
// belongs there as much as here (one id listed by two views): it stays, with what is below it,
// so that the other parent does not lose it.
ControlPtr eraseDescendants(ControlMap& controls, ChildLists& lists, const std::string& id)
{
    ControlPtr record = controls.find(id);
    if (!record)
        return record;
    auto children = [&](const Control& r) -> const std::vector<std::string>& {
        return lists.of(r);
    };
    // The descendants, noting those reached through a control other than the one their record
    // names: only those can belong elsewhere too.
    std::vector<std::string> descendants;
    std::vector<std::string_view> suspects;
    std::unordered_set<std::string_view> seen{id};
    walkDescendants(controls, *record, seen, children,
                    [&](const Control& parent, const std::string& childId, const Control* child) {
                        descendants.push_back(childId);
                        if (child && child->pid != parent.id)
                            suspects.push_back(childId);
                    });
    // `seen` now holds the erased part: this control and its descendants.
    std::unordered_set<std::string> kept;
    for (std::string_view suspect : suspects) {
        const Control* child = controls.get(suspect);
        if (seen.count(child->pid))
            continue;
        const Control* other = controls.get(child->pid);
        if (!other)
            continue;
        const std::vector<std::string>& otherChildren = lists.of(*other);
        if (std::find(otherChildren.begin(), otherChildren.end(), suspect) ==
            otherChildren.end())
            continue;
        kept.emplace(suspect);
        for (std::string& below : descendantIds(controls, suspect, &lists))
            kept.insert(std::move(below));
    }
    for (const std::string& descendant : descendants) {
        if (kept.empty() || !kept.count(descendant)) {
            controls.erase(descendant);
            lists.forget(descendant);
        }
    }
    return record;
}

void removeControls(ControlMap& controls, ChildLists& lists, const std::vector<std::string>& ids)
{
    for (const std::string& id : ids) {
        ControlPtr record = eraseDescendants(controls, lists, id);
        if (!record)
            continue;
        controls.erase(id);
        lists.forget(id);
        if (const Control* parent = controls.get(record->pid))
            lists.remove(*parent, id);
    }
}

void cleanControls(ControlMap& controls, ChildLists& lists, const std::vector<std::string>& ids)
{
    for (const std::string& id : ids) {
        if (ControlPtr record = eraseDescendants(controls, lists, id)) {
            lists.forget(id);
            controls.set(record->copyWith(std::nullopt, std::vector<std::string>{}));
        }
    }
}

// Runs `edit(lists)` on `controls` and stores the edited child lists at the end.
template <typename Edit> void withChildLists(ControlMap& controls, Edit&& edit)
{
    ChildLists lists(controls);
    edit(lists);
    lists.store();
}

} // namespace

namespace {

constexpr std::string_view kClientStoragePrefix = "clientStorage:";

std::string optionalRealText(const std::optional<double>& value)
{
    return value ? realText(*value) : std::string();
}

constexpr std::string_view kWrittenBackState = "windowWrittenBack";

} // namespace

ControlPtr withWindowReport(const Control& page, const AttrMap& report)
{
    AttrMap attrs = page.attrs;
    AttrMap written;
    for (const auto& [key, value] : report) {
        attrs.insert_or_assign(key, value);
        if (key.starts_with("window"))
            written.insert_or_assign(key, value);
    }
    ControlPtr record = page.copyWith(std::move(attrs));
    record->state[kWrittenBackState] = std::move(written);
    return record;
}

namespace {


std::string optionalBoolText(const std::optional<bool>& value)
{
    return value ? (*value ? "true" : "false") : std::string();
}

// Used for the debug log. Invalid UTF-8 in an argument is replaced, because a strict dump would
// throw and stop the method call over a log line.
std::string argumentsText(const AttrMap& arguments)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : arguments)
        object[key] = value;
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The one reply of a method call: the first completion sends "invoke_method_result", later ones
// (a service completing twice) are dropped. `absentResult` is what an absent result is sent as.
MethodCompletion methodReply(ZarnSession* server, std::string methodId,
                             std::optional<std::string> absentResult)
{
    auto answered = std::make_shared<bool>(false);
    return [server, methodId = std::move(methodId), absentResult = std::move(absentResult),
            answered](std::optional<std::string> result, std::optional<std::string> error) {
        if (*answered) {
            debugLog("Method ", methodId, " completed twice; the second result is dropped");
            return;
        }
        *answered = true;
        if (error)
            sendInvokeMethodResult(server, methodId, std::nullopt, std::move(error));
        else
            sendInvokeMethodResult(server, methodId, result ? std::move(result) : absentResult,
                                   std::nullopt);
    };
}

void invokePageMethod(const InvokeMethodPayload& call, ZarnSession* server)
{
    MethodCompletion done = methodReply(server, call.methodId, std::nullopt);
    PageMethodServices* services = server ? server->pageMethodServices() : nullptr;
    if (!services) {
        done(std::nullopt, "Page methods are not available");
        return;
    }
    const std::string& name = call.methodName;
    const AttrMap& args = call.arguments;
    if (name == "launchUrl")
        services->launchUrl(args, std::move(done));
    else if (name == "canLaunchUrl")
        services->canLaunchUrl(args, std::move(done));
    else if (name == "closeInAppWebView")
        services->closeInAppWebView(std::move(done));
    else if (name == "setClipboard")
        services->setClipboard(args, std::move(done));
    else if (name == "getClipboard")
        services->getClipboard(std::move(done));
    else if (name == "enableBrowserContextMenu")
        services->enableBrowserContextMenu(std::move(done));
    else if (name == "disableBrowserContextMenu")
        services->disableBrowserContextMenu(std::move(done));
    else if (name == "windowToFront")
        services->windowToFront(std::move(done));
    else if (name.starts_with(kClientStoragePrefix))
        services->clientStorage(name.substr(kClientStoragePrefix.size()), args, std::move(done));
    else
        done(std::nullopt, "Unknown page method: " + name);
}

void invokeControlMethod(const InvokeMethodPayload& call, ZarnSession* server)
{
    MethodCompletion done = methodReply(server, call.methodId, "null");
    const MethodHandler* found = server ? server->findMethodHandler(call.controlId) : nullptr;
    debugLog("Invoke method handler: ", found && *found ? "handler of " + call.controlId : "null");
    if (!found || !*found) {
        // The Python side awaits every call: a control that takes no methods says so.
        done(std::nullopt, "Control " + call.controlId + " has no method " + call.methodName);
        return;
    }
    // Copy: the handler may unsubscribe itself while it runs.
    MethodHandler handler = *found;
    try {
        handler(call.methodName, call.arguments, done);
    } catch (const std::exception& error) {
        done(std::nullopt, error.what());
    }
}

// Sets "route" on the page record, if there is one; returns whether there was.
bool setPageRoute(ControlMap& controls, const std::string& route)
{
    const Control* page = controls.get("page");
    if (!page)
        return false;
    // `page` points at a record owned by the map. The new record is built completely before `set`
    // puts it in the old one's place, and `page` must not be used after that.
    AttrMap attrs = page->attrs;
    attrs.insert_or_assign("route", route);
    controls.set(page->copyWith(std::move(attrs)));
    return true;
}

void startRegistration(const AppState& state, const std::string& route, ZarnSession* server)
{
    if (!server)
        return;
    // Everything is taken from the state as it is now, not when the window data arrives.
    const std::string pageUri = state.pageUri.value_or("");
    RegisterWebClientValues values;
    values.media = state.media.toJsonText();
    values.pageHeight = realText(state.size.height);
    values.pageName = server->webPageName(pageUri);
    values.pageRoute = route;
    values.pageWidth = realText(state.size.width);
    values.platform = std::string(platformName());
    values.platformBrightness = std::string(brightnessName(state.displayBrightness));
    // The callback is mutable because it fills in the window values and then moves the whole set
    // out, so it is good for one call. Window values that were not reported are sent as "". The
    // registration values are handed over before `connect` is called.
    server->requestWindowMediaData(
        [server, pageUri, values = std::move(values)](WindowMediaData window) mutable {
            values.windowHeight = optionalRealText(window.height);
            values.windowLeft = optionalRealText(window.left);
            values.windowTop = optionalRealText(window.top);
            values.windowWidth = optionalRealText(window.width);
            server->registerWebClient(std::move(values));
            server->connect(pageUri);
        });
}

std::string sizeText(const Size& size)
{
    return "Size(" + realText(size.width) + ", " + realText(size.height) + ")";
}

struct Reducer {
    const AppState& state;

    // The state with its control map changed by `edit`, applied to one copy of the map; the
    // child lists the edit changes are stored once, after all of it.
    template <typename Edit> AppState editControls(Edit&& edit) const
    {
        ControlMap controls = state.controls;
        withChildLists(controls, [&](ChildLists& lists) { edit(controls, lists); });
        return state.copyWith({.controls = std::move(controls)});
    }

    AppState operator()(const RemoveControlAction& action) const
    {
        return editControls([&](ControlMap& c, ChildLists& lists) {
            removeControls(c, lists, action.payload.ids);
        });
    }

    AppState operator()(const CleanControlAction& action) const
    {
        return editControls([&](ControlMap& c, ChildLists& lists) {
            cleanControls(c, lists, action.payload.ids);
        });
    }

    AppState operator()(const UpdateControlPropsAction& action) const
    {
        return editControls(
            [&](ControlMap& c, ChildLists&) { changeProps(c, action.payload.props); });
    }

    AppState operator()(const AppendControlPropsAction& action) const
    {
        return editControls(
            [&](ControlMap& c, ChildLists&) { appendProps(c, action.payload.props); });
    }

    AppState operator()(const AddPageControlsAction& action) const
    {
        return editControls([&](ControlMap& c, ChildLists& lists) {
            addControls(c, lists, action.payload.controls);
            removeControls(c, lists, action.payload.trimIds);
        });
    }

    AppState operator()(const ReplacePageControlsAction& action) const
    {
        return editControls([&](ControlMap& c, ChildLists& lists) {
            if (action.payload.remove)
                removeControls(c, lists, action.payload.ids);
            else
                cleanControls(c, lists, action.payload.ids);
            addControls(c, lists, action.payload.controls);
        });
    }

    AppState operator()(const PageControlsBatchAction& action) const
    {
        return editControls([&](ControlMap& controls, ChildLists& lists) {
            for (const BatchEntry& entry : action.payload.entries) {
                std::visit(
                    [&](const auto& payload) {
                        using T = std::decay_t<decltype(payload)>;
                        if constexpr (std::is_same_v<T, AddPageControlsPayload>) {
                            addControls(controls, lists, payload.controls);
                            removeControls(controls, lists, payload.trimIds);
                        } else if constexpr (std::is_same_v<T, UpdateControlPropsPayload>) {
                            changeProps(controls, payload.props);
                        } else if constexpr (std::is_same_v<T, CleanControlPayload>) {
                            cleanControls(controls, lists, payload.ids);
                        } else {
                            removeControls(controls, lists, payload.ids);
                        }
                    },
                    entry);
            }
        });
    }

    AppState operator()(const InvokeMethodAction& action) const
    {
        const InvokeMethodPayload& call = action.payload;
        debugLog("InvokeMethodAction: ", call.methodName, " (controlId: ", call.controlId, ") (",
                 argumentsText(call.arguments), ")");
        if (call.controlId.empty())
            invokePageMethod(call, action.server);
        else
            invokeControlMethod(call, action.server);
        // The method runs purely for its effect. A result goes back through the session and not
        // through the state, so no control counts as changed.
        return state;
    }

    AppState operator()(const SessionCrashedAction& action) const
    {
        return state.copyWith({.error = action.payload.message});
    }

    AppState operator()(const AppBecomeInactiveAction&) const
    {
        return state.copyWith({.isLoading = true, .error = ""});
    }

    AppState operator()(const AppBecomeActiveAction& action) const
    {
        // `isLoading` is left alone here; it is the registration response that turns it off.
        if (action.server)
            action.server->registerWebClientInternal();
        return state.copyWith({.error = ""});
    }

    AppState operator()(const RegisterWebClientAction& action) const
    {
        const RegisterWebClientResponse& response = action.response;
        // An empty error text counts as no error. With a real one the session and tree of the
        // response are not taken over, and a buffered deep link route stays in the state. Loading
        // stays on only when the server says the app is inactive.
        if (response.error && !response.error->empty()) {
            return state.copyWith({.isLoading = response.appInactive,
                                   .reconnectDelayMs = 0,
                                   .error = *response.error});
        }
        // This route arrived through `SetPageRouteAction` while the page was still loading. It is
        // sent now and cleared in the changes below, so a later registration does not send it
        // again.
        if (!state.deepLinkingRoute.empty()) {
            debugLog("Sending buffered deep link route: ", state.deepLinkingRoute);
            sendRouteChangeEvent(action.server, state.deepLinkingRoute);
        }
        AppState::Changes changes{
            .deepLinkingRoute = "", .isLoading = false, .reconnectDelayMs = 0, .error = ""};
        // The decoder guarantees a session here; an action built without one keeps the tree.
        if (response.session) {
            changes.sessionId = response.session->id;
            changes.controls = response.session->controls;
        }
        return state.copyWith(std::move(changes));
    }

    AppState operator()(const PageMediaChangeAction& action) const
    {
        const std::string media = action.media.toJsonText();
        debugLog("New page media: ", media);
        // While loading, or before there is a page record, the value is only stored in the state.
        // `startRegistration` reads it from there, so the server still gets it.
        if (state.controls.contains("page") && !state.isLoading && action.server) {
            action.server->updateControlState("page", {{"media", media}}, false, true);
            action.server->sendPageEvent("page", "mediaChange", media);
        }
        return state.copyWith({.media = action.media});
    }

    AppState operator()(const PageBrightnessChangeAction& action) const
    {
        const std::string brightness(brightnessName(action.brightness));
        debugLog("New platform brightness: ", brightness);
        // Same rule as for page media: outside a loaded page the brightness is only stored, and a
        // registration started later takes it from the state.
        if (state.controls.contains("page") && !state.isLoading && action.server) {
            action.server->updateControlState("page", {{"platformBrightness", brightness}}, false,
                                              true);
            action.server->sendPageEvent("page", "platformBrightnessChange", brightness);
        }
        return state.copyWith({.displayBrightness = action.brightness});
    }

    AppState operator()(const WindowEventAction& action) const
    {
        debugLog("Window event: ", action.eventName);
        ControlMap controls = state.controls;
        const Control* page = controls.get("page");
        if (page && !state.isLoading) {
            AttrMap windowAttrs;
            addWindowMediaEventProps(action.windowMedia, windowAttrs);
            controls.set(withWindowReport(*page, windowAttrs));
            if (action.server) {
                action.server->updateControlState("page", windowAttrs, false, true);
                action.server->sendPageEvent("page", "window_event", action.eventName);
            }
        }
        return state.copyWith({.controls = std::move(controls)});
    }

    AppState operator()(const SetPageRouteAction& action) const
    {
        const std::string& route = action.route;
        ControlMap controls = state.controls;
        // Without a page record the route is only stored: nothing is registered, buffered or sent.
        if (!setPageRoute(controls, route))
            return state.copyWith({.route = route, .controls = std::move(controls)});

        AppState::Changes changes{.route = route, .controls = std::move(controls)};
        // `state` is still the old state, so an empty route means this is the first one. Three
        // cases follow: the first route during loading starts the registration, a further route
        // during loading is buffered, and a route on a loaded page is sent at once.
        if (state.route.empty() && state.isLoading) {
            debugLog("Registering web client with route: ", route);
            // The route is passed separately because the old state given here still has an empty
            // one.
            startRegistration(state, route, action.server);
        } else if (state.isLoading) {
            // Only one route is buffered: a newer one replaces it, so "/a" followed by "/b" during
            // loading sends just "/b".
            changes.deepLinkingRoute = route;
        } else {
            debugLog("New page route: ", route);
            sendRouteChangeEvent(action.server, route);
        }
        return state.copyWith(std::move(changes));
    }

    AppState operator()(const PageSizeChangeAction& action) const
    {
        debugLog("New page size: ", sizeText(action.size));
        ControlMap controls = state.controls;
        const Control* page = controls.get("page");
        if (page && !state.isLoading) {
            AttrMap report;
            report.emplace("width", realText(action.size.width));
            report.emplace("height", realText(action.size.height));
            if (action.windowMedia)
                addWindowMediaEventProps(*action.windowMedia, report);
            controls.set(withWindowReport(*page, report));
            if (action.server) {
                action.server->updateControlState("page", report, false, true);
                nlohmann::ordered_json resized = nlohmann::ordered_json::object();
                resized["width"] = action.size.width;
                resized["height"] = action.size.height;
                action.server->sendPageEvent("page", "resized", resized.dump());
            }
        }
        return state.copyWith(
            {.isRegistered = true, .size = action.size, .controls = std::move(controls)});
    }

    AppState operator()(const PageReconnectingAction& action) const
    {
        return state.copyWith({.isLoading = true, .reconnectDelayMs = action.delayMs, .error = ""});
    }

    AppState operator()(const PageLoadAction& action) const
    {
        // Nothing is connected yet: `startRegistration` uses this address once the first route
        // arrives and a page record is there.
        return state.copyWith(
            {.pageUri = action.pageUri, .assetsDir = action.assetsDir, .isLoading = true});
    }
};

} // namespace

// Positions of the ids by hash; `covered` ids of the list are in it, `data` is where the list's
// strings were when they were indexed (the views point into them).
struct ChangedIds::Index {
    std::unordered_set<std::string_view> ids;
    const std::string* data = nullptr;
    std::size_t covered = 0;
};

namespace {
// Up to this many listed ids are searched one after the other; the hash index is built only beyond
// it.
constexpr std::size_t kChangedIdsScanned = 16;
// A map of at most this many records compared with a larger one is looked at record by record,
// and the larger one is held whole (see ChangedIds::between).
constexpr std::size_t kChangedIdsFew = 8;
} // namespace

ChangedIds::ChangedIds() noexcept = default;

// The index is left out on purpose: its views point into the strings of `other`. The copy builds
// its own when it first needs one.
ChangedIds::ChangedIds(const ChangedIds& other)
    : m_ids(other.m_ids), m_every(other.m_every), m_unchanged(other.m_unchanged)
{
}

ChangedIds::ChangedIds(std::initializer_list<std::string> ids)
{
    m_ids.reserve(ids.size());
    for (const std::string& id : ids)
        insert(id);
}

ChangedIds& ChangedIds::operator=(const ChangedIds& other)
{
    if (this != &other) {
        m_ids = other.m_ids;
        m_every = other.m_every;
        m_unchanged = other.m_unchanged;
        // The old index refers to strings that were just overwritten, so it has to be dropped.
        m_index.reset();
    }
    return *this;
}

// Unlike copying, moving can take the index along: the vector hands over its buffer, so the
// strings stay where the views expect them.
ChangedIds::ChangedIds(ChangedIds&& other) noexcept = default;
ChangedIds& ChangedIds::operator=(ChangedIds&& other) noexcept = default;
// Defined here because destroying the index needs the complete `Index` type, which the header does
// not have.
ChangedIds::~ChangedIds() = default;

// Chooses between two forms. Above the small limit, each differing id is listed. Otherwise the
// larger map is kept whole and only the exceptions are noted, which avoids listing every id when a
// tree is first loaded or dropped. With before {page, a} and after holding 1000 records, the same
// page record and a new "a", the result is the whole of after, minus "page".
ChangedIds ChangedIds::between(const ControlMap& before, const ControlMap& after)
{
    ChangedIds ids;
    // Maps with the same root hold the same records, so nothing needs comparing.
    if (before.sharesRootWith(after))
        return ids;
    const bool growing = before.size() <= after.size();
    const ControlMap& few = growing ? before : after;
    const ControlMap& many = growing ? after : before;
    if (few.size() > kChangedIdsFew) {
        before.forEachDifference(after, [&](const std::string& id) { ids.appendUnchecked(id); });
        return ids;
    }
    if (!many.empty())
        ids.m_every = many;
    // The same record object in both maps means unchanged, and an id found only in the small map
    // is listed separately. A different record under the same id needs no entry, since the whole
    // larger map already covers it.
    few.forEach([&](const ControlPtr& record) {
        const Control* other = many.get(record->id);
        if (other == record.get())
            ids.m_unchanged.push_back(record->id);
        else if (!other)
            ids.m_ids.push_back(record->id);
    });
    return ids;
}

void ChangedIds::forEach(const std::function<void(const std::string& id)>& visit) const
{
    for (const std::string& id : m_ids)
        visit(id);
    if (!m_every)
        return;
    m_every->forEach([&](const ControlPtr& record) {
        if (m_unchanged.empty() ||
            std::find(m_unchanged.begin(), m_unchanged.end(), record->id) == m_unchanged.end())
            visit(record->id);
    });
}

bool ChangedIds::contains(std::string_view id) const
{
    // For an id in the whole map the exceptions alone decide; the list is asked only about other
    // ids.
    if (m_every && m_every->contains(id))
        return std::find(m_unchanged.begin(), m_unchanged.end(), id) == m_unchanged.end();
    return listed(id);
}

bool ChangedIds::listed(std::string_view id) const
{
    if (m_ids.size() <= kChangedIdsScanned)
        return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
    // The index is void once the vector has moved its strings, because the views would point at
    // freed memory. A changed data pointer shows that. This function is const but updates the
    // index, so two threads must not call it on one object at the same time.
    if (!m_index || m_index->data != m_ids.data()) {
        m_index = std::make_unique<Index>();
        m_index->ids.reserve(m_ids.size());
        m_index->data = m_ids.data();
    }
    // Catches up with ids appended since the last call. If 20 were indexed and one was added
    // without a reallocation, only that one is hashed.
    for (; m_index->covered < m_ids.size(); ++m_index->covered)
        m_index->ids.insert(m_ids[m_index->covered]);
    return m_index->ids.count(id) != 0;
}

bool ChangedIds::insert(std::string id)
{
    if (contains(id))
        return false;
    m_ids.push_back(std::move(id));
    return true;
}

// The caller has to make sure the id is not in the set yet; skipping the lookup keeps long
// comparisons cheap.
void ChangedIds::appendUnchecked(std::string id)
{
    m_ids.push_back(std::move(id));
}

bool ChangedIds::operator==(const ChangedIds& other) const
{
    // With equal sizes it is enough that each id of one side is in the other. The test goes by
    // ids, so a set that keeps a whole map can equal one that lists its ids.
    if (size() != other.size())
        return false;
    bool same = true;
    forEach([&](const std::string& id) { same = same && other.contains(id); });
    return same;
}

ReduceResult appReducer(const AppState& state, const Action& action)
{
    ReduceResult result{std::visit(Reducer{state}, action), {}};
    // Only control records count. An action that changes just the route or an error gives an empty
    // set.
    result.changedIds = ChangedIds::between(state.controls, result.state.controls);
    return result;
}

std::vector<std::string> getAllDescendantIds(const ControlMap& controls, std::string_view id)
{
    return descendantIds(controls, id, nullptr);
}

void addControls(ControlMap& controls, const std::vector<ControlPtr>& newControls)
{
    withChildLists(controls, [&](ChildLists& lists) { addControls(controls, lists, newControls); });
}

void removeControls(ControlMap& controls, const std::vector<std::string>& ids)
{
    withChildLists(controls, [&](ChildLists& lists) { removeControls(controls, lists, ids); });
}

void cleanControls(ControlMap& controls, const std::vector<std::string>& ids)
{
    withChildLists(controls, [&](ChildLists& lists) { cleanControls(controls, lists, ids); });
}

namespace {

template <typename Merge>
void updateProps(ControlMap& controls, const std::vector<AttrMap>& propsList, Merge merge)
{
    // Entries without an id or for an unknown control are skipped and the others still apply. The
    // record is looked up again for each entry, so two entries for the same control build on each
    // other.
    for (const AttrMap& props : propsList) {
        auto id = props.find("i");
        if (id == props.end())
            continue;
        const Control* record = controls.get(id->second);
        if (!record)
            continue;
        AttrMap attrs = record->attrs;
        // "i" only addresses the control; merging it would store the id as an attribute.
        for (const auto& [key, value] : props)
            if (key != "i")
                merge(attrs, key, value);
        controls.set(record->copyWith(std::move(attrs)));
    }
}

} // namespace

void changeProps(ControlMap& controls, const std::vector<AttrMap>& propsList)
{
    updateProps(controls, propsList,
                [](AttrMap& attrs, const std::string& key, const std::string& value) {
                    // An empty value removes the attribute: {"i":"5","value":""} leaves control 5
                    // without "value".
                    if (value.empty())
                        attrs.erase(key);
                    else
                        attrs.insert_or_assign(key, value);
                });
}

void appendProps(ControlMap& controls, const std::vector<AttrMap>& propsList)
{
    updateProps(controls, propsList,
                [](AttrMap& attrs, const std::string& key, const std::string& value) {
                    // A missing attribute starts as empty text, so the first append sets it: "Hel"
                    // and then "lo" give "Hello".
                    attrs[key] += value;
                });
}

const AttrMap* writtenBackWindowAttrs(const Control& page)
{
    const std::any* value = page.state.find(kWrittenBackState);
    return value ? std::any_cast<AttrMap>(value) : nullptr;
}

// All eight keys are written each time. An unknown flag becomes "", which stays distinct from
// "false".
void addWindowMediaEventProps(const WindowMediaData& windowMedia, AttrMap& map)
{
    map.insert_or_assign("windowwidth", optionalRealText(windowMedia.width));
    map.insert_or_assign("windowheight", optionalRealText(windowMedia.height));
    map.insert_or_assign("windowtop", optionalRealText(windowMedia.top));
    map.insert_or_assign("windowleft", optionalRealText(windowMedia.left));
    map.insert_or_assign("windowminimized", optionalBoolText(windowMedia.isMinimized));
    map.insert_or_assign("windowmaximized", optionalBoolText(windowMedia.isMaximized));
    map.insert_or_assign("windowfocused", optionalBoolText(windowMedia.isFocused));
    map.insert_or_assign("windowfullscreen", optionalBoolText(windowMedia.isFullScreen));
}

void sendRouteChangeEvent(ZarnSession* server, const std::string& route)
{
    if (!server)
        return;
    // The route is updated as page state first and then announced as an event. The same pair
    // serves a route change on a loaded page and a buffered one sent after registration.
    server->updateControlState("page", {{"route", route}}, false, true);
    server->sendPageEvent("page", "route_change", route);
}

void sendInvokeMethodResult(ZarnSession* session, const std::string& methodId,
                            std::optional<std::string> result, std::optional<std::string> error)
{
    if (!session)
        return;
    InvokeMethodResult message{methodId, std::move(result), std::move(error)};
    // A handler's text may hold invalid UTF-8 (clipboard contents, file names): such sequences
    // are replaced rather than failing the reply.
    session->sendPageEvent(
        "page", "invoke_method_result",
        message.toJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// Fixed at compile time; a target that is neither Windows nor Apple reports "linux".
std::string_view platformName()
{
#if defined(_WIN32)
    return "windows";
#elif defined(__APPLE__)
    return "macos";
#else
    return "linux";
#endif
}

} // namespace zarn
