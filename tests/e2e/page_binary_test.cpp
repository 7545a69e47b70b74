// The client binary's page against the reference peer: registration with the real window and
// page geometry and the first route, a page of two views with texts, icons and cards, routes set
// by the Python side coming back as "route_change", and a window resize reported once as a
// window event and once, after the size debounce, as the page's new size.
//
// The client runs on the offscreen platform, whose windows have a thin frame: the window's size
// (the frame's outer size, which the window attributes set and report) exceeds the page area by
// the frame's margins, the same for every size.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "peer_process.h"

namespace zarn::e2e {
namespace {

constexpr double kWaitS = 15.0;
// How long the tests keep listening for a message that must not come (a duplicate report). Four
// times the size debounce of the client.
constexpr double kQuietS = 1.0;
constexpr qint64 kSizeDebounceMs = 250;

// The client under test with its diagnostic log kept; killed when the test ends.
class LoggingClient {
public:
    explicit LoggingClient(const std::string& address)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&process_, &QProcess::readyReadStandardError,
                         [this] { log_ += process_.readAllStandardError().toStdString(); });
        process_.start(QString::fromLocal8Bit(qgetenv("ZARN_CLIENT")),
                       {QString::fromStdString(address), QStringLiteral("--debug")});
    }
    ~LoggingClient()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    LoggingClient(const LoggingClient&) = delete;
    LoggingClient& operator=(const LoggingClient&) = delete;

    bool started() { return process_.waitForStarted(10000); }
    bool running() const { return process_.state() == QProcess::Running; }

    // How many times the log holds `line` so far.
    int count(const std::string& line) const
    {
        int found = 0;
        for (auto at = log_.find(line); at != std::string::npos; at = log_.find(line, at + 1))
            ++found;
        return found;
    }
    // Spins the event loop until the log holds `line` at least `times` times, or the guard runs
    // out.
    bool waitForLog(const std::string& line, int times = 1)
    {
        QElapsedTimer timer;
        timer.start();
        while (count(line) < times) {
            if (timer.elapsed() > kWaitS * 1000 || !running())
                return false;
            QTest::qWait(20);
        }
        return true;
    }
    const std::string& log() const { return log_; }

private:
    QProcess process_;
    std::string log_;
};

Json record(const std::string& id, const std::string& parent, const std::string& type,
            Json children = Json::array(), Json attrs = Json::object())
{
    if (children.is_null())
        children = Json::array();
    Json out = {{"i", id}, {"p", parent}, {"t", type}, {"c", std::move(children)}};
    for (const auto& [name, value] : attrs.items())
        out[name] = value;
    return out;
}

Json named(Json control, const std::string& name)
{
    control["n"] = name;
    return control;
}

// A page of two views, each with texts, an icon and a card holding a text.
Json twoViewPage()
{
    Json controls = Json::object();
    const auto add = [&controls](Json control) {
        const std::string id = control["i"];
        controls[id] = std::move(control);
    };
    add(record("page", "", "page", {"v1", "v2"}, {{"title", "Page test"}}));
    add(record("v1", "page", "view", {"t1", "i1", "card1", "t2"}, {{"route", "/"}}));
    add(record("t1", "v1", "text", {}, {{"value", "Welcome"}}));
    add(record("i1", "v1", "icon", {}, {{"name", "home"}, {"size", "32"}}));
    add(record("card1", "v1", "card", {"ct1"}, {{"variant", "elevated"}}));
    add(named(record("ct1", "card1", "text", {}, {{"value", "Inside the first card"}}), "content"));
    add(record("t2", "v1", "text", {}, {{"value", "A longer line of body text under the card"}}));
    add(record("v2", "page", "view", {"t3", "i2", "card2"}, {{"route", "/details"}}));
    add(record("t3", "v2", "text", {}, {{"value", "Details"}, {"weight", "bold"}}));
    add(record("i2", "v2", "icon", {}, {{"name", "settings_outlined"}}));
    add(record("card2", "v2", "card", {"ct2"}, {{"variant", "outlined"}}));
    add(named(record("ct2", "card2", "text", {}, {{"value", "Inside the second card"}}), "content"));
    return controls;
}

Json pageUpdate(Json props)
{
    props["i"] = "page";
    return {{"action", "updateControlProps"}, {"payload", {{"props", Json::array({props})}}}};
}

bool isPageEvent(const Json& message, const std::string& name)
{
    return message.value("action", "") == "pageEventFromWeb" &&
           message["payload"].value("eventTarget", "") == "page" &&
           message["payload"].value("eventName", "") == name;
}

