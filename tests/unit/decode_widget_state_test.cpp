// State-dependent values, button and menu styles, mouse cursors, floating action button
// locations and the system overlay style.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "control_fixture.h"
#include "core/decode_error.h"
#include "decode/button_style.h"
#include "decode/fab_location.h"
#include "decode/overlay_style.h"
#include "decode/widget_state.h"

namespace zarn {
namespace {

using Json = nlohmann::ordered_json;

const Color kRed = 0xFFF44336;  // the "red" colour name
const Color kBlue = 0xFF2196F3; // the "blue" colour name

// Decodes with no scheme, so colour names resolve on their own. The fallback is handed to the
// property and used when it resolves; it does not replace a property that is absent altogether.
std::optional<WidgetStateProperty<Color>> colors(const char* json,
                                                 std::optional<Color> fallback = {})
{
    return getWidgetStateProperty<Color>(Json::parse(json), colorConverter(nullptr), fallback);
}

// Entries are tried in the order of the document, and the first whose state is present wins. This
// relies on ordered_json: the default nlohmann::json sorts its keys, which would lose the sender's
// order.
TEST(WidgetState, ResolvesByKeyOrderThenDefaultThenFallback)
{
    // Checks the two constants against the decoder first. If a colour name had another value, the
    // table below would fail in misleading ways.
    ASSERT_EQ(parseColor(nullptr, "red"), kRed);
    ASSERT_EQ(parseColor(nullptr, "blue"), kBlue);
    // With both states present, two entries match at once, which makes the order of the keys
    // visible.
    const WidgetStates hoveredPressed = WidgetState::hovered | WidgetState::pressed;
    struct Case {
        const char* json;
        WidgetStates states;
        std::optional<Color> expected;
    };
    // Differs from red and blue, so a result shows which step supplied it: an entry, the default
    // entry or this fallback.
    const Color kFallback = 0xFF000001;
    // Pressed before hovered gives red with both states present; swapping the keys gives blue, so
    // neither state outranks the other. State names are trimmed and matched without regard to
    // case, and both "" and "default" name the catch-all entry. An unknown name such as "wobbly"
    // matches nothing. In the last row a second hovered entry must overwrite the first, or blue
    // would still win.
    const Case cases[] = {
        {R"("red")", {}, kRed},
        {R"("red")", WidgetState::disabled, kRed},
        {R"({"hovered": "red", "": "blue"})", WidgetState::hovered, kRed},
        {R"({"hovered": "red", "": "blue"})", WidgetState::focused, kBlue},
        {R"({" Hovered ": "red", "default": "blue"})", WidgetState::hovered, kRed},
        {R"({"pressed": "red", "hovered": "blue"})", hoveredPressed, kRed},
        {R"({"hovered": "blue", "pressed": "red"})", hoveredPressed, kBlue},
        {R"({"disabled": "red"})", {}, kFallback},
        {R"({"disabled": "red"})", WidgetState::disabled, kRed},
        {R"({"SCROLLEDUNDER": "red"})", WidgetState::scrolledUnder, kRed},
        {R"({"wobbly": "red", "": "blue"})", WidgetState::hovered, kBlue},
        // A matching entry whose value is absent wins and gives absent.
        {R"({"hovered": "nosuchcolour", "": "blue"})", WidgetState::hovered, std::nullopt},
        // A "default" entry decoding to absent passes on to the caller's default.
        {R"({"": "nosuchcolour"})", {}, kFallback},
        // A repeated key replaces the value in its first position.
        {R"({"hovered": "blue", "pressed": "red", " HOVERED": "red"})", hoveredPressed, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto p = colors(c.json, kFallback);
        ASSERT_TRUE(p.has_value());
        // The result is itself optional, so a row can expect absent, which is different from
        // expecting the fallback.
        EXPECT_EQ(p->resolve(c.states), c.expected);
    }
    // JSON null gives no property, even though a fallback was passed.
    EXPECT_FALSE(colors("null", kFallback).has_value());
    // The values are decoded while the property is built, so a bad one raises here and does not
    // wait for a matching state.
    EXPECT_THROW(colors(R"({"hovered": 5})"), DecodeError);
}

TEST(WidgetState, BorderSideOneSideOrPerState)
{
    // An object with the side's own keys w and c is one side for every state; an object keyed by
    // state names is a choice per state. The loop below checks an empty state set and a selected
    // one to show that the state makes no difference here.
    const Control one = controlWith({{"side", R"({"w": 2, "c": "red"})"}});
    const auto single = parseWidgetStateBorderSide(nullptr, one, "side");
    ASSERT_TRUE(single.has_value());
    // The second element is converted explicitly because a braced list in a range loop needs
    // elements of one type.
    for (WidgetStates s : {WidgetStates{}, WidgetStates(WidgetState::selected)}) {
        const BorderSide side = resolveBorderSide(*single, s);
        EXPECT_EQ(side.width, 2.0);
        EXPECT_EQ(side.color, kRed);
    }

    const Control perState =
        controlWith({{"side", R"({"selected": {"w": 3}, "": {"w": 1, "c": "blue"}})"}});
    const auto map = parseWidgetStateBorderSide(nullptr, perState, "side");
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(resolveBorderSide(*map, WidgetState::selected).width, 3.0);
    // The selected entry gives just a width, so its colour is opaque black. It does not borrow the
    // blue of the default entry, since a state's side is taken whole.
    EXPECT_EQ(resolveBorderSide(*map, WidgetState::selected).color, Color(0xFF000000));
    EXPECT_EQ(resolveBorderSide(*map, {}).color, kBlue);

    const Control onlySelected = controlWith({{"side", R"({"selected": {"w": 3}})"}});
    const auto sel = parseWidgetStateBorderSide(nullptr, onlySelected, "side");
    // Without a default entry an unmatched state has no border, which differs from the black side
    // of width 1 expected below.
    EXPECT_EQ(resolveBorderSide(*sel, {}), BorderSide::none());
    // Read where a plain side is expected: a solid black side of width 1.
    EXPECT_EQ(plainBorderSide(*sel), BorderSide{});

    // An absent attribute gives no property at all, so the caller can tell it from a side that
    // resolves to none.
    EXPECT_FALSE(parseWidgetStateBorderSide(nullptr, controlWith({}), "side").has_value());
}

TEST(WidgetState, AttributeForms)
{
    // One control carries all the attributes. The cursor, icon and padding parsers are called
    // without a name and find their own attribute, while the number parser is told which one to
    // read.
    const Control c = controlWith({{"mousecursor", R"({"hovered": "click", "": "basic"})"},
                                   {"thumbicon", R"({"selected": "check"})"},
                                   {"barpadding", "8"},
                                   {"width", R"({"pressed": 3, "": "2"})"}});
    EXPECT_EQ(parseWidgetStateMouseCursor(c)->resolve(WidgetState::hovered), MouseCursor::click);
    EXPECT_EQ(parseWidgetStateMouseCursor(c)->resolve({}), MouseCursor::basic);
    EXPECT_EQ(parseWidgetStateIcon(c)->resolve(WidgetState::selected), "check");
    // A bare 8 stands for all four sides and for every state.
    EXPECT_EQ(parseWidgetStateEdgeInsets(c)->resolve({}), EdgeInsets::all(8));
    EXPECT_EQ(parseWidgetStateDouble(c, "width")->resolve(WidgetState::pressed), 3.0);
    // The default entry holds the text "2", which is read as a number just like the real number 3
    // in the pressed entry.
    EXPECT_EQ(parseWidgetStateDouble(c, "width")->resolve({}), 2.0);
    EXPECT_FALSE(parseWidgetStateOutlinedBorder(c).has_value());
}

TEST(ButtonStyle, DefaultsFillOnlyTheStatesAPresentKeyLeavesOpen)
{
    // Each default is a value that the JSON below does not use, so an expectation can tell a
    // filled-in default from a decoded value.
    ButtonStyleDefaults defaults;
    defaults.backgroundColor = 0xFF0000AA;
    defaults.foregroundColor = 0xFF00AA00;
    defaults.elevation = 1.0;
    defaults.borderSide = BorderSide{0xFF123456, 1.0};

    // With no keys at all the style exists but its properties stay unset. The defaults are not
    // copied in, which leaves those properties to be settled elsewhere.
    const auto none = buttonStyleFromJSON(nullptr, Json::parse("{}"), defaults);
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->backgroundColor.has_value());
    EXPECT_FALSE(none->foregroundColor.has_value());
    EXPECT_FALSE(none->side.has_value());

    // Each of bgcolor, elevation and side names one state and leaves the rest open, which is where
    // the defaults come in. The icon colour has its own catch-all entry instead.
    const auto hovered = buttonStyleFromJSON(
        nullptr, Json::parse(R"({"bgcolor": {"hovered": "red"}, "icon_color": {"": "red"},
                                 "elevation": {"pressed": "x"}, "side": {"focused": {"w": 2}}})"),
        defaults);
    EXPECT_EQ(hovered->backgroundColor->resolve(WidgetState::hovered), kRed);
    // The key is present but no entry matches, so the default background answers; for hovered the
    // line above still gives red.
    EXPECT_EQ(hovered->backgroundColor->resolve({}), Color(0xFF0000AA));
    EXPECT_EQ(hovered->iconColor->resolve({}), kRed);
    // An unreadable elevation is 0.0; other states take the default.
    EXPECT_EQ(hovered->elevation->resolve(WidgetState::pressed), 0.0);
    EXPECT_EQ(hovered->elevation->resolve({}), 1.0);
    // For an unmatched state the default side applies as a whole, colour included.
    EXPECT_EQ(hovered->side->resolve({})->color, Color(0xFF123456));
    EXPECT_EQ(hovered->side->resolve(WidgetState::focused)->width, 2.0);
}

TEST(ButtonStyle, PlainValuesAndSideColour)
{
    ColorScheme scheme;
    // Set because a side without a colour takes the scheme's outline. The side in the JSON has a
    // width alone, and the expectation on its colour below reads this value.
    scheme.outline = 0xFF777777;
    const auto s = buttonStyleFromJSON(
        &scheme, Json::parse(R"({"animation_duration": 250, "enable_feedback": false,
                                 "alignment": {"x": -1, "y": 0}, "visual_density": "compact",
                                 "side": {"w": 2}, "mouse_cursor": "click",
                                 "text_style": {"": {"size": 12}}, "icon_size": 20,
                                 "shape": {"": {"type": "stadium"}},
                                 "padding": {"": {"l": 4}}})"));
    // A bare number is taken as milliseconds.
    EXPECT_EQ(s->animationDuration, std::chrono::milliseconds(250));
    EXPECT_EQ(s->enableFeedback, false);
    // An x of -1 is the left edge and a y of 0 the vertical middle.
    EXPECT_EQ(s->alignment, Alignment::centerLeft());
    EXPECT_EQ(s->visualDensity, VisualDensity::compact);
    EXPECT_EQ(s->side->resolve({})->color, Color(0xFF777777));
    EXPECT_EQ(s->mouseCursor->resolve({}), MouseCursor::click);
    EXPECT_EQ(s->textStyle->resolve({})->fontSize, 12.0);
    EXPECT_EQ(s->iconSize->resolve({}), 20.0);
    EXPECT_EQ(s->shape->resolve({})->kind, OutlinedBorderKind::stadium);
    EXPECT_EQ(s->padding->resolve({})->left, 4.0);
    // JSON null means no style, but a list is the wrong kind of value and raises.
    EXPECT_FALSE(buttonStyleFromJSON(&scheme, Json()).has_value());
    EXPECT_THROW(buttonStyleFromJSON(&scheme, Json::parse("[1]")), DecodeError);
}

// Menu styles take no defaults argument. A state that no entry covers therefore resolves to
// absent, where a button would answer with its default.
TEST(MenuStyle, StateValuesWithoutFallbacks)
{
    const auto m = menuStyleFromJSON(
        nullptr, Json::parse(R"({"bgcolor": {"hovered": "red"}, "elevation": 3,
                                 "alignment": {"x": 1, "y": 1}, "mouse_cursor": "text"})"));
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->backgroundColor->resolve(WidgetState::hovered), kRed);
    EXPECT_FALSE(m->backgroundColor->resolve({}).has_value());
    // A bare 3 applies in every state, so the empty state set finds it.
    EXPECT_EQ(m->elevation->resolve({}), 3.0);
    EXPECT_EQ(m->alignment, (Alignment{1, 1}));
    EXPECT_EQ(m->mouseCursor->resolve({}), MouseCursor::text);
    EXPECT_FALSE(m->shape.has_value());
}

