/*
 * Keeps one client session with a server alive: it opens a transport, registers the client, sends
 * messages as JSON and dispatches incoming ones to the store. Failed connects and lost connections
 * meet in _onDisconnect(), which picks a delay and schedules connect() again with the same
 * address. Callbacks carry the number of the connection they were made for, so late ones from a
 * replaced transport are ignored. registerWebClient() only stores values, so it belongs before
 * connect(), whose success sends them.
 */
#include "session/zarn_server.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include <QtCore/QDateTime>
#include <QtCore/QMetaObject>
#include <QtCore/QTimer>

#include "core/actions.h"
#include "core/debug_log.h"
#include "core/message.h"
#include "core/real_text.h"
#include "core/zarn_store.h"
#include "session/web_address.h"

namespace zarn {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative char values,
// which bytes above 127 can be.
std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The event loop's timers take an int of milliseconds.
constexpr long long kMaxTimerDelayMs = std::numeric_limits<int>::max();
// A fixed interval of 0 or below would retry at once (and 0 would restart the timeout each
// time); such intervals mean "as soon as possible", which is this.
constexpr long long kMinReconnectIntervalMs = 1;

} // namespace

ZarnServer::ZarnServer(ZarnStore& store) : ZarnServer(store, Options{}) {}

ZarnServer::ZarnServer(ZarnStore& store, Options options)
    : store_(store), options_(std::move(options))
{
    // From here on the table is never null, so the subscribe and find methods dereference it
    // unchecked. A table passed in is shared with its owner.
    if (!options_.controlInvokeMethods)
        options_.controlInvokeMethods = std::make_shared<MethodHandlers>();
    if (options_.reconnectIntervalMs)
        options_.reconnectIntervalMs =
            std::clamp(*options_.reconnectIntervalMs, kMinReconnectIntervalMs, kMaxTimerDelayMs);
    if (!options_.protocolFactory)
        options_.protocolFactory = &ZarnServerProtocol::create;
    if (!options_.clock)
        options_.clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    if (!options_.scheduler) {
        // With `this` as the timer's context, a pending retry is dropped when the server is
        // destroyed.
        options_.scheduler = [this](long long delayMs, std::function<void()> run) {
            QTimer::singleShot(std::chrono::milliseconds(delayMs), this, std::move(run));
        };
    }
}

ZarnServer::~ZarnServer()
{
    if (protocol_)
        protocol_->disconnect();
}

void ZarnServer::connect(const std::string& address)
{
    address_ = address;
    debugLog("Connecting to Zarn server ", address, "...");
    retireProtocol();
    // Both transport callbacks and the connect completion capture this number. If connection 3
    // starts while a callback of connection 2 is pending, 2 no longer equals 3 and the callback
    // does nothing.
    const std::uint64_t connection = ++connection_;
    try {
        protocol_ = options_.protocolFactory(
            address,
            [this, connection] {
                if (connection == connection_)
                    _onDisconnect();
            },
            [this, connection](std::string_view text) {
                if (connection == connection_)
                    _onMessage(text);
            });
        protocol_->connect([this, connection](std::optional<std::string> error) {
            if (connection != connection_ || disconnected_)
                return;
            if (!error) {
                // An exception while registering becomes the connect error, so it leads to a retry
                // like a failed connect.
                try {
                    registerWebClientInternal();
                    return;
                } catch (const std::exception& e) {
                    error = e.what();
                }
            }
            debugLog("Error connecting to Zarn server: ", *error);
            _onDisconnect();
        });
    } catch (const std::exception& e) {
        // If the factory threw, protocol_ is still null after retireProtocol(), and
        // _onDisconnect() has to cope with that.
        debugLog("Error connecting to Zarn server: ", e.what());
        _onDisconnect();
    }
}

void ZarnServer::retireProtocol()
{
    if (!protocol_)
        return;
    protocol_->disconnect();
    // The old transport may be the one whose callback is running right now: it goes away from
    // the event loop, not from under its own stack frame.
    auto retired = std::shared_ptr<ZarnServerProtocol>(std::move(protocol_));
    // The queued call is empty on purpose: its capture holds the last reference, so the transport
    // is deleted when the event loop discards the call.
    QMetaObject::invokeMethod(
        this, [retired] {}, Qt::QueuedConnection);
}

void ZarnServer::disconnect()
{
    debugLog("Disconnecting from Zarn server.");
    // Set before the transport closes, so a disconnect report arriving during the close starts no
    // retry. connect() does not clear it: the session stays ended.
    disconnected_ = true;
    if (protocol_)
        protocol_->disconnect();
}

