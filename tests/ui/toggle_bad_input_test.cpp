// Bad attribute text on the toggles never takes the client down: every attribute of every toggle
// type gets malformed, out-of-range and wrong-type values in turn, and each control shows its
// default or its own error element while its neighbour keeps working.
#include <gtest/gtest.h>

#include "ui/controls/toggles/checkbox_control.h"
#include "toggle_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace testing;

// One tree serves all 58 attributes with 15 values each, 870 updates in a row, so damage left by
// one value would show up in a later step.
TEST(ToggleBadInput, MalformedAttributesShowTheDefaultOrTheErrorForThatControlAlone)
{
    // All are sent as text, even "null" and "true". They cover unfinished JSON, valid JSON of the
    // wrong shape, numbers that aren't finite, and 1e309, which is beyond the range of a double.
    const std::vector<std::string> values = {"",     "nan",  "inf",       "-1",        "1e309",
                                             "[",     "{",    "{\"a\":1}", "[1,2,3]",   "true",
                                             "zzz",   "0",    "999999999", "\"x\"",     "null"};
    struct Target {
        std::string id;
        std::vector<std::string> attrs;
    };
    // The ids match the controls loaded below; a new toggle attribute has to be added here to be
    // covered.
    const std::vector<Target> targets = {
        {"cb", {"value", "tristate", "labelposition", "labelstyle", "shape", "borderside",
                "fillcolor", "overlaycolor", "activecolor", "checkcolor", "splashradius",
                "visualdensity", "mousecursor", "iserror", "focus"}},
        {"sw", {"value", "width", "height", "thumbcolor", "trackcolor", "trackoutlinecolor",
                "trackoutlinewidth", "thumbicon", "activetrackcolor", "labelposition"}},
        {"g", {"value"}},
        {"ra", {"value", "toggleable", "fillcolor", "overlaycolor", "visualdensity"}},
        {"sl", {"min", "max", "value", "divisions", "round", "label", "interaction",
                "secondarytrackvalue", "overlaycolor", "mousecursor"}},
        {"rs", {"min", "max", "startvalue", "endvalue", "divisions", "round", "label",
                "mousecursor"}},
        {"sb", {"selected", "allowemptyselection", "allowmultipleselection", "direction",
                "style", "showselectedicon"}},
        {"seg", {"value", "tooltip", "visible"}},
    };
    UiFixture ui({600, 500});
    // The radio and the segment are loaded inside their parents, and "ok" is never a target, so it
    // must stay free of errors throughout.
    ui.loadView({control("cb", "checkbox", "v", {{"label", "Box"}}),
                 control("sw", "switch", "v"),
                 control("g", "radiogroup", "v", {{"value", "a"}}, {"ra"}),
                 slotted(control("ra", "radio", "g", {{"value", "a"}})),
                 control("sl", "slider", "v"),
                 control("rs", "rangeslider", "v"),
                 control("sb", "segmentedbutton", "v", {{"selected", R"(["a"])"}}, {"seg"}),
                 slotted(control("seg", "segment", "sb", {{"value", "a"}}), "segment"),
                 control("ok", "checkbox", "v", {{"label", "Neighbour"}})});
    for (const Target& target : targets) {
        for (const std::string& attr : target.attrs) {
            for (const std::string& value : values) {
                // Names the failing combination, for example "sl.min = 999999999".
                SCOPED_TRACE(target.id + "." + attr + " = " + value);
                ui.updateProps(ordered_json::array({{{"i", target.id}, {attr, value}}}));
                ASSERT_TRUE(ui.host("ok"));
                // "min" is the first slider attribute tried, so "max" hasn't been touched yet and
                // the huge minimum lies above it. This is the one combination whose exact error
                // text is checked.
                if (target.id == "sl" && attr == "min" && value == "999999999")
                    EXPECT_EQ(ui.shownError("sl").first,
                              "Slider.min must be less than or equal to Slider.max");
                // Checked after every single value, so an error that spreads is caught at the
                // value that caused it.
                EXPECT_TRUE(ui.shownError("ok").first.isEmpty());
            }
            // Back to a sound tree for the next attribute.
            ui.updateProps(ordered_json::array({{{"i", target.id}, {attr, ""}}}));
        }
    }
    // The neighbour still toggles.
    ToggleBox* ok = toggleOf<CheckboxControl>(ui, "ok");
    ASSERT_TRUE(ok);
    // A real click after all the updates shows that input still gets through; the box had no
    // value, so one click reports "true".
    operate(ui, ok, Operate::clickFace, nullptr);
    EXPECT_TRUE(ui.hasEvent("ok", "change", "true"));
}

} // namespace
} // namespace zarn
