// Trees a peer can send that are not trees: child lists that loop back to a control on the path
// from the page, and nesting deeper than the client shows. The client keeps running, shows the
// error element at the fault, and keeps applying later updates.
#include <gtest/gtest.h>

#include "ui/wrappers/error_control.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;

const ErrorControl* errorOf(const ControlHost* host)
{
    return host ? dynamic_cast<const ErrorControl*>(host->element()) : nullptr;
}

// The host of `id` mounted below `parent`, or null.
ControlHost* childOf(ControlHost* parent, const std::string& id)
{
    return parent ? parent->childHost(id) : nullptr;
}

ordered_json column(const std::string& id, const std::string& parent,
                    std::vector<std::string> children)
{
    return {{"i", id}, {"p", parent}, {"t", "column"}, {"c", children}};
}

TEST(MalformedTree, RepeatedIdOnThePathShowsTheErrorElementAndNothingBelow)
{
    struct Case {
        const char* name;
        std::vector<ordered_json> controls;
        // The ids from the view down to the host that must show the error element.
        std::vector<std::string> path;
        // A sibling of the repeated id that its parent still shows, if any.
        const char* keptChild;
    };
    const std::vector<Case> cases = {
        {"a record listing itself", {column("a", "v", {"a", "leaf"}), column("leaf", "a", {})},
         {"a", "a"}, "leaf"},
        {"two records listing each other",
         {column("a", "v", {"b"}), column("b", "a", {"a", "leaf"}), column("leaf", "b", {})},
         {"a", "b", "a"}, "leaf"},
        {"a loop further down",
         {column("a", "v", {"b"}), column("b", "a", {"c"}), column("c", "b", {"b"})},
         {"a", "b", "c", "b"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui;
        ui.loadView(c.controls);
        ControlHost* host = ui.host("v");
        for (std::size_t i = 0; i + 1 < c.path.size(); ++i) {
            host = childOf(host, c.path[i]);
            ASSERT_NE(host, nullptr) << c.path[i];
            EXPECT_EQ(errorOf(host), nullptr) << c.path[i];
        }
        ControlHost* repeated = childOf(host, c.path.back());
        ASSERT_NE(repeated, nullptr);
        const ErrorControl* error = errorOf(repeated);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->message(), "Error displaying column");
        EXPECT_NE(error->details().find("\"" + c.path.back() + "\" contains itself"),
                  std::string::npos)
            << error->details();
        EXPECT_EQ(childOf(repeated, "leaf"), nullptr);
        EXPECT_EQ(childOf(repeated, c.path.back()), nullptr);
        if (c.keptChild)
            EXPECT_EQ(errorOf(childOf(host, c.keptChild)), nullptr);
        if (c.keptChild)
            EXPECT_NE(childOf(host, c.keptChild), nullptr);
        ui.screenshot("malformed_tree_loop");
    }
}

TEST(MalformedTree, SelfParentedAddIsShownOnceAndLaterUpdatesApply)
{
    UiFixture ui;
    ui.loadView({{{"i", "other"}, {"t", "container"}, {"width", "10"}, {"height", "10"}}});
    // A record that names itself as parent is linked into its own child list.
    ui.send(R"({"action":"addPageControls","payload":{"controls":[
        {"i":"s","p":"s","t":"column","c":[]}],"trimIDs":[]}})");
    ui.send(R"({"action":"addPageControls","payload":{"controls":[
        {"i":"y","p":"v","t":"column","c":["s"]}],"trimIDs":[]}})");
    ControlHost* outer = childOf(childOf(ui.host("v"), "y"), "s");
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(errorOf(outer), nullptr);
    EXPECT_NE(errorOf(childOf(outer, "s")), nullptr);

    // The loop broken, the inner error goes; other controls take their updates throughout.
    ui.updateProps(ordered_json::array({{{"i", "other"}, {"width", "30"}}}));
    EXPECT_EQ(ui.rectOf("other").width(), 30.0);
    ui.send(R"({"action":"cleanControl","payload":{"ids":["s"]}})");
    outer = childOf(childOf(ui.host("v"), "y"), "s");
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(childOf(outer, "s"), nullptr);
}

// A page child that fails to build every time it is tried (attributes that are no values, itself
// among its children) shows the error element: the page's next build tries it again, and a
// failed try must not hand the page a new box, which would make it build again without end.
TEST(MalformedTree, APageChildThatFailsEveryBuildDoesNotKeepThePageBuilding)
{
    for (const char* type : {"column", "view"}) {
        SCOPED_TRACE(type);
        UiFixture ui;
        const ordered_json page = {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"s", "w"}}};
        const ordered_json self = {{"i", "s"}, {"p", "page"}, {"t", type}, {"c", {"s"}}, {"padding", "["}, {"bgcolor", "["}, {"rotate", "["}};
        const ordered_json other = {{"i", "w"}, {"p", "page"}, {"t", "view"}, {"c", ordered_json::array()}};
        const ordered_json message = {
            {"action", "registerWebClient"},
            {"payload", {{"session", {{"id", "s1"},
                                      {"controls", {{"page", page}, {"s", self}, {"w", other}}}}},
                         {"appInactive", false}}}};
        ui.send(message.dump());
        ControlHost* s = ui.host("s");
        ASSERT_NE(s, nullptr);
        const int builds = s->buildCount();
        ui.send(R"({"action":"updateControlProps","payload":{"props":[{"i":"page","title":"x"}]}})");
        EXPECT_LT(s->buildCount() - builds, 10);
    }
}

TEST(MalformedTree, NestingBeyondTheLimitIsCutWithTheErrorElement)
{
    // page (0) > v (1) > n0 (2) > n1 (3) > ...: n<k> sits at depth k + 2.
    const int count = 3000;
    std::vector<ordered_json> controls;
    for (int i = 0; i < count; ++i) {
        std::vector<std::string> children;
        if (i + 1 < count)
            children.push_back("n" + std::to_string(i + 1));
        controls.push_back(column("n" + std::to_string(i), i == 0 ? "v" : "n" + std::to_string(i - 1),
                                  children));
    }
    controls.push_back({{"i", "sibling"}, {"t", "container"}, {"width", "10"}, {"height", "10"}});
    UiFixture ui;
    ui.loadView(controls);

    const int lastShown = kMaxControlDepth - 2;
    ControlHost* deepest = ui.host("n" + std::to_string(lastShown));
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->depth(), kMaxControlDepth);
    EXPECT_EQ(errorOf(deepest), nullptr);
    ControlHost* cut = ui.host("n" + std::to_string(lastShown + 1));
    ASSERT_NE(cut, nullptr);
    const ErrorControl* error = errorOf(cut);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message(), "Error displaying column");
    EXPECT_NE(error->details().find("nested more than " + std::to_string(kMaxControlDepth)),
              std::string::npos);
    EXPECT_EQ(ui.host("n" + std::to_string(lastShown + 2)), nullptr);

    // Painting the deep tree and applying later updates both work.
    ui.screenshot("malformed_tree_deep");
    ui.updateProps(ordered_json::array({{{"i", "sibling"}, {"width", "40"}}}));
    EXPECT_EQ(ui.rectOf("sibling").width(), 40.0);
    // Removing the chain tears the deep host tree down.
    ui.send(R"({"action":"removeControl","payload":{"ids":["n0"]}})");
    EXPECT_EQ(ui.host("n0"), nullptr);
    EXPECT_EQ(ui.host("n" + std::to_string(lastShown)), nullptr);
}

} // namespace
} // namespace zarn
