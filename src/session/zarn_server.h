#pragma once
// The session controller: owns the connection of one application root to its Python side. It
// opens a transport, registers the client, turns every received message into a store action,
// reconnects after a loss, and sends the client's events, attribute changes and method results.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QtCore/QObject>

#include "core/zarn_control_backend.h"
#include "core/zarn_session.h"
#include "session/zarn_server_protocol.h"

namespace zarn {

class ZarnStore;
struct Message;

class ZarnServer final : public QObject, public ZarnSession, public ZarnControlBackend {
public:
    using MethodHandlers = zarn::MethodHandlers;
    using ProtocolFactory = std::function<std::unique_ptr<ZarnServerProtocol>(
        const std::string& address, ZarnServerProtocol::DisconnectCallback,
        ZarnServerProtocol::MessageCallback)>;
    // Told once when reconnecting gives up.
    using ErrorsHandler = std::function<void(const std::string& error)>;
    using WindowMediaProvider = std::function<void(std::function<void(WindowMediaData)> done)>;
    // Milliseconds since the epoch.
    using Clock = std::function<long long()>;
    // Runs `run` after `delayMs` on the event loop.
    using Scheduler = std::function<void(long long delayMs, std::function<void()> run)>;

    static constexpr std::string_view kTimeoutError =
        "Error connecting to a Zarn service in a timely manner.";

    struct Options {
        // Fixed reconnect interval; absent: the transport's default.
        std::optional<long long> reconnectIntervalMs;
        // Give up reconnecting after this long; absent: never.
        std::optional<long long> reconnectTimeoutMs;
        ErrorsHandler errorsHandler;
        std::shared_ptr<MethodHandlers> controlInvokeMethods;
        // The desktop window's data for registration; absent: nothing known.
        WindowMediaProvider windowMediaProvider;
        PageMethodServices* pageMethodServices = nullptr;
        // Replaceable for tests; absent: ZarnServerProtocol::create, the system clock and a
        // single-shot timer.
        ProtocolFactory protocolFactory;
        Clock clock;
        Scheduler scheduler;
    };

    explicit ZarnServer(ZarnStore& store);
    ZarnServer(ZarnStore& store, Options options);
    ~ZarnServer() override;
    ZarnServer(const ZarnServer&) = delete;
    ZarnServer& operator=(const ZarnServer&) = delete;

    // Opens a connection to `address` and registers once it is open.
    void connect(const std::string& address) override;
    // Ends the session for good: no further reconnection.
    void disconnect();

    void registerWebClient(RegisterWebClientValues values) override;
    void registerWebClientInternal() override;

    // Sends one envelope; dropped when there is no transport.
    void send(const Message& message);

    void sendPageEvent(const std::string& eventTarget, const std::string& eventName,
                       std::optional<std::string> eventData) override;
    void _updateControlProps(const std::vector<AttrMap>& propsList);

    // ZarnControlBackend
    void triggerControlEvent(const std::string& controlId, const std::string& eventName,
                             std::optional<std::string> eventData = std::nullopt) override;
    void updateControlState(const std::string& controlId, const AttrMap& props, bool client = true,
                            bool server = true) override;
    void subscribeMethods(const std::string& controlId, MethodHandler handler) override;
    void unsubscribeMethods(const std::string& controlId) override;

    // ZarnSession
    const MethodHandler* findMethodHandler(const std::string& controlId) override;
    void requestWindowMediaData(std::function<void(WindowMediaData)> done) override;
    std::string webPageName(const std::string& pageUri) override;
    PageMethodServices* pageMethodServices() override;

    // The transport callbacks.
    void _onMessage(std::string_view text);
    void _onDisconnect();

    const std::string& address() const { return address_; }
    bool isDisconnected() const { return disconnected_; }
    ZarnServerProtocol* protocol() const { return protocol_.get(); }
    const RegisterWebClientValues& registrationValues() const { return values_; }

private:
    void retireProtocol();
    // Sends "registerWebClient" with the current page size and `window`'s geometry where known.
    void sendRegistration(const std::optional<WindowMediaData>& window);

    ZarnStore& store_;
    Options options_;
    std::unique_ptr<ZarnServerProtocol> protocol_;
    // Incremented by every connect(); callbacks of earlier transports are ignored.
    std::uint64_t connection_ = 0;
    bool disconnected_ = false;
    std::string address_;
    RegisterWebClientValues values_;
    std::string isPWA_ = "false";
    std::string isWeb_ = "false";
    std::string isDebug_ = "false";
    long long reconnectStartMs_ = 0;
};

} // namespace zarn
