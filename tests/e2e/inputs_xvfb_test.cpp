// Text fields in the real window, against the reference peer: characters typed with the
// keyboard (plain and accented ones, and one composed with a dead key where the keyboard has
// one) reach the peer as "change" events carrying the whole value, in order, each after the
// write of the same value; the field's context menu, opened by a right click and by Shift+F10,
// cuts and pastes through the session's clipboard; and a screen reader reads the field's label
// and text. Skipped where Xvfb, xdotool or the session's programs are not installed.
#include <string>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

#include "peer_process.h"
#include "x_session.h"

namespace zarn::e2e {
namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kSetxkbmap = QStringLiteral("/usr/bin/setxkbmap");

// A text field "tf" labelled "Name" at (100, 100) of the page's stack, 300 pixels wide.
Json fieldControls()
{
    return {
        {"page", {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v"}}, {"title", "Inputs"}}},
        {"v", {{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", {"st"}}, {"padding", "0"}}},
        {"st", {{"i", "st"}, {"p", "v"}, {"t", "stack"}, {"c", {"tf"}}, {"expand", "1"}}},
        {"tf", {{"i", "tf"}, {"p", "st"}, {"t", "textfield"}, {"c", Json::array()},
                {"label", "Name"}, {"onchange", "true"}, {"left", "100"}, {"top", "100"},
                {"width", "300"}, {"value", "Hi"}}}};
}

// The values written for "tf" and the data of its change events, in the order they came:
// "value=a", "change a".
std::vector<std::string> reportsOf(PeerProcess& peer)
{
    std::vector<std::string> out;
    for (const Json& message : peer.received()) {
        const Json& payload = message.value("payload", Json::object());
        if (message.value("action", "") == "pageEventFromWeb" &&
            payload.value("eventTarget", "") == "tf" &&
            payload.value("eventName", "") == "change") {
            out.push_back("change " + payload.value("eventData", std::string()));
        } else if (message.value("action", "") == "updateControlProps") {
            for (const Json& props : payload.value("props", Json::array()))
                if (props.value("i", "") == "tf" && props.contains("value"))
                    out.push_back("value=" + props["value"].get<std::string>());
        }
    }
    return out;
}

TEST(InputsOnXServer, TypedCharactersReachThePeerInOrder)
{
    if (!QFileInfo::exists(QString::fromLatin1(XServer::kXvfb)) || !QFileInfo::exists(kXdotool))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    // A keyboard with dead keys, where the session can set one.
    bool deadKeys = false;
    if (QFileInfo::exists(kSetxkbmap)) {
        QProcess layout;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), server.display());
        layout.setProcessEnvironment(environment);
        layout.start(kSetxkbmap, {QStringLiteral("us"), QStringLiteral("-variant"),
                                  QStringLiteral("intl")});
        deadKeys = layout.waitForFinished(10000) && layout.exitCode() == 0;
    }
    PeerProcess peer({"tcp", "", fieldControls()});
    ASSERT_TRUE(peer.running()) << peer.failure();
    XClient client(peer.address(), server.display());
    ASSERT_TRUE(client.started());
    ASSERT_EQ(peer.waitFor({{"action", "registerWebClient"}}, 1, kSessionWaitMs / 1000.0).size(),
              1u);
    const std::optional<QPoint> position =
        windowPosition(server.display(), QStringLiteral("^Inputs$"));
    ASSERT_TRUE(position);
    QTest::qWait(300); // the first frame

    // Into the field, at the end of its text, then typing.
    xdotool(server.display(), {"mousemove", "--sync", QString::number(position->x() + 250),
                               QString::number(position->y() + 128), "click", "1"});
    xdotool(server.display(), {"key", "End"});
    xdotool(server.display(), {"type", "--delay", "30", " you"});
    std::string expected = "Hi you";
    if (deadKeys) {
        // Dead acute, then e: one composed character.
        xdotool(server.display(), {"key", "--delay", "30", "dead_acute", "e"});
        expected += "\xC3\xA9";
    }
    ASSERT_GE(peer.waitFor({{"action", "pageEventFromWeb"}, {"payload.eventTarget", "tf"},
                            {"payload.eventName", "change"}, {"payload.eventData", expected}},
                           1, kSessionWaitMs / 1000.0)
                  .size(),
              1u)
        << "no change with the whole text";
    // One write and then one change per character, each with the text so far.
    std::vector<std::string> wanted;
    std::string so = "Hi";
    for (const std::string& part : {std::string(" "), std::string("y"), std::string("o"),
                                    std::string("u")}) {
        so += part;
        wanted.push_back("value=" + so);
        wanted.push_back("change " + so);
    }
    if (deadKeys) {
        wanted.push_back("value=" + expected);
        wanted.push_back("change " + expected);
    }
    EXPECT_EQ(reportsOf(peer), wanted);
}

TEST(InputsOnXServer, TheContextMenuCutsAndPastes)
{
    if (!QFileInfo::exists(QString::fromLatin1(XServer::kXvfb)) || !QFileInfo::exists(kXdotool))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    PeerProcess peer({"tcp", "", fieldControls()});
    ASSERT_TRUE(peer.running()) << peer.failure();
    XClient client(peer.address(), server.display());
    ASSERT_TRUE(client.started());
    ASSERT_EQ(peer.waitFor({{"action", "registerWebClient"}}, 1, kSessionWaitMs / 1000.0).size(),
              1u);
    const std::optional<QPoint> position =
        windowPosition(server.display(), QStringLiteral("^Inputs$"));
    ASSERT_TRUE(position);
    QTest::qWait(300); // the first frame
    const QString x = QString::number(position->x() + 250);
    const QString y = QString::number(position->y() + 128);
    const auto keys = [&](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            xdotool(server.display(), {"key", QString::fromLatin1(name)});
            QTest::qWait(150);
        }
    };
    xdotool(server.display(), {"mousemove", "--sync", x, y, "click", "1"});
    QTest::qWait(150);
    // Right click, the last entry (Select all) by End, chosen by Enter.
    xdotool(server.display(), {"click", "3"});
    QTest::qWait(300);
    keys({"End", "Return"});
    // Again: with nothing to undo the first enabled entry is Cut.
    xdotool(server.display(), {"click", "3"});
    QTest::qWait(300);
    keys({"Down", "Return"});
    ASSERT_GE(peer.waitFor({{"action", "pageEventFromWeb"}, {"payload.eventTarget", "tf"},
                            {"payload.eventName", "change"}, {"payload.eventData", ""}},
                           1, kSessionWaitMs / 1000.0)
                  .size(),
              1u)
        << "Cut did not empty the field";
    // From the keyboard: Undo is focused first; the next enabled entry is Paste.
    keys({"shift+F10", "Down", "Return"});
    ASSERT_GE(peer.waitFor({{"action", "pageEventFromWeb"}, {"payload.eventTarget", "tf"},
                            {"payload.eventName", "change"}, {"payload.eventData", "Hi"}},
                           1, kSessionWaitMs / 1000.0)
                  .size(),
              1u)
        << "Paste did not bring the text back";
    EXPECT_EQ(reportsOf(peer),
              (std::vector<std::string>{"value=", "change ", "value=Hi", "change Hi"}));
}

TEST(InputsOnXServer, AScreenReaderReadsTheLabelAndTheText)
{
    for (const QString& program : {QString::fromLatin1(XServer::kXvfb), AccessibilityBus::kDbusDaemon,
                                   AccessibilityBus::kLauncher, kPython})
        if (!QFileInfo::exists(program))
            GTEST_SKIP() << program.toStdString() << " is not installed";
    QProcess probe;
    probe.start(kPython, {QStringLiteral("-c"),
                          QStringLiteral("import gi; gi.require_version('Atspi', '2.0')")});
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
        GTEST_SKIP() << "the AT-SPI bindings for Python are not installed";
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    AccessibilityBus bus(server.display());
    ASSERT_TRUE(bus.running()) << "the accessibility bus did not start";
    PeerProcess peer({"tcp", "", fieldControls()});
    ASSERT_TRUE(peer.running()) << peer.failure();
    QProcessEnvironment environment = bus.environment();
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    XClient client(peer.address(), server.display(), environment);
    ASSERT_TRUE(client.started());
    ASSERT_EQ(peer.waitFor({{"action", "registerWebClient"}}, 1, kSessionWaitMs / 1000.0).size(),
              1u);

    QProcess read;
    read.setProcessEnvironment(bus.environment());
    read.start(kPython, {QString::fromLocal8Bit(qgetenv("ZARN_SOURCE_DIR")) +
                             QStringLiteral("/tests/e2e/atspi_text.py"),
                         QStringLiteral("Name"), QString::number(kSessionWaitMs / 1000)});
    QElapsedTimer timer;
    timer.start();
    while (read.state() != QProcess::NotRunning && timer.elapsed() < 2 * kSessionWaitMs)
        QTest::qWait(50);
    const std::string answer = read.readAllStandardOutput().toStdString();
    ASSERT_EQ(read.exitCode(), 0) << answer;
    const Json result = Json::parse(answer, nullptr, false);
    ASSERT_TRUE(result.is_object()) << answer;
    EXPECT_EQ(result.value("text", std::string()), "Hi") << answer;
    EXPECT_TRUE(result.value("editable", false)) << answer;
}

} // namespace
} // namespace zarn::e2e