// The "page" entries of the client's "updateControlProps" requests that carry `attribute`.
std::vector<Json> pageReports(const std::vector<Json>& messages, const std::string& attribute)
{
    std::vector<Json> out;
    for (const Json& message : messages)
        if (message.value("action", "") == "updateControlProps")
            for (const Json& props : message["payload"]["props"])
                if (props.value("i", "") == "page" && props.contains(attribute))
                    out.push_back(props);
    return out;
}

double number(const Json& text) { return std::stod(text.get<std::string>()); }

const char* const kWindowAttributes[] = {"windowwidth",     "windowheight",    "windowtop",
                                         "windowleft",      "windowminimized", "windowmaximized",
                                         "windowfocused",   "windowfullscreen"};

class PageBinaryTest : public ::testing::Test {
protected:
    void start(const Json& controls)
    {
        peer = std::make_unique<PeerProcess>(PeerProcess::Options{"tcp", "", controls});
        ASSERT_TRUE(peer->running()) << peer->failure();
        client = std::make_unique<LoggingClient>(peer->address());
        ASSERT_TRUE(client->started());
        const auto registrations = peer->waitFor({{"action", "registerWebClient"}}, 1, kWaitS);
        ASSERT_EQ(registrations.size(), 1u) << client->log();
        registration = registrations[0]["payload"];
        frameWidth = number(registration["windowWidth"]) - number(registration["pageWidth"]);
        frameHeight = number(registration["windowHeight"]) - number(registration["pageHeight"]);
    }

    // The page size the client reports for a window of `width` by `height`.
    Json pageSize(double width, double height) const
    {
        return Json{{"width", width - frameWidth}, {"height", height - frameHeight}};
    }

    // Waits until no further message matching `match` beyond `count` arrives within the quiet
    // time, then returns every recorded message.
    std::vector<Json> settle(const Json& match, int count)
    {
        const Json reply = peer->command(
            Json{{"cmd", "wait"}, {"match", match}, {"count", count + 1}, {"timeout", kQuietS}});
        EXPECT_FALSE(reply.value("ok", false)) << "unexpected extra message: " << reply.dump();
        return peer->received();
    }

    std::unique_ptr<PeerProcess> peer;
    std::unique_ptr<LoggingClient> client;
    Json registration;
    double frameWidth = 0;
    double frameHeight = 0;
};

TEST_F(PageBinaryTest, RegistrationCarriesTheWindowAndPageGeometryAndTheFirstRoute)
{
    start(twoViewPage());

    const std::vector<std::string> keys = {
        "pageName", "pageRoute", "pageWidth",  "pageHeight", "windowWidth", "windowHeight",
        "windowTop", "windowLeft", "isPWA",    "isWeb",      "isDebug",     "platform",
        "platformBrightness", "media", "sessionId"};
    std::vector<std::string> sent;
    for (const auto& [key, value] : registration.items())
        sent.push_back(key);
    EXPECT_EQ(sent, keys) << registration.dump();

    EXPECT_EQ(registration["pageRoute"], "/");
    for (const char* key : {"pageWidth", "pageHeight", "windowWidth", "windowHeight", "windowTop",
                            "windowLeft"}) {
        ASSERT_TRUE(registration[key].is_string()) << key;
        EXPECT_FALSE(registration[key].get<std::string>().empty()) << key;
        // Real-number text, such as 800.0.
        EXPECT_NE(registration[key].get<std::string>().find('.'), std::string::npos)
            << key << ": " << registration[key];
    }
    const double pageWidth = number(registration["pageWidth"]);
    const double pageHeight = number(registration["pageHeight"]);
    EXPECT_GT(pageWidth, 0.0);
    EXPECT_GT(pageHeight, 0.0);
    // The page is the window's whole content area: the window is larger only by its frame.
    EXPECT_GE(frameWidth, 0.0);
    EXPECT_GE(frameHeight, 0.0);
    EXPECT_LT(frameWidth, 64.0);
    EXPECT_LT(frameHeight, 64.0);

    // The page area the client registered with is the one its page measures: once the window is
    // resized, the page reports the new window size less the same frame.
    peer->send(pageUpdate({{"windowwidth", "700"}, {"windowheight", "520"}}));
    const auto resized = peer->waitFor(
        {{"action", "pageEventFromWeb"}, {"payload.eventTarget", "page"},
         {"payload.eventName", "resized"}},
        1, kWaitS);
    ASSERT_EQ(resized.size(), 1u) << client->log();
    const Json size = Json::parse(resized[0]["payload"]["eventData"].get<std::string>());
    EXPECT_EQ(size, pageSize(700, 520));
}

