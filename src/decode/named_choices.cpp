/*
 * Translates words into enum values, with one name table and one parse function for each enum. A
 * parse function hands its text and table to matchChoice, which asks matchName; an empty answer is
 * replaced with the caller's default. Functions with an optional default may return nothing, which
 * lets a caller notice an unset choice, while those with a plain default return a value whenever
 * they return. The tables are constants and nothing else is shared, so calls may come in any
 * order.
 */
#include "decode/named_choices.h"

#include <array>

namespace zarn {

namespace {

// The row count is part of the type and must be kept in step with the rows. Too many rows do not
// compile; too few do, and leave value-initialised rows at the end of the table.
template <typename E, std::size_t N> using ChoiceTable = std::array<NamedValue<E>, N>;

// E and N are deduced from the table, so a parse function names only its table. Pairing it with
// the table of another enum does not compile, since the result would be an optional of the wrong
// type.
template <typename E, std::size_t N>
std::optional<E> matchChoice(ChoiceText text, const ChoiceTable<E, N>& table)
{
    return matchName<E>(text, table);
}

} // namespace

// Bridges an attribute pointer to the parsers: null means absent. An empty string is not absent
// but becomes a present, empty text.
ChoiceText choiceText(const std::string* text)
{
    if (!text)
        return std::nullopt;
    // The view borrows the string's characters, so the string must outlive the ChoiceText and stay
    // unchanged while it is in use.
    return std::string_view(*text);
}

namespace {
// The double braces are the array object and the plain array inside it. To add a name, add its row
// and raise the 6.
constexpr ChoiceTable<MainAxisAlignment, 6> kMainAxisAlignmentNames{{
    {"start", MainAxisAlignment::start},
    {"end", MainAxisAlignment::end},
    {"center", MainAxisAlignment::center},
    {"spaceBetween", MainAxisAlignment::spaceBetween},
    {"spaceAround", MainAxisAlignment::spaceAround},
    {"spaceEvenly", MainAxisAlignment::spaceEvenly},
}};
} // namespace

// The default is handed back as given. If it is empty, the result is empty both for absent text
// and for a name without a row.
std::optional<MainAxisAlignment>
parseMainAxisAlignment(ChoiceText text, std::optional<MainAxisAlignment> defaultValue)
{
    if (auto match = matchChoice(text, kMainAxisAlignmentNames))
        return match;
    return defaultValue;
}

namespace {
// Has "stretch" and "baseline", which kWrapCrossAlignmentNames lacks, so the two tables cannot
// stand in for each other.
constexpr ChoiceTable<CrossAxisAlignment, 5> kCrossAxisAlignmentNames{{
    {"start", CrossAxisAlignment::start},
    {"end", CrossAxisAlignment::end},
    {"center", CrossAxisAlignment::center},
    {"stretch", CrossAxisAlignment::stretch},
    {"baseline", CrossAxisAlignment::baseline},
}};
} // namespace

// Example: "stretch" gives stretch whatever the default is, while absent text with the default
// center gives center.
std::optional<CrossAxisAlignment>
parseCrossAxisAlignment(ChoiceText text, std::optional<CrossAxisAlignment> defaultValue)
{
    if (auto match = matchChoice(text, kCrossAxisAlignmentNames))
        return match;
    return defaultValue;
}

namespace {
// Repeats the six names of kMainAxisAlignmentNames for a separate enum; a name added to one table
// does not appear in the other.
constexpr ChoiceTable<WrapAlignment, 6> kWrapAlignmentNames{{
    {"start", WrapAlignment::start},
    {"end", WrapAlignment::end},
    {"center", WrapAlignment::center},
    {"spaceBetween", WrapAlignment::spaceBetween},
    {"spaceAround", WrapAlignment::spaceAround},
    {"spaceEvenly", WrapAlignment::spaceEvenly},
}};
} // namespace

// Example: with the default start, "spaceAround" gives spaceAround and absent text gives start.
// The caller has no empty result to handle.
WrapAlignment parseWrapAlignment(ChoiceText text, WrapAlignment defaultValue)
{
    return matchChoice(text, kWrapAlignmentNames).value_or(defaultValue);
}

namespace {
// Only three names: "stretch" or "baseline" finds no row here and yields the default.
constexpr ChoiceTable<WrapCrossAlignment, 3> kWrapCrossAlignmentNames{{
    {"start", WrapCrossAlignment::start},
    {"end", WrapCrossAlignment::end},
    {"center", WrapCrossAlignment::center},
}};
} // namespace

// The optional result leaves it to the caller to decide what an unset alignment means.
std::optional<WrapCrossAlignment>
parseWrapCrossAlignment(ChoiceText text, std::optional<WrapCrossAlignment> defaultValue)
{
    if (auto match = matchChoice(text, kWrapCrossAlignmentNames))
        return match;
    return defaultValue;
}

namespace {
// "fill" is also a name in kBoxFitNames. The table passed to matchChoice decides which enum the
// word belongs to.
constexpr ChoiceTable<TabAlignment, 4> kTabAlignmentNames{{
    {"start", TabAlignment::start},
    {"startOffset", TabAlignment::startOffset},
    {"fill", TabAlignment::fill},
    {"center", TabAlignment::center},
}};
} // namespace

// "start" and "startOffset" are distinct results, so code that switches on the value must handle
// both.
std::optional<TabAlignment> parseTabAlignment(ChoiceText text,
                                              std::optional<TabAlignment> defaultValue)
{
    if (auto match = matchChoice(text, kTabAlignmentNames))
        return match;
    return defaultValue;
}

namespace {
// The enumerator for "xor" is xorMode because `xor` is a reserved operator word in C++; the text
// keeps the short name. By the usual compositing terms, src is what is being drawn and dst what is
// already there. "modulate" and "multiply" are separate modes and must not be merged.
constexpr ChoiceTable<BlendMode, 29> kBlendModeNames{{
    {"clear", BlendMode::clear},
    {"src", BlendMode::src},
    {"dst", BlendMode::dst},
    {"srcOver", BlendMode::srcOver},
    {"dstOver", BlendMode::dstOver},
    {"srcIn", BlendMode::srcIn},
    {"dstIn", BlendMode::dstIn},
    {"srcOut", BlendMode::srcOut},
    {"dstOut", BlendMode::dstOut},
    {"srcATop", BlendMode::srcATop},
    {"dstATop", BlendMode::dstATop},
    {"xor", BlendMode::xorMode},
    {"plus", BlendMode::plus},
    {"modulate", BlendMode::modulate},
    {"screen", BlendMode::screen},
    {"overlay", BlendMode::overlay},
    {"darken", BlendMode::darken},
    {"lighten", BlendMode::lighten},
    {"colorDodge", BlendMode::colorDodge},
    {"colorBurn", BlendMode::colorBurn},
    {"hardLight", BlendMode::hardLight},
    {"softLight", BlendMode::softLight},
    {"difference", BlendMode::difference},
    {"exclusion", BlendMode::exclusion},
    {"multiply", BlendMode::multiply},
    {"hue", BlendMode::hue},
    {"saturation", BlendMode::saturation},
    {"color", BlendMode::color},
    {"luminosity", BlendMode::luminosity},
}};
} // namespace

// An empty result means that no mode was chosen. It differs from BlendMode::clear, which is a mode
// that the text can name.
std::optional<BlendMode> parseBlendMode(ChoiceText text, std::optional<BlendMode> defaultValue)
{
    if (auto match = matchChoice(text, kBlendModeNames))
        return match;
    return defaultValue;
}

namespace {
// "none" is a quality of its own, not a way to leave the choice unset.
constexpr ChoiceTable<FilterQuality, 4> kFilterQualityNames{{
    {"none", FilterQuality::none},
    {"low", FilterQuality::low},
    {"medium", FilterQuality::medium},
    {"high", FilterQuality::high},
}};
} // namespace

// Example: "none" with the default medium gives none; only absent or unlisted text gives medium.
FilterQuality parseFilterQuality(ChoiceText text, FilterQuality defaultValue)
{
    return matchChoice(text, kFilterQualityNames).value_or(defaultValue);
}

namespace {
// "noRepeat" has its own row so that a text can turn repetition off even where the caller's
// default repeats.
constexpr ChoiceTable<ImageRepeat, 4> kImageRepeatNames{{
    {"repeat", ImageRepeat::repeat},
    {"repeatX", ImageRepeat::repeatX},
    {"repeatY", ImageRepeat::repeatY},
    {"noRepeat", ImageRepeat::noRepeat},
}};
} // namespace

// The plain return type means that a caller wanting to detect a missing attribute must check the
// text before this call.
ImageRepeat parseImageRepeat(ChoiceText text, ImageRepeat defaultValue)
{
    return matchChoice(text, kImageRepeatNames).value_or(defaultValue);
}

namespace {
// "none" names a fit, BoxFit::none, and so counts as a match.
constexpr ChoiceTable<BoxFit, 7> kBoxFitNames{{
    {"fill", BoxFit::fill},
    {"contain", BoxFit::contain},
    {"cover", BoxFit::cover},
    {"fitWidth", BoxFit::fitWidth},
    {"fitHeight", BoxFit::fitHeight},
    {"none", BoxFit::none},
    {"scaleDown", BoxFit::scaleDown},
}};
} // namespace

// Example: "none" with the default contain returns BoxFit::none, whereas absent text returns
// contain.
std::optional<BoxFit> parseBoxFit(ChoiceText text, std::optional<BoxFit> defaultValue)
{
    if (auto match = matchChoice(text, kBoxFitNames))
        return match;
    return defaultValue;
}

namespace {
// Just two shapes are known; a word such as "oval" has no row and leads to the default.
constexpr ChoiceTable<BoxShape, 2> kBoxShapeNames{{
    {"rectangle", BoxShape::rectangle},
    {"circle", BoxShape::circle},
}};
} // namespace

// With an empty default, a misspelt shape looks the same to the caller as no shape at all.
std::optional<BoxShape> parseBoxShape(ChoiceText text, std::optional<BoxShape> defaultValue)
{
    if (auto match = matchChoice(text, kBoxShapeNames))
        return match;
    return defaultValue;
}

namespace {
// "round" appears here and in kStrokeCapNames, with a different enum behind it in each.
constexpr ChoiceTable<StrokeJoin, 3> kStrokeJoinNames{{
    {"miter", StrokeJoin::miter},
    {"round", StrokeJoin::round},
    {"bevel", StrokeJoin::bevel},
}};
} // namespace

// Example: "bevel" with the default miter gives bevel, while "butt", a cap name, gives miter.
StrokeJoin parseStrokeJoin(ChoiceText text, StrokeJoin defaultValue)
{
    return matchChoice(text, kStrokeJoinNames).value_or(defaultValue);
}

namespace {
// Cap names are kept apart from join names, so "miter" finds nothing here.
constexpr ChoiceTable<StrokeCap, 3> kStrokeCapNames{{
    {"butt", StrokeCap::butt},
    {"round", StrokeCap::round},
    {"square", StrokeCap::square},
}};
} // namespace

// Unlike parseStrokeJoin, this can return empty, so the caller must test the result before using
// it.
std::optional<StrokeCap> parseStrokeCap(ChoiceText text, std::optional<StrokeCap> defaultValue)
{
    if (auto match = matchChoice(text, kStrokeCapNames))
        return match;
    return defaultValue;
}

namespace {
// The names run from no clipping to the mode with an extra layer. The text must select one of
// them; there is no row for a plain "true" or "false".
constexpr ChoiceTable<Clip, 4> kClipNames{{
    {"none", Clip::none},
    {"hardEdge", Clip::hardEdge},
    {"antiAlias", Clip::antiAlias},
    {"antiAliasWithSaveLayer", Clip::antiAliasWithSaveLayer},
}};
} // namespace

// Example: with the default hardEdge, "none" returns Clip::none and so turns clipping off, while
// absent text returns hardEdge.
std::optional<Clip> parseClip(ChoiceText text, std::optional<Clip> defaultValue)
{
    if (auto match = matchChoice(text, kClipNames))
        return match;
    return defaultValue;
}

namespace {
// The words name the axis itself; "row" and "column" are not accepted as synonyms.
constexpr ChoiceTable<Axis, 2> kAxisNames{{
    {"horizontal", Axis::horizontal},
    {"vertical", Axis::vertical},
}};
} // namespace

// Callers that need an axis in any case should pass a default, since without one an unlisted word
// gives an empty result.
std::optional<Axis> parseAxis(ChoiceText text, std::optional<Axis> defaultValue)
{
    if (auto match = matchChoice(text, kAxisNames))
        return match;
    return defaultValue;
}

namespace {
// Three names, each mapped to the enumerator of the same spelling; a new fit needs its row and a
// count of 4.
constexpr ChoiceTable<StackFit, 3> kStackFitNames{{
    {"loose", StackFit::loose},
    {"expand", StackFit::expand},
    {"passthrough", StackFit::passthrough},
}};
} // namespace

// Example: "expand" with the default loose gives expand, and absent text gives loose.
StackFit parseStackFit(ChoiceText text, StackFit defaultValue)
{
    return matchChoice(text, kStackFitNames).value_or(defaultValue);
}

namespace {
// The enumerator for "auto" is called automatic because `auto` is a C++ keyword. The text form
// must stay "auto", as it is what callers send.
constexpr ChoiceTable<ScrollMode, 5> kScrollModeNames{{
    {"none", ScrollMode::none},
    {"auto", ScrollMode::automatic},
    {"adaptive", ScrollMode::adaptive},
    {"always", ScrollMode::always},
    {"hidden", ScrollMode::hidden},
}};
} // namespace

// "none" and "hidden" are separate results, and "adaptive" is passed on as it is: this function
// does not settle what it means on a given platform.
ScrollMode parseScrollMode(ChoiceText text, ScrollMode defaultValue)
{
    return matchChoice(text, kScrollModeNames).value_or(defaultValue);
}

namespace {
// "slideOnly" and "slideThumb" are two choices, not synonyms, so each needs its own row.
constexpr ChoiceTable<SliderInteraction, 4> kSliderInteractionNames{{
    {"tapAndSlide", SliderInteraction::tapAndSlide},
    {"tapOnly", SliderInteraction::tapOnly},
    {"slideOnly", SliderInteraction::slideOnly},
    {"slideThumb", SliderInteraction::slideThumb},
}};
} // namespace

// Returns empty when neither the text nor the default makes a choice, which leaves the decision to
// the caller.
std::optional<SliderInteraction>
parseSliderInteraction(ChoiceText text, std::optional<SliderInteraction> defaultValue)
{
    if (auto match = matchChoice(text, kSliderInteractionNames))
        return match;
    return defaultValue;
}

namespace {
// The two rows cover "fixed" and "floating"; any further behaviour has to be added here before a
// text can select it.
constexpr ChoiceTable<SnackBarBehavior, 2> kSnackBarBehaviorNames{{
    {"fixed", SnackBarBehavior::fixed},
    {"floating", SnackBarBehavior::floating},
}};
} // namespace

// Example: "floating" with an empty default gives floating, and absent text with the same default
// gives an empty result.
std::optional<SnackBarBehavior> parseSnackBarBehavior(ChoiceText text,
                                                      std::optional<SnackBarBehavior> defaultValue)
{
    if (auto match = matchChoice(text, kSnackBarBehaviorNames))
        return match;
    return defaultValue;
}

namespace {
// The names are sides, "left" and "right", not the "start" and "end" of the alignment tables, and
// those words find no row here.
constexpr ChoiceTable<LabelPosition, 2> kLabelPositionNames{{
    {"right", LabelPosition::right},
    {"left", LabelPosition::left},
}};
} // namespace

// Example: "start" with the default right gives right, because it is treated like any unlisted
// word.
LabelPosition parseLabelPosition(ChoiceText text, LabelPosition defaultValue)
{
    return matchChoice(text, kLabelPositionNames).value_or(defaultValue);
}

namespace {
// The order of the rows has no bearing on the values, as each row names its enumerator outright.
constexpr ChoiceTable<CardVariant, 3> kCardVariantNames{{
    {"elevated", CardVariant::elevated},
    {"filled", CardVariant::filled},
    {"outlined", CardVariant::outlined},
}};
} // namespace

// An unlisted variant is replaced silently by the default; no error is raised or logged here.
CardVariant parseCardVariant(ChoiceText text, CardVariant defaultValue)
{
    return matchChoice(text, kCardVariantNames).value_or(defaultValue);
}

namespace {
// "list" and "drawer" are the only words with a row.
constexpr ChoiceTable<ListTileStyle, 2> kListTileStyleNames{{
    {"list", ListTileStyle::list},
    {"drawer", ListTileStyle::drawer},
}};
} // namespace

// An empty result is possible and has to be handled by the caller, unless it passes a default.
std::optional<ListTileStyle> parseListTileStyle(ChoiceText text,
                                                std::optional<ListTileStyle> defaultValue)
{
    if (auto match = matchChoice(text, kListTileStyleNames))
        return match;
    return defaultValue;
}

namespace {
// "center" stands here next to "top" and "bottom", so "start" and "end" from the other alignment
// tables do not apply.
constexpr ChoiceTable<ListTileTitleAlignment, 5> kListTileTitleAlignmentNames{{
    {"threeLine", ListTileTitleAlignment::threeLine},
    {"titleHeight", ListTileTitleAlignment::titleHeight},
    {"top", ListTileTitleAlignment::top},
    {"center", ListTileTitleAlignment::center},
    {"bottom", ListTileTitleAlignment::bottom},
}};
} // namespace

// Example: "titleHeight" gives titleHeight, while "start" falls through to the default.
std::optional<ListTileTitleAlignment>
parseListTileTitleAlignment(ChoiceText text, std::optional<ListTileTitleAlignment> defaultValue)
{
    if (auto match = matchChoice(text, kListTileTitleAlignmentNames))
        return match;
    return defaultValue;
}

namespace {
// "platform" is a value like the other two, not a request that is resolved here.
constexpr ChoiceTable<ListTileControlAffinity, 3> kListTileControlAffinityNames{{
    {"leading", ListTileControlAffinity::leading},
    {"trailing", ListTileControlAffinity::trailing},
    {"platform", ListTileControlAffinity::platform},
}};
} // namespace

// A result of platform reaches the caller unchanged, so the caller still has to turn it into a
// leading or trailing place.
ListTileControlAffinity parseListTileControlAffinity(ChoiceText text,
                                                     ListTileControlAffinity defaultValue)
{
    return matchChoice(text, kListTileControlAffinityNames).value_or(defaultValue);
}

namespace {
// Two rows, "over" and "under"; words such as "above" or "below" are not synonyms.
constexpr ChoiceTable<PopupMenuPosition, 2> kPopupMenuPositionNames{{
    {"over", PopupMenuPosition::over},
    {"under", PopupMenuPosition::under},
}};
} // namespace

// The default is consulted only after the lookup, so a listed name wins over it.
std::optional<PopupMenuPosition>
parsePopupMenuPosition(ChoiceText text, std::optional<PopupMenuPosition> defaultValue)
{
    if (auto match = matchChoice(text, kPopupMenuPositionNames))
        return match;
    return defaultValue;
}

namespace {
// The names are whole phrases: "always" is a name in kScrollModeNames, but here the word is
// "alwaysShow".
constexpr ChoiceTable<NavigationDestinationLabelBehavior, 3>
    kNavigationDestinationLabelBehaviorNames{{
        {"alwaysShow", NavigationDestinationLabelBehavior::alwaysShow},
        {"alwaysHide", NavigationDestinationLabelBehavior::alwaysHide},
        {"onlyShowSelected", NavigationDestinationLabelBehavior::onlyShowSelected},
    }};
} // namespace

// Example: "onlyShowSelected" gives that behaviour, and absent text with an empty default gives an
// empty result, not alwaysShow.
std::optional<NavigationDestinationLabelBehavior> parseNavigationDestinationLabelBehavior(
    ChoiceText text, std::optional<NavigationDestinationLabelBehavior> defaultValue)
{
    if (auto match = matchChoice(text, kNavigationDestinationLabelBehaviorNames))
        return match;
    return defaultValue;
}

namespace {
// Maps words only; neither row depends on the size of a window or screen.
constexpr ChoiceTable<Orientation, 2> kOrientationNames{{
    {"portrait", Orientation::portrait},
    {"landscape", Orientation::landscape},
}};
} // namespace

// The result reflects what the text asks for, so an empty result means no request and says nothing
// about the present orientation.
std::optional<Orientation> parseOrientation(ChoiceText text,
                                            std::optional<Orientation> defaultValue)
{
    if (auto match = matchChoice(text, kOrientationNames))
        return match;
    return defaultValue;
}

namespace {
// "unknown" is a device kind that the text can name. It is not the catch-all for words without a
// row.
constexpr ChoiceTable<PointerDeviceKind, 6> kPointerDeviceKindNames{{
    {"touch", PointerDeviceKind::touch},
    {"mouse", PointerDeviceKind::mouse},
    {"stylus", PointerDeviceKind::stylus},
    {"invertedStylus", PointerDeviceKind::invertedStylus},
    {"trackpad", PointerDeviceKind::trackpad},
    {"unknown", PointerDeviceKind::unknown},
}};
} // namespace

// Example: "joystick" has no row and gives the default, which is PointerDeviceKind::unknown only
// if the caller passes that.
std::optional<PointerDeviceKind>
parsePointerDeviceKind(ChoiceText text, std::optional<PointerDeviceKind> defaultValue)
{
    if (auto match = matchChoice(text, kPointerDeviceKindNames))
        return match;
    return defaultValue;
}

namespace {
// "calendar" and "calendarOnly", like "input" and "inputOnly", are separate modes, so each pair
// takes two rows.
constexpr ChoiceTable<DatePickerEntryMode, 4> kDatePickerEntryModeNames{{
    {"calendar", DatePickerEntryMode::calendar},
    {"input", DatePickerEntryMode::input},
    {"calendarOnly", DatePickerEntryMode::calendarOnly},
    {"inputOnly", DatePickerEntryMode::inputOnly},
}};
} // namespace

// The result type is plain, so a dialog gets a usable mode even when the attribute is missing.
DatePickerEntryMode parseDatePickerEntryMode(ChoiceText text, DatePickerEntryMode defaultValue)
{
    return matchChoice(text, kDatePickerEntryModeNames).value_or(defaultValue);
}

namespace {
// Not to be confused with kDatePickerEntryModeNames: "day" and "year" belong to a second,
// independent setting.
constexpr ChoiceTable<DatePickerMode, 2> kDatePickerModeNames{{
    {"day", DatePickerMode::day},
    {"year", DatePickerMode::year},
}};
} // namespace

// Example: "year" with the default day gives year, while "month" has no row and gives day.
DatePickerMode parseDatePickerMode(ChoiceText text, DatePickerMode defaultValue)
{
    return matchChoice(text, kDatePickerModeNames).value_or(defaultValue);
}

namespace {
// Only these four orders have rows; another arrangement of the same letters, such as "myd", gives
// the default.
constexpr ChoiceTable<DatePickerDateOrder, 4> kDatePickerDateOrderNames{{
    {"dmy", DatePickerDateOrder::dmy},
    {"mdy", DatePickerDateOrder::mdy},
    {"ymd", DatePickerDateOrder::ymd},
    {"ydm", DatePickerDateOrder::ydm},
}};
} // namespace

// An empty result lets the caller choose an order by other means when the text does not name one.
std::optional<DatePickerDateOrder>
parseDatePickerDateOrder(ChoiceText text, std::optional<DatePickerDateOrder> defaultValue)
{
    if (auto match = matchChoice(text, kDatePickerDateOrderNames))
        return match;
    return defaultValue;
}

namespace {
// Shares "input" and "inputOnly" with the date picker table but has "dial" where that one has
// "calendar".
constexpr ChoiceTable<TimePickerEntryMode, 4> kTimePickerEntryModeNames{{
    {"dial", TimePickerEntryMode::dial},
    {"input", TimePickerEntryMode::input},
    {"dialOnly", TimePickerEntryMode::dialOnly},
    {"inputOnly", TimePickerEntryMode::inputOnly},
}};
} // namespace

// Example: "calendar" is valid for parseDatePickerEntryMode, but with the default dial it gives
// dial here.
TimePickerEntryMode parseTimePickerEntryMode(ChoiceText text, TimePickerEntryMode defaultValue)
{
    return matchChoice(text, kTimePickerEntryModeNames).value_or(defaultValue);
}

namespace {
// A third, separate set of date picker words: "date" is listed here and "day" is not, the reverse
// of kDatePickerModeNames.
constexpr ChoiceTable<CupertinoDatePickerMode, 4> kCupertinoDatePickerModeNames{{
    {"time", CupertinoDatePickerMode::time},
    {"date", CupertinoDatePickerMode::date},
    {"dateAndTime", CupertinoDatePickerMode::dateAndTime},
    {"monthYear", CupertinoDatePickerMode::monthYear},
}};
} // namespace

// Because a word from the wrong set yields the default without an error, check which picker a text
// is meant for when a mode seems to be ignored.
CupertinoDatePickerMode parseCupertinoDatePickerMode(ChoiceText text,
                                                     CupertinoDatePickerMode defaultValue)
{
    return matchChoice(text, kCupertinoDatePickerModeNames).value_or(defaultValue);
}

namespace {
// The keys are spelled exactly like the enumerators; a new combination needs both an enumerator
// and a row.
constexpr ChoiceTable<CupertinoTimerPickerMode, 3> kCupertinoTimerPickerModeNames{{
    {"hm", CupertinoTimerPickerMode::hm},
    {"ms", CupertinoTimerPickerMode::ms},
    {"hms", CupertinoTimerPickerMode::hms},
}};
} // namespace

// The default covers absent text as well as a combination without a row.
CupertinoTimerPickerMode parseCupertinoTimerPickerMode(ChoiceText text,
                                                       CupertinoTimerPickerMode defaultValue)
{
    return matchChoice(text, kCupertinoTimerPickerModeNames).value_or(defaultValue);
}

namespace {
// There is no row for switching announcements off, so a word such as "off" results in the default.
constexpr ChoiceTable<Assertiveness, 2> kAssertivenessNames{{
    {"polite", Assertiveness::polite},
    {"assertive", Assertiveness::assertive},
}};
} // namespace

// Example: "assertive" with the default polite gives assertive, and absent text gives polite.
Assertiveness parseAssertiveness(ChoiceText text, Assertiveness defaultValue)
{
    return matchChoice(text, kAssertivenessNames).value_or(defaultValue);
}

namespace {
// "vertical" stands beside "up" and "down", and "horizontal" beside "endToStart" and "startToEnd",
// as values of their own; code testing for one direction must consider the combined value too.
constexpr ChoiceTable<DismissDirection, 7> kDismissDirectionNames{{
    {"vertical", DismissDirection::vertical},
    {"horizontal", DismissDirection::horizontal},
    {"endToStart", DismissDirection::endToStart},
    {"startToEnd", DismissDirection::startToEnd},
    {"up", DismissDirection::up},
    {"down", DismissDirection::down},
    {"none", DismissDirection::none},
}};
} // namespace

// "none" is a match and returns DismissDirection::none, which overrides the default; an empty
// result means that nothing was said.
std::optional<DismissDirection> parseDismissDirection(ChoiceText text,
                                                      std::optional<DismissDirection> defaultValue)
{
    if (auto match = matchChoice(text, kDismissDirectionNames))
        return match;
    return defaultValue;
}

namespace {
// The word is "repeated" here, while kImageRepeatNames uses "repeat"; the two are not
// interchangeable.
constexpr ChoiceTable<TileMode, 4> kTileModeNames{{
    {"clamp", TileMode::clamp},
    {"repeated", TileMode::repeated},
    {"mirror", TileMode::mirror},
    {"decal", TileMode::decal},
}};
} // namespace

// Example: "mirror" with the default clamp gives mirror, and absent text gives clamp.
TileMode parseTileMode(ChoiceText text, TileMode defaultValue)
{
    return matchChoice(text, kTileModeNames).value_or(defaultValue);
}

} // namespace zarn
