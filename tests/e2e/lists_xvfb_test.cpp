// Lists in the real window, against the reference peer: the mouse wheel scrolls a list of 10,000
// items from the peer, and the peer receives its scroll events, throttled per kind, with the
// position, extents and viewport of each. Skipped where Xvfb or xdotool is not installed.
#include <string>

#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include "peer_process.h"
#include "x_session.h"

namespace zarn::e2e {
namespace {

constexpr int kItems = 10000;
constexpr int kItemExtent = 50;

// A list view filling the window, of kItems one-line list tiles, that reports its scrolling at
// most once per `intervalMs` for each kind of notification.
Json listControls(int intervalMs)
{
    Json controls = {
        {"page", {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v"}}, {"title", "Lists"}}},
        {"v", {{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", {"lv"}}, {"padding", "0"}}},
    };
    Json items = Json::array();
    for (int i = 0; i < kItems; ++i) {
        const std::string id = "r" + std::to_string(i);
        items.push_back(id);
        controls[id] = {{"i", id}, {"p", "lv"}, {"t", "listtile"}, {"c", {id + ".t"}}};
        controls[id + ".t"] = {{"i", id + ".t"}, {"p", id}, {"t", "text"}, {"n", "title"},
                               {"c", Json::array()}, {"value", "Row " + std::to_string(i)}};
    }
    controls["lv"] = {{"i", "lv"}, {"p", "v"}, {"t", "listview"}, {"c", items},
                      {"expand", "1"}, {"itemextent", std::to_string(kItemExtent)},
                      {"onscroll", "true"}, {"onscrollinterval", std::to_string(intervalMs)}};
    return controls;
}

// The scroll events the peer received, parsed.
std::vector<Json> scrollEvents(PeerProcess& peer)
{
    std::vector<Json> out;
    for (const Json& message : peer.received()) {
        const Json& payload = message.value("payload", Json::object());
        if (message.value("action", "") == "pageEventFromWeb" &&
            payload.value("eventTarget", "") == "lv" && payload.value("eventName", "") == "onScroll")
            out.push_back(Json::parse(payload.value("eventData", std::string("null")), nullptr, false));
    }
    return out;
}

TEST(ListsOnXServer, TheWheelScrollsALongListAndThePeerHearsOfItThrottled)
{
    if (!QFileInfo::exists(QString::fromLatin1(XServer::kXvfb)) || !QFileInfo::exists(kXdotool))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    // One event of a kind per second at most: a burst of wheel steps well inside a second gives
    // one update, not one per step.
    PeerProcess peer({"tcp", "", listControls(1000)});
    ASSERT_TRUE(peer.running()) << peer.failure();
    XClient client(peer.address(), server.display());
    ASSERT_TRUE(client.started());
    ASSERT_EQ(peer.waitFor({{"action", "registerWebClient"}}, 1, kSessionWaitMs / 1000.0).size(),
              1u);
    const std::optional<QPoint> position = windowPosition(server.display(), QStringLiteral("^Lists$"));
    ASSERT_TRUE(position);
    QTest::qWait(300); // the first frame

    xdotool(server.display(), {"mousemove", "--sync", QString::number(position->x() + 200),
                               QString::number(position->y() + 200)});
    xdotool(server.display(), {"click", "--repeat", "8", "--delay", "20", "5"});
    ASSERT_GE(peer.waitFor({{"action", "pageEventFromWeb"}, {"payload.eventTarget", "lv"},
                            {"payload.eventName", "onScroll"}},
                           1, kSessionWaitMs / 1000.0)
                  .size(),
              1u);
    QTest::qWait(1500); // the scroll settles and its end is reported
    const std::vector<Json> events = scrollEvents(peer);
    ASSERT_FALSE(events.empty());
    int updates = 0;
    double last = 0;
    for (const Json& event : events) {
        ASSERT_TRUE(event.is_object());
        for (const char* key : {"t", "p", "minse", "maxse", "vd"})
            EXPECT_TRUE(event.contains(key)) << key << " in " << event.dump();
        const std::string kind = event.value("t", "");
        EXPECT_EQ(event.value("minse", -1.0), 0.0) << event.dump();
        EXPECT_NEAR(event.value("maxse", 0.0) + event.value("vd", 0.0), kItems * kItemExtent, 1)
            << event.dump();
        if (kind == "update") {
            ++updates;
            EXPECT_TRUE(event.contains("sd")) << event.dump();
            EXPECT_GT(event.value("sd", 0.0), 0.0) << event.dump();
        } else if (kind == "user") {
            EXPECT_TRUE(event.contains("dir")) << event.dump();
        }
        last = event.value("p", 0.0);
    }
    EXPECT_GE(updates, 1);
    EXPECT_LE(updates, 2);
    EXPECT_GT(last, 0);
    EXPECT_EQ(events.back().value("t", ""), "end");
}

} // namespace
} // namespace zarn::e2e