// An unknown name gives the second argument if there is one, and an absent name gives nothing when
// no default is passed.
TEST(MouseCursor, NamesIgnoreCaseAndUnknownGivesDefault)
{
    EXPECT_EQ(parseMouseCursor("ResizeUpLeftDownRight"), MouseCursor::resizeUpLeftDownRight);
    EXPECT_EQ(parseMouseCursor("click"), MouseCursor::click);
    EXPECT_EQ(parseMouseCursor("zoomout"), MouseCursor::zoomOut);
    EXPECT_EQ(parseMouseCursor("pointer", MouseCursor::basic), MouseCursor::basic);
    EXPECT_EQ(parseMouseCursor(std::nullopt), std::nullopt);
}

TEST(FabLocation, NamesOffsetsAndDefaults)
{
    const FloatingActionButtonLocation fallback{FabLocationKind::centerFloat};
    struct Case {
        // Empty stands for a control without the attribute, as distinct from one with unusable
        // text.
        std::optional<std::string> attr;
        std::optional<FloatingActionButtonLocation> expected;
    };
    // A name is accepted bare or as a quoted JSON string, and a custom place as an object or a
    // list of two numbers. 42 is valid JSON but neither a name nor a pair, so it ends at the
    // fallback like an unknown name and does not raise.
    const Case cases[] = {
        {"endFloat", FloatingActionButtonLocation{FabLocationKind::endFloat}},
        {"MINISTARTTOP", FloatingActionButtonLocation{FabLocationKind::miniStartTop}},
        {"\"endContained\"", FloatingActionButtonLocation{FabLocationKind::endContained}},
        {R"({"x": 100, "y": 200})",
         FloatingActionButtonLocation{FabLocationKind::custom, 100, 200}},
        {"[10, 20]", FloatingActionButtonLocation{FabLocationKind::custom, 10, 20}},
        {"somewhere", fallback},
        {"42", fallback},
        {std::nullopt, fallback},
    };
    for (const Case& c : cases) {
        const Control control =
            c.attr ? controlWith({{"floatingactionbuttonlocation", *c.attr}}) : controlWith({});
        SCOPED_TRACE(c.attr.value_or("<absent>"));
        EXPECT_EQ(parseFloatingActionButtonLocation(control, fallback), c.expected);
    }
}

