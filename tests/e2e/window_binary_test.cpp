// The client binary's desktop window driven by the reference peer: window attributes of the page
// change the real window, and the window's events come back as "window_event" page events after
// the eight written-back page attributes.
//
// The client runs on the offscreen platform, which has no window manager: it keeps window
// states, sizes and positions as asked and reports them back, but nothing is drawn for
// decorations, a minimised window stays mapped, and no user can press a close button. The title
// has no event of its own; it is read from the client's diagnostic log.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "page_messages.h"
#include "peer_process.h"

namespace zarn::e2e {
namespace {

// Drives the real client process through a reference peer and checks what its window did. A test
// starts the peer with a small page tree, launches the client against it and waits for its
// registration; only then does it send attribute changes built by pageUpdate(). Results come back
// by two routes: messages the peer received, which windowEvent() searches, and the client's own
// log or exit code. The waits for these results share a limit of 15 seconds and keep the Qt event
// loop turning, so that process output is collected meanwhile. The launcher test adds a private
// D-Bus bus, handed to the client through its environment.
constexpr double kWaitS = 15.0;

// The client under test with its diagnostic log kept; killed when the test ends.
class LoggingClient {
public:
    explicit LoggingClient(const std::string& address,
                           const std::vector<std::pair<QString, QString>>& extraEnvironment = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        // Extra variables go in last, so they win over both the inherited environment and the two
        // settings above.
        for (const auto& [name, value] : extraEnvironment)
            environment.insert(name, value);
        process_.setProcessEnvironment(environment);
        // Separate channels keep standard output out of the log that waitForLog() searches.
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        // Connected before the start so that the first lines are not missed. The log grows as
        // QProcess handles its events, which is why the waits below spin the loop instead of
        // sleeping.
        QObject::connect(&process_, &QProcess::readyReadStandardError,
                         [this] { log_ += process_.readAllStandardError().toStdString(); });
        // ZARN_CLIENT holds the path of the binary. When it is unset the path is empty, the start
        // fails and started() returns false.
        process_.start(QString::fromLocal8Bit(qgetenv("ZARN_CLIENT")),
                       {QString::fromStdString(address), QStringLiteral("--debug")});
    }
    ~LoggingClient()
    {
        process_.kill();
        // kill() returns at once; the wait lets the process end before its QProcess is destroyed.
        process_.waitForFinished(5000);
    }
    bool started() { return process_.waitForStarted(10000); }

    // Spins the event loop until the log holds `line` or the guard runs out.
    bool waitForLog(const std::string& line)
    {
        QElapsedTimer timer;
        timer.start();
        // The search covers the whole log since the start, so a line written before this call
        // satisfies it at once.
        while (log_.find(line) == std::string::npos) {
            if (timer.elapsed() > kWaitS * 1000)
                return false;
            QTest::qWait(20);
        }
        return true;
    }
    // Spins the event loop until the client has ended; its exit code, or -1 if it did not end.
    int waitForExit()
    {
        QElapsedTimer timer;
        timer.start();
        while (process_.state() != QProcess::NotRunning) {
            if (timer.elapsed() > kWaitS * 1000)
                return -1;
            QTest::qWait(20);
        }
        // exitCode() has a meaning only after a normal exit, so a crash also gives -1 and cannot
        // pass for a clean exit with 0.
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    bool running() const { return process_.state() == QProcess::Running; }
    const std::string& log() const { return log_; }

private:
    QProcess process_;
    std::string log_;
};

// Attributes the tests require together in one write-back; windowEvent() recognises such a
// write-back by windowwidth alone.
const char* const kWrittenBack[] = {"windowwidth",     "windowheight",    "windowtop",
                                    "windowleft",      "windowminimized", "windowmaximized",
                                    "windowfocused",   "windowfullscreen"};

class WindowBinaryTest : public ::testing::Test {
protected:
    void start(const Json& pageAttrs,
               const std::vector<std::pair<QString, QString>>& extraEnvironment = {})
    {
        // The starting attributes are in the peer's tree before the client exists, so a setting
        // such as windowpreventclose needs no later update.
        peer = std::make_unique<PeerProcess>(PeerProcess::Options{"tcp", "", pageTree(pageAttrs)});
        ASSERT_TRUE(peer->running()) << peer->failure();
        client = std::make_unique<LoggingClient>(peer->address(), extraEnvironment);
        ASSERT_TRUE(client->started());
        // Updates sent by the tests must find a registered client, so start() does not return
        // successfully before the registration is seen.
        ASSERT_EQ(peer->waitFor({{"action", "registerWebClient"}}, 1, kWaitS).size(), 1u);
    }