void ZarnServer::registerWebClient(RegisterWebClientValues values)
{
    values_ = std::move(values);
    isPWA_ = "false";
    isWeb_ = "false";
    isDebug_ = "false";
}

void ZarnServer::registerWebClientInternal()
{
    debugLog("registerWebClientInternal");
    if (!options_.windowMediaProvider) {
        sendRegistration(std::nullopt);
        return;
    }
    // The window is asked again: it may have been resized or moved while the session was down.
    options_.windowMediaProvider([this, connection = connection_](WindowMediaData window) {
        // The provider may answer late; by then the connection may have been replaced or ended,
        // and its registration must not go out on another one.
        if (connection == connection_ && !disconnected_)
            sendRegistration(window);
    });
}

void ZarnServer::sendRegistration(const std::optional<WindowMediaData>& window)
{
    const AppState& state = store_.state();
    const Control* page = state.controls.get("page");
    // An attribute that is present but empty still wins over the stored value; only a missing page
    // or attribute falls back.
    const auto pageValue = [page](std::string_view name, const std::string& stored) {
        if (page) {
            if (const std::string* value = page->findAttr(name))
                return *value;
        }
        return stored;
    };
    // A value the window reports now, else the page's written-back one, else the stored one.
    const auto windowValue = [&](const std::optional<double>& now, std::string_view name,
                                 const std::string& stored) {
        return now ? realText(*now) : pageValue(name, stored);
    };

    RegisterWebClientRequest request;
    request.pageName = values_.pageName;
    request.pageRoute = values_.pageRoute.empty() ? state.route : values_.pageRoute;
    // Every size report lands in the state, also while loading, when the page record is left
    // alone; once there has been one, it is the current size.
    request.pageWidth = state.isRegistered ? realText(state.size.width) : pageValue("width", values_.pageWidth);
    request.pageHeight =
        state.isRegistered ? realText(state.size.height) : pageValue("height", values_.pageHeight);
    // Without a window report every field is absent, so the values below come from the page or the
    // stored ones.
    const WindowMediaData now = window.value_or(WindowMediaData{});
    request.windowWidth = windowValue(now.width, "windowWidth", values_.windowWidth);
    request.windowHeight = windowValue(now.height, "windowHeight", values_.windowHeight);
    request.windowTop = windowValue(now.top, "windowTop", values_.windowTop);
    request.windowLeft = windowValue(now.left, "windowLeft", values_.windowLeft);
    request.isPWA = isPWA_;
    request.isWeb = isWeb_;
    request.isDebug = isDebug_;
    request.platform = values_.platform;
    request.platformBrightness = values_.platformBrightness;
    request.media = values_.media;
    request.sessionId = state.sessionId;
    send(Message{MessageAction::registerWebClient, request.toJson()});
    // The given route serves one registration; the next one takes the route from the state. If
    // sending throws, this is not reached and the route is kept for the next attempt.
    values_.pageRoute.clear();
}

void ZarnServer::send(const Message& message)
{
    // Without a transport the message is dropped, not queued for the next connection.
    if (!protocol_)
        return;
    // Texts the client writes (values a user typed, clipboard contents, results of methods) may
    // hold invalid UTF-8; those sequences go out as U+FFFD instead of failing the whole message.
    protocol_->send(message.toJson().dump(-1, ' ', false,
                                          nlohmann::ordered_json::error_handler_t::replace));
}

void ZarnServer::sendPageEvent(const std::string& eventTarget, const std::string& eventName,
                               std::optional<std::string> eventData)
{
    const PageEventFromWebRequest request{eventTarget, eventName, std::move(eventData)};
    send(Message{MessageAction::pageEventFromWeb, request.toJson()});
}

void ZarnServer::_updateControlProps(const std::vector<AttrMap>& propsList)
{
    send(Message{MessageAction::updateControlProps, UpdateControlPropsRequest{propsList}.toJson()});
}

void ZarnServer::triggerControlEvent(const std::string& controlId, const std::string& eventName,
                                     std::optional<std::string> eventData)
{
    sendPageEvent(controlId, eventName, std::move(eventData));
}

