// Gestures in the real window, against the reference peer: xdotool's clicks and drags on an X
// server reach a gesture detector as "tap" and as "pan_update" deltas that add up to the drag,
// and a draggable dragged onto a drag target of its group is accepted there; a screen reader on
// the desktop's accessibility bus finds a tappable gesture detector as a button named by its
// text and presses it. Skipped where Xvfb, xdotool or the session's programs are not installed.
#include <string>

#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include "desktop_session.h"

namespace zarn::e2e {
namespace {

Json box(const std::string& id, const std::string& parent, const char* width, const char* height,
         const char* color, const std::string& slot = "content")
{
    return {{"i", id},          {"p", parent},        {"n", slot},
            {"t", "container"}, {"c", Json::array()}, {"width", width},
            {"height", height}, {"bgcolor", color}};
}

// A gesture detector of 200 x 100 at (100, 100), a draggable of 80 x 50 at (100, 300) and a drag
// target of 120 x 100 at (400, 280), on a page without padding. The draggable and the target
// take no place of their own: containers put them there.
Json gestureControls()
{
    Json pad = box("pad", "gd", "200", "100", "#eeeeee");
    pad["c"] = {"label"};
    Json card = box("card", "dr", "80", "50", "#2196f3");
    Json basket = box("basket", "dt", "120", "100", "#4caf50");
    const auto place = [](const std::string& id, const std::string& child, const char* left,
                          const char* top) {
        return Json{{"i", id},      {"p", "st"},    {"t", "container"},
                    {"c", {child}}, {"left", left}, {"top", top}};
    };
    return {
        {"page", {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v"}}, {"title", "Gestures"}}},
        {"v", {{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", {"st"}}, {"padding", "0"}}},
        {"st",
         {{"i", "st"},
          {"p", "v"},
          {"t", "stack"},
          {"c", {"gd", "drAt", "dtAt"}},
          {"width", "700"},
          {"height", "500"}}},
        {"gd",
         {{"i", "gd"},
          {"p", "st"},
          {"t", "gesturedetector"},
          {"c", {"pad"}},
          {"left", "100"},
          {"top", "100"},
          {"ontap", "true"},
          {"onpanupdate", "true"},
          {"onpanend", "true"}}},
        {"pad", pad},
        {"label",
         {{"i", "label"},
          {"p", "pad"},
          {"n", "content"},
          {"t", "text"},
          {"c", Json::array()},
          {"value", "Press me"}}},
        {"drAt", place("drAt", "dr", "100", "300")},
        {"dr",
         {{"i", "dr"},
          {"p", "drAt"},
          {"n", "content"},
          {"t", "draggable"},
          {"c", {"card"}},
          {"group", "fruit"}}},
        {"card", card},
        {"dtAt", place("dtAt", "dt", "400", "280")},
        {"dt",
         {{"i", "dt"},
          {"p", "dtAt"},
          {"n", "content"},
          {"t", "dragtarget"},
          {"c", {"basket"}},
          {"group", "fruit"}}},
        {"basket", basket}};
}

std::vector<Json> eventsOf(PeerProcess& peer, const std::string& id)
{
    std::vector<Json> out;
    for (const Json& message : peer.received()) {
        const Json& payload = message.value("payload", Json::object());
        if (message.value("action", "") == "pageEventFromWeb" &&
            payload.value("eventTarget", "") == id)
            out.push_back(payload);
    }
    return out;
}

size_t waitForEvent(PeerProcess& peer, const std::string& id, const std::string& name)
{
    return peer
        .waitFor({{"action", "pageEventFromWeb"},
                  {"payload.eventTarget", id},
                  {"payload.eventName", name}},
                 1, kSessionWaitMs / 1000.0)
        .size();
}

// Presses at `from`, moves to `to` in `steps` and releases there.
void drag(const QString& display, QPoint from, QPoint to, int steps)
{
    xdotool(display, {"mousemove", "--sync", QString::number(from.x()), QString::number(from.y()),
                      "mousedown", "1"});
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        xdotool(display, {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(20);
    }
    // Held still before the release.
    QTest::qWait(150);
    xdotool(display, {"mouseup", "1"});
}

TEST(GesturesOnXServer, ClicksAndDragsReachTheDetectorAndDropOnTheTarget)
{
    if (!QFileInfo::exists(QString::fromLatin1(XServer::kXvfb)) || !QFileInfo::exists(kXdotool))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    DesktopSession session(gestureControls(), QStringLiteral("Gestures"));
    ASSERT_TRUE(session.failure.empty()) << session.failure;
    PeerProcess& peer = *session.peer;
    const QString display = session.server.display();
    const std::optional<QPoint> window = session.position;
    QTest::qWait(300); // the first frame
    const QPoint o = *window;

    xdotool(display, {"mousemove", "--sync", QString::number(o.x() + 200),
                      QString::number(o.y() + 150), "click", "1"});
    ASSERT_EQ(waitForEvent(peer, "gd", "tap"), 1u);

    // A drag of 120 pixels to the right over the detector: the deltas sent add up to it.
    drag(display, o + QPoint(140, 150), o + QPoint(260, 150), 6);
    ASSERT_EQ(waitForEvent(peer, "gd", "pan_end"), 1u);
    double dx = 0, dy = 0;
    int updates = 0;
    for (const Json& e : eventsOf(peer, "gd")) {
        if (e.value("eventName", "") != "pan_update")
            continue;
        const Json data = Json::parse(e.value("eventData", "{}"), nullptr, false);
        ASSERT_TRUE(data.is_object());
        dx += data.value("dx", 0.0);
        dy += data.value("dy", 0.0);
        ++updates;
    }
    EXPECT_GE(updates, 2);
    // The first update's delta counts from where the drag was recognised, a pixel in.
    EXPECT_NEAR(dx, 120, 2);
    EXPECT_NEAR(dy, 0, 1);

    // The card dragged onto the basket: the target of its group accepts it.
    drag(display, o + QPoint(140, 325), o + QPoint(460, 330), 10);
    ASSERT_EQ(waitForEvent(peer, "dr", "dragComplete"), 1u);
    std::vector<std::string> target;
    for (const Json& e : eventsOf(peer, "dt"))
        if (e.value("eventName", "") != "move")
            target.push_back(
                e.value("eventName", "") + " " +
                (e.value("eventName", "") == "accept"
                     ? Json::parse(e.value("eventData", "{}"), nullptr, false).value("src_id", "")
                     : e.value("eventData", "")));
    EXPECT_EQ(target, (std::vector<std::string>{"will_accept true", "accept dr"}));
    std::vector<std::string> source;
    for (const Json& e : eventsOf(peer, "dr"))
        source.push_back(e.value("eventName", ""));
    EXPECT_EQ(source, (std::vector<std::string>{"dragStart", "dragComplete"}));
}

TEST(GesturesOnXServer, AScreenReaderPressesATappableDetectorNamedByItsText)
{
    if (const std::string missing = screenReaderSessionMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    DesktopSession session(gestureControls(), QStringLiteral("Gestures"),
                           DesktopSession::withScreenReader);
    ASSERT_TRUE(session.failure.empty()) << session.failure;
    PeerProcess& peer = *session.peer;
    const auto [code, answer] = runAtspiPress(
        *session.accessibility, {QStringLiteral("Press me"), QString::number(kSessionWaitMs / 1000)});
    ASSERT_EQ(code, 0) << answer;
    const Json result = Json::parse(answer, nullptr, false);
    ASSERT_TRUE(result.is_object()) << answer;
    EXPECT_TRUE(result.value("pressed", false)) << answer;
    EXPECT_EQ(waitForEvent(peer, "gd", "tap"), 1u);
}

} // namespace
} // namespace zarn::e2e
