// The common wrappers on real controls: opacity, rotation, scale, offset and aspect ratio, their
// implicit animations and "animation_end" events, animated size and animated position.
#include <cmath>

#include <gtest/gtest.h>

#include "ui/wrappers/implicit_animation.h"
#include "ui/controls/layout/container_control.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;

// The defaults give a red 100 by 50 container, sizes that the expected points in the tests below
// are computed from. Entries in attrs replace defaults of the same name, so {"width", "10"} gives
// a 10 by 50 box.
ordered_json box(const std::string& id, ordered_json attrs, const std::string& parent = "v")
{
    ordered_json out = {
        {"i", id},        {"t", "container"}, {"p", parent},         {"c", ordered_json::array()},
        {"width", "100"}, {"height", "50"},   {"bgcolor", "#ff0000"}};
    // An argument written as {} arrives here as a null value, not an empty object, and update()
    // throws on null.
    if (!attrs.is_null())
        out.update(attrs);
    return out;
}

// Where the point `p` of the control's box lands, relative to where the untransformed box sits.
QPointF mapped(UiFixture& ui, const std::string& id, QPointF p)
{
    // The origin goes through the parent because position() leaves out the box's own transform,
    // while mapToScene on the box includes it. The difference is therefore what the transform
    // alone does: at scale 2 about the centre, (0, 0) gives (-50, -25).
    layout::RenderBox* b = ui.box(id);
    const QPointF origin = b->parentItem()->mapToScene(b->position());
    return b->mapToScene(p) - origin;
}

// The tolerance applies to each axis separately and absorbs the rounded angles in the cases, such
// as 3.14159265 for half a turn.
bool near(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01;
}

TEST(Wrappers, TransformsMoveThePaintingNotTheLayout)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        // Where the corners (0, 0) and (100, 50) land, measured from the untransformed box. Two
        // opposite corners are needed to tell a turn or a scale from a plain shift.
        QPointF topLeftTo;
        QPointF bottomRightTo;
    };
    // In "all three", (0, 0) turns to (100, 50), scales about the centre (50, 25) to (150, 75),
    // then moves one width to (250, 75). The offset counts the unscaled width of 100; applied
    // inside the scale it would move the point by 200.
    const std::vector<Case> cases = {
        {"half a turn", {{"rotate", "3.14159265"}}, {100, 50}, {0, 0}},
        {"quarter turn about the top left",
         {{"rotate", R"({"angle":1.5707963268,"alignment":{"x":-1,"y":-1}})"}},
         {0, 0},
         {-50, 100}},
        {"scale about the centre", {{"scale", "2"}}, {-50, -25}, {150, 75}},
        {"scale per axis about the top left",
         {{"scale", R"({"scale_x":2,"scale_y":3,"alignment":{"x":-1,"y":-1}})"}},
         {0, 0},
         {200, 150}},
        {"uniform scale wins over per axis",
         {{"scale", R"({"scale":2,"scale_x":5})"}},
         {-50, -25},
         {150, 75}},
        {"offset in multiples of the size", {{"offset", "[0.5, 1]"}}, {50, 50}, {150, 100}},
        {"offset object", {{"offset", R"({"x":-1,"y":0})"}}, {-100, 0}, {0, 50}},
        // Rotation innermost, then scale, then the offset.
        {"all three",
         {{"rotate", "3.14159265"}, {"scale", "2"}, {"offset", "[1, 0]"}},
         {250, 75},
         {50, -25}},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ui.loadView({box("x", c.attrs), box("next", {})});
        EXPECT_TRUE(near(mapped(ui, "x", {0, 0}), c.topLeftTo))
            << c.what << ": " << mapped(ui, "x", {0, 0}).x() << "," << mapped(ui, "x", {0, 0}).y();
        EXPECT_TRUE(near(mapped(ui, "x", {100, 50}), c.bottomRightTo))
            << c.what << ": " << mapped(ui, "x", {100, 50}).x() << ","
            << mapped(ui, "x", {100, 50}).y();
        // The layout does not see the transform.
        EXPECT_EQ(ui.box("x")->size(), QSizeF(100, 50)) << c.what;
        // 70 is the 50 of x's height plus 20 of the view's own spacing. If the layout saw a scale
        // of 2, x would take 100 and push this box down to 120.
        EXPECT_EQ(ui.rectOf("next").topLeft(), QPointF(10, 70)) << c.what;
    }
}

