#pragma once
// The transport interface of a session: one message text at a time to and from the Python side.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zarn {

class ZarnServerProtocol {
public:
    using DisconnectCallback = std::function<void()>;
    // Receives each message as UTF-8 text; the view is valid during the call only.
    using MessageCallback = std::function<void(std::string_view message)>;
    // Completion of connect(): no value on success, the error text on failure.
    using ConnectCallback = std::function<void(std::optional<std::string> error)>;

    // Picks the transport for an address: a WebSocket for "http://" and "https://", otherwise a
    // stream socket ("tcp://host:port", or any other text as a Unix-domain socket path).
    static std::unique_ptr<ZarnServerProtocol>
    create(const std::string& address, DisconnectCallback onDisconnect, MessageCallback onMessage);

    virtual ~ZarnServerProtocol() = default;

    // Opens the connection and starts listening; `done` runs later, once, on the event loop.
    // The disconnect callback is only called for a connection that was established.
    virtual void connect(ConnectCallback done) = 0;
    // Sends one message; dropped when there is no open connection.
    virtual void send(std::string_view text) = 0;
    // Closes the connection, if any, and abandons a connect() under way (its completion is then
    // never called). The disconnect callback is not called for it.
    virtual void disconnect() = 0;
    // True if the peer is on this machine or on a private network; valid once connect() has
    // started (for a "tcp://" or WebSocket address once the host has been classified).
    virtual bool isLocalConnection() const = 0;
    virtual int defaultReconnectIntervalMs() const = 0;
};

} // namespace zarn