// Builds one record, the id under "i" and the props under lower-case names, and gives it to the
// store, the server or both. {"Value": "x"} for control "c1" becomes {"i": "c1", "value": "x"}. A
// prop named "i" or "I" would overwrite the id, so callers must not pass one.
void ZarnServer::updateControlState(const std::string& controlId, const AttrMap& props, bool client,
                                    bool server)
{
    AttrMap map;
    map.insert_or_assign("i", controlId);
    for (const auto& [key, value] : props)
        map.insert_or_assign(lowerCase(key), value);
    if (client)
        store_.dispatch(UpdateControlPropsAction{UpdateControlPropsPayload{{map}}});
    if (server)
        _updateControlProps({map});
}

// A second handler for the same control replaces the first.
void ZarnServer::subscribeMethods(const std::string& controlId, MethodHandler handler)
{
    options_.controlInvokeMethods->insert_or_assign(controlId, std::move(handler));
}

void ZarnServer::unsubscribeMethods(const std::string& controlId)
{
    const auto found = options_.controlInvokeMethods->find(controlId);
    if (found != options_.controlInvokeMethods->end())
        options_.controlInvokeMethods->erase(found);
}

// The pointer leads into the shared table and must not be kept past unsubscribeMethods() for that
// control.
const MethodHandler* ZarnServer::findMethodHandler(const std::string& controlId)
{
    const auto found = options_.controlInvokeMethods->find(controlId);
    return found == options_.controlInvokeMethods->end() ? nullptr : &found->second;
}

void ZarnServer::requestWindowMediaData(std::function<void(WindowMediaData)> done)
{
    if (options_.windowMediaProvider) {
        options_.windowMediaProvider(std::move(done));
        return;
    }
    // Without a provider the answer still comes, with no values, and from the event loop instead
    // of inside this call.
    QMetaObject::invokeMethod(
        this, [done = std::move(done)] { done(WindowMediaData{}); }, Qt::QueuedConnection);
}

std::string ZarnServer::webPageName(const std::string& pageUri)
{
    return getWebPageName(pageUri);
}

PageMethodServices* ZarnServer::pageMethodServices()
{
    return options_.pageMethodServices;
}

void ZarnServer::_onMessage(std::string_view text)
{
    debugLog("WS message: ", text);
    try {
        // Text that yields no action is skipped. An exception from parsing or from the store costs
        // only this message; the connection stays up.
        if (auto action = actionForText(text, this))
            store_.dispatch(std::move(*action));
    } catch (const std::exception& e) {
        debugLog("Dropped message: ", e.what());
    }
}

// Plans the next attempt, or gives up once the reconnect timeout has passed. A stored delay of 0
// marks the first failure of an outage and starts its clock.
void ZarnServer::_onDisconnect()
{
    if (disconnected_)
        return;
    const long long delay = store_.state().reconnectDelayMs;
    const long long now = options_.clock();
    if (delay == 0)
        reconnectStartMs_ = now;

    // With no transport the connection counts as not local, so a non-zero delay is doubled.
    const bool isLocal = protocol_ && protocol_->isLocalConnection();
    // A remote connection at 500 ms goes to 1000, while a local one keeps its fixed interval. A
    // delay of 1073741824 or more goes straight to 2147483647, since doubling it would not fit the
    // timer.
    long long next;
    if (delay != 0 && !isLocal)
        // Doubling saturates at the longest delay a timer can hold, and the attempts go on.
        next = delay > kMaxTimerDelayMs / 2 ? kMaxTimerDelayMs : delay * 2;
    else if (options_.reconnectIntervalMs)
        next = *options_.reconnectIntervalMs;
    else
        next = protocol_ ? protocol_->defaultReconnectIntervalMs() : 500;
    // The transport's default interval has not been limited yet; a 0 from it becomes 1 here.
    next = std::clamp(next, kMinReconnectIntervalMs, kMaxTimerDelayMs);

    // With a timeout of 30000 and an outage begun at 1000, a failure at 31000 or later ends the
    // retries: returning here schedules nothing more.
    if (options_.reconnectTimeoutMs && now - reconnectStartMs_ >= *options_.reconnectTimeoutMs) {
        if (options_.errorsHandler)
            options_.errorsHandler(std::string(kTimeoutError));
        return;
    }

    // A store that throws must not stop the retry, so the error is only logged.
    try {
        store_.dispatch(PageReconnectingAction{next});
    } catch (const std::exception& e) {
        debugLog("Reconnecting: ", e.what());
    }
    debugLog("Reconnect in ", next, " milliseconds");
    // disconnect() may be called during the wait, so the flag is tested when the timer fires.
    options_.scheduler(next, [this] {
        if (!disconnected_)
            connect(address_);
    });
}

} // namespace zarn
