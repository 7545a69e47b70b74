#pragma once
// An X server (Xvfb, without a window manager) on a display number it picks itself, for tests
// that drive the client in a real window; stopped when the test ends.
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QString>

namespace zarn::e2e {

class XServer {
public:
    static constexpr const char* kXvfb = "/usr/bin/Xvfb";

    explicit XServer(const QString& screen = QStringLiteral("1024x768x24"))
    {
        process_.start(QString::fromLatin1(kXvfb),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"), screen,
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QElapsedTimer timer;
        timer.start();
        while (!process_.canReadLine() && process_.state() != QProcess::NotRunning &&
               timer.elapsed() < kStartMs)
            process_.waitForReadyRead(100);
        const QString line = QString::fromLocal8Bit(process_.readLine()).trimmed();
        if (!line.isEmpty())
            display_ = QStringLiteral(":") + line;
    }
    ~XServer()
    {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", or empty when the server did not start.
    const QString& display() const { return display_; }

private:
    static constexpr int kStartMs = 15000;
    QProcess process_;
    QString display_;
};

} // namespace zarn::e2e
