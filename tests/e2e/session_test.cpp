// ZarnServer with the store against the reference peer, over each transport: registration, the
// session, updates and batches, invoked methods, reconnection and disconnection.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QtCore/QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "core/actions.h"
#include "core/zarn_store.h"
#include "peer_process.h"
#include "session/web_address.h"
#include "session/zarn_server.h"

namespace zarn::e2e {
namespace {

// Upper limit for one wait; a wait ends as soon as its condition holds, so a passing run seldom
// needs it.
constexpr int kWaitMs = 10000;

// One run of the suite: the first two fields configure the peer, and the interval is the only
// reconnect delay the store may show in that run.
struct SessionCase {
    const char* transport;
    const char* pagePath;
    long long reconnectIntervalMs; // the transport's default on loopback
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// SessionCase; failures then show "tcp" instead of raw bytes.
void PrintTo(const SessionCase& c, std::ostream* out)
{
    *out << c.transport;
}

// The tree the peer serves: page holds col, and col holds t1 and t2. Records lie flat under their
// ids, so each link is written twice, as the parent's "c" and the child's "p", and both must
// agree.
Json sessionControls()
{
    // Attributes are merged into the record itself, next to "i", "p", "t" and "c"; an attribute
    // with one of those names would overwrite it.
    const auto control = [](const char* id, const char* parent, const char* type,
                            std::vector<std::string> children, Json attrs = Json::object()) {
        Json record = {{"i", id}, {"p", parent}, {"t", type}, {"c", children}};
        record.update(attrs);
        return record;
    };
    // "Column" is capitalised on purpose for the tests: the store is expected to hold the type as
    // "column". The title's bytes are UTF-8, which checks that non-ASCII text survives the trip.
    return {{"page", control("page", "", "page", {"col"}, {{"title", "Caf\xc3\xa9"}})},
            {"col", control("col", "page", "Column", {"t1", "t2"})},
            {"t1", control("t1", "col", "text", {}, {{"value", "one"}})},
            {"t2", control("t2", "col", "text", {}, {{"value", "two"}})}};
}

// Wraps a payload in the action/payload shape shared by messages in both directions, so it also
// builds the expected text for what the client sends.
Json envelope(const char* action, Json payload)
{
    return {{"action", action}, {"payload", std::move(payload)}};
}

// Gives each test its own peer process, store and server. The server's factory and the store's
// subscription write to `attempts` and `reconnectDelays`, so the tests can watch reconnection
// without touching the transport. Nothing connects in SetUp; a test calls startSession first.
class SessionTest : public testing::TestWithParam<SessionCase> {
protected:
    void SetUp() override
    {
        peer = std::make_unique<PeerProcess>(
            PeerProcess::Options{GetParam().transport, GetParam().pagePath, sessionControls()});
        ASSERT_TRUE(peer->running()) << peer->failure();
        ZarnServer::Options options;
        // Real transports; counting them counts the connection attempts.
        options.protocolFactory = [this](const std::string& address, auto onDisconnect,
                                         auto onMessage) {
            // Counted before the transport is created, so an attempt that fails to connect counts
            // too.
            ++attempts;
            return ZarnServerProtocol::create(address, std::move(onDisconnect),
                                              std::move(onMessage));
        };
        server = std::make_unique<ZarnServer>(store, std::move(options));
        // Zero means no reconnect is pending and is skipped. A set merges repeats: ten retries at
        // 200 ms leave just {200}, while a changing delay would leave several entries.
        store.subscribe([this](const AppState& state, const ChangedIds&) {
            if (state.reconnectDelayMs != 0)
                reconnectDelays.insert(state.reconnectDelayMs);
        });
    }

    void TearDown() override
    {
        // The server is still null if SetUp stopped at its assertion. Destroying it here, before
        // the fixture's members go, keeps its factory from running against a dead fixture.
        if (server)
            server->disconnect();
        server.reset();
    }

