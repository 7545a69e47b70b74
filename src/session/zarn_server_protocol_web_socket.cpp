/*
 * Carries session messages as WebSocket text messages. connect() checks the endpoint, has its host
 * classified and then calls open(), which wires a new channel before starting the handshake.
 * connected_ divides the channel's life: until it is set, an error or a close completes connect()
 * with a failure, and afterwards a close goes to onDisconnect_. Messages sent during the handshake
 * wait in pending_. A raised attempt_ makes the late steps of an older connect() return without
 * effect.
 */
#include "session/zarn_server_protocol_web_socket.h"

#include <memory>
#include <utility>

#include <QtCore/QUrl>
#include <QtWebSockets/QWebSocket>

#include "core/debug_log.h"
#include "session/web_address.h"

namespace zarn {

// The endpoint is derived once and not judged here; connect() reports an unusable one through its
// completion.
ZarnWebSocketServerProtocol::ZarnWebSocketServerProtocol(const std::string& address,
                                                         DisconnectCallback onDisconnect,
                                                         MessageCallback onMessage)
    : wsUrl_(webSocketEndpoint(QUrl(QString::fromStdString(address)))),
      onDisconnect_(std::move(onDisconnect)), onMessage_(std::move(onMessage))
{
}

ZarnWebSocketServerProtocol::~ZarnWebSocketServerProtocol()
{
    // Detaches the handlers while the members they use still exist; onDisconnect_ is not called.
    dropChannel();
}

void ZarnWebSocketServerProtocol::connect(ConnectCallback done)
{
    debugLog("Connecting to WebSocket server ", wsUrl_.toStdString(), "...");
    // A second connect() replaces the earlier channel without reporting it as lost.
    dropChannel();
    const std::uint64_t attempt = ++attempt_;
    const QUrl url(wsUrl_);
    if (!url.isValid() || url.host().isEmpty()) {
        // Queued, so that the completion runs from the event loop and not inside connect().
        QMetaObject::invokeMethod(
            this,
            [this, attempt, done = std::move(done)] {
                if (attempt == attempt_)
                    done("WebSocket connect error: invalid address " + wsUrl_.toStdString());
            },
            Qt::QueuedConnection);
        return;
    }
    isPrivateHost(url.host(), this,
                  [this, attempt, done = std::move(done)](PrivateHostResult result) {
                      if (attempt != attempt_)
                          return; // abandoned by disconnect()
                      if (result.error) {
                          done("WebSocket connect error: " + *result.error);
                          return;
                      }
                      // Set before open(), so isLocalConnection() is right when the completion
                      // runs.
                      isLocalConnection_ = result.isPrivate;
                      open(done);
                  });
}

void ZarnWebSocketServerProtocol::open(ConnectCallback done)
{
    auto* channel = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    channel_ = channel;
    // One slot shared by the three handlers below; whichever fires first empties it, and the
    // others then find nothing to call.
    auto finish = std::make_shared<ConnectCallback>(std::move(done));

    QObject::connect(channel, &QWebSocket::connected, this, [this, channel, finish] {
        connected_ = true;
        // The waiting messages go out before the completion runs, so they precede anything that
        // callback sends. The list is emptied in the same step.
        for (const QString& text : std::exchange(pending_, {}))
            channel->sendTextMessage(text);
        if (auto done = std::exchange(*finish, nullptr))
            done(std::nullopt);
    });
    // Qt 6.4 names the error signal error(); it is overloaded with the error() getter.
    QObject::connect(channel, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                     [this, channel, finish] {
                         if (connected_) {
                             // The end of the stream follows and is what reports the loss.
                             debugLog("WebSocket stream error: ",
                                      channel->errorString().toStdString());
                             return;
                         }
                         const std::string error =
                             "WebSocket connect error: " + channel->errorString().toStdString();
                         // The channel goes before the completion runs, so a connect() made from
                         // that callback keeps its new channel.
                         dropChannel();
                         if (auto done = std::exchange(*finish, nullptr))
                             done(error);
                     });
    QObject::connect(channel, &QWebSocket::disconnected, this, [this, channel, finish] {
        // A close before the handshake has finished counts as a failed connect(), not as a lost
        // connection.
        if (!connected_) {
            const std::string error =
                "WebSocket connect error: " + channel->errorString().toStdString();
            dropChannel();
            if (auto done = std::exchange(*finish, nullptr))
                done(error);
            return;
        }
        debugLog("WebSocket stream closed");
        // Dropped first, so onDisconnect_ can call connect() at once.
        dropChannel();
        if (onDisconnect_)
            onDisconnect_();
    });
    QObject::connect(channel, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        if (!onMessage_)
            return;
        // Holds the bytes that the view points to until the callback returns.
        const QByteArray utf8 = text.toUtf8();
        onMessage_(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    });
    QObject::connect(channel, &QWebSocket::binaryMessageReceived, this, [](const QByteArray& data) {
        debugLog("WebSocket binary message ignored: ", data.size());
    });
    // Started last, so no signal is missed.
    channel->open(QUrl(wsUrl_));
}

void ZarnWebSocketServerProtocol::send(std::string_view text)
{
    // There is no channel until open() has run, so a message sent while the host is still being
    // classified is dropped, not queued.
    if (!channel_)
        return;
    const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (connected_)
        channel_->sendTextMessage(message);
    else
        pending_.append(message);
}

void ZarnWebSocketServerProtocol::disconnect()
{
    // Cancels an attempt that has no channel yet.
    ++attempt_;
    dropChannel();
}

void ZarnWebSocketServerProtocol::dropChannel()
{
    connected_ = false;
    // Messages left from an unfinished handshake must not go out on the next connection.
    pending_.clear();
    if (!channel_)
        return;
    QWebSocket* channel = channel_;
    channel_ = nullptr;
    // Detached before close(), so that closing on purpose is not reported as a loss.
    QObject::disconnect(channel, nullptr, this, nullptr);
    channel->close();
    // Deleted later, because this may run inside one of the channel's own signals.
    channel->deleteLater();
}

} // namespace zarn
