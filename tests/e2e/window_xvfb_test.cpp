// The client binary on a real X server (Xvfb) driven by the reference peer: the page's window
// attributes (an empty title too) reach the X window itself, read back with xwininfo and xprop,
// and the window events follow what happened to the window. Skipped where Xvfb, xwininfo or xprop
// is not installed.
//
// Every test runs in the setup that ZARN_TEST_WINDOW_MANAGER names: unset, the X server alone,
// which grants every placement, draws no frame and carries out no state (maximised, full
// screen); "openbox", the same server under openbox, which frames, places and changes states
// itself and answers requests asynchronously. ctest runs the tests once in each setup.
#include <memory>
#include <optional>
#include <regex>
#include <string>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QRect>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "page_messages.h"
#include "peer_process.h"
#include "x_server.h"
#include "x_session.h"

namespace zarn::e2e {
namespace {

constexpr int kWaitMs = 15000;
// How long a request is given to show an effect that must not come.
constexpr int kQuietMs = 1500;

const QString kXvfb = QString::fromLatin1(XServer::kXvfb);
const QString kXwininfo = QStringLiteral("/usr/bin/xwininfo");
const QString kXprop = QStringLiteral("/usr/bin/xprop");
const QString kOpenbox = QStringLiteral("/usr/bin/openbox");

bool managed()
{
    return qgetenv("ZARN_TEST_WINDOW_MANAGER") == "openbox";
}

// The output of an X utility run on `display`, or "" when it failed.
std::string runOn(const QString& display, const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(5000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().toStdString();
}

// Spins the event loop until `done` holds or the guard runs out.
template <typename Done> bool waitUntil(Done done, int guardMs = kWaitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > guardMs)
            return false;
        QTest::qWait(50);
    }
    return true;
}

// An X server, with openbox on it in the managed setup; stopped when the test ends.
class ManagedXServer {
public:
    ManagedXServer()
    {
        display_ = server_.display();
        if (display_.isEmpty() || !managed())
            return;
        // Each window manager keeps its session files to itself, apart from any run beside it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display_);
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            environment.insert(QString::fromLatin1(name), home_.path());
        manager_.setProcessEnvironment(environment);
        manager_.setProcessChannelMode(QProcess::ForwardedChannels);
        // The window manager is up once it has announced itself on the root window; one that
        // ended before that is started again.
        const auto announced = [this] {
            return runOn(display_, kXprop,
                         {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                       .find("window id") != std::string::npos;
        };
        for (int attempt = 0; attempt < 3; ++attempt) {
            manager_.start(kOpenbox, {});
            if (waitUntil(
                    [&] { return announced() || manager_.state() == QProcess::NotRunning; }) &&
                announced())
                return;
            manager_.kill();
            manager_.waitForFinished(5000);
        }
        display_.clear();
    }
    ~ManagedXServer()
    {
        if (manager_.state() == QProcess::NotRunning)
            return;
        manager_.terminate();
        if (!manager_.waitForFinished(5000))
            manager_.kill();
    }
    // ":N", or empty when the server or its window manager did not start.
    const QString& display() const { return display_; }

private:
    XServer server_;
    QTemporaryDir home_;
    QProcess manager_;
    QString display_;
};

// The client's window on the X server, found by its title.
class XWindow {
public:
    XWindow(QString display, std::string title)
        : display_(std::move(display)), title_(std::move(title))
    {
    }

    std::string info() const
    {
        return runOn(display_, kXwininfo,
                     {QStringLiteral("-name"), QString::fromStdString(title_)});
    }
    std::string property(const char* name) const
    {
        return runOn(
            display_, kXprop,
            {QStringLiteral("-name"), QString::fromStdString(title_), QString::fromLatin1(name)});
    }
    bool exists() const { return !info().empty(); }
    bool viewable() const { return info().find("Map State: IsViewable") != std::string::npos; }
    // The outer rectangle: the client area and the frame the window manager publishes.
    QRect outer() const
    {
        const std::string text = info();
        const auto number = [&](const char* label) {
            std::smatch match;
            const std::regex pattern(std::string(label) + R"(:\s+(-?\d+))");
            return std::regex_search(text, match, pattern) ? std::stoi(match[1]) : -1;
        };
        QRect client(number("Absolute upper-left X"), number("Absolute upper-left Y"),
                     number("Width"), number("Height"));
        std::smatch match;
        const std::string extents = property("_NET_FRAME_EXTENTS");
        const std::regex pattern(R"(= (\d+), (\d+), (\d+), (\d+))");
        if (std::regex_search(extents, match, pattern))
            client = client.marginsAdded(QMargins(std::stoi(match[1]), std::stoi(match[3]),
                                                  std::stoi(match[2]), std::stoi(match[4])));
        return client;
    }
    bool hasState(const char* state) const
    {
        return property("_NET_WM_STATE").find(state) != std::string::npos;
    }
    // Spins the event loop until `check` holds for this window.
    template <typename Check> bool waitFor(Check check) const
    {
        return waitUntil([&] { return check(*this); });
    }

private:
    QString display_;
    std::string title_;
};

class WindowOnXServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const QString& tool : {kXvfb, kXwininfo, kXprop})
            if (!QFileInfo::exists(tool))
                GTEST_SKIP() << tool.toStdString() << " is not installed";
        if (managed() && !QFileInfo::exists(kOpenbox))
            GTEST_SKIP() << "openbox is not installed";
        server = std::make_unique<ManagedXServer>();
        ASSERT_FALSE(server->display().isEmpty())
            << "the X server or its window manager did not start";
    }

