/*
 * Drives a ZarnServer through connecting, losing the connection, registering and exchanging
 * messages without a network or real waiting. Harness gives the server a FakeProtocol for each
 * attempt, a clock that is a plain number and a scheduler that only queues. A test therefore moves
 * things on itself: connect() on the server, then succeed() or fail() on the latest transport,
 * then runScheduled() for the next attempt. Results are read from the texts the transport
 * recorded, from the store's state and from the collected errors. The last test leaves the harness
 * aside and checks which real transport class an address leads to.
 */
#include "session/zarn_server.h"

#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/actions.h"
#include "core/message.h"
#include "core/zarn_store.h"
#include "session/zarn_server_protocol_tcp_socket.h"
#include "session/zarn_server_protocol_web_socket.h"

namespace zarn {
namespace {

using Json = nlohmann::ordered_json;

// Does nothing if an application already exists, so it can be called from every test. The
// variables are static because QCoreApplication keeps referring to argc and argv for as long as it
// lives.
void ensureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "zarn-unit-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// A transport whose connection attempts the test completes by hand.
class FakeProtocol final : public ZarnServerProtocol {
public:
    FakeProtocol(bool isLocal, int defaultInterval, DisconnectCallback onDisconnect,
                 MessageCallback onMessage)
        : isLocal_(isLocal), defaultInterval_(defaultInterval),
          onDisconnect(std::move(onDisconnect)), onMessage(std::move(onMessage))
    {
    }

    // Only keeps the callback. The attempt stays open until the test calls succeed() or fail(),
    // which lets a test act while a connection is still being made.
    void connect(ConnectCallback done) override { pendingConnect = std::move(done); }
    // Text sent while the transport is closed is dropped without an error, so sent holds just what
    // went out over an open connection.
    void send(std::string_view text) override
    {
        if (open)
            sent.emplace_back(text);
    }
    // Neither reports a loss nor touches pendingConnect, so a test can still complete an attempt
    // or call lose() afterwards and see how the server takes a late callback.
    void disconnect() override { open = false; }
    bool isLocalConnection() const override { return isLocal_; }
    int defaultReconnectIntervalMs() const override { return defaultInterval_; }

    // The transport is marked open before the callback runs, because the server may send its
    // registration from inside that callback and send() would otherwise drop it. The exchange
    // empties pendingConnect first, so an attempt is completed only once. No value means no error.
    void succeed()
    {
        open = true;
        std::exchange(pendingConnect, nullptr)(std::nullopt);
    }
    void fail() { std::exchange(pendingConnect, nullptr)("connection refused"); }
    void lose()
    {
        open = false;
        onDisconnect();
    }
    // Parsing throws on text that is not JSON, which fails the test. The ordered type keeps the
    // keys as they were sent, so a dump can be compared for order too.
    std::vector<Json> sentJson() const
    {
        std::vector<Json> out;
        for (const auto& text : sent)
            out.push_back(Json::parse(text));
        return out;
    }

    bool isLocal_;
    int defaultInterval_;
    DisconnectCallback onDisconnect;
    MessageCallback onMessage;
    ConnectCallback pendingConnect;
    bool open = false;
    std::vector<std::string> sent;
};

// A ZarnServer over a real store, with fake transports, a fake clock and a manual scheduler.
struct Harness {
    // The four hooks set here replace whatever the caller put in those options; the others, such
    // as the reconnect interval and timeout, pass through. The hooks capture this, which works
    // because a Harness can be neither copied nor moved.
    explicit Harness(bool isLocal = true, int defaultInterval = 200,
                     ZarnServer::Options options = {})
    {
        ensureCoreApplication();
        options.protocolFactory = [this, isLocal, defaultInterval](
                                      const std::string&, ZarnServerProtocol::DisconnectCallback d,
                                      ZarnServerProtocol::MessageCallback m) {
            auto protocol = std::make_unique<FakeProtocol>(isLocal, defaultInterval, std::move(d),
                                                           std::move(m));
            // Ownership goes to the caller with the returned pointer, and this list keeps a plain
            // one. Entries before the last may be gone by now, so tests use them only for counting
            // attempts and reach the transport through latest().
            protocols.push_back(protocol.get());
            return protocol;
        };
        options.clock = [this] { return now; };
        options.scheduler = [this](long long delay, std::function<void()> run) {
            scheduled.push_back({delay, std::move(run)});
        };
        options.errorsHandler = [this](const std::string& error) { errors.push_back(error); };
        server = std::make_unique<ZarnServer>(store, std::move(options));
    }

