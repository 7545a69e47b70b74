// A screen reader's view of the client in a real session: Xvfb, a private session bus with the
// accessibility bus on it, and the client bridged to it by Qt. An AT-SPI client (the Python
// GObject bindings of libatspi, as screen readers use) finds a button by its name and presses it;
// the click reaches the peer; an open dialog is a dialog named by its title, with its actions
// inside it. Skipped where the session's programs are not installed.
#include <string>

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

#include "peer_process.h"
#include "x_session.h"

namespace zarn::e2e {
namespace {

TEST(AccessibilityOnXServer, AScreenReaderPressesAButtonAndTheClickReachesThePeer)
{
    if (const std::string missing = screenReaderSessionMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    AccessibilityBus bus(server.display());
    ASSERT_TRUE(bus.running()) << "the accessibility bus did not start";

    Json controls = {
        {"page", {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v"}}, {"title", "Pressed"}}},
        {"v", {{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", {"save", "like", "share"}}}},
        {"save", {{"i", "save"}, {"p", "v"}, {"t", "filledbutton"}, {"c", Json::array()},
                  {"text", "Save"}}},
        {"like", {{"i", "like"}, {"p", "v"}, {"t", "iconbutton"}, {"c", Json::array()},
                  {"icon", "favorite_border"}, {"tooltip", "Like"}}},
        // A semantics wrapper that makes a plain icon a button for screen readers.
        {"share", {{"i", "share"}, {"p", "v"}, {"t", "semantics"}, {"c", {"shareicon"}},
                   {"label", "Share"}, {"button", "true"}, {"onclick", "true"}}},
        {"shareicon", {{"i", "shareicon"}, {"p", "share"}, {"n", "content"}, {"t", "icon"},
                       {"c", Json::array()}, {"name", "share"}}}};
    PeerProcess peer({"tcp", "", controls});
    ASSERT_TRUE(peer.running()) << peer.failure();
    XClient client(peer.address(), server.display(), bus.clientEnvironment());
    ASSERT_TRUE(client.started());
    ASSERT_EQ(peer.waitFor({{"action", "registerWebClient"}}, 1, kSessionWaitMs / 1000.0).size(),
              1u);

    for (const char* name : {"Save", "Like", "Share"}) {
        SCOPED_TRACE(name);
        const auto [code, answer] = runAtspiPress(
            bus, {QString::fromLatin1(name), QString::number(kSessionWaitMs / 1000)});
        ASSERT_EQ(code, 0) << answer;
        const Json result = Json::parse(answer, nullptr, false);
        ASSERT_TRUE(result.is_object()) << answer;
        // One press action, beside the focus action of a control that takes focus.
        const Json expected = std::string(name) == "Share" ? Json::array({"Press"})
                                                           : Json::array({"Press", "SetFocus"});
        EXPECT_EQ(result["actions"], expected) << answer;
    }
    EXPECT_EQ(peer.waitFor({{"action", "pageEventFromWeb"}, {"payload.eventTarget", "save"},
                            {"payload.eventName", "click"}},
                           1, kSessionWaitMs / 1000.0)
                  .size(),
              1u);
    EXPECT_EQ(peer.waitFor({{"action", "pageEventFromWeb"}, {"payload.eventTarget", "like"},
                            {"payload.eventName", "click"}},
                           1, kSessionWaitMs / 1000.0)
                  .size(),
              1u);
    EXPECT_EQ(peer.waitFor({{"action", "pageEventFromWeb"}, {"payload.eventTarget", "share"},
                            {"payload.eventName", "click"}},
                           1, kSessionWaitMs / 1000.0)
                  .size(),
              1u);
}

// tests/e2e/atspi_find.py (ROLE NAME TIMEOUT), see runAtspiScript.
std::pair<int, std::string> runAtspiFind(const AccessibilityBus& bus, const QStringList& arguments)
{
    return runAtspiScript(bus, QStringLiteral("atspi_find.py"), arguments);
}

TEST(AccessibilityOnXServer, AnOpenDialogIsADialogNamedByItsTitleWhoseActionsPress)
{
    if (const std::string missing = screenReaderSessionMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    AccessibilityBus bus(server.display());
    ASSERT_TRUE(bus.running()) << "the accessibility bus did not start";

    Json controls = {
        {"page", {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v", "off"}}, {"title", "Ask"}}},
        {"v", {{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", Json::array()}}},
        {"off", {{"i", "off"}, {"p", "page"}, {"t", "offstage"}, {"c", {"dlg"}}}},
        {"dlg", {{"i", "dlg"}, {"p", "off"}, {"t", "alertdialog"}, {"c", {"t", "ok"}},
                 {"open", "true"}}},
        {"t", {{"i", "t"}, {"p", "dlg"}, {"t", "text"}, {"n", "title"}, {"c", Json::array()},
               {"value", "Delete file?"}}},
        {"ok", {{"i", "ok"}, {"p", "dlg"}, {"t", "textbutton"}, {"n", "action"},
                {"c", Json::array()}, {"text", "Delete"}}}};
    PeerProcess peer({"tcp", "", controls});
    ASSERT_TRUE(peer.running()) << peer.failure();
    XClient client(peer.address(), server.display(), bus.clientEnvironment());
    ASSERT_TRUE(client.started());
    ASSERT_EQ(peer.waitFor({{"action", "registerWebClient"}}, 1, kSessionWaitMs / 1000.0).size(),
              1u);

    const auto [found, dialog] = runAtspiFind(
        bus, {QStringLiteral("dialog"), QStringLiteral("Delete file?"),
              QString::number(kSessionWaitMs / 1000)});
    ASSERT_EQ(found, 0) << dialog;
    const Json shown = Json::parse(dialog, nullptr, false);
    ASSERT_TRUE(shown.is_object()) << dialog;
    EXPECT_NE(shown.dump().find("Delete"), std::string::npos) << "the action is inside: " << dialog;
    const auto [pressed, answer] =
        runAtspiPress(bus, {QStringLiteral("Delete"), QString::number(kSessionWaitMs / 1000)});
    EXPECT_EQ(pressed, 0) << answer;
    EXPECT_EQ(peer.waitFor({{"action", "pageEventFromWeb"}, {"payload.eventTarget", "ok"},
                            {"payload.eventName", "click"}},
                           1, kSessionWaitMs / 1000.0)
                  .size(),
              1u);
}

} // namespace
} // namespace zarn::e2e