    void start(const Json& pageAttrs, const std::optional<QString>& hideVariable = std::nullopt)
    {
        peer = std::make_unique<PeerProcess>(PeerProcess::Options{"tcp", "", pageTree(pageAttrs)});
        ASSERT_TRUE(peer->running()) << peer->failure();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (hideVariable)
            environment.insert(*hideVariable, QString());
        client = std::make_unique<XClient>(peer->address(), server->display(), environment);
        ASSERT_TRUE(client->started());
        ASSERT_EQ(peer->waitFor({{"action", "registerWebClient"}}, 1, kWaitMs / 1000.0).size(), 1u);
    }

    XWindow window(const std::string& title) const { return XWindow(server->display(), title); }

    // The page attributes written back with the latest "window_event" named `name`, once one
    // came whose attributes have `attribute` at `value`; null when none came in time.
    Json windowEvent(const std::string& name, const std::string& attribute,
                     const std::string& value, int guardMs = kWaitMs)
    {
        Json found = nullptr;
        waitUntil(
            [&] {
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
                        found = written;
                    }
                }
                return found.is_object();
            },
            guardMs);
        return found;
    }
    bool anyWindowEvent(const std::string& name)
    {
        for (const Json& message : peer->received())
            if (message.value("action", "") == "pageEventFromWeb" &&
                message["payload"].value("eventName", "") == "window_event" &&
                message["payload"].value("eventData", "") == name)
                return true;
        return false;
    }

    std::unique_ptr<ManagedXServer> server;
    std::unique_ptr<PeerProcess> peer;
    std::unique_ptr<XClient> client;
};

