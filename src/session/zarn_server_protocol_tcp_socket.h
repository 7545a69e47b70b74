#pragma once
// Stream-socket transport: length-prefixed frames over TCP ("tcp://host:port") or a Unix-domain
// socket (any other address is taken as the socket's path).
#include <functional>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include "session/frame_reader.h"
#include "session/zarn_server_protocol.h"

class QIODevice;

namespace zarn {

class ZarnTcpSocketServerProtocol final : public QObject, public ZarnServerProtocol {
public:
    ZarnTcpSocketServerProtocol(std::string address, DisconnectCallback onDisconnect,
                                MessageCallback onMessage);
    ~ZarnTcpSocketServerProtocol() override;

    void connect(ConnectCallback done) override;
    void send(std::string_view text) override;
    void disconnect() override;
    bool isLocalConnection() const override { return isLocalConnection_; }
    int defaultReconnectIntervalMs() const override { return defaultReconnectIntervalMs_; }

private:
    void connectTcp(const QString& host, quint16 port, ConnectCallback done);
    void connectLocal(ConnectCallback done);
    // Wires a TCP or local socket: completes `done` on connection or failure, and reports a
    // loss afterwards ("Server left." when the peer closed, `peerClosed`, or the socket went).
    template <typename Socket, typename ErrorCode>
    void watchSocket(Socket* socket, ErrorCode peerClosed, std::function<QString()> peerName,
                     ConnectCallback done);
    void onConnected(QIODevice* socket, const QString& peer, const ConnectCallback& done);
    void onReadyRead();
    void onConnectionLost(const QString& reason);
    void dropSocket();

    std::string address_;
    DisconnectCallback onDisconnect_;
    MessageCallback onMessage_;
    // The open (or opening) socket; absent when not connected.
    QPointer<QIODevice> socket_;
    bool connected_ = false;
    // Numbers connect() calls; a completion of an earlier or abandoned attempt is ignored.
    std::uint64_t attempt_ = 0;
    bool isLocalConnection_ = false;
    int defaultReconnectIntervalMs_ = 500;
    FrameReader reader_;
};

} // namespace zarn