TEST(FabLocation, Geometry)
{
    // One input is reused and changed step by step, so the order of the lines below matters: each
    // expectation sees the bars and direction set before it.
    FabLayoutInput in;
    in.area = {400, 800};
    in.button = {56, 56};
    // A margin of 16 from the right and bottom edges puts the top left corner at 328, 728.
    EXPECT_EQ(fabTopLeft({FabLocationKind::endFloat}, in), (Offset{400 - 16 - 56, 800 - 16 - 56}));
    // Custom numbers are distances from the right and bottom edges to the button's top left
    // corner: 400 - 100 and 800 - 200. The button's own size is not subtracted.
    EXPECT_EQ(fabTopLeft({FabLocationKind::custom, 100, 200}, in), (Offset{300, 600}));
    // Centred, so half of what the button leaves free: (400 - 56) / 2 = 172.
    EXPECT_EQ(fabTopLeft({FabLocationKind::centerFloat}, in).x, 172.0);
    in.rightToLeft = true;
    // In right-to-left layout the end is the left side, so the margin alone remains.
    EXPECT_EQ(fabTopLeft({FabLocationKind::endFloat}, in).x, 16.0);
    // Put back before the start positions are checked, which would otherwise be mirrored.
    in.rightToLeft = false;
    in.bottomBarHeight = 80;
    // Docked puts the button's centre on the top edge of the bar: that edge is at 720, and half
    // the button is 28, giving 692.
    EXPECT_EQ(fabTopLeft({FabLocationKind::endDocked}, in).y, 800 - 80 - 28.0);
    // Contained centres the button within the bar: (80 - 56) / 2 = 12 below the bar's top edge,
    // giving 732.
    EXPECT_EQ(fabTopLeft({FabLocationKind::endContained}, in).y, 800 - 80 + 12.0);
    in.topBarHeight = 64;
    // At the top the centre sits on the lower edge of the bar, 64 - 28 = 36.
    EXPECT_EQ(fabTopLeft({FabLocationKind::startTop}, in), (Offset{16, 36}));
    // The mini variants use a margin of 12 where the others use 16.
    EXPECT_EQ(fabTopLeft({FabLocationKind::miniStartTop}, in).x, 12.0);
}