    // Waits for a "window_event" named `name` after whose written-back page attributes
    // `attribute` reads `value`, and returns those attributes (null when none came).
    Json windowEvent(const std::string& name, const std::string& attribute,
                     const std::string& value)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < kWaitS * 1000) {
            // Each round replays the received messages from the beginning, so the remembered
            // write-back is reset too. It then holds the latest one before the event being looked
            // at. With write-back 640.0, "resized", write-back 500.0, "resized", a search for
            // width 500.0 passes over the first event and returns the second write-back. Messages
            // are not consumed, so an older match still counts in a later call.
            Json written = nullptr;
            for (const Json& message : peer->received()) {
                const std::string action = message.value("action", "");
                if (action == "updateControlProps") {
                    for (const Json& props : message["payload"]["props"])
                        if (props.value("i", "") == "page" && props.contains("windowwidth"))
                            written = props;
                } else if (action == "pageEventFromWeb" &&
                           message["payload"].value("eventName", "") == "window_event" &&
                           message["payload"].value("eventData", "") == name &&
                           written.is_object() && written.value(attribute, "") == value) {
                    return written;
                }
            }
            QTest::qWait(50);
        }
        return nullptr;
    }

    std::unique_ptr<PeerProcess> peer;
    std::unique_ptr<LoggingClient> client;
};

TEST_F(WindowBinaryTest, PageWindowAttributesChangeTheWindowAndEventsComeBack)
{
    start({{"title", "Window test"}});
    EXPECT_TRUE(client->waitForLog("setWindowTitle(Window test)")) << client->log();

    peer->send(pageUpdate({{"windowwidth", "640"}, {"windowheight", "480"}}));
    // Sizes are sent as whole numbers but come back with a decimal, and the comparison is on text,
    // so "640" would not match here.
    Json written = windowEvent("resized", "windowwidth", "640.0");
    ASSERT_FALSE(written.is_null()) << client->log();
    for (const char* name : kWrittenBack)
        EXPECT_TRUE(written.contains(name)) << name;
    EXPECT_EQ(written["windowwidth"], "640.0");
    // The search matched on the width alone, so the height needs its own check.
    EXPECT_EQ(written["windowheight"], "480.0");
    EXPECT_EQ(written["windowmaximized"], "false");

    peer->send(pageUpdate({{"windowtop", "50"}, {"windowleft", "60"}}));
    written = windowEvent("moved", "windowtop", "50.0");
    ASSERT_FALSE(written.is_null()) << client->log();
    EXPECT_EQ(written["windowtop"], "50.0");
    EXPECT_EQ(written["windowleft"], "60.0");

    // A maximum below the current size shrinks the window; a minimum above it grows it.
    peer->send(pageUpdate({{"windowmaxwidth", "500"}, {"windowmaxheight", "400"}}));
    // From 640 x 480, the limits of 500 and 400 bring the window to 500 x 400.
    written = windowEvent("resized", "windowwidth", "500.0");
    ASSERT_FALSE(written.is_null()) << client->log();
    EXPECT_EQ(written["windowwidth"], "500.0");
    EXPECT_EQ(written["windowheight"], "400.0");
    // The maximum is lifted with -1 in the same update, because a minimum width of 700 contradicts
    // the maximum of 500 still in force. The window then grows from 500 x 400 to 700 x 450.
    peer->send(pageUpdate({{"windowmaxwidth", "-1"}, {"windowmaxheight", "-1"},
                           {"windowminwidth", "700"}, {"windowminheight", "450"}}));
    written = windowEvent("resized", "windowwidth", "700.0");
    ASSERT_FALSE(written.is_null()) << client->log();
    EXPECT_EQ(written["windowwidth"], "700.0");
    EXPECT_EQ(written["windowheight"], "450.0");

    peer->send(pageUpdate({{"windowmaximized", "true"}}));
    written = windowEvent("maximize", "windowmaximized", "true");
    ASSERT_FALSE(written.is_null()) << client->log();
    EXPECT_EQ(written["windowmaximized"], "true");
    peer->send(pageUpdate({{"windowmaximized", "false"}}));
    written = windowEvent("unmaximize", "windowmaximized", "false");
    ASSERT_FALSE(written.is_null()) << client->log();
    EXPECT_EQ(written["windowmaximized"], "false");

    peer->send(pageUpdate({{"windowminimized", "true"}}));
    written = windowEvent("minimize", "windowminimized", "true");
    ASSERT_FALSE(written.is_null()) << client->log();
    EXPECT_EQ(written["windowminimized"], "true");
    peer->send(pageUpdate({{"windowminimized", "false"}, {"windowmaximized", "false"}}));
    written = windowEvent("restore", "windowminimized", "false");
    ASSERT_FALSE(written.is_null()) << client->log();
    EXPECT_EQ(written["windowminimized"], "false");

    peer->send(pageUpdate({{"windowfullscreen", "true"}}));
    written = windowEvent("enter-full-screen", "windowfullscreen", "true");
    ASSERT_FALSE(written.is_null()) << client->log();
    EXPECT_EQ(written["windowfullscreen"], "true");
    peer->send(pageUpdate({{"windowfullscreen", "false"}}));
    written = windowEvent("leave-full-screen", "windowfullscreen", "false");
    ASSERT_FALSE(written.is_null()) << client->log();
    EXPECT_EQ(written["windowfullscreen"], "false");

    peer->send(pageUpdate({{"windowvisible", "false"}}));
    // Visibility is followed through the log, as the title is, and not through a window event.
    EXPECT_TRUE(client->waitForLog("hideWindow()"));
    peer->send(pageUpdate({{"windowvisible", "true"}}));
    EXPECT_TRUE(client->waitForLog("showWindow()")) << client->log();
    // Hiding the client's window must not end the process.
    EXPECT_TRUE(client->running());
}

TEST_F(WindowBinaryTest, PreventedCloseBecomesACloseEventAndDestroyEndsTheClient)
{
    start({{"windowpreventclose", "true"}});
    peer->send(pageUpdate({{"windowclose", "1"}}));
    // windowEvent() needs some attribute to match; an unminimised window satisfies this one, so
    // the event name decides.
    const Json written = windowEvent("close", "windowminimized", "false");
    ASSERT_FALSE(written.is_null()) << client->log();
    for (const char* name : kWrittenBack)
        EXPECT_TRUE(written.contains(name)) << name;
    EXPECT_TRUE(client->running());

    // Prevention is still switched on here, so this shows that destroy ends the client in spite of
    // it.
    peer->send(pageUpdate({{"windowdestroy", "true"}}));
    EXPECT_EQ(client->waitForExit(), 0) << client->log();
}

TEST_F(WindowBinaryTest, CloseWithoutPreventionEndsTheClient)
{
    start({});
    peer->send(pageUpdate({{"windowclose", "1"}}));
    EXPECT_EQ(client->waitForExit(), 0) << client->log();
    // The client has already exited, so it can send nothing more; a close without prevention must
    // not have been announced as an event.
    for (const Json& message : peer->received())
        if (message.value("action", "") == "pageEventFromWeb")
            EXPECT_NE(message["payload"].value("eventData", ""), "close");
}

// A private session bus with a monitor on it; stopped when the test ends.
class SessionBus {
public:
    SessionBus()
    {
        // --nofork keeps the daemon a direct child, so killing this process stops the bus, and
        // --print-address=1 writes the bus address to standard output, where it is read below.
        daemon_.start(QStringLiteral("/usr/bin/dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        // Early returns leave address_ empty, which is how the test learns that the bus is
        // unusable.
        if (!daemon_.waitForStarted(5000))
            return;
        QElapsedTimer timer;
        timer.start();
        // The address is usable only as a complete line, so reading waits for the newline, for
        // about 10 seconds at most.
        while (!daemon_.canReadLine() && timer.elapsed() < 10000)
            daemon_.waitForReadyRead(100);
        address_ = QString::fromLocal8Bit(daemon_.readLine()).trimmed();
        if (address_.isEmpty())
            return;
        QObject::connect(&monitor_, &QProcess::readyReadStandardOutput,
                         [this] { output_ += monitor_.readAllStandardOutput().toStdString(); });
        // The match rule narrows the monitor to launcher-entry signals, which keeps unrelated bus
        // traffic from satisfying a text search.
        monitor_.start(QStringLiteral("/usr/bin/dbus-monitor"),
                       {QStringLiteral("--address"), address_,
                        QStringLiteral("type='signal',interface='com.canonical.Unity.LauncherEntry'")});
        monitor_.waitForStarted(5000);
    }
    ~SessionBus()
    {
        // The monitor goes first because it is connected to the daemon.
        for (QProcess* process : {&monitor_, &daemon_}) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    const QString& address() const { return address_; }
    // Spins the event loop until the monitor has printed `text`.
    bool waitForOutput(const std::string& text)
    {
        QElapsedTimer timer;
        timer.start();
        while (output_.find(text) == std::string::npos) {
            if (timer.elapsed() > kWaitS * 1000)
                return false;
            QTest::qWait(20);
        }
        return true;
    }
    const std::string& output() const { return output_; }

private:
    QProcess daemon_;
    QProcess monitor_;
    QString address_;
    std::string output_;
};

// Taskbar progress and badge go to the desktop's launcher as an "Update" of the application's
// launcher entry on the session bus.
TEST_F(WindowBinaryTest, ProgressAndBadgeReachTheLauncherEntry)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/dbus-daemon")) ||
        !QFileInfo::exists(QStringLiteral("/usr/bin/dbus-monitor")))
        GTEST_SKIP() << "dbus-daemon or dbus-monitor is not installed";
    SessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    // This replaces any inherited session bus address, so the client talks to the private bus and
    // not to the desktop's own.
    start({}, {{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address()}});

    peer->send(pageUpdate({{"windowprogressbar", "0.25"}}));
    // dbus-monitor prints each value with its type, so this checks that the text "0.25" was sent
    // as a double.
    ASSERT_TRUE(bus.waitForOutput("double 0.25")) << bus.output();
    EXPECT_NE(bus.output().find("member=Update"), std::string::npos);
    EXPECT_NE(bus.output().find("string \"progress-visible\""), std::string::npos);

    peer->send(pageUpdate({{"windowbadgelabel", "7"}}));
    // The label travels to the client as text, but the launcher receives it as a 64-bit count.
    ASSERT_TRUE(bus.waitForOutput("int64 7")) << bus.output();
    EXPECT_NE(bus.output().find("string \"count-visible\""), std::string::npos);
}

} // namespace
} // namespace zarn::e2e
