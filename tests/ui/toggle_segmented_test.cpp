// The segmented button: the choice rules and their error messages, the selection written back as
// JSON before "change", the stretched form, disabled buttons and segments, the selected look
// from the tokens with its check, equal segment widths, accessibility, and screenshots in light
// and dark.
#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "decode/segment_selection.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/toggles/segmented_button_control.h"
#include "ui/look/look.h"
#include "toggle_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace testing;

// A segmented button "sb" with segments of the given values, each labelled with its value.
std::vector<ordered_json> segmented(ordered_json attrs, const std::vector<std::string>& values,
                                    ordered_json segmentAttrs = ordered_json::object())
{
    // Collects the segment ids in the order of the values; they become the children of the button.
    std::vector<std::string> ids;
    std::vector<ordered_json> out;
    for (const std::string& value : values) {
        // This copy hides the parameter of the same name inside the loop. The button's own
        // attributes are used again after the loop, where the name means the parameter.
        ordered_json attrs = segmentAttrs;
        attrs["value"] = value;
        // Each value gives two records: "a" becomes the segment "seg-a" under "sb" and the text
        // "lbl-a" under that segment.
        out.push_back(slotted(control("seg-" + value, "segment", "sb", attrs, {"lbl-" + value}),
                              "segment"));
        out.push_back(slotted(control("lbl-" + value, "text", "seg-" + value, {{"value", value}}),
                              "label"));
        ids.push_back("seg-" + value);
    }
    // The button goes to the front once its child ids are known. The result is sb, seg-a, lbl-a,
    // seg-b, lbl-b and so on, so the segment at position n is record 1 + 2n. Code that changes a
    // record by its index depends on this order.
    out.insert(out.begin(), control("sb", "segmentedbutton", "v", attrs, ids));
    return out;
}

// Loads a single segmented button and logs what it sends. Tests operate it through taps, which go
// through the window like real clicks, and then compare the log.
struct SegmentUi {
    SegmentUi(ordered_json attrs, const std::vector<std::string>& values,
              ordered_json segmentAttrs = ordered_json::object())
        : ui({480, 200})
    {
        ui.services->setBackend(&backend);
        ui.loadView(segmented(std::move(attrs), values, std::move(segmentAttrs)));
    }
    SegmentedButtonControl* button()
    {
        return dynamic_cast<SegmentedButtonControl*>(ui.host("sb")->element());
    }
    // Clicks the middle of the segment and settles, so that what the tap caused is in the log on
    // return. The value must name a segment that was loaded, as its box is used unchecked.
    void tap(const std::string& value)
    {
        ButtonBox* box = button()->segmentBox(value);
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {},
                          box->mapToScene(QPointF(box->width() / 2, box->height() / 2)).toPoint());
        ui.settle();
    }
    UiFixture ui;
    OrderedBackend backend;
};

