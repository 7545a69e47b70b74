/*
 * Computes the next application state for an action and reports which controls changed on the way.
 * `appReducer` visits the action with `Reducer`, whose overloads edit a copy of the control map
 * through functions such as `addControls` and `removeControls` and leave the old state as it was.
 * Control records are replaced, not modified in place, so `ChangedIds::between` can compare the
 * old and new maps record by record. Several overloads also act on the session while reducing:
 * they send events, start a registration or run a method. Callbacks keep a plain session pointer,
 * so the session has to outlive the calls it has pending.
 */
#include "core/reducers.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/debug_log.h"
#include "core/real_text.h"
#include "core/zarn_session.h"

namespace zarn {

namespace {

constexpr std::string_view kClientStoragePrefix = "clientStorage:";

std::string optionalRealText(const std::optional<double>& value)
{
    return value ? realText(*value) : std::string();
}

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

// A completion that reports a page method's own result or error unchanged.
MethodCompletion pageMethodReply(ZarnSession* server, std::string methodId)
{
    // The method id is moved into the lambda, since the completion may run after the payload it
    // came from is gone.
    return [server, methodId = std::move(methodId)](std::optional<std::string> result,
                                                    std::optional<std::string> error) {
        sendInvokeMethodResult(server, methodId, std::move(result), std::move(error));
    };
}

void invokePageMethod(const InvokeMethodPayload& call, ZarnSession* server)
{
    // Without a session or page services the call is ignored and no result is sent.
    PageMethodServices* services = server ? server->pageMethodServices() : nullptr;
    if (!services)
        return;
    const std::string& name = call.methodName;
    const AttrMap& args = call.arguments;
    // Only methods that are given a `pageMethodReply` here can answer through it. "launchUrl",
    // "closeInAppWebView" and "windowToFront" get no completion.
    if (name == "launchUrl")
        services->launchUrl(args);
    else if (name == "canLaunchUrl")
        services->canLaunchUrl(args, pageMethodReply(server, call.methodId));
    else if (name == "closeInAppWebView")
        services->closeInAppWebView();
    else if (name == "setClipboard")
        services->setClipboard(args, pageMethodReply(server, call.methodId));
    else if (name == "getClipboard")
        services->getClipboard(pageMethodReply(server, call.methodId));
    else if (name == "enableBrowserContextMenu")
        services->enableBrowserContextMenu(pageMethodReply(server, call.methodId));
    else if (name == "disableBrowserContextMenu")
        services->disableBrowserContextMenu(pageMethodReply(server, call.methodId));
    else if (name == "windowToFront")
        services->windowToFront();

    // None of the exact names above starts with this prefix, so at most one branch runs for a
    // call. The prefix is cut off: "clientStorage:get" is passed on as "get". The services get the
    // method id and the session here in place of a completion.
    if (name.starts_with(kClientStoragePrefix))
        services->clientStorage(call.methodId, name.substr(kClientStoragePrefix.size()), args,
                                server);
}

void invokeControlMethod(const InvokeMethodPayload& call, ZarnSession* server)
{
    const MethodHandler* found = server ? server->findMethodHandler(call.controlId) : nullptr;
    debugLog("Invoke method handler: ", found && *found ? "handler of " + call.controlId : "null");
    if (!found || !*found)
        return;
    // Copy: the handler may unsubscribe itself while it runs.
    MethodHandler handler = *found;
    handler(call.methodName, call.arguments,
            [server, methodId = call.methodId](std::optional<std::string> result,
                                               std::optional<std::string> error) {
                // An error wins and the result is then dropped. With neither, the text "null" is
                // sent as the result, so a reply from this path carries exactly one of the two.
                if (error)
                    sendInvokeMethodResult(server, methodId, std::nullopt, std::move(error));
                else
                    sendInvokeMethodResult(server, methodId, result.value_or("null"), std::nullopt);
            });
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

// One overload for each kind of action; std::visit does not compile when an alternative has no
// match. It only refers to the state, so it must not outlive the visit. Fields not named in a
// `copyWith` call keep their old values.
struct Reducer {
    const AppState& state;

    // The state with its control map changed by `edit`, applied to one copy of the map.
    template <typename Edit> AppState editControls(Edit&& edit) const
    {
        ControlMap controls = state.controls;
        edit(controls);
        return state.copyWith({.controls = std::move(controls)});
    }

    AppState operator()(const RemoveControlAction& action) const
    {
        return editControls([&](ControlMap& c) { removeControls(c, action.payload.ids); });
    }

    AppState operator()(const CleanControlAction& action) const
    {
        return editControls([&](ControlMap& c) { cleanControls(c, action.payload.ids); });
    }

    AppState operator()(const UpdateControlPropsAction& action) const
    {
        return editControls([&](ControlMap& c) { changeProps(c, action.payload.props); });
    }

    AppState operator()(const AppendControlPropsAction& action) const
    {
        return editControls([&](ControlMap& c) { appendProps(c, action.payload.props); });
    }

    AppState operator()(const AddPageControlsAction& action) const
    {
        return editControls([&](ControlMap& c) {
            // Trimming comes after adding, so an id that is both added and trimmed in one message
            // ends up removed.
            addControls(c, action.payload.controls);
            removeControls(c, action.payload.trimIds);
        });
    }

    AppState operator()(const ReplacePageControlsAction& action) const
    {
        // The old controls have to go first. If a new control reuses an old id, `addControls`
        // would otherwise treat it as an update, keep the old child list and not attach it to its
        // parent. Clearing afterwards would erase the new controls as well. Cleaning leaves the
        // listed controls in the tree, so the new ones can be attached to them.
        return editControls([&](ControlMap& c) {
            if (action.payload.remove)
                removeControls(c, action.payload.ids);
            else
                cleanControls(c, action.payload.ids);
            addControls(c, action.payload.controls);
        });
    }

    AppState operator()(const PageControlsBatchAction& action) const
    {
        // All entries work on the same map copy in message order, so a later entry can update or
        // remove a control that an earlier one added. The state changes once, after the last
        // entry.
        return editControls([&](ControlMap& controls) {
            for (const BatchEntry& entry : action.payload.entries) {
                std::visit(
                    [&controls](const auto& payload) {
                        using T = std::decay_t<decltype(payload)>;
                        if constexpr (std::is_same_v<T, AddPageControlsPayload>) {
                            addControls(controls, payload.controls);
                            removeControls(controls, payload.trimIds);
                        } else if constexpr (std::is_same_v<T, UpdateControlPropsPayload>) {
                            changeProps(controls, payload.props);
                        } else if constexpr (std::is_same_v<T, CleanControlPayload>) {
                            cleanControls(controls, payload.ids);
                        } else {
                            // The remaining alternative is `RemoveControlPayload`. A new kind of
                            // batch entry with an `ids` field would also land here, so it needs a
                            // branch of its own above.
                            removeControls(controls, payload.ids);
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
            // Fields the window manager did not report are written as "", so they overwrite older
            // values on the page record and do not leave stale ones behind.
            addWindowMediaEventProps(action.windowMedia, windowAttrs);
            AttrMap attrs = page->attrs;
            for (const auto& [key, value] : windowAttrs)
                attrs.insert_or_assign(key, value);
            controls.set(page->copyWith(std::move(attrs)));
            if (action.server) {
                // The server gets only the window attributes, not the merged set of the page.
                // `page` is no longer valid here, since its record was replaced above.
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
            // Holds just what changed, for the server, and is then laid over the page attributes.
            // Without window data the window attributes on the page keep their earlier values.
            AttrMap report;
            report.emplace("width", realText(action.size.width));
            report.emplace("height", realText(action.size.height));
            if (action.windowMedia)
                addWindowMediaEventProps(*action.windowMedia, report);
            AttrMap attrs = page->attrs;
            for (const auto& [key, value] : report)
                attrs.insert_or_assign(key, value);
            controls.set(page->copyWith(std::move(attrs)));
            if (action.server) {
                action.server->updateControlState("page", report, false, true);
                // The attributes carry text, but the event data carries numbers, for example
                // {"width":800.0,"height":600.0}.
                nlohmann::ordered_json resized = nlohmann::ordered_json::object();
                resized["width"] = action.size.width;
                resized["height"] = action.size.height;
                action.server->sendPageEvent("page", "resized", resized.dump());
            }
        }
        // The size is stored even while loading or without a page record, because
        // `startRegistration` reads it from the state.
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

// Visits the descendants of `root` depth-first in pre-order, each id once, as
// visit(parent record, child id, child record or null). `seen` holds the root's id and, after
// the walk, every id visited.
template <typename Visit>
static void walkDescendants(const ControlMap& controls, const Control& root,
                            std::unordered_set<std::string_view>& seen, Visit&& visit)
{
    // An explicit stack of (record, next child index).
    std::vector<std::pair<const Control*, size_t>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto& [record, next] = stack.back();
        if (next == record->childIds.size()) {
            stack.pop_back();
            continue;
        }
        // `record` and `next` refer into the stack, and `emplace_back` below may move its
        // elements. The parent is taken out and the index advanced before that, and neither name
        // is used afterwards.
        const Control& parent = *record;
        const std::string& childId = parent.childIds[next++];
        // Skipping ids already seen makes the walk end even if controls list each other in a
        // circle. The views in `seen` point into the child lists of the records, so those records
        // must stay in the map while `seen` is in use.
        if (!seen.insert(childId).second)
            continue;
        const Control* child = controls.get(childId);
        visit(parent, childId, child);
        if (child)
            stack.emplace_back(child, 0);
    }
}

// The start id is not part of the result, and an unknown one gives an empty list. For page with
// children a and b, where a has child c, the result is a, c, b. A listed child without a record is
// included too.
std::vector<std::string> getAllDescendantIds(const ControlMap& controls, std::string_view id)
{
    std::vector<std::string> result;
    const Control* root = controls.get(id);
    if (!root)
        return result;
    std::unordered_set<std::string_view> seen{id};
    walkDescendants(controls, *root, seen,
                    [&](const Control&, const std::string& childId, const Control*) {
                        result.push_back(childId);
                    });
    return result;
}

void addControls(ControlMap& controls, const std::vector<ControlPtr>& newControls)
{
    std::string topParentId;
    for (const ControlPtr& control : newControls) {
        if (!control)
            continue;
        // The parent of the first control, or of the first one that names a parent, marks the top
        // level of the message.
        if (topParentId.empty())
            topParentId = control->pid;
        // A known id is an update: attributes come from the message, but the child list already in
        // the tree is kept.
        ControlPtr previous = controls.find(control->id);
        if (previous)
            controls.set(control->copyWith(std::nullopt, previous->childIds));
        else
            controls.set(control);
        // Only new top-level controls are added to a parent's list; deeper ones are expected in
        // the child list of the record they came with. For a (parent page, children b) and b
        // (parent a), page gains a, while b is stored without touching a's list.
        if (previous || control->pid != topParentId)
            continue;
        const Control* parent = controls.get(control->pid);
        if (!parent)
            continue;
        std::vector<std::string> childIds = parent->childIds;
        auto at = control->attrs.find("at");
        std::optional<long long> index =
            at == control->attrs.end() ? std::nullopt : parseIntText(at->second);
        if (index) {
            // A position outside the list is pulled to its nearest end: with three children, "-1"
            // inserts at 0 and "10" at 3. If "at" is missing or is not an integer, the control
            // goes last.
            const long long clamped = std::clamp<long long>(*index, 0, (long long)childIds.size());
            childIds.insert(childIds.begin() + clamped, control->id);
        } else {
            childIds.push_back(control->id);
        }
        controls.set(parent->copyWith(std::nullopt, std::move(childIds)));
    }
}

// Erases every descendant of `id` and returns its record; null when there is none. A descendant
// whose record names as its parent a control outside the erased part, one that still lists it,
// belongs there as much as here (one id listed by two views): it stays, with what is below it,
// so that the other parent does not lose it.
static ControlPtr eraseDescendants(ControlMap& controls, const std::string& id)
{
    // An owning pointer, not just an address: `removeControls` erases this record and still reads
    // its parent id afterwards.
    ControlPtr record = controls.find(id);
    if (!record)
        return record;
    // The descendants, noting those reached through a control other than the one their record
    // names: only those can belong elsewhere too.
    std::vector<std::string> descendants;
    std::vector<std::string_view> suspects;
    std::unordered_set<std::string_view> seen{id};
    walkDescendants(controls, *record, seen,
                    [&](const Control& parent, const std::string& childId, const Control* child) {
                        descendants.push_back(childId);
                        if (child && child->pid != parent.id)
                            suspects.push_back(childId);
                    });
    // `seen` now holds the erased part: this control and its descendants.
    std::unordered_set<std::string> kept;
    // Example: a and b both list x, and x names b as its parent. Removing a reaches x through a,
    // so x is a suspect; b is outside the erased part and lists x, so x stays. Had b been below a,
    // x would go with it.
    for (std::string_view suspect : suspects) {
        // Only ids that have a record became suspects and nothing has been erased yet, so this
        // lookup succeeds.
        const Control* child = controls.get(suspect);
        if (seen.count(child->pid))
            continue;
        const Control* other = controls.get(child->pid);
        if (!other ||
            std::find(other->childIds.begin(), other->childIds.end(), suspect) ==
                other->childIds.end())
            continue;
        kept.emplace(suspect);
        for (std::string& below : getAllDescendantIds(controls, suspect))
            kept.insert(std::move(below));
    }
    // Erasing waits until all suspects are judged, because the checks need the full map and the
    // views point into records erased here. `kept` owns its strings for the same reason.
    for (const std::string& descendant : descendants)
        if (kept.empty() || !kept.count(descendant))
            controls.erase(descendant);
    return record;
}

void removeControls(ControlMap& controls, const std::vector<std::string>& ids)
{
    for (const std::string& id : ids) {
        ControlPtr record = eraseDescendants(controls, id);
        // Covers unknown ids, repeated ones and controls already erased as descendants of an
        // earlier id in the list.
        if (!record)
            continue;
        controls.erase(id);
        // Only the control named as parent by the record is updated. A record whose parent is not
        // in the map, such as a root, is done at this point.
        const Control* parent = controls.get(record->pid);
        if (!parent)
            continue;
        std::vector<std::string> childIds;
        childIds.reserve(parent->childIds.size());
        for (const std::string& childId : parent->childIds)
            if (childId != id)
                childIds.push_back(childId);
        controls.set(parent->copyWith(std::nullopt, std::move(childIds)));
    }
}

void cleanControls(ControlMap& controls, const std::vector<std::string>& ids)
{
    for (const std::string& id : ids) {
        // The record keeps its attributes and its place in its parent. Its child list is emptied
        // completely, so a child that stays because another control owns it is no longer listed
        // here.
        if (ControlPtr record = eraseDescendants(controls, id))
            controls.set(record->copyWith(std::nullopt, std::vector<std::string>{}));
    }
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
