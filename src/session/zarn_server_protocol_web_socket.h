#pragma once
// WebSocket transport for "http://" and "https://" page addresses: one text message per message,
// at the endpoint derived from the page address (see webSocketEndpoint).
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "session/zarn_server_protocol.h"

class QWebSocket;

namespace zarn {

class ZarnWebSocketServerProtocol final : public QObject, public ZarnServerProtocol {
public:
    ZarnWebSocketServerProtocol(const std::string& address, DisconnectCallback onDisconnect,
                                MessageCallback onMessage);
    ~ZarnWebSocketServerProtocol() override;

    void connect(ConnectCallback done) override;
    void send(std::string_view text) override;
    void disconnect() override;
    bool isLocalConnection() const override { return isLocalConnection_; }
    int defaultReconnectIntervalMs() const override { return 500; }

    const QString& wsUrl() const { return wsUrl_; }

private:
    void open(ConnectCallback done);
    void dropChannel();

    QString wsUrl_;
    bool isLocalConnection_ = false;
    DisconnectCallback onDisconnect_;
    MessageCallback onMessage_;
    QPointer<QWebSocket> channel_;
    bool connected_ = false;
    // Numbers connect() calls; a completion of an earlier or abandoned attempt is ignored.
    std::uint64_t attempt_ = 0;
    // Messages sent while the handshake is under way; they go out once it completes.
    QStringList pending_;
};

} // namespace zarn