TEST_F(WindowOnXServer, TitleGeometryAndVisibilityReachTheXWindow)
{
    start({{"title", "Zarn on X"},
           {"windowwidth", "500"},
           {"windowheight", "300"},
           {"windowtop", "40"},
           {"windowleft", "50"}});
    const XWindow x = window("Zarn on X");
    EXPECT_TRUE(x.waitFor([](const XWindow& w) {
        return w.viewable() && w.outer() == QRect(50, 40, 500, 300);
    })) << x.info()
        << x.property("_NET_FRAME_EXTENTS");

    peer->send(pageUpdate({{"title", "Renamed"}, {"windowwidth", "640"}}));
    const XWindow renamed = window("Renamed");
    EXPECT_TRUE(renamed.waitFor([](const XWindow& w) {
        return w.outer().size() == QSize(640, 300);
    })) << renamed.info();

    peer->send(pageUpdate({{"windowvisible", "false"}}));
    EXPECT_TRUE(renamed.waitFor([](const XWindow& w) { return w.exists() && !w.viewable(); }));
    peer->send(pageUpdate({{"windowvisible", "true"}}));
    EXPECT_TRUE(renamed.waitFor([](const XWindow& w) { return w.viewable(); }));

    // An empty title is the X window's name too, not the application's.
    std::smatch id;
    const std::string info = renamed.info();
    ASSERT_TRUE(std::regex_search(info, id, std::regex(R"(Window id: (0x[0-9a-f]+))"))) << info;
    const QString windowId = QString::fromStdString(id[1]);
    const auto names = [&] {
        return runOn(server->display(), kXprop,
                     {QStringLiteral("-id"), windowId, QStringLiteral("WM_NAME"),
                      QStringLiteral("_NET_WM_NAME")});
    };
    peer->send(pageUpdate({{"title", ""}}));
    EXPECT_TRUE(waitUntil([&] {
        return names() == "WM_NAME(STRING) = \n_NET_WM_NAME(UTF8_STRING) = \n";
    })) << names();
    peer->send(pageUpdate({{"title", "Renamed"}}));
    EXPECT_TRUE(renamed.waitFor([](const XWindow& w) { return w.viewable(); }));

    peer->send(pageUpdate({{"windowdestroy", "true"}}));
    EXPECT_EQ(client->waitForExit(), 0);
}

// A window hidden at start still registers (it draws no frame to wait for), and shows when the
// page asks; hiding the app also keeps it off the taskbar as a normal window.
TEST_F(WindowOnXServer, HiddenStartRegistersAndShowsWhenThePageSaysSo)
{
    for (const char* variable : {"ZARN_HIDE_WINDOW_ON_START", "ZARN_HIDE_APP_ON_START"}) {
        SCOPED_TRACE(variable);
        start({{"title", "Hidden"}}, QString::fromLatin1(variable));
        const XWindow x = window("Hidden");
        ASSERT_TRUE(x.waitFor([](const XWindow& w) { return w.exists(); }));
        QTest::qWait(kQuietMs);
        EXPECT_FALSE(x.viewable());
        peer->send(pageUpdate({{"windowvisible", "true"}}));
        EXPECT_TRUE(x.waitFor([](const XWindow& w) { return w.viewable(); })) << x.info();
        const bool offTheTaskbar = std::string(variable) == "ZARN_HIDE_APP_ON_START";
        EXPECT_EQ(x.hasState("_NET_WM_STATE_SKIP_TASKBAR"), offTheTaskbar)
            << x.property("_NET_WM_STATE");
        EXPECT_NE(x.property("_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_NORMAL"),
                  std::string::npos);
        client.reset();
        peer.reset();
    }
}

