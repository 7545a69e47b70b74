#pragma once
// A real desktop session for the end-to-end tests: the client binary on an X server (XServer),
// and a private D-Bus session bus with the accessibility bus on it. Each is stopped when its
// object goes.
#include <optional>
#include <string>
#include <utility>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QPoint>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include "x_server.h"

namespace zarn::e2e {

constexpr int kSessionWaitMs = 15000;

// Reads the first line `process` prints, waiting for it at most kSessionWaitMs.
inline QString firstLine(QProcess& process)
{
    QElapsedTimer timer;
    timer.start();
    while (!process.canReadLine() && process.state() != QProcess::NotRunning &&
           timer.elapsed() < kSessionWaitMs)
        process.waitForReadyRead(100);
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

inline void stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// A private session bus and, on it, the accessibility bus that screen readers and applications
// meet on (its launcher starts the bus and the registry). Its sockets live in a directory of its
// own.
class AccessibilityBus {
public:
    static inline const QString kDbusDaemon = QStringLiteral("/usr/bin/dbus-daemon");
    static inline const QString kLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");

    explicit AccessibilityBus(const QString& display)
    {
        session_.start(kDbusDaemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                     QStringLiteral("--print-address=1")});
        address_ = firstLine(session_);
        if (address_.isEmpty())
            return;
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        environment_.insert(QStringLiteral("DISPLAY"), display);
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        launcher_.setProcessEnvironment(environment_);
        launcher_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        launcher_.start(kLauncher, {QStringLiteral("--launch-immediately")});
        launcher_.waitForStarted(kSessionWaitMs);
    }
    ~AccessibilityBus()
    {
        // The launcher stops the accessibility bus it started; the registry leaves with it.
        stopProcess(launcher_);
        stopProcess(session_);
    }
    bool running() const
    {
        return !address_.isEmpty() && launcher_.state() == QProcess::Running;
    }
    // The environment of a process in this session.
    const QProcessEnvironment& environment() const { return environment_; }
    // The same for the client: Qt's bridge connects once the bus says a screen reader is there,
    // and this says so for good.
    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment environment = environment_;
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        return environment;
    }

private:
    QTemporaryDir runtime_;
    QProcess session_;
    QProcess launcher_;
    QString address_;
    QProcessEnvironment environment_;
};

// The client binary on the X server at `display`, connected to `address`.
class XClient {
public:
    XClient(const std::string& address, const QString& display,
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
    {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        environment.insert(QStringLiteral("DISPLAY"), display);
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(QString::fromLocal8Bit(qgetenv("ZARN_CLIENT")),
                       {QString::fromStdString(address)});
    }
    ~XClient()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool started() { return process_.waitForStarted(10000); }
    // The exit code once the client has ended by itself; absent if it did not end in time.
    std::optional<int> waitForExit()
    {
        QElapsedTimer timer;
        timer.start();
        while (process_.state() != QProcess::NotRunning) {
            if (timer.elapsed() > kSessionWaitMs)
                return std::nullopt;
            QTest::qWait(20);
        }
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

private:
    QProcess process_;
};

inline const QString kXdotool = QStringLiteral("/usr/bin/xdotool");

// What a screen reader's session here lacks (a program, or the AT-SPI bindings of the system's
// Python); empty when it can run.
inline std::string screenReaderSessionMissing()
{
    const QString python = QStringLiteral("/usr/bin/python3");
    for (const QString& program : {QString::fromLatin1(XServer::kXvfb), AccessibilityBus::kDbusDaemon,
                                   AccessibilityBus::kLauncher, python})
        if (!QFileInfo::exists(program))
            return program.toStdString() + " is not installed";
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"),
                         QStringLiteral("import gi; gi.require_version('Atspi', '2.0'); "
                                        "from gi.repository import Atspi")});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        return "the AT-SPI bindings for Python are not installed";
    return {};
}

// xdotool on `display`; its standard output.
inline std::string xdotool(const QString& display, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(kXdotool, arguments);
    if (!process.waitForFinished(10000))
        return {};
    return process.readAllStandardOutput().toStdString();
}

// Where the window whose title matches `title` (a regular expression) is on the screen, once it
// shows; absent when it does not show within `waitMs`.
inline std::optional<QPoint> windowPosition(const QString& display, const QString& title,
                                            int waitMs = kSessionWaitMs)
{
    std::string window;
    if (!QTest::qWaitFor([&] {
            window = xdotool(display, {QStringLiteral("search"), QStringLiteral("--name"), title});
            return !window.empty();
        }, waitMs))
        return std::nullopt;
    window = window.substr(0, window.find('\n'));
    const QRegularExpressionMatch position =
        QRegularExpression(QStringLiteral("Position: (\\d+),(\\d+)"))
            .match(QString::fromStdString(xdotool(
                display, {QStringLiteral("getwindowgeometry"), QString::fromStdString(window)})));
    if (!position.hasMatch())
        return std::nullopt;
    return QPoint(position.captured(1).toInt(), position.captured(2).toInt());
}

// Runs the AT-SPI script tests/e2e/`script` with `arguments` in the session of `bus`, turning
// this process's event loop meanwhile (a client under test answers the bus from it); its exit
// code (-1 when it did not finish) and what it printed.
inline std::pair<int, std::string> runAtspiScript(const AccessibilityBus& bus,
                                                  const QString& script,
                                                  const QStringList& arguments)
{
    QProcess run;
    run.setProcessEnvironment(bus.environment());
    run.start(QStringLiteral("/usr/bin/python3"),
              QStringList{QString::fromLocal8Bit(qgetenv("ZARN_SOURCE_DIR")) +
                          QStringLiteral("/tests/e2e/") + script} +
                  arguments);
    QElapsedTimer timer;
    timer.start();
    while (run.state() != QProcess::NotRunning && timer.elapsed() < 2 * kSessionWaitMs)
        QTest::qWait(50);
    const int code = run.state() == QProcess::NotRunning ? run.exitCode() : -1;
    return {code, run.readAllStandardOutput().toStdString()};
}

// tests/e2e/atspi_press.py with `arguments` (see runAtspiScript).
inline std::pair<int, std::string> runAtspiPress(const AccessibilityBus& bus,
                                                 const QStringList& arguments)
{
    return runAtspiScript(bus, QStringLiteral("atspi_press.py"), arguments);
}

} // namespace zarn::e2e
