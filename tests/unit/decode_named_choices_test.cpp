// Named choices, notched shapes and dismiss thresholds.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "core/control.h"
#include "core/decode_error.h"
#include "decode/dismiss_thresholds.h"
#include "decode/named_choices.h"
#include "decode/notched_shapes.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;

// Case is ignored over the whole name, including the inner capitals of names such as
// "spaceBetween".
TEST(DecodeNamedChoices, CaseInsensitiveMatching)
{
    EXPECT_EQ(parseMainAxisAlignment("spaceBetween"), MainAxisAlignment::spaceBetween);
    EXPECT_EQ(parseMainAxisAlignment("SPACEBETWEEN"), MainAxisAlignment::spaceBetween);
    EXPECT_EQ(parseMainAxisAlignment("spacebetween"), MainAxisAlignment::spaceBetween);
    EXPECT_EQ(parseCrossAxisAlignment("Baseline"), CrossAxisAlignment::baseline);
    EXPECT_EQ(parseTabAlignment("STARTOFFSET"), TabAlignment::startOffset);
    // `xor` and `auto` are reserved in C++, so the enumerators are called xorMode and automatic
    // while the accepted text stays "xor" and "auto". The text therefore can't be derived from the
    // enumerator's name in every case.
    EXPECT_EQ(parseBlendMode("xor"), BlendMode::xorMode);
    EXPECT_EQ(parseBlendMode("SrcATop"), BlendMode::srcATop);
    EXPECT_EQ(parseBlendMode("luminosity"), BlendMode::luminosity);
    EXPECT_EQ(parseBoxFit("scaledown"), BoxFit::scaleDown);
    EXPECT_EQ(parseClip("antialiaswithsavelayer"), Clip::antiAliasWithSaveLayer);
    EXPECT_EQ(parseScrollMode("AUTO"), ScrollMode::automatic);
    EXPECT_EQ(parseListTileTitleAlignment("threeline"), ListTileTitleAlignment::threeLine);
    EXPECT_EQ(parseNavigationDestinationLabelBehavior("onlyshowselected"),
              NavigationDestinationLabelBehavior::onlyShowSelected);
    EXPECT_EQ(parsePointerDeviceKind("invertedstylus"), PointerDeviceKind::invertedStylus);
    EXPECT_EQ(parseCupertinoDatePickerMode("MONTHYEAR"), CupertinoDatePickerMode::monthYear);
    EXPECT_EQ(parseDismissDirection("endtostart"), DismissDirection::endToStart);
    EXPECT_EQ(parseTileMode("Repeated"), TileMode::repeated);
}

TEST(DecodeNamedChoices, UnmatchedGivesTheDecodersDefault)
{
    // Choices whose default is the caller's: absent unless given.
    EXPECT_EQ(parseMainAxisAlignment("middle"), std::nullopt);
    // The fallback covers both kinds of miss: text that matches no name, and no text at all, as on
    // the next line.
    EXPECT_EQ(parseMainAxisAlignment("middle", MainAxisAlignment::end), MainAxisAlignment::end);
    EXPECT_EQ(parseMainAxisAlignment(std::nullopt, MainAxisAlignment::end), MainAxisAlignment::end);
    EXPECT_EQ(parseBlendMode(""), std::nullopt);
    EXPECT_EQ(parseBoxFit("stretch"), std::nullopt);
    EXPECT_EQ(parseAxis(" horizontal"), std::nullopt); // no trimming
    EXPECT_EQ(parseDismissDirection("sideways", DismissDirection::none), DismissDirection::none);

    // Choices with a fixed fallback.
    EXPECT_EQ(parseWrapAlignment("middle"), WrapAlignment::start);
    // Here absent text gives the built-in fallback, so the result holds a value even when the
    // caller passes nothing.
    EXPECT_EQ(parseFilterQuality(std::nullopt), FilterQuality::medium);
    EXPECT_EQ(parseImageRepeat("tile"), ImageRepeat::noRepeat);
    EXPECT_EQ(parseStrokeJoin("sharp"), StrokeJoin::miter);
    EXPECT_EQ(parseStackFit(""), StackFit::loose);
    EXPECT_EQ(parseScrollMode("sometimes"), ScrollMode::none);
    EXPECT_EQ(parseLabelPosition("top"), LabelPosition::right);
    EXPECT_EQ(parseCardVariant("raised"), CardVariant::elevated);
    EXPECT_EQ(parseListTileControlAffinity("middle"), ListTileControlAffinity::platform);
    EXPECT_EQ(parseDatePickerEntryMode("wheel"), DatePickerEntryMode::calendar);
    EXPECT_EQ(parseDatePickerMode("month"), DatePickerMode::day);
    EXPECT_EQ(parseTimePickerEntryMode("wheel"), TimePickerEntryMode::dial);
    EXPECT_EQ(parseCupertinoDatePickerMode("week"), CupertinoDatePickerMode::dateAndTime);
    EXPECT_EQ(parseCupertinoTimerPickerMode("s"), CupertinoTimerPickerMode::hms);
    EXPECT_EQ(parseAssertiveness("loud"), Assertiveness::polite);
    EXPECT_EQ(parseTileMode("wrap"), TileMode::clamp);
    // A caller may still pass its own fallback.
    EXPECT_EQ(parseFilterQuality("best", FilterQuality::low), FilterQuality::low);
}

