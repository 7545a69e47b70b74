#pragma once
// The loopback socket on which the Python program reports its exit code as decimal text. Each
// connection's bytes are collected; when it ends, the collected text is parsed and reported.

#include <QtCore/QByteArray>
#include <QtCore/QObject>

class QTcpServer;

namespace zarn {

// The trimmed text as a decimal integer (an optional sign, then digits); 0 when it is not one.
int parseExitCode(const QByteArray& text);

class ExitCodeChannel : public QObject {
    Q_OBJECT
public:
    explicit ExitCodeChannel(QObject* parent = nullptr);
    ~ExitCodeChannel() override;

    // Listens on 127.0.0.1 with a port the system picks. Throws std::runtime_error on failure.
    void listen();
    quint16 port() const;
    // "127.0.0.1:" and the port, for "ZARN_PYTHON_CALLBACK_SOCKET_ADDR".
    QString address() const;

signals:
    // Once per closed connection, after the listening socket was closed.
    void exitCodeReported(int code);

private:
    void accept();

    QTcpServer* m_server = nullptr;
    QByteArray m_buffer;
};

} // namespace zarn
