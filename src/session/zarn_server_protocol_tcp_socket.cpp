/*
 * Carries session messages as length-prefixed frames over a TCP or local stream socket. connect()
 * settles whether the peer is local, then connectTcp() or connectLocal() creates the socket, and
 * watchSocket() turns its signals into one completion and, later, one loss report. Received bytes
 * pass from onReadyRead() into reader_, whose callback forwards messages to onMessage_. The shared
 * state is socket_, connected_ and attempt_: dropSocket() resets the first two, and a raised
 * attempt_ makes the remaining steps of an older connect() return without effect.
 */
#include "session/zarn_server_protocol_tcp_socket.h"

#include <limits>
#include <memory>
#include <utility>

#include <QtCore/QByteArray>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QLocalSocket>
#include <QtNetwork/QTcpSocket>

#include "core/debug_log.h"
#include "session/web_address.h"

namespace zarn {

namespace {

constexpr std::string_view kTcpScheme = "tcp://";
// Used for socket paths and for TCP hosts classified as private; other TCP hosts get the remote
// interval.
constexpr int kLocalIntervalMs = 200;
constexpr int kRemoteIntervalMs = 500;

// Runs the completion of connect() at most once, whichever signal comes first.
std::shared_ptr<ZarnServerProtocol::ConnectCallback> once(ZarnServerProtocol::ConnectCallback done)
{
    // Shared, because the connected and error handlers must see the same slot: emptying it through
    // one empties it for the other.
    return std::make_shared<ZarnServerProtocol::ConnectCallback>(std::move(done));
}

void complete(const std::shared_ptr<ZarnServerProtocol::ConnectCallback>& done,
              std::optional<std::string> error)
{
    if (!*done)
        return;
    // Taken out and cleared before the call, so a signal raised from inside the callback finds the
    // slot empty.
    auto callback = std::move(*done);
    *done = nullptr;
    callback(std::move(error));
}

} // namespace

ZarnTcpSocketServerProtocol::ZarnTcpSocketServerProtocol(std::string address,
                                                         DisconnectCallback onDisconnect,
                                                         MessageCallback onMessage)
    : address_(std::move(address)), onDisconnect_(std::move(onDisconnect)),
      onMessage_(std::move(onMessage)), reader_([this](std::string_view message) {
          // Without a message callback, frames are still decoded and then discarded.
          if (onMessage_)
              onMessage_(message);
      })
{
}

ZarnTcpSocketServerProtocol::~ZarnTcpSocketServerProtocol()
{
    // Detaches the signal handlers while the members they use still exist; onDisconnect_ is not
    // called.
    dropSocket();
}

void ZarnTcpSocketServerProtocol::connect(ConnectCallback done)
{
    debugLog("Connecting to Socket server ", address_, "...");
    // A second connect() replaces the first connection without reporting it as lost.
    dropSocket();
    // The captured number tells this attempt from later ones. If it is 1 and disconnect() raises
    // attempt_ to 2 before the host is classified, 1 != 2 and the result is ignored.
    const std::uint64_t attempt = ++attempt_;
    if (address_.starts_with(kTcpScheme)) {
        const QUrl url(QString::fromStdString(address_));
        const QString host = url.host();
        const auto port = static_cast<quint16>(url.port(0));
        isPrivateHost(
            host, this,
            [this, attempt, host, port, done = std::move(done)](PrivateHostResult result) mutable {
                if (attempt != attempt_)
                    return; // abandoned by disconnect()
                if (result.error) {
                    done(result.error);
                    return;
                }
                // Both values are set before the socket starts, so they are right by the time the
                // completion runs.
                isLocalConnection_ = result.isPrivate;
                defaultReconnectIntervalMs_ =
                    isLocalConnection_ ? kLocalIntervalMs : kRemoteIntervalMs;
                connectTcp(host, port, std::move(done));
            });
        return;
    }
    // A socket path is on this machine by nature, so no host has to be classified.
    isLocalConnection_ = true;
    defaultReconnectIntervalMs_ = kLocalIntervalMs;
    // QLocalSocket may report a failure from inside connectToServer(); starting it from the event
    // loop keeps the completion asynchronous for every address.
    QTimer::singleShot(0, this, [this, attempt, done = std::move(done)]() mutable {
        // If disconnect() or another connect() came before the timer fired, `done` is dropped
        // uncalled.
        if (attempt == attempt_)
            connectLocal(std::move(done));
    });
}

// A template because QTcpSocket and QLocalSocket declare these signals separately and with
// different error types. Callers must wire the socket here before they start it, as a failure may
// be signalled from inside the connecting call.
template <typename Socket, typename ErrorCode>
void ZarnTcpSocketServerProtocol::watchSocket(Socket* socket, ErrorCode peerClosed,
                                              std::function<QString()> peerName,
                                              ConnectCallback done)
{
    socket_ = socket;
    auto finish = once(std::move(done));
    QObject::connect(socket, &Socket::connected, this,
                     [this, socket, finish, peerName = std::move(peerName)] {
                         // Emptying the slot here keeps a later error from completing connect() a
                         // second time.
                         auto done = std::exchange(*finish, nullptr);
                         onConnected(socket, peerName(), done);
                     });
    QObject::connect(socket, &Socket::errorOccurred, this,
                     [this, socket, finish, peerClosed](ErrorCode code) {
                         // The same signal means a lost connection once connected_ is set, and a
                         // failed connect() before that.
                         if (connected_) {
                             onConnectionLost(code == peerClosed ? QStringLiteral("Server left.")
                                                                 : QStringLiteral("Error: ") +
                                                                       socket->errorString());
                             return;
                         }
                         const std::string error = socket->errorString().toStdString();
                         // The socket goes before the completion runs, so a connect() made from
                         // that callback keeps its new socket.
                         dropSocket();
                         complete(finish, error);
                     });
    QObject::connect(socket, &Socket::disconnected, this, [this] {
        // Before the connection is up, the error signal is what reports the failure.
        if (connected_)
            onConnectionLost(QStringLiteral("Server left."));
    });
}

void ZarnTcpSocketServerProtocol::connectTcp(const QString& host, quint16 port,
                                             ConnectCallback done)
{
    auto* socket = new QTcpSocket(this);
    watchSocket(
        socket, QAbstractSocket::RemoteHostClosedError,
        [socket] {
            // Evaluated on connection, since the peer's address is not known earlier.
            return socket->peerAddress().toString() + u':' + QString::number(socket->peerPort());
        },
        std::move(done));
    socket->connectToHost(host, port);
}

void ZarnTcpSocketServerProtocol::connectLocal(ConnectCallback done)
{
    // QLocalSocket looks up a bare name in the temporary directory on Unix, so the path is made
    // absolute against the working directory first: "run/app.sock" in "/srv" becomes
    // "/srv/run/app.sock".
    const QString path = QFileInfo(QString::fromStdString(address_)).absoluteFilePath();
    auto* socket = new QLocalSocket(this);
    watchSocket(
        socket, QLocalSocket::PeerClosedError,
        [address = QString::fromStdString(address_)] { return address; }, std::move(done));
    socket->connectToServer(path);
}

void ZarnTcpSocketServerProtocol::onConnected(QIODevice* socket, const QString& peer,
                                              const ConnectCallback& done)
{
    debugLog("Connected to: ", peer.toStdString());
    // Set before `done` runs, because send() drops messages while it is false.
    connected_ = true;
    reader_.reset();
    // `done` may call disconnect() or connect(), hence the comparison with socket_ before reading
    // on.
    QObject::connect(socket, &QIODevice::readyRead, this, [this] { onReadyRead(); });
    if (done)
        done(std::nullopt);
    // Bytes may have arrived together with the connection.
    if (socket_ == socket && socket->bytesAvailable() > 0)
        onReadyRead();
}

void ZarnTcpSocketServerProtocol::onReadyRead()
{
    // The conditions are tested again each round, because a message callback may close the
    // connection.
    while (socket_ && connected_ && socket_->bytesAvailable() > 0) {
        // A copy, so the bytes stay valid even if a callback drops the socket while they are being
        // fed.
        const QByteArray chunk = socket_->readAll();
        reader_.feed(chunk.constData(), static_cast<std::size_t>(chunk.size()));
    }
}

void ZarnTcpSocketServerProtocol::onConnectionLost(const QString& reason)
{
    // Whatever the peer sent before it left is still delivered.
    onReadyRead();
    if (!socket_ || !connected_)
        return; // closed by disconnect() from a message callback
    debugLog(reason.toStdString());
    // Dropped before the callback, so onDisconnect_ can call connect() at once without losing the
    // new socket.
    dropSocket();
    if (onDisconnect_)
        onDisconnect_();
}

void ZarnTcpSocketServerProtocol::send(std::string_view text)
{
    if (!socket_ || !connected_)
        return;
    // The frame length is a 32-bit number; a longer text is dropped whole, since a cut-off length
    // would misalign the stream.
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        return;
    // Counts bytes, not characters: "é" in UTF-8 is 2.
    const auto size = static_cast<std::uint32_t>(text.size());
    const std::string header = frameHeader(size);
    socket_->write(header.data(), static_cast<qint64>(header.size()));
    debugLog("Sending: ", size);
    socket_->write(text.data(), static_cast<qint64>(text.size()));
}

void ZarnTcpSocketServerProtocol::disconnect()
{
    // Cancels an attempt that is still classifying its host or waiting for the timer and has no
    // socket to drop.
    ++attempt_;
    dropSocket();
}

void ZarnTcpSocketServerProtocol::dropSocket()
{
    connected_ = false;
    reader_.reset();
    if (!socket_)
        return;
    QIODevice* socket = socket_;
    socket_ = nullptr;
    // Detached before abort(), so that closing on purpose is not reported as a loss.
    QObject::disconnect(socket, nullptr, this, nullptr);
    // QIODevice has no abort(), so the concrete type is needed. abort() discards data not yet
    // written, including a message sent just before.
    if (auto* tcp = qobject_cast<QTcpSocket*>(socket))
        tcp->abort();
    else if (auto* local = qobject_cast<QLocalSocket*>(socket))
        local->abort();
    // Deleted later, because this may run inside one of the socket's own signals.
    socket->deleteLater();
}

} // namespace zarn