    // The page's start-up: load, then the first route, which registers and connects.
    void startSession()
    {
        store.dispatch(PageLoadAction{peer->address(), ""});
        store.dispatch(SetPageRouteAction{"/", server.get()});
        // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to end the test as well.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store.state().isLoading; }, kWaitMs))
            << "no session applied; the peer saw: " << Json(peer->received()).dump();
    }

    // The two placeholder texts tell a missing attribute from a missing control when a comparison
    // fails.
    std::string attr(const char* id, const char* name)
    {
        const Control* control = store.state().controls.get(id);
        return control ? control->attrString(name, "<none>") : "<no control>";
    }

    // A missing control gives a one-element list, so it can't pass for a control without children.
    std::vector<std::string> children(const char* id)
    {
        const Control* control = store.state().controls.get(id);
        return control ? control->childIds : std::vector<std::string>{"<no control>"};
    }

    bool waitFor(const std::function<bool()>& condition)
    {
        return QTest::qWaitFor(condition, kWaitMs);
    }

    std::unique_ptr<PeerProcess> peer;
    ZarnStore store;
    std::unique_ptr<ZarnServer> server;
    int attempts = 0;
    std::set<long long> reconnectDelays;
};

TEST_P(SessionTest, RegistersAndAppliesTheSession)
{
    ASSERT_NO_FATAL_FAILURE(startSession());

    const auto registrations = peer->waitFor({{"action", "registerWebClient"}});
    ASSERT_EQ(registrations.size(), 1u);
    const Json& request = registrations[0]["payload"];
    std::vector<std::string> keys;
    for (const auto& item : request.items())
        keys.push_back(item.key());
    // Json is an ordered type, so the keys come out as they were sent and this comparison checks
    // their order as well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"pageName", "pageRoute", "pageWidth", "pageHeight",
                                              "windowWidth", "windowHeight", "windowTop",
                                              "windowLeft", "isPWA", "isWeb", "isDebug", "platform",
                                              "platformBrightness", "media", "sessionId"}));
    // Flags and sizes travel as strings too, hence "false" below instead of a JSON false. "media"
    // is JSON text inside a string and needs a second parse.
    for (const auto& item : request.items())
        EXPECT_TRUE(item.value().is_string()) << item.key();
    EXPECT_EQ(request["pageName"], getWebPageName(peer->address()));
    EXPECT_EQ(request["pageRoute"], "/");
    EXPECT_EQ(request["isPWA"], "false");
    EXPECT_EQ(request["isWeb"], "false");
    EXPECT_EQ(request["isDebug"], "false");
    EXPECT_EQ(request["platformBrightness"], "light");
    // The client has no session yet; the id it gets from the answer is what later registrations
    // must carry.
    EXPECT_EQ(request["sessionId"], "");
    const Json media = Json::parse(request["media"].get<std::string>());
    EXPECT_TRUE(media.contains("padding") && media.contains("view_padding") &&
                media.contains("view_insets"))
        << media.dump();

    EXPECT_EQ(store.state().sessionId, "session-1");
    EXPECT_EQ(store.state().error, "");
    EXPECT_EQ(children("page"), std::vector<std::string>{"col"});
    EXPECT_EQ(children("col"), (std::vector<std::string>{"t1", "t2"}));
    EXPECT_EQ(store.state().controls.get("col")->type, "column");
    EXPECT_EQ(attr("page", "title"), "Caf\xc3\xa9");
    EXPECT_EQ(attr("t1", "value"), "one");
}

