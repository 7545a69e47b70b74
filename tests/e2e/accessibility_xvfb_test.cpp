// A screen reader's view of the client in a real session: Xvfb, a private session bus with the
// accessibility bus on it, and the client bridged to it by Qt. An AT-SPI client (the Python
// GObject bindings of libatspi, as screen readers use) finds a button by its name and presses it;
// the click reaches the peer. Skipped where the session's programs are not installed.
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
        {"v", {{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", {"save", "like"}}}},
        {"save", {{"i", "save"}, {"p", "v"}, {"t", "filledbutton"}, {"c", Json::array()},
                  {"text", "Save"}}},
        {"like", {{"i", "like"}, {"p", "v"}, {"t", "iconbutton"}, {"c", Json::array()},
                  {"icon", "favorite_border"}, {"tooltip", "Like"}}}};
    PeerProcess peer({"tcp", "", controls});
    ASSERT_TRUE(peer.running()) << peer.failure();
    XClient client(peer.address(), server.display(), bus.clientEnvironment());
    ASSERT_TRUE(client.started());
    ASSERT_EQ(peer.waitFor({{"action", "registerWebClient"}}, 1, kSessionWaitMs / 1000.0).size(),
              1u);

    for (const char* name : {"Save", "Like"}) {
        SCOPED_TRACE(name);
        const auto [code, answer] = runAtspiPress(
            bus, {QString::fromLatin1(name), QString::number(kSessionWaitMs / 1000)});
        ASSERT_EQ(code, 0) << answer;
        const Json result = Json::parse(answer, nullptr, false);
        ASSERT_TRUE(result.is_object()) << answer;
        // One press action, beside the focus action.
        EXPECT_EQ(result["actions"], Json::array({"Press", "SetFocus"})) << answer;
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
}

} // namespace
} // namespace zarn::e2e