    // Events still queued by the test are delivered here, while the server, the store and the
    // hooks' data all exist; the members are destroyed only after this body.
    ~Harness() { QCoreApplication::processEvents(); }

    FakeProtocol& latest() { return *protocols.back(); }

    // Runs the earliest scheduled reconnection; returns its delay.
    long long runScheduled()
    {
        // The entry is moved out and removed before it runs, since running it may queue the next
        // one. The clock is advanced first, so that the server sees the time at which a real timer
        // would have fired: with a delay of 200 the callback runs at now + 200.
        auto [delay, run] = std::move(scheduled.front());
        scheduled.pop_front();
        now += delay;
        run();
        return delay;
    }

    void receive(const Json& message) { latest().onMessage(message.dump()); }

    // Plays the server's answer to a registration: a session with a page and one text control, t1,
    // whose value is "a". Later checks rely on that value to tell whether an update was applied.
    void registered(const std::string& sessionId)
    {
        receive({{"action", "registerWebClient"},
                 {"payload",
                  {{"session",
                    {{"id", sessionId},
                     {"controls",
                      {{"page", {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"t1"}}}},
                       {"t1",
                        {{"i", "t1"},
                         {"p", "page"},
                         {"t", "text"},
                         {"c", Json::array()},
                         {"value", "a"}}}}}}},
                   {"appInactive", false}}}});
    }

    // Declared before server, so it is built first and destroyed later than the server that works
    // on it.
    ZarnStore store;
    std::unique_ptr<ZarnServer> server;
    std::vector<FakeProtocol*> protocols;
    std::deque<std::pair<long long, std::function<void()>>> scheduled;
    std::vector<std::string> errors;
    // Time in milliseconds. It stands still unless runScheduled() or a test adds to it.
    long long now = 1'000'000;
};

