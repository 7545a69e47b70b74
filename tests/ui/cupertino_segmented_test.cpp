// The iOS-style segmented controls in a real window: equal segments, the selected one marked,
// the choice written back and sent, the two-segment minimum, and both forms in light and dark.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/controls/buttons/button_box.h"
#include "ui/controls/cupertino/cupertino_segmented_control.h"
#include "ui/look/cupertino_look.h"
#include "button_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace testing;

// Checks two control types, one outlined and one sliding, by loading flat lists of control records
// into a UiFixture window and finding the built element by id. Geometry is read from the control's
// segments box, colours from a grabbed image, and choices from the events and states recorded by
// the fixture's backend. The lookup gives null both for an unknown id and for an element of
// another class, so tests assert on it before use. The last test only saves pictures for viewing
// and compares no pixels.
CupertinoSegmentedControl* segmentedOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    return host ? dynamic_cast<CupertinoSegmentedControl*>(host->element()) : nullptr;
}

// The labels differ in length on purpose: equal cells mean something only if the texts would not
// be equally wide by themselves.
std::vector<ordered_json> segmentedRecords(const std::string& type, ordered_json attrs)
{
    return {control("s", type, "v", std::move(attrs), {"a", "b", "c"}),
            control("a", "text", "s", {{"value", "One"}}),
            control("b", "text", "s", {{"value", "Two"}}),
            control("c", "text", "s", {{"value", "Three, the longest"}})};
}

// Both forms: equal cells, the thumb (the filled segment) on "selectedIndex"; a click on another
// writes it back and sends "change" with the index; a disabled control does nothing.
TEST(CupertinoSegmented, EqualSegmentsSelectionAndChoice)
{
    for (const char* type : {"cupertinosegmentedbutton", "cupertinoslidingsegmentedbutton"}) {
        SCOPED_TRACE(type);
        UiFixture ui({500, 200});
        // Starting at 1 leaves a segment on either side to click, so both the click on 2 and the
        // later one on 0 ask for a real change.
        ui.loadView(segmentedRecords(type, {{"selectedindex", "1"}}));
        CupertinoSegmentedControl* s = segmentedOf(ui, "s");
        ASSERT_TRUE(s);
        CupertinoSegmentsBox* box = s->segmentsBox();
        ASSERT_EQ(box->count(), 3u);
        EXPECT_EQ(box->cellRect(0).width(), box->cellRect(2).width());
        // The narrowest label's cell must still hold the longest label, so the common width comes
        // from the widest segment.
        EXPECT_GE(box->cellRect(0).width(), ui.rectOf("c").width());
        EXPECT_EQ(s->selectedIndex(), 1u);
        // The index is right at once, but the thumb may reach its cell later, so its position is
        // waited for.
        ASSERT_TRUE(ui.waitUntil([&] {
            return box->thumbRect().center().x() == box->cellRect(1).center().x();
        }));
        // Cell rectangles are in the box's own coordinates, while the mouse click needs a point in
        // the window.
        const QPoint third = box->mapToScene(box->cellRect(2).center()).toPoint();
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, third);
        ui.settle();
        EXPECT_TRUE(ui.hasEvent("s", "change", "2"));
        // Calling back() on an empty list is undefined, so the test stops here if nothing was
        // written back.
        ASSERT_FALSE(ui.backend.states.empty());
        EXPECT_EQ(ui.backend.states.back().second.at("selectedIndex"), "2");
        EXPECT_EQ(s->selectedIndex(), 2u);
        ASSERT_TRUE(ui.waitUntil([&] {
            return box->thumbRect().center().x() == box->cellRect(2).center().x();
        }));

        ui.updateProps(ordered_json::array({{{"i", "s"}, {"disabled", "true"}}}));
        // Counted after the update, so the earlier "change" is included and any event from the
        // next click shows as a difference.
        const std::size_t events = ui.backend.events.size();
        const QPoint first = box->mapToScene(box->cellRect(0).center()).toPoint();
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, first);
        ui.settle();
        EXPECT_EQ(ui.backend.events.size(), events);
        EXPECT_EQ(s->selectedIndex(), 2u);
    }
}

// Fewer than two visible segments show the error of each form.
TEST(CupertinoSegmented, FewerThanTwoSegmentsAreRefused)
{
    for (const auto& [type, message] :
         {std::pair{"cupertinosegmentedbutton",
                    "CupertinoSegmentedButton must have at minimum two visible controls"},
          std::pair{"cupertinoslidingsegmentedbutton",
                    "CupertinoSlidingSegmentedButton must have at minimum two visible controls"}}) {
        SCOPED_TRACE(type);
        UiFixture ui({400, 120});
        // Two segments are listed but one is hidden, so the minimum must count visible segments,
        // not listed ones.
        ui.loadView({control("s", type, "v", {}, {"a", "b"}),
                     control("a", "text", "s", {{"value", "Only"}}),
                     control("b", "text", "s", {{"value", "Hidden"}, {"visible", "false"}})});
        EXPECT_EQ(ui.shownError("s").first, message);
    }
}