// A value of the wrong JSON type is treated like a missing one and does not throw. What comes out
// then depends on the parser: nothing for BoxFit, miter for StrokeJoin.
TEST(DecodeNamedChoices, JsonValuesThatAreNotStringsGiveTheDefault)
{
    const ordered_json number = 3;
    const ordered_json object = ordered_json::object();
    EXPECT_EQ(parseBoxFit(jsonText(number)), std::nullopt);
    EXPECT_EQ(parseStrokeJoin(jsonText(object)), StrokeJoin::miter);
    EXPECT_EQ(parseStrokeCap(jsonText(ordered_json("ROUND"))), StrokeCap::round);

    Control control;
    // The attribute is stored under a lower-case key with a mixed-case value, so the lookups below
    // exercise key and value separately.
    control.attrs["fit"] = "Contain";
    EXPECT_EQ(parseBoxFit(choiceText(control.findAttr("fit"))), BoxFit::contain);
    EXPECT_EQ(parseBoxFit(choiceText(control.findAttr("other"))), std::nullopt);
    // attrString finds the entry stored as "fit" when asked for "FIT", so this lookup ignores the
    // case of the key.
    EXPECT_EQ(parseBoxFit(control.attrString("FIT")), BoxFit::contain);
}

// Unlike the choices above, these names are matched exactly: "AUTO" is a valid scroll mode but not
// a notched shape.
TEST(DecodeNotchedShape, ExactNames)
{
    EXPECT_EQ(parseNotchedShape("circular"), NotchedShape::circular);
    EXPECT_EQ(parseNotchedShape("auto"), NotchedShape::automatic);
    EXPECT_EQ(parseNotchedShape("Circular"), std::nullopt);
    EXPECT_EQ(parseNotchedShape("AUTO"), std::nullopt);
    EXPECT_EQ(parseNotchedShape(std::nullopt), std::nullopt);
}

TEST(DecodeDismissThresholds, KeysNameOneOrMoreDirections)
{
    struct Case {
        const char* text;
        DismissThresholds expected;
    };
    // A key is split at commas, and each part is trimmed and matched without regard to case, so "
    // Up , DOWN " sets both up and down to 0.25. Values may be numbers or numeric strings, and
    // text that is no number, such as "soon", counts as 0.0. Unknown directions, empty keys and
    // "none" are dropped without an error. Valid JSON that is not an object gives an empty table.
    const std::vector<Case> cases = {
        {R"({"startToEnd,endToStart": 0.4})",
         {{DismissDirection::startToEnd, 0.4}, {DismissDirection::endToStart, 0.4}}},
        {R"({" Up , DOWN ": "0.25", "horizontal": 0.5})",
         {{DismissDirection::up, 0.25},
          {DismissDirection::down, 0.25},
          {DismissDirection::horizontal, 0.5}}},
        {R"({"up": "soon"})", {{DismissDirection::up, 0.0}}},
        {R"({"none": 1, "sideways": 2, "": 3})", {}},
        {"0.5", {}},
        {"[0.5]", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Control control;
        // The attribute holds JSON as text, so the decoder has to parse it before it can read any
        // keys.
        control.attrs["dismissthresholds"] = c.text;
        EXPECT_EQ(parseDismissThresholds(control), c.expected);
    }
    // A missing attribute gives no table at all, which callers can tell apart from the empty table
    // of the cases above.
    Control empty;
    EXPECT_EQ(parseDismissThresholds(empty), std::nullopt);
    Control malformed;
    // The key lacks its quotes, so this is not JSON. Text that can't be parsed throws, whereas
    // "0.5" parses and is merely of no use as a table.
    malformed.attrs["dismissthresholds"] = "{up: 1}";
    EXPECT_THROW(parseDismissThresholds(malformed), DecodeError);
}

} // namespace
} // namespace zarn
