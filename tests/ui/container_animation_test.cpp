// The container's implicit animation: size, padding, margin and colour move to their new values
// and the end is reported as "animation_end" with "container".
#include <gtest/gtest.h>

#include "ui/controls/layout/container_box.h"
#include "ui/controls/layout/container_control.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;

// Null means the control is not a container, so callers test the result. The host itself is used
// unchecked, so id must name a mounted control.
ContainerBox* containerBox(UiFixture& ui, const std::string& id)
{
    auto* element = dynamic_cast<ContainerControl*>(ui.host(id)->element());
    return element ? element->containerBox() : nullptr;
}

TEST(ContainerAnimation, AnimatesToTheNewLookAndReportsTheEnd)
{
    // The animation has to run whether or not the end handler is announced, but only the announced
    // run may report it.
    for (const bool announced : {true, false}) {
        UiFixture ui;
        ordered_json box = {{"i", "x"},
                            {"t", "container"},
                            {"width", "100"},
                            {"height", "40"},
                            {"padding", "0"},
                            {"bgcolor", "#ff0000"},
                            {"animate", R"({"duration":150,"curve":"fastOutSlowIn"})"}};
        if (announced)
            box["onanimationend"] = "true";
        ui.loadView({box});
        ContainerBox* container = containerBox(ui, "x");
        ASSERT_NE(container, nullptr);

        ui.updateProps(ordered_json::array({{{"i", "x"},
                                             {"width", "200"},
                                             {"height", "60"},
                                             {"margin", "8"},
                                             {"bgcolor", "#0000ff"}}}));
        // Without a handler there is no event to wait for, so that run waits for the final size.
        // The rect includes the margin: 200 + 2 * 8 = 216 wide and 60 + 2 * 8 = 76 high.
        const bool done = ui.waitUntil([&] {
            return announced ? ui.hasEvent("x", "animation_end", "container")
                             : ui.rectOf("x").size() == QSizeF(216, 76);
        });
        EXPECT_TRUE(done);
        // Settling first gives a surplus event time to arrive before the count below: four
        // properties change in one update, yet they share one end event.
        ui.settle();
        EXPECT_EQ(ui.rectOf("x").size(), QSizeF(216, 76));
        EXPECT_EQ(container->decoratedRect(), QRectF(8, 8, 200, 60));
        ASSERT_TRUE(container->look().decoration);
        EXPECT_EQ(container->look().decoration->color, Color(0xFF0000FF));
        EXPECT_EQ(ui.backend.events.size(), announced ? 1u : 0u);
    }
}

TEST(ContainerAnimation, WithoutAnimationTheLookJumps)
{
    UiFixture ui;
    ui.loadView({{{"i", "x"},
                  {"t", "container"},
                  {"width", "100"},
                  {"height", "40"},
                  {"onanimationend", "true"}}});
    ui.updateProps(ordered_json::array({{{"i", "x"}, {"width", "200"}}}));
    // The width is read without waiting, since the first size seen has to be the final one. The
    // handler is announced, so the empty list shows that a jump reports no end.
    EXPECT_EQ(ui.rectOf("x").width(), 200);
    EXPECT_TRUE(ui.backend.events.empty());
}

TEST(ContainerAnimation, LooksBlendHalfway)
{
    ContainerLook a;
    a.width = 100;
    a.padding = QMarginsF(0, 0, 0, 0);
    a.decoration = BoxDecoration{};
    a.decoration->color = 0xFFFF0000;
    a.decoration->borderRadius = BorderRadius::circular(0);
    ContainerLook b = a;
    b.width = 200;
    b.padding = QMarginsF(10, 10, 10, 10);
    b.decoration->color = 0xFF0000FF;
    b.decoration->borderRadius = BorderRadius::circular(20);

    const ContainerLook half = lerpContainerLook(a, b, 0.5);
    EXPECT_EQ(half.width, 150);
    EXPECT_EQ(half.padding, QMarginsF(5, 5, 5, 5));
    EXPECT_EQ(half.decoration->borderRadius, BorderRadius::circular(10));
    // Red falls from 255 to 0 and blue rises from 0 to 255, so both reach 127.5 halfway and have
    // to round up to 128.
    EXPECT_EQ(colorRed(*half.decoration->color), 128);
    EXPECT_EQ(colorBlue(*half.decoration->color), 128);
    EXPECT_EQ(lerpContainerLook(a, b, 1.0), b);

    // A size that appears does not blend; a decoration that appears fades in.
    ContainerLook none;
    ContainerLook sized = b;
    // The width is unset in the start look, so it is 200 at once and not a quarter of that. The
    // alpha is 255 * 0.25 = 63.75, rounded to 64.
    const ContainerLook early = lerpContainerLook(none, sized, 0.25);
    EXPECT_EQ(early.width, 200);
    EXPECT_EQ(colorAlpha(*early.decoration->color), 64);
}

} // namespace
} // namespace zarn
