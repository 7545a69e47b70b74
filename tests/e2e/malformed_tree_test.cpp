// The client binary against the reference peer when the peer sends trees that are not trees:
// child lists that loop and nesting thousands of levels deep. The client stays up and keeps
// applying later messages: a "zarnapp" control added afterwards is built, laid out and connects
// to a second peer.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client_process.h"
#include "peer_process.h"

namespace zarn::e2e {
namespace {

constexpr double kWaitS = 20.0;

Json record(const std::string& id, const std::string& parent, const std::string& type,
            std::vector<std::string> children = {})
{
    return {{"i", id}, {"p", parent}, {"t", type}, {"c", children}};
}

Json addControls(Json controls)
{
    return {{"action", "addPageControls"},
            {"payload", {{"controls", std::move(controls)}, {"trimIDs", Json::array()}}}};
}

// `count` containers, each the content of the one before, the first one in the view.
Json nestedContainers(int count)
{
    Json controls = Json::array();
    for (int i = 0; i < count; ++i) {
        Json control = record("n" + std::to_string(i), i == 0 ? "v" : "n" + std::to_string(i - 1),
                              "container");
        if (i + 1 < count)
            control["c"] = {"n" + std::to_string(i + 1)};
        control["n"] = "content";
        controls.push_back(std::move(control));
    }
    return addControls(std::move(controls));
}

struct Case {
    const char* name;
    // The session's records besides the page and view "v"; the view lists `viewChildren`.
    Json controls;
    std::vector<std::string> viewChildren;
    // Sent once the client has registered.
    std::vector<Json> messages;
};

class MalformedTreeTest : public ::testing::TestWithParam<Case> {};

TEST_P(MalformedTreeTest, ClientStaysUpAndAppliesLaterMessages)
{
    const Case& c = GetParam();
    Json controls = c.controls;
    controls["page"] = record("page", "", "page", {"v"});
    controls["v"] = record("v", "page", "view", c.viewChildren);

    PeerProcess probe({"tcp", "", nullptr});
    ASSERT_TRUE(probe.running()) << probe.failure();
    PeerProcess peer({"tcp", "", controls});
    ASSERT_TRUE(peer.running()) << peer.failure();
    ClientProcess client(peer.address());
    ASSERT_TRUE(client.started());
    ASSERT_EQ(peer.waitFor({{"action", "registerWebClient"}}, 1, kWaitS).size(), 1u);

    for (const Json& message : c.messages)
        EXPECT_EQ(peer.send(message), 1);

    // A later control is still built: its nested application registers with the probe.
    Json app = record("later", "v", "zarnapp");
    app["url"] = probe.address();
    app["width"] = "100";
    app["height"] = "80";
    EXPECT_EQ(peer.send(addControls(Json::array({app}))), 1);
    EXPECT_EQ(probe.waitFor({{"action", "registerWebClient"}}, 1, kWaitS).size(), 1u);
    EXPECT_TRUE(client.running());
    // Still on its first connection: it never went away and came back.
    int registrations = 0;
    for (const Json& message : peer.received())
        registrations += message.value("action", "") == "registerWebClient";
    EXPECT_EQ(registrations, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, MalformedTreeTest,
    ::testing::Values(
        Case{"SessionRecordsThatListThemselvesOrEachOther",
             {{"self", record("self", "v", "column", {"self"})},
              {"a", record("a", "v", "column", {"b"})},
              {"b", record("b", "a", "row", {"a"})}},
             {"self", "a"},
             {}},
        Case{"AddedRecordNamingItselfAsParent",
             Json::object(),
             {},
             {addControls(Json::array({record("s", "s", "column")})),
              addControls(Json::array({record("y", "v", "column", {"s"})}))}},
        Case{"ThreeThousandNestedContainers", Json::object(), {}, {nestedContainers(3000)}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zarn::e2e