TEST_P(SessionTest, AppliesUpdatesAndBatchesAndDropsMalformedMessages)
{
    ASSERT_NO_FATAL_FAILURE(startSession());

    peer->send(envelope("updateControlProps",
                        {{"props", {{{"i", "t1"}, {"value", "\xe2\x9c\x93 one"}}}}}));
    peer->send(envelope("appendControlProps", {{"props", {{{"i", "t2"}, {"value", "+"}}}}}));
    peer->send(envelope(
        "addPageControls",
        {{"controls",
          {{{"i", "t3"}, {"p", "col"}, {"t", "text"}, {"c", Json::array()}, {"value", "3"}}}},
         {"trimIDs", Json::array()}}));
    // The control added by the last of the three messages is the signal: once t3 is there, the two
    // earlier updates must have been applied, so the checks below need no wait. The append turns
    // "two" into "two+".
    ASSERT_TRUE(waitFor([&] { return store.state().controls.contains("t3"); }));
    EXPECT_EQ(attr("t1", "value"), "\xe2\x9c\x93 one");
    EXPECT_EQ(attr("t2", "value"), "two+");
    EXPECT_EQ(children("col"), (std::vector<std::string>{"t1", "t2", "t3"}));

    // A batch applies its four kinds of envelope in order and skips the others.
    peer->send(envelope(
        "pageControlsBatch",
        Json::array(
            {envelope(
                 "addPageControls",
                 {{"controls", {{{"i", "b"}, {"p", "page"}, {"t", "text"}, {"c", Json::array()}}}},
                  {"trimIDs", Json::array()}}),
             envelope("updateControlProps", {{"props", {{{"i", "b"}, {"value", "batched"}}}}}),
             envelope("invokeMethod", {{"methodId", "x"},
                                       {"methodName", "focus"},
                                       {"controlId", "t1"},
                                       {"arguments", nullptr}}),
             envelope("removeControl", {{"ids", {"t3"}}}),
             envelope("cleanControl", {{"ids", {"t2"}}})})));
    // b comes from the batch's first entry, yet the following checks do not wait, so the whole
    // batch must be applied before control returns to this condition. Cleaning t2 keeps it in col,
    // while removing t3 takes it out of both the store and col's list.
    ASSERT_TRUE(waitFor([&] { return store.state().controls.contains("b"); }));
    EXPECT_EQ(attr("b", "value"), "batched");
    EXPECT_FALSE(store.state().controls.contains("t3"));
    EXPECT_EQ(children("page"), (std::vector<std::string>{"col", "b"}));
    EXPECT_EQ(children("col"), (std::vector<std::string>{"t1", "t2"}));

    // Malformed messages are dropped; the connection stays and the next message applies.
    peer->sendRaw("{\"action\":\"updateControlProps\",\"payload\":{\"props\":[{\"i\":\"t1\"");
    // This one is valid JSON, but its value is the number 7 where a string is expected; the text
    // before it is cut off, and the one after it names an unknown action.
    peer->sendRaw(R"({"action":"updateControlProps","payload":{"props":[{"i":"t1","value":7}]}})");
    peer->sendRaw(R"({"action":"frobnicate","payload":{}})");
    peer->send(envelope("updateControlProps", {{"props", {{{"i", "t1"}, {"value", "after"}}}}}));
    ASSERT_TRUE(waitFor([&] { return attr("t1", "value") == "after"; }));
    // Cleaning a control that has children empties its child list.
    peer->send(envelope("cleanControl", {{"ids", {"col"}}}));
    ASSERT_TRUE(waitFor([&] { return children("col").empty(); }));
    // A drop followed by a quick reconnect would leave the tree looking right, but would raise the
    // count to 2.
    EXPECT_EQ(attempts, 1) << "the connection was never dropped";
}