// Maximising and full screen are the window manager's: the events report what it did, the
// client's own reports are no new requests, and a size asked meanwhile waits for the window to
// be back in its normal state. Without a window manager nothing happens and nothing is reported.
TEST_F(WindowOnXServer, StatesFollowTheWindowManagerAndHeldSizesWait)
{
    start({{"title", "States"},
           {"windowwidth", "600"},
           {"windowheight", "400"},
           {"windowtop", "30"},
           {"windowleft", "40"}});
    const XWindow x = window("States");
    ASSERT_TRUE(x.waitFor([](const XWindow& w) { return w.outer() == QRect(40, 30, 600, 400); }))
        << x.info();

    peer->send(pageUpdate({{"windowmaximized", "true"}}));
    if (managed()) {
        const Json written = windowEvent("maximize", "windowmaximized", "true");
        ASSERT_TRUE(written.is_object());
        EXPECT_EQ(written["windowwidth"], "1024.0");
        // It stays maximised, with its title bar on the screen.
        QTest::qWait(kQuietMs);
        EXPECT_TRUE(x.hasState("_NET_WM_STATE_MAXIMIZED_VERT")) << x.property("_NET_WM_STATE");
        EXPECT_TRUE(x.hasState("_NET_WM_STATE_MAXIMIZED_HORZ"));
        EXPECT_EQ(x.outer(), QRect(0, 0, 1024, 768));
        EXPECT_FALSE(anyWindowEvent("unmaximize"));

        peer->send(pageUpdate({{"windowmaximized", "false"}}));
        ASSERT_TRUE(windowEvent("unmaximize", "windowmaximized", "false").is_object());
        EXPECT_TRUE(x.waitFor([](const XWindow& w) { return w.outer().size() == QSize(600, 400); }))
            << x.info();
    } else {
        QTest::qWait(kQuietMs);
        EXPECT_FALSE(anyWindowEvent("maximize"));
        EXPECT_EQ(x.outer(), QRect(40, 30, 600, 400));
        peer->send(pageUpdate({{"windowmaximized", "false"}}));
    }

    // A size asked during full screen applies once it is left; leaving does not keep the
    // screen's size.
    peer->send(pageUpdate({{"windowfullscreen", "true"}}));
    if (managed()) {
        const Json written = windowEvent("enter-full-screen", "windowfullscreen", "true");
        ASSERT_TRUE(written.is_object());
        EXPECT_TRUE(x.waitFor([](const XWindow& w) { return w.outer() == QRect(0, 0, 1024, 768); }))
            << x.info();
    }
    peer->send(pageUpdate({{"windowwidth", "500"}, {"windowheight", "350"}}));
    QTest::qWait(kQuietMs);
    if (managed())
        EXPECT_EQ(x.outer(), QRect(0, 0, 1024, 768));
    else
        EXPECT_EQ(x.outer().size(), QSize(600, 400));
    peer->send(pageUpdate({{"windowfullscreen", "false"}}));
    if (managed())
        EXPECT_TRUE(windowEvent("leave-full-screen", "windowfullscreen", "false").is_object());
    else
        EXPECT_FALSE(anyWindowEvent("enter-full-screen"));
    EXPECT_TRUE(x.waitFor([](const XWindow& w) { return w.outer().size() == QSize(500, 350); }))
        << x.info() << x.property("_NET_FRAME_EXTENTS");
    EXPECT_FALSE(x.hasState("_NET_WM_STATE_FULLSCREEN"));
}