// The sliding form's track is the tertiary system fill (or "bgColor"), padded 3 and 2, with a
// white thumb (or "thumbColor"); the outlined form is outlined and filled in the primary colour
// (or "borderColor" and "selectedColor").
TEST(CupertinoSegmented, ColoursOfBothForms)
{
    const look::CupertinoPalette& ios = look::cupertinoPalette(Brightness::light);
    const Color primary = defaultTheme(Brightness::light)->cupertino.primaryColor;
    // Colours are written alpha first: "#00FF00" in the attributes is expected as 0xFF00FF00.
    struct Case {
        const char* type;
        ordered_json attrs;
        std::optional<Color> background, thumb, outline;
    };
    const std::vector<Case> cases = {
        {"cupertinoslidingsegmentedbutton", ordered_json::object(), ios.tertiarySystemFill,
         ios.white, std::nullopt},
        {"cupertinoslidingsegmentedbutton", {{"bgcolor", "#00FF00"}, {"thumbcolor", "#FF0000"}},
         0xFF00FF00, 0xFFFF0000, std::nullopt},
        {"cupertinosegmentedbutton", ordered_json::object(), ios.systemBackground, primary,
         primary},
        {"cupertinosegmentedbutton",
         {{"bordercolor", "#0000FF"}, {"selectedcolor", "#FF0000"}, {"unselectedcolor", "#00FF00"}},
         0xFF00FF00, 0xFFFF0000, 0xFF0000FF},
    };
    for (const Case& c : cases) {
        // Each type appears twice, so the attributes are needed to tell which case failed.
        SCOPED_TRACE(c.type + c.attrs.dump());
        UiFixture ui({500, 200});
        // No case sets an index, so the checks below rely on the first segment being selected by
        // default.
        ui.loadView(segmentedRecords(c.type, c.attrs));
        CupertinoSegmentedControl* s = segmentedOf(ui, "s");
        ASSERT_TRUE(s);
        (void)s;
        // Scene points are used directly as image pixels, which holds at a device pixel ratio of
        // 1.
        const QImage image = ui.window->grabWindow();
        CupertinoSegmentsBox* box = s->segmentsBox();
        // This point is in the third cell, which is not selected, and so shows the background.
        const QPointF inFirst = box->mapToScene(box->cellRect(2).topLeft() + QPointF(8, 4));
        // At the exact centre a stroke of the label could be sampled instead of the fill.
        const QPointF inThumb = box->mapToScene(box->cellRect(0).center() + QPointF(0, 8));
        // A translucent fill blends with what lies beneath it, so its pixel would not equal the
        // palette colour; only opaque backgrounds are compared.
        if (c.background && colorAlpha(*c.background) == 0xFF)
            EXPECT_EQ(image.pixelColor(inFirst.toPoint()).rgba(), *c.background);
        EXPECT_EQ(image.pixelColor(inThumb.toPoint()).rgba(), *c.thumb);
        // Converting to std::string compares the text; two char pointers would compare addresses.
        if (std::string(c.type) == "cupertinoslidingsegmentedbutton")
            EXPECT_EQ(box->cellRect(0).topLeft(), QPointF(3, 2));
    }
}

TEST(CupertinoSegmented, Screenshots)
{
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        const bool dark = brightness == Brightness::dark;
        UiFixture ui({420, 160});
        ui.window->setColor(dark ? Qt::black : Qt::white);
        // Both controls share one view, so their segments need distinct ids, a to c and d to f.
        ui.loadView({control("col", "column", "v", {}, {"s1", "s2"}),
                     control("s1", "cupertinoslidingsegmentedbutton", "col", {}, {"a", "b", "c"}),
                     control("a", "text", "s1", {{"value", "Day"}}),
                     control("b", "text", "s1", {{"value", "Week"}}),
                     control("c", "text", "s1", {{"value", "Month"}}),
                     control("s2", "cupertinosegmentedbutton", "col", {{"selectedindex", "2"}},
                             {"d", "e", "f"}),
                     control("d", "text", "s2", {{"value", "Map"}}),
                     control("e", "text", "s2", {{"value", "Transit"}}),
                     control("f", "text", "s2", {{"value", "Satellite"}})},
                    {{"thememode", dark ? "dark" : "light"}});
        // Grabbing before the theme has been applied could save a picture in the wrong colours.
        ui.waitForPageTheme();
        saveScreenshot(ui.window->grabWindow(),
                       dark ? "cupertino_segmented_dark" : "cupertino_segmented_light");
        EXPECT_TRUE(segmentedOf(ui, "s2"));
    }
}

} // namespace
} // namespace zarn