TEST(OverlayStyle, BrightnessDefaultsFollowTheTheme)
{
    // The JSON names the status bar brightness but no icon brightness. For the icons the expected
    // dark is the opposite of the light theme passed in, so that they stand out.
    const auto s = overlayStyleFromJson(
        nullptr, Json::parse(R"({"status_bar_brightness": "DARK",
                                 "system_navigation_bar_color": "red",
                                 "enforce_system_status_bar_contrast": true})"),
        Brightness::light);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->statusBarBrightness, Brightness::dark);
    EXPECT_EQ(s->statusBarIconBrightness, Brightness::dark);
    EXPECT_EQ(s->systemNavigationBarIconBrightness, Brightness::dark);
    EXPECT_EQ(s->systemNavigationBarColor, kRed);
    EXPECT_EQ(s->enforceSystemStatusBarContrast, true);
    // With neither a key nor a theme there is nothing to derive a brightness from, so the field
    // stays unset while the style itself exists.
    const auto none = overlayStyleFromJson(nullptr, Json::parse("{}"), std::nullopt);
    EXPECT_FALSE(none->statusBarBrightness.has_value());
    // JSON null gives no style, even when a theme brightness is known.
    EXPECT_FALSE(overlayStyleFromJson(nullptr, Json(), Brightness::dark).has_value());
    EXPECT_EQ(parseBrightness("Light"), Brightness::light);
    EXPECT_EQ(parseBrightness("dim", Brightness::dark), Brightness::dark);
}

} // namespace
} // namespace zarn