// A local transport repeats the same delay, a remote one doubles it each time. The interval option
// replaces the transport's default as the starting value but keeps that pattern: a remote run with
// 300 gives 300, 600, 1200, 2400.
TEST(ZarnServerReconnect, DelaysFollowTheTransportAndTheIntervalOption)
{
    struct Case {
        const char* name;
        bool isLocal;
        int defaultInterval;
        std::optional<long long> interval;
        std::vector<long long> delays;
    };
    const std::vector<Case> cases = {
        {"local stream socket", true, 200, std::nullopt, {200, 200, 200, 200, 200}},
        {"remote websocket", false, 500, std::nullopt, {500, 1000, 2000, 4000, 8000}},
        {"remote with a fixed interval", false, 500, 300, {300, 600, 1200, 2400}},
        {"local with a fixed interval", true, 200, 1000, {1000, 1000, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZarnServer::Options options;
        options.reconnectIntervalMs = c.interval;
        Harness h(c.isLocal, c.defaultInterval, options);
        h.server->connect("tcp://127.0.0.1:1");
        std::vector<long long> delays, stored;
        for (std::size_t i = 0; i < c.delays.size(); ++i) {
            // Each failure must queue exactly one attempt. Running it makes the server ask for a
            // new transport, so latest() in the next round is a different object from the one that
            // failed here.
            h.latest().fail();
            ASSERT_EQ(h.scheduled.size(), 1u);
            EXPECT_TRUE(h.store.state().isLoading);
            stored.push_back(h.store.state().reconnectDelayMs);
            delays.push_back(h.runScheduled());
        }
        EXPECT_EQ(delays, c.delays);
        EXPECT_EQ(stored, c.delays) << "PageReconnectingAction carries each delay";
        // One transport for the first connect() and one for each delay, so five delays make six.
        EXPECT_EQ(h.protocols.size(), c.delays.size() + 1);
        EXPECT_TRUE(h.errors.empty());
    }
}

// Without the reset the delay after 500 and 1000 would be 2000. After a completed registration the
// stored delay is 0, and the next loss starts again at 500.
TEST(ZarnServerReconnect, RegistrationStartsANewRunOfAttempts)
{
    Harness h(false, 500);
    h.server->connect("http://example.org/app");
    h.latest().fail();
    EXPECT_EQ(h.runScheduled(), 500);
    h.latest().fail();
    EXPECT_EQ(h.runScheduled(), 1000);
    h.latest().succeed();
    h.registered("s1");
    EXPECT_EQ(h.store.state().reconnectDelayMs, 0);
    h.latest().lose();
    EXPECT_EQ(h.runScheduled(), 500);
}

// The limit is compared with the time since the first loss at each new failure. At 800 ms that is
// still under 1000, so another attempt is queued; the failure at 1199 ms is over it, so nothing is
// queued and the handler gets a single error.
TEST(ZarnServerReconnect, TimeoutGivesUpOnceAndTellsTheErrorsHandler)
{
    ZarnServer::Options options;
    options.reconnectTimeoutMs = 1000;
    Harness h(true, 200, options);
    h.server->connect("tcp://127.0.0.1:1");
    h.latest().fail(); // the first loss starts the run at `now`
    for (int attempt = 0; attempt < 4; ++attempt) {
        h.runScheduled(); // 200 ms each: 200, 400, 600, 800 after the first loss
        h.latest().fail();
        ASSERT_EQ(h.scheduled.size(), 1u);
    }
    h.now += 199;     // 999 ms after the first loss: one more attempt
    h.runScheduled(); // 1199 ms: gives up
    h.latest().fail();
    EXPECT_TRUE(h.scheduled.empty());
    EXPECT_EQ(h.errors, std::vector<std::string>{std::string(ZarnServer::kTimeoutError)});
    EXPECT_EQ(h.errors[0], "Error connecting to a Zarn service in a timely manner.");
}

// Doubled without a bound, the delay would be 2097152000 ms in attempt 22 and 4194304000 in
// attempt 23, beyond the 2147483647 an int holds. The delay must stop at that value, neither
// wrapping round nor falling, while attempts go on because no timeout is set.
TEST(ZarnServerReconnect, DoublingSaturatesAtTheLongestTimerDelayAndGoesOn)
{
    const long long longest = std::numeric_limits<int>::max();
    Harness h(false, 500);
    h.server->connect("http://example.org/app");
    long long previous = 0;
    // 500 ms doubled 40 times is far beyond what a timer holds.
    for (int attempt = 0; attempt < 40; ++attempt) {
        h.latest().fail();
        ASSERT_EQ(h.scheduled.size(), 1u) << "attempt " << attempt;
        const long long delay = h.scheduled.front().first;
        EXPECT_GE(delay, previous);
        EXPECT_LE(delay, longest);
        EXPECT_EQ(h.store.state().reconnectDelayMs, delay);
        previous = delay;
        h.runScheduled();
    }
    EXPECT_EQ(previous, longest);
    EXPECT_EQ(h.protocols.size(), 41u);
    EXPECT_TRUE(h.errors.empty());
}

// Both intervals must act as 1 ms. With a limit of 10 ms, the failures at 0 to 9 ms after the
// first loss each queue an attempt, which makes ten delays of 1, and the failure at exactly 10 ms
// gives up.
TEST(ZarnServerReconnect, IntervalsOfZeroOrBelowAreTheMinimumAndTheTimeoutStillFires)
{
    for (const long long interval : {0LL, -250LL}) {
        SCOPED_TRACE(interval);
        ZarnServer::Options options;
        options.reconnectIntervalMs = interval;
        options.reconnectTimeoutMs = 10;
        Harness h(true, 200, options);
        h.server->connect("tcp://127.0.0.1:1");
        std::vector<long long> delays;
        // The bound of 100 ends the loop if the timeout never fires. A delay of 0 would do that,
        // as the fake clock would then stand still.
        for (int attempt = 0; attempt < 100 && h.errors.empty(); ++attempt) {
            h.latest().fail();
            if (h.scheduled.empty())
                break;
            delays.push_back(h.runScheduled());
        }
        EXPECT_EQ(delays, std::vector<long long>(10, 1));
        EXPECT_EQ(h.errors, std::vector<std::string>{std::string(ZarnServer::kTimeoutError)});
        EXPECT_TRUE(h.scheduled.empty());
    }
}

TEST(ZarnServerReconnect, DisconnectStopsEveryLaterAttempt)
{
    Harness h;
    h.server->connect("tcp://127.0.0.1:1");
    h.latest().fail();
    ASSERT_EQ(h.scheduled.size(), 1u);
    h.server->disconnect();
    // The queued callback cannot be taken back from the scheduler, so it still runs after
    // disconnect() and has to find out by itself that it must not connect.
    h.runScheduled();
    EXPECT_EQ(h.protocols.size(), 1u) << "the pending attempt does not connect";

    // An attempt under way when disconnect() is called does not register.
    Harness connecting;
    connecting.server->connect("tcp://127.0.0.1:1");
    connecting.server->disconnect();
    // Opened by hand so that a registration, if one were sent, would be recorded. On a closed
    // transport send() drops the text, and an empty list would prove nothing.
    connecting.latest().open = true;
    std::exchange(connecting.latest().pendingConnect, nullptr)(std::nullopt);
    EXPECT_TRUE(connecting.latest().sent.empty());
    EXPECT_TRUE(connecting.scheduled.empty());

    Harness connected;
    connected.server->connect("tcp://127.0.0.1:1");
    connected.latest().succeed();
    connected.server->disconnect();
    EXPECT_FALSE(connected.latest().open);
    // A loss reported after a deliberate disconnect() must not start a run of attempts.
    connected.latest().lose();
    EXPECT_TRUE(connected.scheduled.empty());
}

TEST(ZarnServerRegistration, RequestHasTheProtocolKeysAndFollowsThePage)
{
    Harness h;
    // Called before there is a connection, so the request has to be kept until a transport opens.
    h.server->registerWebClient({.media = R"({"padding":{}})",
                                 .pageHeight = "600.0",
                                 .pageName = "app",
                                 .pageRoute = "/start",
                                 .pageWidth = "800.0",
                                 .platform = "linux",
                                 .platformBrightness = "dark",
                                 .windowHeight = "700.0",
                                 .windowLeft = "",
                                 .windowTop = "",
                                 .windowWidth = "900.0"});
    h.server->connect("tcp://127.0.0.1:1");
    EXPECT_TRUE(h.latest().sent.empty()) << "nothing before the connection is open";
    h.latest().succeed();

    const auto first = h.latest().sentJson();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["action"], "registerWebClient");
    // The flags and the sizes travel as texts, not as JSON booleans or numbers, and the session id
    // is empty until a registration has been answered.
    const Json expected = {{"pageName", "app"},
                           {"pageRoute", "/start"},
                           {"pageWidth", "800.0"},
                           {"pageHeight", "600.0"},
                           {"windowWidth", "900.0"},
                           {"windowHeight", "700.0"},
                           {"windowTop", ""},
                           {"windowLeft", ""},
                           {"isPWA", "false"},
                           {"isWeb", "false"},
                           {"isDebug", "false"},
                           {"platform", "linux"},
                           {"platformBrightness", "dark"},
                           {"media", R"({"padding":{}})"},
                           {"sessionId", ""}};
    EXPECT_EQ(first[0]["payload"].dump(), expected.dump()) << "same keys, values and order";

    // The session id is kept, the route is the page's current one, and the geometry comes from
    // the page's attributes where it has them: the page size reports keep "width" and "height"
    // of the page record current.
    h.registered("s-42");
    h.store.dispatch(SetPageRouteAction{"/later", nullptr});
    h.store.dispatch(PageSizeChangeAction{Size{1024, 640}, std::nullopt, nullptr});
    // The attribute is written in lower case on the page record, yet it fills "windowTop" in the
    // request. The size change above carried no window data, so the window's width still comes
    // from the values first given to registerWebClient().
    h.store.dispatch(UpdateControlPropsAction{{{{{"i", "page"}, {"windowtop", "5.0"}}}}});
    // This message makes the server register again over the same open connection, so the new
    // request is the second text on this transport.
    h.receive({{"action", "appBecomeActive"}, {"payload", Json::object()}});
    const auto sent = h.latest().sentJson();
    ASSERT_EQ(sent.size(), 2u);
    const Json& again = sent[1]["payload"];
    EXPECT_EQ(again["sessionId"], "s-42");
    EXPECT_EQ(again["pageRoute"], "/later");
    EXPECT_EQ(again["pageWidth"], "1024.0");
    EXPECT_EQ(again["pageHeight"], "640.0");
    EXPECT_EQ(again["windowTop"], "5.0");
    EXPECT_EQ(again["windowWidth"], "900.0");
}

// Size reports while the session is down change only the state; the next registration still
// carries them, and the window's geometry as the window reports it then.
TEST(ZarnServerRegistration, ReRegistrationCarriesTheSizeReachedWhileDisconnected)
{
    WindowMediaData window;
    window.width = 900;
    window.height = 700;
    ZarnServer::Options options;
    // Answers at once and reads window through a reference, so each registration gets the values
    // the test has set by then.
    options.windowMediaProvider = [&window](std::function<void(WindowMediaData)> done) {
        done(window);
    };
    Harness h(true, 200, std::move(options));
    h.server->registerWebClient({.pageHeight = "600.0", .pageWidth = "800.0",
                                 .windowHeight = "700.0", .windowWidth = "900.0"});
    h.server->connect("tcp://127.0.0.1:1");
    h.latest().succeed();
    h.registered("s-1");
    h.store.dispatch(PageSizeChangeAction{Size{800, 600}, window, nullptr});

    h.latest().lose();
    ASSERT_TRUE(h.store.state().isLoading);
    window.width = 1210;
    window.height = 830;
    window.top = 12;
    h.store.dispatch(PageSizeChangeAction{Size{1200, 800}, window, nullptr});
    // The new attempt has its own transport, whose list starts empty. The single text found below
    // is therefore the second registration.
    h.runScheduled();
    h.latest().succeed();

    const auto sent = h.latest().sentJson();
    ASSERT_EQ(sent.size(), 1u);
    const Json& again = sent[0]["payload"];
    EXPECT_EQ(again["sessionId"], "s-1");
    EXPECT_EQ(again["pageWidth"], "1200.0");
    EXPECT_EQ(again["pageHeight"], "800.0");
    EXPECT_EQ(again["windowWidth"], "1210.0");
    EXPECT_EQ(again["windowHeight"], "830.0");
    EXPECT_EQ(again["windowTop"], "12.0");
}

TEST(ZarnServerMessages, MalformedMessagesAreDroppedAndTheNextOneApplies)
{
    Harness h;
    h.server->connect("tcp://127.0.0.1:1");
    h.latest().succeed();
    h.registered("s1");
    // In turn: text that is not JSON, an unknown action, a number where an attribute needs text, a
    // missing action, an action that only the client sends, and bytes that are not UTF-8.
    const std::vector<std::string> bad = {
        "not json",
        R"({"action":"noSuchAction","payload":{}})",
        R"({"action":"updateControlProps","payload":{"props":[{"i":"t1","value":1}]}})",
        R"({"payload":{"props":[]}})",
        R"({"action":"pageEventFromWeb","payload":{"eventTarget":"t1","eventName":"x","eventData":null}})",
        "\xff\xfe",
    };
    for (const auto& text : bad)
        h.latest().onMessage(text);
    // The registered controls must have survived, with t1 still at "a". The valid update that
    // follows shows that the connection goes on being read.
    ASSERT_NE(h.store.state().controls.get("t1"), nullptr);
    EXPECT_EQ(h.store.state().controls.get("t1")->attrString("value", ""), "a");
    h.receive({{"action", "updateControlProps"},
               {"payload", {{"props", {{{"i", "t1"}, {"value", "b"}}}}}}});
    EXPECT_EQ(h.store.state().controls.get("t1")->attrString("value", ""), "b");
}

TEST(ZarnServerMessages, UpdateControlStateLowerCasesAndHonoursClientAndServer)
{
    struct Case {
        const char* name;
        bool client;
        bool server;
    };
    const Case cases[] = {
        {"both", true, true}, {"server only", false, true}, {"client only", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.server->connect("tcp://127.0.0.1:1");
        h.latest().succeed();
        h.registered("s1");
        // Drops whatever connecting and registering sent, so that the count below covers the
        // update alone.
        h.latest().sent.clear();
        // The name is given as selectedIndex and must arrive as selectedindex in the store and in
        // the message alike. The client flag governs the change to the store and the server flag
        // the sending, each independently of the other.
        h.server->updateControlState("t1", {{"value", "x"}, {"selectedIndex", "2"}}, c.client,
                                     c.server);
        const Control* t1 = h.store.state().controls.get("t1");
        ASSERT_NE(t1, nullptr);
        EXPECT_EQ(t1->attrString("value", ""), c.client ? "x" : "a");
        EXPECT_EQ(t1->attrString("selectedindex", ""), c.client ? "2" : "");
        if (c.server) {
            ASSERT_EQ(h.latest().sent.size(), 1u);
            EXPECT_EQ(
                h.latest().sent[0],
                // The attributes go out in the order the control gave them.
                R"({"action":"updateControlProps","payload":{"props":[{"i":"t1","value":"x","selectedindex":"2"}]}})");
        } else {
            EXPECT_TRUE(h.latest().sent.empty());
        }
    }
}

TEST(ZarnServerMessages, ControlEventsGoOutAsPageEvents)
{
    Harness h;
    h.server->triggerControlEvent("b1", "click"); // no transport yet: dropped
    h.server->connect("tcp://127.0.0.1:1");
    h.latest().succeed();
    h.latest().sent.clear();
    h.server->triggerControlEvent("b1", "click");
    // Data that is given goes out as a JSON string, whereas the call above without data yields
    // null rather than an empty text. Whole texts are compared, so the key order is checked as
    // well.
    h.server->triggerControlEvent("f1", "change", "new text");
    EXPECT_EQ(
        h.latest().sent,
        (std::vector<std::string>{
            R"({"action":"pageEventFromWeb","payload":{"eventTarget":"b1","eventName":"click","eventData":null}})",
            R"({"action":"pageEventFromWeb","payload":{"eventTarget":"f1","eventName":"change","eventData":"new text"}})"}));
}

// An answer always has one of its two fields set. A handler that completes with neither result nor
// error still succeeds, and its result is the text "null", not a JSON null; a control without a
// handler gets an error instead of silence.
TEST(ZarnServerMessages, InvokedMethodsReplyThroughTheirHandler)
{
    struct Case {
        const char* name;
        std::optional<std::string> result;
        std::optional<std::string> error;
        bool subscribe;
        Json reply; // the InvokeMethodResult
    };
    const std::vector<Case> cases = {
        {"result", "42", std::nullopt, true,
         Json{{"method_id", "m1"}, {"result", "42"}, {"error", nullptr}}},
        {"absent result", std::nullopt, std::nullopt, true,
         Json{{"method_id", "m1"}, {"result", "null"}, {"error", nullptr}}},
        {"failure", std::nullopt, "it broke", true,
         Json{{"method_id", "m1"}, {"result", nullptr}, {"error", "it broke"}}},
        {"no handler", "42", std::nullopt, false,
         Json{{"method_id", "m1"}, {"result", nullptr}, {"error", "Control t1 has no method focus"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.server->connect("tcp://127.0.0.1:1");
        h.latest().succeed();
        h.registered("s1");
        h.latest().sent.clear();
        std::vector<std::pair<std::string, AttrMap>> calls;
        if (c.subscribe) {
            // A second subscription under another id, which fails the test if the call is routed
            // to it.
            h.server->subscribeMethods("other", [](auto&&...) { FAIL() << "wrong control"; });
            h.server->subscribeMethods(
                "t1", [&](const std::string& name, const AttrMap& args, MethodCompletion done) {
                    calls.emplace_back(name, args);
                    done(c.result, c.error);
                });
        }
        h.receive({{"action", "invokeMethod"},
                   {"payload",
                    {{"methodId", "m1"},
                     {"methodName", "focus"},
                     {"controlId", "t1"},
                     {"arguments", {{"a", "1"}}}}}});
        ASSERT_EQ(calls.size(), c.subscribe ? 1u : 0u);
        const auto sent = h.latest().sentJson();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["action"], "pageEventFromWeb");
        // The event is addressed to the page, not to the control whose method ran; the method_id
        // inside the reply links it to its call. The reply itself travels as JSON text within
        // eventData, hence the comparison with a dump.
        EXPECT_EQ(sent[0]["payload"]["eventTarget"], "page");
        EXPECT_EQ(sent[0]["payload"]["eventName"], "invoke_method_result");
        EXPECT_EQ(sent[0]["payload"]["eventData"], c.reply.dump());
        if (!c.subscribe)
            continue;
        EXPECT_EQ(calls[0].first, "focus");
        EXPECT_EQ(calls[0].second, (AttrMap{{"a", "1"}}));

        // Once unsubscribed, the control's methods answer that nothing takes them.
        h.server->unsubscribeMethods("t1");
        h.latest().sent.clear();
        // This call has no "arguments" at all and must still be answered.
        h.receive(
            {{"action", "invokeMethod"},
             {"payload", {{"methodId", "m2"}, {"methodName", "focus"}, {"controlId", "t1"}}}});
        const auto after = h.latest().sentJson();
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(Json::parse(after[0]["payload"]["eventData"].get<std::string>())["error"],
                  "Control t1 has no method focus");
    }
}

// The byte ff never occurs in UTF-8, and c3 opens a two-byte sequence that "(" cannot complete.
// Each of the two becomes one U+FFFD, written ef bf bd, and the "(" is kept. By default the JSON
// library throws when it dumps such text, so the three ways out are checked for exceptions as
// well.
TEST(ZarnServerMessages, InvalidUtf8InOutgoingTextsIsReplaced)
{
    const std::string bad = "ok\xff\xc3(end";
    const std::string replaced = "ok\xef\xbf\xbd\xef\xbf\xbd(end";
    Harness h;
    h.server->connect("tcp://127.0.0.1:1");
    h.latest().succeed();
    h.registered("s1");
    h.server->subscribeMethods(
        "t1", [&](const std::string&, const AttrMap&, MethodCompletion done) {
            done(bad, std::nullopt);
        });
    h.latest().sent.clear();

    EXPECT_NO_THROW(h.server->triggerControlEvent("t1", "change", bad));
    EXPECT_NO_THROW(h.server->updateControlState("t1", {{"value", bad}}, false, true));
    EXPECT_NO_THROW(h.receive({{"action", "invokeMethod"},
                               {"payload",
                                {{"methodId", "m1"},
                                 {"methodName", "read"},
                                 {"controlId", "t1"},
                                 {"arguments", Json::object()}}}}));
    const auto sent = h.latest().sentJson();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0]["payload"]["eventData"], replaced);
    EXPECT_EQ(sent[1]["payload"]["props"][0]["value"], replaced);
    // The result sits in JSON text inside a JSON message, so it has to be parsed a second time
    // before it can be compared.
    const Json result = Json::parse(sent[2]["payload"]["eventData"].get<std::string>());
    EXPECT_EQ(result["result"], replaced);
}

TEST(ZarnServerProtocolFactory, PicksTheTransportByAddress)
{
    // Needed here because no Harness is built, which otherwise sees to it.
    ensureCoreApplication();
    struct Case {
        const char* address;
        bool webSocket;
    };
    // Only http and https lead to a web socket. Everything else, including file paths and an
    // unknown scheme such as ftp, falls to the stream socket class.
    const Case cases[] = {
        {"http://127.0.0.1:8550/app", true}, {"https://example.org", true},
        {"tcp://127.0.0.1:8550", false},     {"/tmp/zarn.sock", false},
        {"relative/app.sock", false},        {"ftp://example.org", false},
    };
    for (const auto& c : cases) {
        auto protocol = ZarnServerProtocol::create(
            c.address, [] {}, [](std::string_view) {});
        // Both classes are tested for each address, so a null result or some third transport would
        // fail too.
        EXPECT_EQ(dynamic_cast<ZarnWebSocketServerProtocol*>(protocol.get()) != nullptr,
                  c.webSocket)
            << c.address;
        EXPECT_EQ(dynamic_cast<ZarnTcpSocketServerProtocol*>(protocol.get()) != nullptr,
                  !c.webSocket)
            << c.address;
    }
}

} // namespace
} // namespace zarn
