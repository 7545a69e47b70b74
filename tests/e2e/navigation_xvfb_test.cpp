// A navigation bar in the real window: a click on a destination with the pointer of an X
// session sends "change" with its index to the reference peer, and a screen reader sees the bar
// as a tab list of named tabs with the chosen one selected. Skipped where the session's programs
// are not installed.
#include <optional>
#include <string>

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include "peer_process.h"
#include "x_session.h"

namespace zarn::e2e {
namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

// The parent is fixed to "nav", so each id made here must also stand in the child list of that
// record.
Json destination(const std::string& id, const char* icon, const char* label)
{
    return {{"i", id}, {"p", "nav"}, {"t", "navigationbardestination"}, {"c", Json::array()},
            {"icon", icon}, {"label", label}};
}

// The pointer part needs only the X server and xdotool. The screen reader part comes last and
// looks at the state the click left behind, so it depends on the click having worked.
TEST(NavigationOnXServer, AClickOnADestinationSendsChangeAndScreenReadersSeeTabs)
{
    for (const QString& program : {QString::fromLatin1(XServer::kXvfb), kXdotool})
        if (!QFileInfo::exists(program))
            GTEST_SKIP() << program.toStdString() << " is not installed";
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    const bool screenReader = screenReaderSessionMissing().empty();
    // Filled only when the session's programs are there. It lives to the end of the test because
    // both the client and the later script use its environment.
    std::optional<AccessibilityBus> bus;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (screenReader) {
        bus.emplace(server.display());
        ASSERT_TRUE(bus->running()) << "the accessibility bus did not start";
        environment = bus->environment();
        // Makes Qt turn its accessibility support on without waiting for an assistive program to
        // announce itself.
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    }

    Json controls = {
        {"page", {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v"}}, {"title", "Navigation"},
                  {"windowwidth", "480"}, {"windowheight", "360"}}},
        {"v", {{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", {"nav"}}}},
        {"nav", {{"i", "nav"}, {"p", "v"}, {"t", "navigationbar"}, {"c", {"d0", "d1", "d2"}}}},
        {"d0", destination("d0", "explore", "Explore")},
        {"d1", destination("d1", "commute", "Commute")},
        {"d2", destination("d2", "bookmark", "Saved")}};
    PeerProcess peer({"tcp", "", controls});
    ASSERT_TRUE(peer.running()) << peer.failure();
    XClient client(peer.address(), server.display(), environment);
    ASSERT_TRUE(client.started());
    ASSERT_EQ(peer.waitFor({{"action", "registerWebClient"}}, 1, kSessionWaitMs / 1000.0).size(),
              1u);

    // Where the window is and how big.
    std::string window;
    // The window appears some time after the client registers, so the search is repeated until it
    // prints something.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        window = xdotool(server.display(), {"search", "--name", "^Navigation$"});
        return !window.empty();
    }, kSessionWaitMs));
    // xdotool prints one window id per line; the first is kept.
    window = window.substr(0, window.find('\n'));
    QRegularExpressionMatch geometry;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The position and the geometry stand on separate lines of the output, so the dot has to
        // match line breaks as well.
        geometry = QRegularExpression(QStringLiteral("Position: (\\d+),(\\d+).*Geometry: (\\d+)x(\\d+)"),
                                      QRegularExpression::DotMatchesEverythingOption)
                       .match(QString::fromStdString(xdotool(
                           server.display(), {"getwindowgeometry", QString::fromStdString(window)})));
        // 480 is the "windowwidth" of the page. Waiting for it keeps the click from being computed
        // from a size the window had before the page's own was applied.
        return geometry.hasMatch() && geometry.captured(3).toInt() == 480;
    }, kSessionWaitMs));
    const int x = geometry.captured(1).toInt(), y = geometry.captured(2).toInt();
    const int width = geometry.captured(3).toInt(), height = geometry.captured(4).toInt();

    // The third destination: the last third of the bar at the bottom of the window.
    QTest::qWait(300);
    std::vector<Json> changes;
    // Up to three clicks, each given five seconds, in case one comes before the bar can take it.
    // The loop ends with the first change received.
    for (int attempt = 0; attempt < 3 && changes.empty(); ++attempt) {
        // With a width of 480 the bar's last third runs from 320 to 480, and 480 * 5 / 6 = 400 is
        // its middle. The multiplication comes first, since 5 / 6 alone would be 0 in integers.
        xdotool(server.display(), {"mousemove", "--sync", QString::number(x + width * 5 / 6),
                                   QString::number(y + height - 40), "click", "1"});
        changes = peer.waitFor({{"action", "pageEventFromWeb"}, {"payload.eventTarget", "nav"},
                                {"payload.eventName", "change"}},
                               1, 5);
    }
    ASSERT_EQ(changes.size(), 1u);
    // Indexes count from 0 and travel as strings, so the third destination is "2".
    EXPECT_EQ(changes[0]["payload"]["eventData"], "2");
    // The new index is written back before the event.
    bool written = false;
    // No wait is needed: the event has already arrived, so a write sent ahead of it is among the
    // received messages.
    for (const Json& message : peer.received())
        if (message.value("action", "") == "updateControlProps")
            for (const Json& props : message["payload"]["props"])
                written = written || (props.value("i", "") == "nav" &&
                                      props.value("selectedindex", "") == "2");
    EXPECT_TRUE(written);

    // Skipping this late keeps the checks above in force: a failure recorded there still fails the
    // test.
    if (!screenReader)
        GTEST_SKIP() << "no accessibility bus or AT-SPI bindings: the screen reader's view is not checked";
    QProcess tabs;
    tabs.setProcessEnvironment(bus->environment());
    tabs.start(kPython, {QString::fromLocal8Bit(qgetenv("ZARN_SOURCE_DIR")) +
                             QStringLiteral("/tests/e2e/atspi_tabs.py"),
                         QStringLiteral("3"), QString::number(kSessionWaitMs / 1000)});
    QElapsedTimer timer;
    timer.start();
    // Waiting in short steps keeps the event loop running while the script works. The limit is
    // twice the time passed to the script.
    while (tabs.state() != QProcess::NotRunning && timer.elapsed() < 2 * kSessionWaitMs)
        QTest::qWait(50);
    const std::string answer = tabs.readAllStandardOutput().toStdString();
    ASSERT_EQ(tabs.exitCode(), 0) << answer;
    // With exceptions off, output that is not JSON gives a discarded value, and the next check
    // then prints the raw text.
    const Json result = Json::parse(answer, nullptr, false);
    ASSERT_TRUE(result.is_object()) << answer;
    ASSERT_EQ(result["lists"].size(), 1u) << answer;
    const Json expected = Json::array({{{"name", "Explore"}, {"selected", false}},
                                       {{"name", "Commute"}, {"selected", false}},
                                       {{"name", "Saved"}, {"selected", true}}});
    // Compares the whole list, so the order, the names and the single selected tab must all match.
    // "Saved" is selected because of the click above.
    EXPECT_EQ(result["lists"][0], expected) << answer;
}

} // namespace
} // namespace zarn::e2e