TEST_P(SessionTest, SendsEventsAndAnswersInvokedMethods)
{
    ASSERT_NO_FATAL_FAILURE(startSession());

    server->triggerControlEvent("t1", "click");
    server->updateControlState("t1", {{"selectedIndex", "2"}}, true, true);
    // The attribute name is lowercased on the way in, and the local store has changed by the time
    // the call returns; the same lowercase name goes to the peer below.
    EXPECT_EQ(attr("t1", "selectedindex"), "2");
    const auto clicks = peer->waitFor({{"payload.eventName", "click"}});
    ASSERT_EQ(clicks.size(), 1u);
    // Comparing the dumped text also fixes the key order and requires "eventData" to be present as
    // null.
    EXPECT_EQ(clicks[0].dump(),
              envelope("pageEventFromWeb",
                       {{"eventTarget", "t1"}, {"eventName", "click"}, {"eventData", nullptr}})
                  .dump());
    const auto updates = peer->waitFor({{"action", "updateControlProps"}});
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0]["payload"].dump(),
              Json({{"props", {{{"i", "t1"}, {"selectedindex", "2"}}}}}).dump());

    // The handler answers later, from the event loop, as real controls do.
    server->subscribeMethods(
        "t1", [this](const std::string& name, const AttrMap& args, MethodCompletion done) {
            // The lambda outlives this call, so the name, arguments and completion are captured by
            // copy. With the server as context object, the timer does not fire once the server is
            // destroyed.
            QTimer::singleShot(10, server.get(), [name, args, done] {
                // Exactly one of result and error is set: "fail" gives an error, and "echo" with x
                // = "é" gives the result "echo:é".
                if (name == "fail")
                    done(std::nullopt, "no such thing");
                else
                    done(name + ":" + args.at("x"), std::nullopt);
            });
        });
    peer->send(envelope("invokeMethod", {{"methodId", "m1"},
                                         {"methodName", "echo"},
                                         {"controlId", "t1"},
                                         {"arguments", {{"x", "\xc3\xa9"}}}}));
    peer->send(envelope("invokeMethod", {{"methodId", "m2"},
                                         {"methodName", "fail"},
                                         {"controlId", "t1"},
                                         {"arguments", {{"x", "1"}}}}));
    peer->send(envelope("invokeMethod", {{"methodId", "m3"},
                                         {"methodName", "echo"},
                                         {"controlId", "nobody"},
                                         {"arguments", nullptr}}));
    // The call nothing takes answers at once, the others when their handler completes; the
    // order between them is the event loop's.
    const auto results = peer->waitFor({{"payload.eventName", "invoke_method_result"}}, 3);
    ASSERT_EQ(results.size(), 3u);
    // A set makes the comparison independent of the order in which the answers arrive.
    std::set<std::string> data;
    for (const auto& result : results) {
        // The answers are addressed to the page, not to the called control; "method_id" ties each
        // to its call.
        EXPECT_EQ(result["payload"]["eventTarget"], "page");
        data.insert(result["payload"]["eventData"].get<std::string>());
    }
    // The two bytes of "é" stand in an ordinary literal between the raw ones, because a raw string
    // would keep \xc3 as typed characters.
    EXPECT_EQ(data, (std::set<std::string>{
                        R"({"method_id":"m1","result":"echo:)"
                        "\xc3\xa9"
                        R"(","error":null})",
                        R"({"method_id":"m2","result":null,"error":"no such thing"})",
                        R"({"method_id":"m3","result":null,)"
                        R"("error":"Control nobody has no method echo"})"}));
}

TEST_P(SessionTest, LifecycleMessagesFromThePeer)
{
    ASSERT_NO_FATAL_FAILURE(startSession());

    peer->send(envelope("sessionCrashed", {{"message", "boom"}}));
    ASSERT_TRUE(waitFor([&] { return store.state().error == "boom"; }));
    // Becoming inactive must also clear the error left by the crash, as checked below.
    peer->send(envelope("appBecomeInactive", {{"message", "paused"}}));
    ASSERT_TRUE(waitFor([&] { return store.state().isLoading; }));
    EXPECT_EQ(store.state().error, "");

    // Becoming active again registers again, with the session id, and the answer ends loading.
    peer->send(envelope("appBecomeActive", Json::object()));
    // The peer's record is cumulative: the first registration is entry 0, so a count of 2 waits
    // for one new registration.
    const auto registrations = peer->waitFor({{"action", "registerWebClient"}}, 2);
    ASSERT_EQ(registrations.size(), 2u);
    EXPECT_EQ(registrations[1]["payload"]["sessionId"], "session-1");
    ASSERT_TRUE(waitFor([&] { return !store.state().isLoading; }));
    // The second registration went over the existing connection.
    EXPECT_EQ(attempts, 1);
}

