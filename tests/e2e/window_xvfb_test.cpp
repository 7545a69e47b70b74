// The client binary on a real X server (Xvfb, without a window manager) driven by the reference
// peer: the page's title, size, position and visibility reach the X window itself, read back
// with xwininfo. Skipped where Xvfb or xwininfo is not installed.
//
// Without a window manager the X server grants every placement and draws no frame, so the outer
// and inner geometry agree; states a window manager carries out (maximise, minimise, full
// screen) are not visible here and are covered on the offscreen platform.
#include <memory>
#include <optional>
#include <regex>
#include <string>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "peer_process.h"
#include "x_server.h"

namespace zarn::e2e {
namespace {

constexpr int kWaitMs = 15000;

const QString kXvfb = QString::fromLatin1(XServer::kXvfb);
const QString kXwininfo = QStringLiteral("/usr/bin/xwininfo");

class XClient {
public:
    XClient(const std::string& address, const QString& display)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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
            if (timer.elapsed() > kWaitMs)
                return std::nullopt;
            QTest::qWait(20);
        }
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

private:
    QProcess process_;
};

// What xwininfo says about the top-level window named `title`, or "" when there is none.
std::string windowInfo(const QString& display, const std::string& title)
{
    QProcess xwininfo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    xwininfo.setProcessEnvironment(environment);
    xwininfo.start(kXwininfo, {QStringLiteral("-name"), QString::fromStdString(title)});
    if (!xwininfo.waitForFinished(5000) || xwininfo.exitCode() != 0)
        return {};
    return xwininfo.readAllStandardOutput().toStdString();
}

// Spins the event loop until xwininfo's answer for `title` matches `pattern`.
bool waitForWindow(const QString& display, const std::string& title, const std::string& pattern)
{
    const std::regex expected(pattern);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kWaitMs) {
        if (std::regex_search(windowInfo(display, title), expected))
            return true;
        QTest::qWait(100);
    }
    return false;
}

Json pageUpdate(Json props)
{
    props["i"] = "page";
    return {{"action", "updateControlProps"}, {"payload", {{"props", Json::array({props})}}}};
}

TEST(WindowOnXServer, TitleGeometryAndVisibilityReachTheXWindow)
{
    if (!QFileInfo::exists(kXvfb) || !QFileInfo::exists(kXwininfo))
        GTEST_SKIP() << "Xvfb or xwininfo is not installed";
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";

    Json page = {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v"}},
                 {"title", "Zarn on X"}, {"windowwidth", "500"}, {"windowheight", "300"},
                 {"windowtop", "40"}, {"windowleft", "50"}};
    Json controls = {{"page", page}, {"v", {{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", Json::array()}}}};
    PeerProcess peer({"tcp", "", controls});
    ASSERT_TRUE(peer.running()) << peer.failure();
    XClient client(peer.address(), server.display());
    ASSERT_TRUE(client.started());
    ASSERT_EQ(peer.waitFor({{"action", "registerWebClient"}}, 1, kWaitMs / 1000.0).size(), 1u);

    EXPECT_TRUE(waitForWindow(server.display(), "Zarn on X",
                              R"(Absolute upper-left X:\s+50\n\s*Absolute upper-left Y:\s+40\n)"
                              R"([\s\S]*Width: 500\n\s*Height: 300\n[\s\S]*Map State: IsViewable)"))
        << windowInfo(server.display(), "Zarn on X");

    peer.send(pageUpdate({{"title", "Renamed"}, {"windowwidth", "640"}}));
    EXPECT_TRUE(waitForWindow(server.display(), "Renamed", R"(Width: 640\n\s*Height: 300\n)"))
        << windowInfo(server.display(), "Renamed");

    peer.send(pageUpdate({{"windowvisible", "false"}}));
    EXPECT_TRUE(waitForWindow(server.display(), "Renamed", R"(Map State: IsUnMapped)"));
    peer.send(pageUpdate({{"windowvisible", "true"}}));
    EXPECT_TRUE(waitForWindow(server.display(), "Renamed", R"(Map State: IsViewable)"));

    peer.send(pageUpdate({{"windowdestroy", "true"}}));
    EXPECT_EQ(client.waitForExit(), 0);
}

} // namespace
} // namespace zarn::e2e