TEST(Wrappers, OpacityIsClampedAndPainted)
{
    struct Case {
        const char* opacity;
        double expected;
    };
    // Numbers out of range go to the nearer end, 2 to 1 and -1 to 0, whereas "nan" leaves the
    // control fully opaque.
    for (const Case& c : std::vector<Case>{{"0.5", 0.5}, {"2", 1.0}, {"-1", 0.0}, {"nan", 1.0}}) {
        UiFixture ui;
        ui.loadView({box("x", {{"opacity", c.opacity}})});
        EXPECT_DOUBLE_EQ(ui.box("x")->opacity(), c.expected) << c.opacity;
    }
    UiFixture ui;
    ui.loadView({box("x", {{"opacity", "0.5"}})});
    const QImage shot = ui.screenshot("wrapper_opacity");
    const QColor pixel(shot.pixel(ui.centerOf("x")));
    // Half of the red over the view's background.
    const QColor background = ui.viewBackground();
    // An invalid QColor reads as black, which would turn the blend expected below into a
    // meaningless one.
    ASSERT_TRUE(background.isValid());
    // Pure red has no green or blue, so those channels keep just half of the background. A
    // background channel of 250 gives about 252 in red and 125 in the others; the 2 allows for
    // rounding.
    EXPECT_NEAR(pixel.red(), (255 + background.red()) / 2.0, 2);
    EXPECT_NEAR(pixel.green(), background.green() / 2.0, 2);
    EXPECT_NEAR(pixel.blue(), background.blue() / 2.0, 2);
}

TEST(Wrappers, NoWrapperMeansTheElementsOwnBox)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        bool wrapped;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, false},
        // The container sizes itself: no size wrapper.
        {"own size", {{"width", "10"}}, false},
        {"offset animation without offset", {{"animateoffset", "200"}}, false},
        {"offset", {{"offset", "[0, 1]"}}, true},
        {"opacity animation alone", {{"animateopacity", "200"}}, true},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ui.loadView({box("x", c.attrs)});
        auto* element = dynamic_cast<ContainerControl*>(ui.host("x")->element());
        ASSERT_NE(element, nullptr) << c.what;
        // The host's box is the outermost one. It is the element's own box when nothing wraps it,
        // so a differing pointer shows that a wrapper was put around it.
        EXPECT_EQ(ui.box("x") != element->box(), c.wrapped) << c.what;
    }
}

TEST(Wrappers, AspectRatioSizesTheControl)
{
    UiFixture ui;
    // Written out instead of using box(), whose width and height would give the container a size
    // of its own. With 380 across and a ratio of 2, the height is 380 / 2 = 190.
    ui.loadView({{{"i", "x"}, {"t", "container"}, {"aspectratio", "2"}, {"bgcolor", "#ff0000"}}});
    // The view's column leaves 380 across.
    EXPECT_EQ(ui.rectOf("x").size(), QSizeF(380, 190));
}

TEST(Wrappers, AnimationsEndWithAnEvent)
{
    struct Case {
        const char* what;
        ordered_json start;  // first build: the animation attribute and the first value
        ordered_json change; // the update that sets the new target
        const char* event;
        // Tells whether the control shows the final value, read from its geometry or opacity and
        // so independent of events.
        std::function<bool(UiFixture&)> reached;
    };
    const std::vector<Case> cases = {
        {"opacity",
         {{"animateopacity", "150"}, {"opacity", "1"}},
         {{"opacity", "0.2"}},
         "opacity",
         [](UiFixture& ui) { return std::abs(ui.box("x")->opacity() - 0.2) < 1e-6; }},
        {"rotation half a turn",
         {{"animaterotation", R"({"duration":150,"curve":"easeInOut"})"}},
         {{"rotate", "3.14159265"}},
         "rotation",
         [](UiFixture& ui) {
             return near(mapped(ui, "x", {0, 0}), {100, 50});
         }},
        {"scale",
         {{"animatescale", R"({"duration":150,"curve":"elasticOut"})"}, {"scale", "1"}},
         {{"scale", "2"}},
         "scale",
         [](UiFixture& ui) {
             return near(mapped(ui, "x", {0, 0}), {-50, -25});
         }},
        {"offset",
         {{"animateoffset", "150"}, {"offset", "[0, 0]"}},
         {{"offset", "[1, 0]"}},
         "offset",
         [](UiFixture& ui) {
             return near(mapped(ui, "x", {0, 0}), {100, 0});
         }},
        {"position",
         {{"animateposition", "150"}, {"left", "0"}, {"top", "0"}},
         {{"left", "100"}, {"top", "20"}},
         "position",
         [](UiFixture& ui) {
             // Measured from the stack's corner, so the place of the stack in the view does not
             // matter.
             return ui.rectOf("x").topLeft() - ui.rectOf("s").topLeft() == QPointF(100, 20);
         }},
    };
    // Each case runs once with "onanimationend" and once without, since the value has to reach its
    // target either way but only the first run may send an event.
    for (const bool announced : {true, false}) {
        for (const Case& c : cases) {
            UiFixture ui;
            ordered_json attrs = c.start;
            if (announced)
                attrs["onanimationend"] = "true";
            // The stack is there for the position case, which needs a parent that places children
            // by "left" and "top"; the other cases work inside it unchanged.
            ui.loadView(
                {{{"i", "s"}, {"t", "stack"}, {"width", "300"}, {"height", "200"}, {"c", {"x"}}},
                 box("x", attrs, "s")});
            // Only the id and the new target are sent. The animation attribute from the first
            // build has to stay in force for the change to animate.
            ordered_json update = c.change;
            update["i"] = "x";
            ui.updateProps(ordered_json::array({update}));
            // Without the attribute there is no event to wait for, so the value itself is polled.
            const bool ended = ui.waitUntil([&] {
                return announced ? ui.hasEvent("x", "animation_end", c.event) : c.reached(ui);
            });
            EXPECT_TRUE(ended) << c.what;
            EXPECT_TRUE(ui.waitUntil([&] { return c.reached(ui); })) << c.what;
            // The exact count also catches a second event for the same run, and any event sent
            // though none was asked for.
            EXPECT_EQ(ui.backend.events.size(), announced ? 1u : 0u) << c.what;
        }
    }
}

