// Toggles in the real window, against the reference peer: a mouse click on a checkbox writes its
// value to the peer and then sends "change"; a mouse drag of a slider sends "change_start", the
// debounced changes with their values and "change_end"; and a screen reader on the desktop's
// accessibility bus toggles the checkbox and steps the slider. Skipped where Xvfb, xdotool or
// the session's programs are not installed.
#include <string>

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

#include "desktop_session.h"

namespace zarn::e2e {
namespace {


// A checkbox at (100, 100) and a 400-pixel slider at (100, 200) of the page's stack.
Json toggleControls()
{
    return {
        {"page", {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v"}}, {"title", "Toggles"}}},
        {"v", {{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", {"st"}}, {"padding", "0"}}},
        {"st", {{"i", "st"}, {"p", "v"}, {"t", "stack"}, {"c", {"cb", "sl"}}, {"expand", "1"}}},
        {"cb", {{"i", "cb"}, {"p", "st"}, {"t", "checkbox"}, {"c", Json::array()},
                {"label", "Accept"}, {"left", "100"}, {"top", "100"}}},
        {"sl", {{"i", "sl"}, {"p", "st"}, {"t", "slider"}, {"c", Json::array()},
                {"left", "100"}, {"top", "200"}, {"width", "400"}, {"max", "100"},
                {"label", "Level"}}}};
}

// The names of the page events and value writes the peer received for `id`, in order:
// "change true", "value=true".
std::vector<std::string> reportsOf(PeerProcess& peer, const std::string& id)
{
    std::vector<std::string> out;
    for (const Json& message : peer.received()) {
        const Json& payload = message.value("payload", Json::object());
        if (message.value("action", "") == "pageEventFromWeb" &&
            payload.value("eventTarget", "") == id) {
            const std::string name = payload.value("eventName", "");
            if (name == "focus" || name == "blur")
                continue;
            const Json data = payload.value("eventData", Json());
            out.push_back(name + (data.is_string() ? " " + data.get<std::string>() : ""));
        } else if (message.value("action", "") == "updateControlProps") {
            for (const Json& props : payload.value("props", Json::array()))
                if (props.value("i", "") == id)
                    for (auto it = props.begin(); it != props.end(); ++it)
                        if (it.key() != "i")
                            out.push_back(it.key() + "=" + it.value().get<std::string>());
        }
    }
    return out;
}

TEST(TogglesOnXServer, AClickAndADragReportTheirValuesToThePeer)
{
    if (!QFileInfo::exists(QString::fromLatin1(XServer::kXvfb)) || !QFileInfo::exists(kXdotool))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    DesktopSession session(toggleControls(), QStringLiteral("Toggles"));
    ASSERT_TRUE(session.failure.empty()) << session.failure;
    PeerProcess& peer = *session.peer;
    const XServer& server = session.server;
    const int x = session.position->x(), y = session.position->y();
    QTest::qWait(300); // the first frame

    // The checkbox's box is the middle of its 48-pixel face.
    xdotool(server.display(), {"mousemove", "--sync", QString::number(x + 124),
                               QString::number(y + 124), "click", "1"});
    ASSERT_EQ(peer.waitFor({{"action", "pageEventFromWeb"}, {"payload.eventTarget", "cb"},
                            {"payload.eventName", "change"}},
                           1, kSessionWaitMs / 1000.0)
                  .size(),
              1u);
    EXPECT_EQ(reportsOf(peer, "cb"), (std::vector<std::string>{"value=true", "change true"}));

    // The slider's track starts 24 pixels in; the drag goes from 0 across in steps and pauses.
    const QString trackY = QString::number(y + 224);
    xdotool(server.display(), {"mousemove", "--sync", QString::number(x + 124), trackY,
                               "mousedown", "1"});
    for (int step = 1; step <= 8; ++step) {
        xdotool(server.display(), {"mousemove", "--sync", QString::number(x + 124 + 40 * step),
                                   trackY});
        QTest::qWait(step % 4 == 0 ? 100 : 0);
    }
    xdotool(server.display(), {"mouseup", "1"});
    ASSERT_EQ(peer.waitFor({{"action", "pageEventFromWeb"}, {"payload.eventTarget", "sl"},
                            {"payload.eventName", "change_end"}},
                           1, kSessionWaitMs / 1000.0)
                  .size(),
              1u);
    QTest::qWait(200);
    const std::vector<std::string> reports = reportsOf(peer, "sl");
    ASSERT_GE(reports.size(), 4u);
    EXPECT_EQ(reports.front(), "change_start 0.0");
    // Each change comes after the value it reports, and the last value written is the one the
    // drag ended at.
    std::string lastValue;
    int changes = 0;
    for (const std::string& report : reports) {
        if (report.rfind("value=", 0) == 0)
            lastValue = report.substr(6);
        if (report == "change") {
            ++changes;
            EXPECT_FALSE(lastValue.empty());
        }
    }
    EXPECT_GE(changes, 1);
    const auto end = std::find_if(reports.begin(), reports.end(), [](const std::string& r) {
        return r.rfind("change_end ", 0) == 0;
    });
    ASSERT_NE(end, reports.end());
    EXPECT_EQ(end->substr(11), lastValue);
    EXPECT_GT(std::stod(lastValue), 80.0);
}

TEST(TogglesOnXServer, AScreenReaderTogglesACheckboxAndStepsASlider)
{
    if (const std::string missing = screenReaderSessionMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    DesktopSession session(toggleControls(), QStringLiteral("Toggles"),
                           DesktopSession::withScreenReader);
    ASSERT_TRUE(session.failure.empty()) << session.failure;
    PeerProcess& peer = *session.peer;
    const AccessibilityBus& bus = *session.accessibility;

    struct Operation {
        const char* name;
        const char* role;
        const char* action;
        const char* event;
    };
    for (const Operation& op : {Operation{"Accept", "CHECK_BOX", "toggle", "change"},
                                Operation{"*", "SLIDER", "increase", "change"}}) {
        SCOPED_TRACE(op.role);
        const auto [code, answer] =
            runAtspiPress(bus, {QString::fromLatin1(op.name), QString::number(kSessionWaitMs / 1000),
                                QString::fromLatin1(op.role), QString::fromLatin1(op.action)});
        ASSERT_EQ(code, 0) << answer;
        const Json result = Json::parse(answer, nullptr, false);
        ASSERT_TRUE(result.is_object()) << answer;
        if (std::string(op.role) == "CHECK_BOX")
            EXPECT_FALSE(result.value("checked", true)) << answer;
        else
            EXPECT_EQ(result.value("value", -1.0), 0.0) << answer;
    }
    EXPECT_EQ(peer.waitFor({{"action", "pageEventFromWeb"}, {"payload.eventTarget", "cb"},
                            {"payload.eventName", "change"}, {"payload.eventData", "true"}},
                           1, kSessionWaitMs / 1000.0)
                  .size(),
              1u);
    EXPECT_EQ(peer.waitFor({{"action", "pageEventFromWeb"}, {"payload.eventTarget", "sl"},
                            {"payload.eventName", "change"}},
                           1, kSessionWaitMs / 1000.0)
                  .size(),
              1u);
    EXPECT_EQ(reportsOf(peer, "sl").front(), "change_start 0.0");
}

} // namespace
} // namespace zarn::e2e
