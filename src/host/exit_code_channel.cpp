/*
 * Receives a program's exit code over a loopback TCP connection. listen() must succeed before
 * address() names a usable port. Each accepted socket appends its bytes to one shared buffer, and
 * the end of a connection closes the server and emits the parsed code. Qt signals drive this, so
 * it needs a running event loop.
 */
#include "host/exit_code_channel.h"

#include <memory>
#include <stdexcept>

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include "core/debug_log.h"

namespace zarn {

int parseExitCode(const QByteArray& text)
{
    const QByteArray trimmed = text.trimmed();
    // Skips a sign, so "-7" is checked from index 1; empty text or a lone sign yields 0.
    qsizetype digitsFrom = (trimmed.startsWith('-') || trimmed.startsWith('+')) ? 1 : 0;
    if (trimmed.size() == digitsFrom)
        return 0;
    for (qsizetype i = digitsFrom; i < trimmed.size(); ++i)
        if (trimmed[i] < '0' || trimmed[i] > '9')
            return 0;
    // Digits alone can still exceed int: "99999999999" makes toInt fail and gives 0.
    bool ok = false;
    const int code = trimmed.toInt(&ok, 10);
    return ok ? code : 0;
}

ExitCodeChannel::ExitCodeChannel(QObject* parent) : QObject(parent) {}

ExitCodeChannel::~ExitCodeChannel() = default;

void ExitCodeChannel::listen()
{
    m_server = new QTcpServer(this);
    if (!m_server->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0))
        throw std::runtime_error("Cannot listen for the Python program's exit code: " +
                                 m_server->errorString().toStdString());
    debugLog("Python output TCP Server is listening on port ", m_server->serverPort());
    connect(m_server, &QTcpServer::newConnection, this, &ExitCodeChannel::accept);
}

quint16 ExitCodeChannel::port() const { return m_server ? m_server->serverPort() : 0; }

QString ExitCodeChannel::address() const
{
    return QStringLiteral("127.0.0.1:") + QString::number(port());
}

void ExitCodeChannel::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        debugLog("Connection from: ", socket->peerAddress().toString().toStdString(), ":",
                 socket->peerPort());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // Every byte is one character.
            m_buffer += socket->readAll();
        });
        // One socket can signal both an error and a disconnect, and close() can itself raise the
        // latter; the shared flag, set first, limits each socket to one report.
        auto finished = std::make_shared<bool>(false);
        auto finish = [this, socket, finished] {
            if (*finished)
                return;
            *finished = true;
            // Takes bytes not yet read, which close() would discard.
            m_buffer += socket->readAll();
            socket->close();
            socket->deleteLater();
            m_server->close();
            emit exitCodeReported(parseExitCode(m_buffer));
        };
        connect(socket, &QTcpSocket::disconnected, this, finish);
        connect(socket, &QTcpSocket::errorOccurred, this,
                [finish](QAbstractSocket::SocketError) { finish(); });
    }
}

} // namespace zarn