// A window the user may not resize still takes the page's sizes; moving can be forbidden, and
// the title bar brings a frameless window's frame back.
TEST_F(WindowOnXServer, ResizableMovableAndFrameReachTheWindowManager)
{
    start({{"title", "Hints"}, {"windowwidth", "600"}, {"windowheight", "400"}});
    const XWindow x = window("Hints");
    ASSERT_TRUE(x.waitFor([](const XWindow& w) { return w.outer().size() == QSize(600, 400); }))
        << x.info();

    // Openbox draws a thinner bottom edge on a window that cannot be resized: the width is
    // compared, which that frame change leaves alone.
    peer->send(pageUpdate({{"windowresizable", "false"}}));
    peer->send(pageUpdate({{"windowwidth", "520"}, {"windowheight", "380"}}));
    ASSERT_TRUE(x.waitFor([](const XWindow& w) { return w.outer().width() == 520; }))
        << x.info() << x.property("_NET_FRAME_EXTENTS");
    const auto fixed = [](const XWindow& w) {
        const std::string hints = w.property("WM_NORMAL_HINTS");
        std::smatch minimum, maximum;
        return std::regex_search(hints, minimum, std::regex(R"(minimum size: (\d+ by \d+))")) &&
               std::regex_search(hints, maximum, std::regex(R"(maximum size: (\d+ by \d+))")) &&
               minimum[1] == maximum[1];
    };
    EXPECT_TRUE(x.waitFor(fixed)) << x.property("WM_NORMAL_HINTS");
    peer->send(pageUpdate({{"windowresizable", "true"}}));
    EXPECT_TRUE(x.waitFor([&](const XWindow& w) { return !fixed(w); }))
        << x.property("WM_NORMAL_HINTS");
    EXPECT_EQ(x.outer().width(), 520);

    // Motif functions: with bit 0 ("all") set the listed ones are taken away.
    const auto movable = [](const XWindow& w) {
        std::smatch match;
        const std::string hints = w.property("_MOTIF_WM_HINTS");
        if (!std::regex_search(hints, match, std::regex(R"(= 0x[0-9a-f]+, 0x([0-9a-f]+))")))
            return true;
        const unsigned functions = std::stoul(match[1], nullptr, 16);
        return bool(functions & 1) != bool(functions & 4);
    };
    peer->send(pageUpdate({{"windowmovable", "false"}}));
    EXPECT_TRUE(x.waitFor([&](const XWindow& w) { return !movable(w); }))
        << x.property("_MOTIF_WM_HINTS");
    if (managed())
        EXPECT_TRUE(x.waitFor([](const XWindow& w) {
            return w.property("_NET_WM_ALLOWED_ACTIONS").find("_NET_WM_ACTION_MOVE") ==
                   std::string::npos;
        })) << x.property("_NET_WM_ALLOWED_ACTIONS");
    peer->send(pageUpdate({{"windowmovable", "true"}}));
    EXPECT_TRUE(x.waitFor(movable)) << x.property("_MOTIF_WM_HINTS");

    if (managed()) {
        const auto framed = [](const XWindow& w) {
            const std::string extents = w.property("_NET_FRAME_EXTENTS");
            return !extents.empty() && extents.find("= 0, 0, 0, 0") == std::string::npos;
        };
        ASSERT_TRUE(x.waitFor(framed));
        peer->send(pageUpdate({{"windowframeless", "true"}}));
        EXPECT_TRUE(x.waitFor([&](const XWindow& w) { return !framed(w); }));
        peer->send(pageUpdate({{"windowtitlebarhidden", "false"}}));
        EXPECT_TRUE(x.waitFor(framed)) << x.property("_NET_FRAME_EXTENTS");
    }
}

// Taking the focus away hands it to the next window; a window manager would otherwise give a
// focus sent nowhere straight back.
TEST_F(WindowOnXServer, FocusFalseHandsTheFocusToTheNextWindow)
{
    const QString xev = QStringLiteral("/usr/bin/xev");
    if (!managed())
        GTEST_SKIP() << "without a window manager the keyboard focus follows the pointer";
    if (!QFileInfo::exists(xev))
        GTEST_SKIP() << "xev is not installed";
    start({{"title", "Focus"}});
    const XWindow x = window("Focus");
    ASSERT_TRUE(x.waitFor([](const XWindow& w) { return w.viewable(); }));
    std::smatch match;
    const std::string info = x.info();
    ASSERT_TRUE(std::regex_search(info, match, std::regex(R"(Window id: (0x[0-9a-f]+))")));
    const std::string id = match[1];
    const auto active = [&] {
        return runOn(server->display(), kXprop,
                     {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    };

    // Another window to hand the focus to.
    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), server->display());
    other.setProcessEnvironment(environment);
    other.setStandardOutputFile(QProcess::nullDevice());
    other.start(xev, {QStringLiteral("-geometry"), QStringLiteral("100x100+900+600")});
    ASSERT_TRUE(waitUntil([&] { return active().find(id) == std::string::npos; })) << active();
    // The page hears of it before it asks for the focus back.
    ASSERT_TRUE(windowEvent("blur", "windowfocused", "false").is_object());

    peer->send(pageUpdate({{"windowfocused", "true"}}));
    ASSERT_TRUE(waitUntil([&] { return active().find(id) != std::string::npos; })) << active();
    ASSERT_TRUE(windowEvent("focus", "windowfocused", "true").is_object());
    peer->send(pageUpdate({{"windowfocused", "false"}}));
    EXPECT_TRUE(waitUntil([&] { return active().find(id) == std::string::npos; })) << active();
    other.kill();
    other.waitForFinished(5000);
}

} // namespace
} // namespace zarn::e2e
