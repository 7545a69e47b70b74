/*
 * Turns loosely written text into enum values that other code can switch on. Text from an
 * attribute passes through `choiceText`, text from JSON through `jsonText`; either way it arrives
 * as a `ChoiceText` and goes to the decoder of the wanted enum. `ChoiceText` only views the
 * characters, so the string behind it must outlive the call, whereas the returned enum refers to
 * nothing. The return type tells the caller what is left to handle: a plain enum can be used at
 * once, while an optional has to be tested even when a default was passed, because that default
 * may itself be empty.
 */
#pragma once
// Named choices read from attribute texts or JSON strings. Every decoder compares the text with
// the choice names ignoring case and returns the first match; an absent or unmatched text gives
// the decoder's default. None of them throws.
//
// Decoders whose choice has a fixed fallback return the enum (the fallback is the default of the
// `defaultValue` parameter); the others return an optional that is empty unless the caller gives
// a default.

#include <optional>
#include <string>
#include <string_view>

#include "core/conventions.h"

namespace zarn {

using ChoiceText = std::optional<std::string_view>;

// The text of an attribute as found by `Control::findAttr`; absent for a null pointer. For a JSON
// value use `jsonText` (core/conventions.h): a non-string value reads as absent.
ChoiceText choiceText(const std::string* text);

// Has the same names in the same order as `WrapAlignment`, but the types do not convert into each
// other and their fallbacks differ: with no default given, unmatched text leaves this one empty
// and gives `start` for the wrap.
enum class MainAxisAlignment { start, end, center, spaceBetween, spaceAround, spaceEvenly };
enum class CrossAxisAlignment { start, end, center, stretch, baseline };
enum class WrapAlignment { start, end, center, spaceBetween, spaceAround, spaceEvenly };
// Lacks the `stretch` and `baseline` of `CrossAxisAlignment`, so a cross-axis value cannot be cast
// to this type in general: `stretch` is 3 there, and the last value here is `center`, 2.
enum class WrapCrossAlignment { start, end, center };
enum class TabAlignment { start, startOffset, fill, center };

// Porter-Duff and separable/non-separable blend modes. `xorMode` is the "xor" mode.
enum class BlendMode {
    clear,
    src,
    dst,
    srcOver,
    dstOver,
    srcIn,
    dstIn,
    srcOut,
    dstOut,
    srcATop,
    dstATop,
    // `xor` is an operator token in C++, so the choice name cannot serve as the enumerator.
    xorMode,
    plus,
    modulate,
    screen,
    overlay,
    darken,
    lighten,
    colorDodge,
    colorBurn,
    hardLight,
    softLight,
    difference,
    exclusion,
    multiply,
    hue,
    saturation,
    color,
    luminosity
};

// The zero value is `none`, while the decoder falls back to `medium` (2). A value-initialised
// `FilterQuality{}` is therefore not the same as decoding an absent text.
enum class FilterQuality { none, low, medium, high };
// Here too zero differs from the fallback: `ImageRepeat{}` is `repeat`, but an absent text decodes
// to `noRepeat` (3).
enum class ImageRepeat { repeat, repeatX, repeatY, noRepeat };
// `none` is a real choice and not the same as an empty optional, which means that no fit was given
// or recognised.
enum class BoxFit { fill, contain, cover, fitWidth, fitHeight, none, scaleDown };
enum class BoxShape { rectangle, circle };
enum class StrokeJoin { miter, round, bevel };
enum class StrokeCap { butt, round, square };
enum class Clip { none, hardEdge, antiAlias, antiAliasWithSaveLayer };
enum class Axis { horizontal, vertical };
enum class StackFit { loose, expand, passthrough };
// `automatic` is the "auto" mode.
enum class ScrollMode { none, automatic, adaptive, always, hidden };
enum class SliderInteraction { tapAndSlide, tapOnly, slideOnly, slideThumb };
enum class SnackBarBehavior { fixed, floating };
enum class LabelPosition { right, left };
enum class CardVariant { elevated, filled, outlined };
enum class ListTileStyle { list, drawer };
enum class ListTileTitleAlignment { threeLine, titleHeight, top, center, bottom };
// The fallback `platform` is the last value (2), so zero-initialising gives `leading` instead.
enum class ListTileControlAffinity { leading, trailing, platform };
enum class PopupMenuPosition { over, under };
enum class NavigationDestinationLabelBehavior { alwaysShow, alwaysHide, onlyShowSelected };
enum class Orientation { portrait, landscape };
enum class PointerDeviceKind { touch, mouse, stylus, invertedStylus, trackpad, unknown };
enum class DatePickerEntryMode { calendar, input, calendarOnly, inputOnly };
enum class DatePickerMode { day, year };
enum class DatePickerDateOrder { dmy, mdy, ymd, ydm };
enum class TimePickerEntryMode { dial, input, dialOnly, inputOnly };
// Zero is `time`, but the decoder falls back to `dateAndTime` (2).
enum class CupertinoDatePickerMode { time, date, dateAndTime, monthYear };
enum class CupertinoTimerPickerMode { hm, ms, hms };
enum class Assertiveness { polite, assertive };
// `none` is an explicit choice. Test the optional for presence, not for `none`, to learn whether a
// direction was given.
enum class DismissDirection { vertical, horizontal, endToStart, startToEnd, up, down, none };
// How a gradient or blur continues beyond its defined area.
enum class TileMode { clamp, repeated, mirror, decal };

// The default is itself optional, so a caller can hand on a value that may be missing. With
// `center` as default, "END" gives `end` and "middle" gives `center`; without a default, "middle"
// gives empty.
std::optional<MainAxisAlignment>
parseMainAxisAlignment(ChoiceText text, std::optional<MainAxisAlignment> defaultValue = {});
std::optional<CrossAxisAlignment>
parseCrossAxisAlignment(ChoiceText text, std::optional<CrossAxisAlignment> defaultValue = {});
WrapAlignment parseWrapAlignment(ChoiceText text,
                                 WrapAlignment defaultValue = WrapAlignment::start);
std::optional<WrapCrossAlignment>
parseWrapCrossAlignment(ChoiceText text, std::optional<WrapCrossAlignment> defaultValue = {});
std::optional<TabAlignment> parseTabAlignment(ChoiceText text,
                                              std::optional<TabAlignment> defaultValue = {});
// With no default the result for absent text is empty, not `srcOver`, which leaves the choice of a
// mode to the caller.
std::optional<BlendMode> parseBlendMode(ChoiceText text,
                                        std::optional<BlendMode> defaultValue = {});
FilterQuality parseFilterQuality(ChoiceText text,
                                 FilterQuality defaultValue = FilterQuality::medium);
ImageRepeat parseImageRepeat(ChoiceText text, ImageRepeat defaultValue = ImageRepeat::noRepeat);
std::optional<BoxFit> parseBoxFit(ChoiceText text, std::optional<BoxFit> defaultValue = {});
std::optional<BoxShape> parseBoxShape(ChoiceText text, std::optional<BoxShape> defaultValue = {});
StrokeJoin parseStrokeJoin(ChoiceText text, StrokeJoin defaultValue = StrokeJoin::miter);
// Unlike `parseStrokeJoin`, which settles on `miter`, this has no fixed fallback: a cap that was
// not given stays empty, and the caller must pick one before drawing.
std::optional<StrokeCap> parseStrokeCap(ChoiceText text,
                                        std::optional<StrokeCap> defaultValue = {});
std::optional<Clip> parseClip(ChoiceText text, std::optional<Clip> defaultValue = {});
std::optional<Axis> parseAxis(ChoiceText text, std::optional<Axis> defaultValue = {});
StackFit parseStackFit(ChoiceText text, StackFit defaultValue = StackFit::loose);
// An absent text, an unknown one and "none" all give `ScrollMode::none` by default. A caller that
// must tell them apart has to look at `text` first or pass another default.
ScrollMode parseScrollMode(ChoiceText text, ScrollMode defaultValue = ScrollMode::none);
std::optional<SliderInteraction>
parseSliderInteraction(ChoiceText text, std::optional<SliderInteraction> defaultValue = {});
std::optional<SnackBarBehavior>
parseSnackBarBehavior(ChoiceText text, std::optional<SnackBarBehavior> defaultValue = {});
LabelPosition parseLabelPosition(ChoiceText text,
                                 LabelPosition defaultValue = LabelPosition::right);
CardVariant parseCardVariant(ChoiceText text, CardVariant defaultValue = CardVariant::elevated);
std::optional<ListTileStyle> parseListTileStyle(ChoiceText text,
                                                std::optional<ListTileStyle> defaultValue = {});
std::optional<ListTileTitleAlignment>
parseListTileTitleAlignment(ChoiceText text,
                            std::optional<ListTileTitleAlignment> defaultValue = {});
// A caller's default replaces `platform` for unknown text as well as for absent text, so a
// misspelt name cannot be told from a missing one.
ListTileControlAffinity parseListTileControlAffinity(
    ChoiceText text, ListTileControlAffinity defaultValue = ListTileControlAffinity::platform);
std::optional<PopupMenuPosition>
parsePopupMenuPosition(ChoiceText text, std::optional<PopupMenuPosition> defaultValue = {});
std::optional<NavigationDestinationLabelBehavior> parseNavigationDestinationLabelBehavior(
    ChoiceText text, std::optional<NavigationDestinationLabelBehavior> defaultValue = {});
std::optional<Orientation> parseOrientation(ChoiceText text,
                                            std::optional<Orientation> defaultValue = {});
std::optional<PointerDeviceKind>
parsePointerDeviceKind(ChoiceText text, std::optional<PointerDeviceKind> defaultValue = {});
DatePickerEntryMode
parseDatePickerEntryMode(ChoiceText text,
                         DatePickerEntryMode defaultValue = DatePickerEntryMode::calendar);
DatePickerMode parseDatePickerMode(ChoiceText text,
                                   DatePickerMode defaultValue = DatePickerMode::day);
std::optional<DatePickerDateOrder>
parseDatePickerDateOrder(ChoiceText text, std::optional<DatePickerDateOrder> defaultValue = {});
TimePickerEntryMode
parseTimePickerEntryMode(ChoiceText text,
                         TimePickerEntryMode defaultValue = TimePickerEntryMode::dial);
CupertinoDatePickerMode parseCupertinoDatePickerMode(
    ChoiceText text, CupertinoDatePickerMode defaultValue = CupertinoDatePickerMode::dateAndTime);
CupertinoTimerPickerMode parseCupertinoTimerPickerMode(
    ChoiceText text, CupertinoTimerPickerMode defaultValue = CupertinoTimerPickerMode::hms);
Assertiveness parseAssertiveness(ChoiceText text,
                                 Assertiveness defaultValue = Assertiveness::polite);
std::optional<DismissDirection>
parseDismissDirection(ChoiceText text, std::optional<DismissDirection> defaultValue = {});
TileMode parseTileMode(ChoiceText text, TileMode defaultValue = TileMode::clamp);

} // namespace zarn