TEST(Wrappers, RemovingTheAnimationJumpsWithoutAnEvent)
{
    UiFixture ui;
    ui.loadView(
        {box("x", {{"animateopacity", "60000"}, {"opacity", "1"}, {"onanimationend", "true"}})});
    ui.updateProps(ordered_json::array({{{"i", "x"}, {"opacity", "0"}}}));
    // A minute-long run is still under way.
    EXPECT_GT(ui.box("x")->opacity(), 0.0);
    // The animation goes away in the same update that sets 0.3. The value is read with no wait in
    // between, so a run towards 0.3, or the old one towards 0, would fail the check.
    ui.updateProps(ordered_json::array({{{"i", "x"}, {"animateopacity", ""}, {"opacity", "0.3"}}}));
    EXPECT_DOUBLE_EQ(ui.box("x")->opacity(), 0.3);
    // Lets the event loop run, so that an event sent late would be there to fail the check.
    QTest::qWait(50);
    EXPECT_TRUE(ui.backend.events.empty());
}

TEST(Wrappers, AnimatedSizeFollowsTheChildWithoutAnEvent)
{
    UiFixture ui;
    ui.loadView({{{"i", "r"},
                  {"t", "row"},
                  {"c", {"x"}},
                  {"tight", "true"},
                  {"animatesize", "150"},
                  {"onanimationend", "true"}},
                 box("x", {}, "r")});
    // The first build takes the child's size at once; only later changes animate.
    EXPECT_EQ(ui.rectOf("r").size(), QSizeF(100, 50));
    ui.updateProps(ordered_json::array({{{"i", "x"}, {"width", "150"}, {"height", "80"}}}));
    EXPECT_TRUE(ui.waitUntil([&] { return ui.rectOf("r").size() == QSizeF(150, 80); }));
    // The row does set "onanimationend", so an empty list shows that a size run, unlike the runs
    // above, reports nothing.
    EXPECT_TRUE(ui.backend.events.empty());
}

TEST(Wrappers, AnimatedPositionWithoutEdgesSitsAtTheTopLeft)
{
    UiFixture ui;
    ui.loadView({{{"i", "s"},
                  {"t", "stack"},
                  {"width", "300"},
                  {"height", "200"},
                  {"alignment", R"({"x":0,"y":0})"},
                  {"c", {"x"}}},
                 box("x", {{"animateposition", "100"}}, "s")});
    // Centred by the stack's alignment, the 100 by 50 box would sit at (100, 75) in the 300 by 200
    // stack. With "animateposition" it is placed as if left and top were 0.
    EXPECT_EQ(ui.rectOf("x").topLeft() - ui.rectOf("s").topLeft(), QPointF(0, 0));
}

TEST(Wrappers, EasingCurvesMatchTheirFormulas)
{
    for (const Curve curve :
         {Curve::easeInOut, Curve::fastOutSlowIn, Curve::bounceOut, Curve::elasticIn,
          Curve::decelerate, Curve::easeInOutCubicEmphasized}) {
        const QEasingCurve easing = easingCurveFor(curve);
        // 0 and 1 pin the ends and the points between check the shape. 0.5 alone would not do: a
        // symmetric curve such as easeInOut passes through 0.5 there, just as a straight line
        // does.
        for (double t : {0.0, 0.1, 0.25, 0.5, 0.8, 1.0})
            EXPECT_NEAR(easing.valueForProgress(t), transformCurve(curve, t), 2e-3)
                << int(curve) << " at " << t;
    }
}

} // namespace
} // namespace zarn