TEST_P(SessionTest, ReconnectsAtTheLoopbackIntervalAndResumesTheSession)
{
    ASSERT_NO_FATAL_FAILURE(startSession());
    // Makes the client's tree differ from the one the peer was started with, so the last check can
    // tell a fresh tree from a kept one.
    peer->send(envelope("updateControlProps", {{"props", {{{"i", "t1"}, {"value", "changed"}}}}}));
    ASSERT_TRUE(waitFor([&] { return attr("t1", "value") == "changed"; }));

    peer->stop();
    ASSERT_TRUE(waitFor([&] { return store.state().isLoading; }));
    // The first connection counts as one, so three means at least two retries with nobody
    // listening.
    ASSERT_TRUE(waitFor([&] { return attempts >= 3; })) << "attempts go on while nobody listens";
    // A growing delay would add further values to the set and fail here.
    EXPECT_EQ(reconnectDelays, std::set<long long>{GetParam().reconnectIntervalMs});
    EXPECT_EQ(store.state().sessionId, "session-1");

    peer->start();
    // Entry 0 is from before the stop, so the peer's record has to survive stop and start.
    const auto registrations = peer->waitFor({{"action", "registerWebClient"}}, 2);
    ASSERT_EQ(registrations.size(), 2u);
    EXPECT_EQ(registrations[1]["payload"]["sessionId"], "session-1");
    EXPECT_EQ(registrations[1]["payload"]["pageRoute"], "/");
    ASSERT_TRUE(waitFor([&] { return !store.state().isLoading; }));
    EXPECT_EQ(store.state().sessionId, "session-1");
    // A finished reconnect clears the pending delay.
    EXPECT_EQ(store.state().reconnectDelayMs, 0);
    EXPECT_EQ(attr("t1", "value"), "one") << "the session's tree replaces the local one";
}

TEST_P(SessionTest, DisconnectStopsAllFurtherAttempts)
{
    ASSERT_NO_FATAL_FAILURE(startSession());
    peer->stop();
    // Two attempts mean the retry cycle is already running, so disconnect has to cancel real work.
    ASSERT_TRUE(waitFor([&] { return attempts >= 2; }));
    server->disconnect();
    const int attemptsAtDisconnect = attempts;
    // The peer listens again so that a stray attempt would succeed and be seen. The wait that
    // follows is 600 ms for tcp and unix, and 1500 ms for ws.
    peer->start();
    // Three intervals: any attempt still scheduled would have run and connected by now.
    QTest::qWait(static_cast<int>(3 * GetParam().reconnectIntervalMs));
    EXPECT_EQ(attempts, attemptsAtDisconnect);
    EXPECT_TRUE(peer->waitClients(0, 0.1));
    // The registration from startSession is on record but a second one must not come. The wait for
    // two then runs out, and waitFor gives an empty list for a reply that is not ok, hence 0 and
    // not 1.
    EXPECT_EQ(peer->waitFor({{"action", "registerWebClient"}}, 2, 0.1).size(), 0u);
}

// Runs every test above once per transport. The last argument names the runs, as in
// Transports/SessionTest.DisconnectStopsAllFurtherAttempts/ws, so the transport names must be
// unique and free of characters googletest rejects, such as a dash.
INSTANTIATE_TEST_SUITE_P(Transports, SessionTest,
                         testing::Values(SessionCase{"tcp", "", 200}, SessionCase{"unix", "", 200},
                                         SessionCase{"ws", "app/main", 500}),
                         [](const testing::TestParamInfo<SessionCase>& info) {
                             return std::string(info.param.transport);
                         });

} // namespace
} // namespace zarn::e2e
