#pragma once
// The client binary under test, started in developer mode with a page address on the offscreen
// platform (or on the X display given); killed when the test ends. With `debugLog` it runs with
// --debug and keeps its diagnostic log for the test to read. `environment` adds or replaces
// variables of the client's environment.
#include <string>

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtTest/QTest>

namespace zarn::e2e {

class ClientProcess {
public:
    explicit ClientProcess(const std::string& address, bool debugLog = false,
                           const QString& display = {},
                           const QProcessEnvironment& extraEnvironment = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(extraEnvironment);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           display.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        if (!display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), display);
        process_.setProcessEnvironment(environment);
        QStringList arguments{QString::fromStdString(address)};
        if (debugLog) {
            arguments << QStringLiteral("--debug");
            process_.setProcessChannelMode(QProcess::SeparateChannels);
            QObject::connect(&process_, &QProcess::readyReadStandardError,
                             [this] { log_ += process_.readAllStandardError().toStdString(); });
        } else {
            process_.setProcessChannelMode(QProcess::ForwardedChannels);
        }
        process_.start(QString::fromLocal8Bit(qgetenv("ZARN_CLIENT")), arguments);
    }
    ~ClientProcess()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    bool started() { return process_.waitForStarted(10000); }
    // Ends the client at once (SIGKILL), as a crash would, and waits for it to be gone.
    void kill()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    // True while the process runs; a crash or an exit ends it.
    bool running() const { return process_.state() == QProcess::Running; }

    // The diagnostic log so far (with `debugLog`).
    const std::string& log() const { return log_; }
    // Spins the event loop until the log holds `line`, or `guardMs` runs out.
    bool waitForLog(const std::string& line, int guardMs = 15000)
    {
        QElapsedTimer timer;
        timer.start();
        while (log_.find(line) == std::string::npos) {
            if (timer.elapsed() > guardMs || !running())
                return false;
            QTest::qWait(10);
        }
        return true;
    }

private:
    QProcess process_;
    std::string log_;
};

} // namespace zarn::e2e