TEST_F(PageBinaryTest, PageOfTwoViewsWithTextsIconsAndCardsBuildsAndStaysLive)
{
    start(twoViewPage());

    EXPECT_TRUE(client->waitForLog("Route view build: v2")) << client->log();
    EXPECT_TRUE(client->waitForLog("Route view build: v1")) << client->log();
    for (const char* id : {"t1", "t2", "t3", "ct1", "ct2"})
        EXPECT_TRUE(client->waitForLog(std::string("Text build: ") + id)) << id;
    for (const char* id : {"i1", "i2"})
        EXPECT_TRUE(client->waitForLog(std::string("Icon build: ") + id)) << id;
    for (const char* id : {"card1", "card2"})
        EXPECT_TRUE(client->waitForLog(std::string("Card build: ") + id)) << id;
    EXPECT_EQ(client->count("unknown icon name"), 0) << client->log();
    EXPECT_EQ(client->count("ErrorControl build"), 0) << client->log();

    // A change of a text in the top view rebuilds that text.
    const int textBuilds = client->count("Text build: t3");
    peer->send({{"action", "updateControlProps"},
                {"payload", {{"props", Json::array({{{"i", "t3"}, {"value", "Changed"}}})}}}});
    EXPECT_TRUE(client->waitForLog("Text build: t3", textBuilds + 1)) << client->log();

    // The page media observer of the top view still measures the page.
    peer->send(pageUpdate({{"windowwidth", "660"}, {"windowheight", "500"}}));
    const auto resized = peer->waitFor({{"action", "pageEventFromWeb"},
                                        {"payload.eventTarget", "page"},
                                        {"payload.eventName", "resized"}},
                                       1, kWaitS);
    ASSERT_EQ(resized.size(), 1u) << client->log();
    const Json size = Json::parse(resized[0]["payload"]["eventData"].get<std::string>());
    EXPECT_EQ(size, pageSize(660, 500));
    EXPECT_TRUE(client->running());
}

// The page measures itself from its top view; pushing a view on top and removing it again hands
// that over each time, and size reports keep coming, one per resize.
TEST_F(PageBinaryTest, ViewsPushedAndRemovedByThePeerKeepThePageMeasured)
{
    start(twoViewPage());
    ASSERT_TRUE(client->waitForLog("Route view build: v2")) << client->log();

    const Json sizeMatch = {{"action", "pageEventFromWeb"},
                            {"payload.eventTarget", "page"},
                            {"payload.eventName", "resized"}};
    peer->send({{"action", "addPageControls"},
                {"payload",
                 {{"controls",
                   Json::array({record("v3", "page", "view", {"t4"}, {{"route", "/more"}}),
                                record("t4", "v3", "text", {}, {{"value", "Pushed"}})})},
                  {"trimIDs", Json::array()}}}});
    ASSERT_TRUE(client->waitForLog("Route view build: v3")) << client->log();
    EXPECT_TRUE(client->waitForLog("Text build: t4")) << client->log();

    peer->send(pageUpdate({{"windowwidth", "600"}, {"windowheight", "450"}}));
    auto resized = peer->waitFor(sizeMatch, 1, kWaitS);
    ASSERT_EQ(resized.size(), 1u) << client->log();
    EXPECT_EQ(Json::parse(resized[0]["payload"]["eventData"].get<std::string>()),
              pageSize(600, 450));

    peer->send({{"action", "removeControl"}, {"payload", {{"ids", Json::array({"v3"})}}}});
    peer->send(pageUpdate({{"windowwidth", "620"}, {"windowheight", "470"}}));
    resized = peer->waitFor(sizeMatch, 2, kWaitS);
    ASSERT_EQ(resized.size(), 2u) << client->log();
    EXPECT_EQ(Json::parse(resized[1]["payload"]["eventData"].get<std::string>()),
              pageSize(620, 470));
    settle(sizeMatch, 2);
    EXPECT_EQ(client->count("ErrorControl build"), 0) << client->log();
    EXPECT_TRUE(client->running());
}

