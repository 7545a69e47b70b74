// The control host machinery: rebuild gating, the error element, child reconciliation.
#include <gtest/gtest.h>

#include "ui/wrappers/error_control.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;

// Null means either that no host has this id or that its element is something other than an
// ErrorControl. Callers that expect null are therefore checking only that no error element is
// there.
const ErrorControl* errorOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    return host ? dynamic_cast<const ErrorControl*>(host->element()) : nullptr;
}

// An unknown type gets an ErrorControl as its element, and the container next to it must not be
// turned into one.
TEST(ControlHost, UnknownTypeShowsErrorWhileSiblingsRender)
{
    UiFixture ui;
    ui.loadView({{{"i", "a"}, {"t", "nosuchthing"}}, {{"i", "b"}, {"t", "container"}}});
    const ErrorControl* error = errorOf(ui, "a");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message(), "Unknown control: nosuchthing");
    // The error has to take up room in the layout, so a collapsed, invisible one would fail here.
    EXPECT_GT(ui.rectOf("a").height(), 10.0);
    EXPECT_EQ(errorOf(ui, "b"), nullptr);
    ui.screenshot("unknown_control");
}

TEST(ControlHost, UpdateRebuildsTheControlAndItsParentOnly)
{
    UiFixture ui;
    ui.loadView({{{"i", "a"}, {"t", "nosuchthing"}}, {{"i", "b"}, {"t", "nosuchthing"}}});
    // The counts are taken after loading, so the checks below measure only the rebuilds that the
    // updates cause.
    const int page = ui.host("page")->buildCount();
    const int view = ui.host("v")->buildCount();
    const int a = ui.host("a")->buildCount();
    const int b = ui.host("b")->buildCount();

    // A new attribute changes a's record, so a and the view holding it are built once more. The
    // sibling b and the page above the view keep their counts.
    ui.updateProps(ordered_json::array({{{"i", "a"}, {"tooltip", "hello"}}}));
    EXPECT_EQ(ui.host("a")->buildCount(), a + 1);
    EXPECT_EQ(ui.host("v")->buildCount(), view + 1);
    EXPECT_EQ(ui.host("b")->buildCount(), b);
    EXPECT_EQ(ui.host("page")->buildCount(), page);

    // An update that leaves the record equal rebuilds nothing.
    ui.updateProps(ordered_json::array({{{"i", "a"}, {"tooltip", "hello"}}}));
    EXPECT_EQ(ui.host("a")->buildCount(), a + 1);
}

TEST(ControlHost, ChildrenAreKeptByIdAcrossRebuilds)
{
    UiFixture ui;
    ui.loadView({{{"i", "a"}, {"t", "nosuchthing"}}, {{"i", "b"}, {"t", "nosuchthing"}}});
    // The address is kept to compare later: the same pointer after the removal means b's host was
    // reused and not made anew.
    ControlHost* b = ui.host("b");
    ui.send(R"({"action":"removeControl","payload":{"ids":["a"]}})");
    EXPECT_EQ(ui.host("a"), nullptr);
    EXPECT_EQ(ui.host("b"), b);
    // Index 0 puts c ahead of b, although b was there first, so c has to be laid out above it.
    ui.send(R"({"action":"addPageControls","payload":{"controls":[
        {"i":"c","p":"v","t":"nosuchthing","c":[],"at":"0"}],"trimIDs":[]}})");
    ASSERT_NE(ui.host("c"), nullptr);
    EXPECT_LT(ui.rectOf("c").top(), ui.rectOf("b").top());
}

// The container's type is known but its padding can't be parsed, so the failure arises while
// decoding attributes and has to stay within that one control.
TEST(ControlHost, DecodingErrorReplacesOnlyThatControl)
{
    UiFixture ui;
    ui.loadView({{{"i", "inner"}, {"p", "w"}, {"t", "nosuchthing"}},
                 {{"i", "w"}, {"t", "container"}, {"padding", "{not json"}, {"c", {"inner"}}},
                 {{"i", "ok"}, {"t", "nosuchthing"}}});
    const ErrorControl* error = errorOf(ui, "w");
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->message().empty());
    // Both kinds of failure end in an ErrorControl, so the text is what tells a decoding error
    // from an unknown type.
    EXPECT_EQ(error->message().find("Unknown control"), std::string::npos) << error->message();
    EXPECT_NE(errorOf(ui, "ok"), nullptr); // rendered (as an unknown type) beside it

    // Mending the attribute brings the control back.
    ui.updateProps(ordered_json::array({{{"i", "w"}, {"padding", "5"}}}));
    EXPECT_EQ(errorOf(ui, "w"), nullptr);
}

TEST(ControlHost, AbsolutePositionOutsideAStackIsAnError)
{
    struct Case {
        ordered_json extra;
        bool error;
    };
    // The column sits directly in the view, not in a stack. "left" alone is then an error, "left"
    // together with "animateposition" is accepted, and a column with neither is the plain control
    // case.
    const std::vector<Case> cases = {
        {{{"left", "10"}}, true},
        {{{"left", "10"}, {"animateposition", "300"}}, false},
        {ordered_json::object(), false},
    };
    // Each case gets its own window, so an error shown for one can't be mistaken for the next
    // one's result.
    for (const Case& c : cases) {
        UiFixture ui;
        ordered_json control = {{"i", "x"}, {"t", "column"}};
        control.update(c.extra);
        ui.loadView({control});
        const auto [message, details] = ui.shownError("x");
        EXPECT_EQ(!message.isEmpty(), c.error) << c.extra.dump() << " " << message.toStdString();
        // The wording is checked only where an error was expected; an unexpected one has already
        // been reported, with its text, by the check above.
        if (!message.isEmpty() && c.error) {
            EXPECT_EQ(message, "Error displaying column");
            EXPECT_EQ(details,
                      "Control can be positioned absolutely with \"left\", \"top\", \"right\" "
                      "and \"bottom\" properties inside Stack control only.");
            ui.screenshot("positioning_error");
        }
    }
}

} // namespace
} // namespace zarn
