// The transports against the reference peer over real sockets: TCP, a Unix-domain socket and a
// WebSocket.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "peer_process.h"
#include "session/zarn_server_protocol.h"

namespace zarn::e2e {
namespace {

// Runs five tests against each of three transports, each test with a fresh peer process and a
// fresh protocol object. SetUp() starts the peer first, because the protocol is built from the
// peer's address. The protocol's callbacks just count disconnects and store messages in the
// fixture, and the tests inspect those members after spinning the Qt event loop that lets the
// callbacks arrive.
constexpr int kWaitMs = 10000;

struct TransportCase {
    const char* transport;
    const char* pagePath;
    int defaultIntervalMs;
};

void PrintTo(const TransportCase& c, std::ostream* out)
{
    *out << c.transport;
}

std::string caseName(const testing::TestParamInfo<TransportCase>& info)
{
    // GoogleTest accepts only unique names of letters, digits and underscores here, so a new
    // transport string must keep to that.
    return info.param.transport;
}

class TransportTest : public testing::TestWithParam<TransportCase> {
protected:
    void SetUp() override
    {
        peer = std::make_unique<PeerProcess>(
            PeerProcess::Options{GetParam().transport, GetParam().pagePath, nullptr});
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests use peer
        // and protocol without checking them again.
        ASSERT_TRUE(peer->running()) << peer->failure();
        protocol = ZarnServerProtocol::create(
            peer->address(), [this] { ++disconnects; },
            [this](std::string_view message) { messages.emplace_back(message); });
    }

    // Runs connect() to completion; the error text, or nothing on success.
    std::optional<std::string> connect()
    {
        bool done = false;
        std::optional<std::string> error;
        protocol->connect([&](std::optional<std::string> e) {
            done = true;
            error = std::move(e);
        });
        EXPECT_FALSE(done) << "connect() completes from the event loop";
        // A timeout has to fail the test here, because the returned value is then empty just as on
        // success.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs));
        return error;
    }

    bool waitMessages(std::size_t count)
    {
        // Several messages may arrive in one event-loop turn, so more than count also ends the
        // wait; callers compare the contents themselves.
        return QTest::qWaitFor([&] { return messages.size() >= count; }, kWaitMs);
    }

    std::unique_ptr<PeerProcess> peer;
    std::unique_ptr<ZarnServerProtocol> protocol;
    std::vector<std::string> messages;
    int disconnects = 0;
};

TEST_P(TransportTest, CarriesMessagesBothWaysKeepingUtf8)
{
    const auto error = connect();
    ASSERT_FALSE(error) << *error;
    EXPECT_TRUE(protocol->isLocalConnection());
    EXPECT_EQ(protocol->defaultReconnectIntervalMs(), GetParam().defaultIntervalMs);
    ASSERT_TRUE(peer->waitClients(1));

    // Client to peer: non-ASCII text travels as UTF-8 (the peer decodes the frame as UTF-8).
    const std::string route = "/caf\xc3\xa9/\xe2\x9c\x93/\xf0\x9f\x98\x80";
    protocol->send(Json{
        {"action", "pageEventFromWeb"},
        {"payload", {{"eventTarget", "page"}, {"eventName", "route_change"}, {"eventData", route}}}}
                       .dump());
    const auto events = peer->waitFor({{"payload.eventName", "route_change"}});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["payload"]["eventData"], route);

    // Peer to client: raw UTF-8 arrives byte for byte; several messages keep their order.
    const std::string raw = "{\"v\":\"h\xc3\xa9llo \xe2\x9c\x93\"}";
    ASSERT_EQ(peer->sendRaw(raw), 1);
    ASSERT_EQ(peer->sendRaw("[1]"), 1);
    ASSERT_EQ(peer->sendRaw("[2]"), 1);
    ASSERT_TRUE(waitMessages(3));
    EXPECT_EQ(messages, (std::vector<std::string>{raw, "[1]", "[2]"}));

    // A message far larger than one socket read crosses in pieces both ways.
    const std::string big(3 * 1024 * 1024, 'x');
    ASSERT_EQ(peer->sendRaw("\"" + big + "\""), 1);
    ASSERT_TRUE(waitMessages(4));
    // The two extra bytes are the JSON quotes: 3,145,728 + 2 = 3,145,730.
    EXPECT_EQ(messages[3].size(), big.size() + 2);
    protocol->send(
        Json{{"action", "pageEventFromWeb"},
             {"payload", {{"eventTarget", "big"}, {"eventName", "change"}, {"eventData", big}}}}
            .dump());
    // Filtering on the target "big" leaves out the earlier route_change event, whose target is
    // "page".
    const auto bigEvents = peer->waitFor({{"payload.eventTarget", "big"}});
    ASSERT_EQ(bigEvents.size(), 1u);
    EXPECT_EQ(bigEvents[0]["payload"]["eventData"].get<std::string>().size(), big.size());
    EXPECT_EQ(disconnects, 0);
}

TEST_P(TransportTest, PeerLeavingReportsOneDisconnect)
{
    ASSERT_FALSE(connect());
    ASSERT_TRUE(peer->waitClients(1));
    peer->stop();
    // Waiting for more than zero, not exactly one, leaves a doubled report to be caught by the
    // exact check below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnects > 0; }, kWaitMs));
    QTest::qWait(100); // any second report would come within the same few event-loop turns
    EXPECT_EQ(disconnects, 1);
    protocol->send("{}"); // dropped without a connection
}

TEST_P(TransportTest, OwnDisconnectIsSilentAndDropsLaterSends)
{
    ASSERT_FALSE(connect());
    ASSERT_TRUE(peer->waitClients(1));
    protocol->disconnect();
    EXPECT_TRUE(peer->waitClients(0));
    protocol->send(R"({"action":"pageEventFromWeb","payload":{}})");
    // An absence cannot be waited for, so a fixed pause gives a stray report or message time to
    // show up before the checks.
    QTest::qWait(100);
    EXPECT_EQ(disconnects, 0);
    EXPECT_TRUE(peer->received().empty());
}

TEST_P(TransportTest, DisconnectAbandonsAConnectionUnderWay)
{
    bool completed = false;
    protocol->connect([&](std::optional<std::string>) { completed = true; });
    // No event-loop turn has run since connect(), so the attempt is still pending when it is
    // dropped.
    protocol->disconnect();
    QTest::qWait(200);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(peer->waitClients(0, 0.1));
    // The default of -1 makes a reply without this field fail instead of passing as zero.
    EXPECT_EQ(peer->command({{"cmd", "status"}}).value("connections_accepted", -1), 0);
}

TEST_P(TransportTest, ConnectFailsWhenNobodyListens)
{
    // The protocol already holds the address from SetUp(), which now has no listener.
    peer->stop();
    const auto error = connect();
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->empty());
    if (std::string(GetParam().transport) == "ws")
        EXPECT_TRUE(error->starts_with("WebSocket connect error: ")) << *error;
    QTest::qWait(100);
    EXPECT_EQ(disconnects, 0);

    // The same transport object connects once the peer is back.
    peer->start();
    // The protocol keeps its first address, so this also needs the restarted peer to listen at the
    // same one.
    EXPECT_FALSE(connect());
    EXPECT_TRUE(peer->waitClients(1));
}

INSTANTIATE_TEST_SUITE_P(Transports, TransportTest,
                         testing::Values(TransportCase{"tcp", "", 200},
                                         TransportCase{"unix", "", 200},
                                         TransportCase{"ws", "app", 500}),
                         caseName);

} // namespace
} // namespace zarn::e2e