TEST_F(PageBinaryTest, RouteSetByThePeerComesBackAsRouteChange)
{
    start(twoViewPage());
    ASSERT_TRUE(client->waitForLog("Route view build: v2")) << client->log();

    const Json settingsMatch = {{"action", "pageEventFromWeb"},
                                {"payload.eventTarget", "page"},
                                {"payload.eventName", "route_change"},
                                {"payload.eventData", "/settings"}};
    peer->send(pageUpdate({{"route", "/settings"}}));
    ASSERT_EQ(peer->waitFor(settingsMatch, 1, kWaitS).size(), 1u) << client->log();

    // The same route again is no change; a different one is reported again.
    peer->send(pageUpdate({{"route", "/settings"}}));
    peer->send(pageUpdate({{"route", "/settings/about"}}));
    ASSERT_EQ(peer->waitFor({{"action", "pageEventFromWeb"},
                             {"payload.eventName", "route_change"},
                             {"payload.eventData", "/settings/about"}},
                            1, kWaitS)
                  .size(),
              1u)
        << client->log();

    const std::vector<Json> messages = peer->received();
    std::vector<std::string> routes;
    std::vector<std::string> reported;
    for (std::size_t index = 0; index < messages.size(); ++index) {
        if (!isPageEvent(messages[index], "route_change"))
            continue;
        const std::string route = messages[index]["payload"]["eventData"];
        routes.push_back(route);
        // Each route change is preceded by the page's new "route" attribute.
        ASSERT_GT(index, 0u);
        const auto before = pageReports({messages[index - 1]}, "route");
        ASSERT_EQ(before.size(), 1u) << messages[index - 1].dump();
        reported.push_back(before[0]["route"]);
    }
    const std::vector<std::string> expected = {"/settings", "/settings/about"};
    EXPECT_EQ(routes, expected);
    EXPECT_EQ(reported, expected);
    EXPECT_TRUE(client->running());
}

TEST_F(PageBinaryTest, WindowResizeGivesOneWindowEventAndOneDebouncedSizeReport)
{
    start(twoViewPage());
    ASSERT_TRUE(client->waitForLog("Route view build: v2")) << client->log();
    ASSERT_NE(number(registration["windowWidth"]), 640.0) << "the resize below must change it";

    const Json sizeMatch = {{"action", "pageEventFromWeb"},
                            {"payload.eventTarget", "page"},
                            {"payload.eventName", "resized"}};
    QElapsedTimer sinceResize;
    sinceResize.start();
    peer->send(pageUpdate({{"windowwidth", "640"}, {"windowheight", "480"}}));
    ASSERT_EQ(peer->waitFor(sizeMatch, 1, kWaitS).size(), 1u) << client->log();
    // The report waits out the debounce after the window changed; a coarse Qt timer may fire up
    // to 5 % early.
    EXPECT_GE(sinceResize.elapsed(), kSizeDebounceMs * 95 / 100);
    EXPECT_TRUE(client->waitForLog("Send current size to reducer: ")) << client->log();

    const std::vector<Json> messages = settle(sizeMatch, 1);

    std::vector<std::size_t> windowResized;
    std::vector<std::size_t> sizeReports;
    for (std::size_t index = 0; index < messages.size(); ++index) {
        if (isPageEvent(messages[index], "window_event") &&
            messages[index]["payload"].value("eventData", "") == "resized")
            windowResized.push_back(index);
        if (isPageEvent(messages[index], "resized"))
            sizeReports.push_back(index);
    }
    ASSERT_EQ(windowResized.size(), 1u);
    ASSERT_EQ(sizeReports.size(), 1u);
    EXPECT_LT(windowResized[0], sizeReports[0]);

    // The window event follows the window attributes written back to the page.
    ASSERT_GT(windowResized[0], 0u);
    const auto written = pageReports({messages[windowResized[0] - 1]}, "windowwidth");
    ASSERT_EQ(written.size(), 1u) << messages[windowResized[0] - 1].dump();
    EXPECT_EQ(written[0]["windowwidth"], "640.0");
    EXPECT_EQ(written[0]["windowheight"], "480.0");

    // The size report: the page's width and height with the window attributes, then the event.
    const Json& event = messages[sizeReports[0]]["payload"];
    const Json size = Json::parse(event["eventData"].get<std::string>());
    EXPECT_EQ(size, pageSize(640, 480));
    ASSERT_GT(sizeReports[0], 0u);
    const auto sizeProps = pageReports({messages[sizeReports[0] - 1]}, "width");
    ASSERT_EQ(sizeProps.size(), 1u) << messages[sizeReports[0] - 1].dump();
    EXPECT_EQ(number(sizeProps[0]["width"]), 640.0 - frameWidth);
    EXPECT_EQ(number(sizeProps[0]["height"]), 480.0 - frameHeight);
    for (const char* name : kWindowAttributes)
        EXPECT_TRUE(sizeProps[0].contains(name)) << name;
    EXPECT_EQ(sizeProps[0]["windowwidth"], "640.0");
    EXPECT_EQ(sizeProps[0]["windowheight"], "480.0");
    EXPECT_EQ(pageReports(messages, "width").size(), 1u);
    EXPECT_TRUE(client->running());
}

} // namespace
} // namespace zarn::e2e
