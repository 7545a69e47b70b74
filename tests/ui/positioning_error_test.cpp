// The positioning check of the common wrappers: edges are read as numbers, "animatePosition" counts
// only when it decodes to an animation, and the error element keeps the badge and expansion
// wrappers around it.
#include <gtest/gtest.h>

#include "ui/wrappers/badge_box.h"
#include "ui/wrappers/error_control.h"
#include "ui/layout/item_box.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;

// The error element's box inside the control's wrappers, if the control shows one.
layout::RenderBox* errorBoxOf(UiFixture& ui, const std::string& id)
{
    // The walk starts at the outermost box and goes inward through wrappers with a single child.
    // An item box without a message does not end it. A box with several children, or an empty
    // wrapper, makes `item` null and gives nullptr.
    for (QQuickItem* item = ui.box(id); item;) {
        if (dynamic_cast<layout::ItemBox*>(item)) {
            auto* visual = static_cast<layout::ItemBox*>(item)->item();
            // property() gives an invalid QVariant for a name the item does not have, so the error
            // element is known by its "message" without naming its type.
            if (visual && visual->property("message").isValid())
                return static_cast<layout::RenderBox*>(item);
        }
        auto* single = dynamic_cast<layout::SingleChildBox*>(item);
        item = single ? single->child() : nullptr;
    }
    return nullptr;
}

// An empty string stands for "no error element", which is what the table test below relies on.
QString errorMessage(UiFixture& ui, const std::string& id)
{
    layout::RenderBox* box = errorBoxOf(ui, id);
    return box ? static_cast<layout::ItemBox*>(box)->item()->property("message").toString()
               : QString();
}

TEST(PositioningCheck, EdgesAreNumbersAndAnimationsDecode)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        bool error;
    };
    // One numeric edge is enough: "abc" with bottom "4" is an error, "abc" alone is not. "300"
    // decodes to an animation and lifts the error, while "false" and "null" count as no animation.
    const std::vector<Case> cases = {
        {"a number", {{"left", "10"}}, true},
        {"not a number", {{"left", "abc"}}, false},
        {"one number among words", {{"left", "abc"}, {"bottom", "4"}}, true},
        {"animated", {{"left", "10"}, {"animateposition", "300"}}, false},
        {"animation switched off", {{"left", "10"}, {"animateposition", "false"}}, true},
        {"animation null", {{"left", "10"}, {"animateposition", "null"}}, true},
        {"no edges", {{"animateposition", "false"}}, false},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ordered_json x = {{"i", "x"},       {"p", "r"},        {"t", "container"},
                          {"width", "40"}, {"height", "20"}, {"bgcolor", "red"}};
        // update() overwrites or adds key by key, so the base container stays the same and a case
        // differs in its edges and animation alone.
        x.update(c.attrs);
        ui.loadView({{{"i", "r"}, {"t", "row"}, {"c", {"x"}}}, x});
        EXPECT_EQ(!errorMessage(ui, "x").isEmpty(), c.error) << c.what;
        if (c.error)
            EXPECT_EQ(errorMessage(ui, "x"), "Error displaying container") << c.what;
    }
}

TEST(PositioningCheck, TheErrorElementKeepsBadgeAndExpansion)
{
    UiFixture ui(QSize(400, 300));
    // With no spacing and equal "expand", the 200 of height split into 100 for each child. The
    // "left" of x brings up the error.
    ui.loadView({{{"i", "col"},
                  {"t", "column"},
                  {"spacing", "0"},
                  {"height", "200"},
                  {"width", "300"},
                  {"c", {"x", "y"}}},
                 {{"i", "x"},
                  {"p", "col"},
                  {"t", "container"},
                  {"left", "10"},
                  {"badge", "3"},
                  {"expand", "1"},
                  {"tooltip", "lost with the control"},
                  {"c", ordered_json::array()}},
                 {{"i", "y"},
                  {"p", "col"},
                  {"t", "container"},
                  {"expand", "1"},
                  {"bgcolor", "blue"},
                  {"c", ordered_json::array()}}});
    auto* badge = dynamic_cast<BadgeBox*>(ui.box("x"));
    ASSERT_TRUE(badge) << "the badge wraps the error element";
    EXPECT_TRUE(badge->badgeItem() && badge->badgeItem()->isVisible());
    layout::RenderBox* error = errorBoxOf(ui, "x");
    ASSERT_TRUE(error);
    // The badge's direct child is the error box, so no tooltip wrapper is left between them.
    EXPECT_EQ(badge->child(), error) << "the error replaces every wrapper inside the position";
    // Expanded like its sibling: the two share the column's height.
    EXPECT_EQ(ui.box("x")->flex(), 1);
    EXPECT_NEAR(ui.rectOf("x").height(), 100, 1);
    EXPECT_NEAR(ui.rectOf("y").height(), 100, 1);
    ui.screenshot("positioning_error_badge");

    // Mended, the control comes back in the same place.
    ui.updateProps({{{"i", "x"}, {"left", ""}}});
    // An empty "left" is not a number, so the error goes, while the flex of 1 must outlive the
    // swap back.
    EXPECT_FALSE(errorBoxOf(ui, "x"));
    EXPECT_EQ(ui.box("x")->flex(), 1);
}

} // namespace
} // namespace zarn