TEST(ToggleSegmented, SelectionsTheRulesForbidShowTheirMessages)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        std::vector<std::string> segments;
        std::string error;
    };
    // Each row breaks one rule or just keeps within it. The row with three values for two segments
    // allows multiple selection, because otherwise the rule of exactly one value would apply to it
    // too. The row with "zz" shows that only the number of values is checked, not whether a
    // segment has them: one value for two segments passes. An empty error text means that the
    // button loads normally.
    const Case cases[] = {
        {"no segment", {{"selected", R"(["a"])"}}, {},
         "SegmentedButton.segments must be provided and contain at minimum one visible segment"},
        {"nothing selected", ordered_json::object(), {"a", "b"},
         "SegmentedButton.selected must be provided and contain at minimum one value because "
         "allow_empty_selection=False"},
        {"two selected in a single choice", {{"selected", R"(["a","b"])"}}, {"a", "b"},
         "SegmentedButton.selected must be provided and contain exactly one value because "
         "allow_multiple_selection=False"},
        {"more selected than segments",
         {{"selected", R"(["a","b","c"])"}, {"allowmultipleselection", "true"}}, {"a", "b"},
         "The length of SegmentedButton.selected must be less than or equal to the number of "
         "visible segments"},
        {"a selection that is no list", {{"selected", R"({"a": 1})"}}, {"a"},
         "selected: expected a list of segment values"},
        {"a valid single choice", {{"selected", R"(["b"])"}}, {"a", "b"}, ""},
        {"an empty selection where allowed", {{"allowemptyselection", "true"}}, {"a"}, ""},
        {"a selection naming an unknown segment", {{"selected", R"(["zz"])"}}, {"a", "b"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture ui({400, 200});
        std::vector<ordered_json> controls = segmented(c.attrs, c.segments);
        // A valid control beside the button shows that a refused selection does not spoil the rest
        // of the view.
        controls.push_back(control("ok", "checkbox", "v"));
        ui.loadView(controls);
        EXPECT_EQ(ui.shownError("sb").first.toStdString(), c.error);
        EXPECT_TRUE(ui.shownError("ok").first.isEmpty());
    }
}

TEST(ToggleSegmented, TapsFollowTheChoiceRulesAndWriteTheSelectionBeforeChange)
{
    // A tap that the rules refuse has no entry in the sent list, so that list can be shorter than
    // the taps.
    struct Case {
        const char* what;
        ordered_json attrs;
        std::vector<std::string> taps;
        std::vector<std::string> sent; // the JSON of each change, in order
    };
    const ordered_json single = {{"selected", R"(["a"])"}};
    const ordered_json emptyOk = {{"selected", R"(["a"])"}, {"allowemptyselection", "true"}};
    const ordered_json multi = {{"selected", R"(["a"])"}, {"allowmultipleselection", "true"}};
    const ordered_json multiEmpty = {{"selected", R"(["a"])"},
                                     {"allowmultipleselection", "true"},
                                     {"allowemptyselection", "true"}};
    // Every row starts with "a" selected out of a, b and c. With multiple selection, tapping "c"
    // gives ["a","c"] and tapping "a" then leaves ["c"]. Tapping "a" while it is the only one
    // selected changes nothing unless an empty selection is allowed, in which case "[]" is sent.
    const Case cases[] = {
        {"single: another segment", single, {"b", "c"}, {R"(["b"])", R"(["c"])"}},
        {"single: the selected one stays", single, {"a"}, {}},
        {"single, empty allowed: the selected one clears", emptyOk, {"a", "b"},
         {"[]", R"(["b"])"}},
        {"multiple: segments add and remove", multi, {"c", "a"},
         {R"(["a","c"])", R"(["c"])"}},
        {"multiple: the last one stays", multi, {"a"}, {}},
        {"multiple, empty allowed: the last one clears", multiEmpty, {"a"}, {"[]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SegmentUi s(c.attrs, {"a", "b", "c"});
        for (const std::string& value : c.taps)
            s.tap(value);
        std::vector<std::string> expected;
        // Each change makes two log lines, the written selection and then the event with the same
        // JSON. The order matters: a handler of the event that reads the control must find the new
        // selection there.
        for (const std::string& json : c.sent) {
            expected.push_back("state sb selected=" + json);
            expected.push_back("event sb change " + json);
        }
        EXPECT_EQ(s.backend.log, expected);
    }
}

TEST(ToggleSegmented, DisabledButtonsAndSegmentsTakeNoTap)
{
    {
        // The whole button is disabled here, and the block ends this window before the second one
        // opens. The second part disables one segment of an enabled button.
        SegmentUi s({{"selected", R"(["a"])"}, {"disabled", "true"}}, {"a", "b"});
        s.tap("b");
        EXPECT_TRUE(s.backend.log.empty());
    }
    UiFixture ui({400, 200});
    OrderedBackend backend;
    ui.services->setBackend(&backend);
    std::vector<ordered_json> controls = segmented({{"selected", R"(["a"])"}}, {"a", "b"});
    // The records are sb, seg-a, lbl-a, seg-b, so index 3 is the second segment. It has to be
    // changed before the view is loaded from the records.
    controls[3]["disabled"] = "true"; // the segment "b"
    ui.loadView(controls);
    auto* button = dynamic_cast<SegmentedButtonControl*>(ui.host("sb")->element());
    ButtonBox* b = button->segmentBox("b");
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {},
                      b->mapToScene(QPointF(b->width() / 2, b->height() / 2)).toPoint());
    ui.settle();
    EXPECT_TRUE(backend.log.empty());
}

TEST(ToggleSegmented, SelectedSegmentsTakeTheTokenLookAndTheCheck)
{
    // No theme mode is given to the view, so the light default theme supplies the expected colors.
    const ColorScheme& scheme = defaultTheme(Brightness::light)->colorScheme;
    SegmentUi s({{"selected", R"(["week"])"}}, {"day", "week", "month"});
    ButtonBox* day = s.button()->segmentBox("day");
    ButtonBox* week = s.button()->segmentBox("week");
    ButtonBox* month = s.button()->segmentBox("month");
    ASSERT_TRUE(day && week && month);
    EXPECT_EQ(week->look().container, scheme.secondaryContainer);
    EXPECT_EQ(week->look().content, *scheme.onSecondaryContainer);
    // An unselected segment has no fill of its own, which is different from having a transparent
    // or surface color.
    EXPECT_EQ(day->look().container, std::nullopt);
    EXPECT_EQ(day->look().content, *scheme.onSurface);
    EXPECT_EQ(day->look().outline->color, *scheme.outline);
    EXPECT_EQ(week->look().height, 40);
    EXPECT_TRUE(week->iconBox()->isVisible());
    EXPECT_EQ(week->iconBox()->icon(), parseIcon("check"));
    EXPECT_FALSE(day->iconBox()->isVisible());
    // Equal widths, sharing their outline; only the outer corners are round.
    EXPECT_EQ(day->width(), week->width());
    EXPECT_EQ(week->width(), month->width());
    // Neighbours overlap by one pixel, so that their outlines fall on each other and the line
    // between them is not doubled. Spacing the segments by their full width would break this.
    EXPECT_EQ(week->x() - day->x(), day->width() - 1);
    // The corners are listed as top left, top right, bottom left, bottom right. The first segment
    // is round on its left side, the last on its right and the middle one nowhere. The radius of
    // 20 is half the height of 40, which makes the ends half circles.
    EXPECT_EQ(day->look().corners, (BorderRadius{20, 0, 20, 0}));
    EXPECT_EQ(week->look().corners, BorderRadius::zero());
    EXPECT_EQ(month->look().corners, (BorderRadius{0, 20, 0, 20}));
    // Screen readers hear a toggle button named by the label, checked while selected.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(week);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text(QAccessible::Name), "week");
    EXPECT_TRUE(a->state().checkable);
    EXPECT_TRUE(a->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(day)->state().checked);
    // Without the check.
    s.ui.updateProps(ordered_json::array({{{"i", "sb"}, {"showselectedicon", "false"}}}));
    // The box is looked up again after the update, so the check does not depend on the old pointer
    // still being the shown one.
    EXPECT_FALSE(s.button()->segmentBox("week")->iconBox()->isVisible());
}

TEST(ToggleSegmented, PaddingStretchesTheSegmentsOverTheWidthLessTheInsets)
{
    // The left and right insets differ, so swapping them would be noticed. Top and bottom add 8 to
    // the segment height of 40.
    SegmentUi s({{"selected", R"(["a"])"}, {"padding", R"({"l": 10, "t": 4, "r": 30, "b": 4})"}},
                {"a", "b", "c"});
    ButtonBox* a = s.button()->segmentBox("a");
    ButtonBox* c = s.button()->segmentBox("c");
    const QRectF row = s.ui.rectOf("sb");
    // The view gives the button its whole width.
    EXPECT_EQ(row.height(), 40 + 8);
    // Both distances are measured in window coordinates against the button's own rectangle: the
    // first segment starts 10 after its left edge and the last one ends 30 before its right edge.
    EXPECT_EQ(a->mapToScene(QPointF(0, 0)).x() - row.left(), 10);
    EXPECT_EQ(row.right() - c->mapToScene(QPointF(c->width(), 0)).x(), 30);
    EXPECT_EQ(a->width(), c->width());
    EXPECT_EQ(a->y(), 4);
}

TEST(ToggleSegmented, TheSelectionDecoderReadsListsOfAnyValues)
{
    // Numbers and booleans become their text and null is left out, so five entries give four
    // strings.
    EXPECT_EQ(segmentSelectionFromJSON(ordered_json::parse(R"(["a", 3, true, null, "b"])")),
              (std::vector<std::string>{"a", "3", "true", "b"}));
    // A default constructed JSON value is null, and it reads as an empty selection, not as an
    // error.
    EXPECT_EQ(segmentSelectionFromJSON(ordered_json()), std::vector<std::string>{});
    // Writing goes through JSON escaping, so a quote inside a value still gives a list that can be
    // read back.
    EXPECT_EQ(segmentSelectionJSON({"a", "b\"c"}), R"(["a","b\"c"])");
}

TEST(ToggleSegmented, Screenshots)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({480, 220});
        ui.window->setColor(std::string(mode) == "dark" ? QColor(0x14, 0x12, 0x18) : Qt::white);
        std::vector<ordered_json> controls = segmented({{"selected", R"(["week"])"}},
                                                      {"day", "week", "month"});
        std::vector<ordered_json> multi =
            segmented({{"selected", R"(["s","l"])"}, {"allowmultipleselection", "true"}},
                      {"xs", "s", "m", "l"});
        // The builder uses the same ids each time, so the second button's records need a prefix to
        // share a view with the first. The id, the parent and the children must all change
        // together or the tree falls apart: "seg-s" under "sb" becomes "mseg-s" under "msb". The
        // parent "v" is the view itself and keeps its name. Segment values stay as they are, so
        // the selection still matches them.
        for (ordered_json& record : multi) {
            std::string id = record["i"];
            record["i"] = "m" + id;
            if (record["p"] != "v")
                record["p"] = "m" + record["p"].get<std::string>();
            for (auto& child : record["c"])
                child = "m" + child.get<std::string>();
            controls.push_back(record);
        }
        std::vector<ordered_json> off =
            segmented({{"selected", R"(["on"])"}, {"disabled", "true"}}, {"on", "off"});
        // The third button is renamed in the same way with its own prefix, "d".
        for (ordered_json& record : off) {
            std::string id = record["i"];
            record["i"] = "d" + id;
            if (record["p"] != "v")
                record["p"] = "d" + record["p"].get<std::string>();
            for (auto& child : record["c"])
                child = "d" + child.get<std::string>();
            controls.push_back(record);
        }
        ui.loadView(controls, {{"thememode", mode}});
        ui.waitForPageTheme();
        auto* button = dynamic_cast<SegmentedButtonControl*>(ui.host("sb")->element());
        ButtonBox* day = button->segmentBox("day");
        // The pointer rests on an unselected segment of the first button, so the picture has
        // hovered, selected and disabled segments together.
        hover(ui, day->mapToScene(QPointF(day->width() / 2, day->height() / 2)).toPoint());
        ui.screenshot(QString("toggles_segmented_") + mode);
    }
}

} // namespace
} // namespace zarn
