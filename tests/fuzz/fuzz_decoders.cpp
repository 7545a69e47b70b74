// Feeds arbitrary attribute texts to the geometry, decoration, text style, icon, font table,
// locale (and its resolution against the system's), tooltip and badge decoders. The first byte picks the decoder (and whether a theme is in effect), the rest is the
// attribute text. Decoding errors are expected; anything else (a crash, a sanitizer report,
// another exception type) is a bug.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/colors.h"
#include "core/control.h"
#include "core/conventions.h"
#include "core/decode_error.h"
#include "decode/alignment.h"
#include "decode/animations.h"
#include "decode/badges.h"
#include "decode/base64.h"
#include "decode/blurs.h"
#include "decode/borders.h"
#include "decode/box_constraints.h"
#include "decode/box_decoration.h"
#include "decode/color_filters.h"
#include "decode/curves.h"
#include "decode/dismiss_thresholds.h"
#include "decode/edge_insets.h"
#include "decode/gradients.h"
#include "decode/icons.h"
#include "decode/image_source.h"
#include "decode/locale.h"
#include "decode/named_choices.h"
#include "decode/notched_shapes.h"
#include "decode/shadows.h"
#include "decode/sizes.h"
#include "decode/text_style.h"
#include "decode/theme_mode.h"
#include "decode/tooltips.h"
#include "decode/transforms.h"
#include "theme/theme.h"
#include "fuzz_support.h"

namespace {

using namespace zarn;

// Puts one text through every named-value parser in turn, so all of them share a single selector
// value (case 22 of run) instead of using up one each. The results are dropped, because only the
// parsing matters. Nothing is caught here, so a parser that throws ends the input before the ones
// below it are reached.
void runNamedChoices(std::string_view text)
{
    const ChoiceText t = text;
    (void)parseMainAxisAlignment(t);
    (void)parseCrossAxisAlignment(t);
    (void)parseWrapAlignment(t);
    (void)parseWrapCrossAlignment(t);
    (void)parseTabAlignment(t);
    (void)parseBlendMode(t);
    (void)parseFilterQuality(t);
    (void)parseImageRepeat(t);
    (void)parseBoxFit(t);
    (void)parseBoxShape(t);
    (void)parseStrokeJoin(t);
    (void)parseStrokeCap(t);
    (void)parseClip(t);
    (void)parseAxis(t);
    (void)parseStackFit(t);
    (void)parseScrollMode(t);
    (void)parseSliderInteraction(t);
    (void)parseSnackBarBehavior(t);
    (void)parseLabelPosition(t);
    (void)parseCardVariant(t);
    (void)parseListTileStyle(t);
    (void)parseListTileTitleAlignment(t);
    (void)parseListTileControlAffinity(t);
    (void)parsePopupMenuPosition(t);
    (void)parseNavigationDestinationLabelBehavior(t);
    (void)parseOrientation(t);
    (void)parsePointerDeviceKind(t);
    (void)parseDatePickerEntryMode(t);
    (void)parseDatePickerMode(t);
    (void)parseDatePickerDateOrder(t);
    (void)parseTimePickerEntryMode(t);
    (void)parseCupertinoDatePickerMode(t);
    (void)parseCupertinoTimerPickerMode(t);
    (void)parseAssertiveness(t);
    (void)parseDismissDirection(t);
    (void)parseTileMode(t);
    (void)parseNotchedShape(t);
    (void)parseTextAlign(t);
    (void)parseTextOverflow(t);
    (void)parseTextBaseline(t);
    (void)parseTextCapitalization(t);
    (void)parseTooltipTriggerMode(t);
    (void)getFontWeight(t);
    (void)parseIcon(t);
    (void)parseThemeMode(t);
    // A text's theme style name.
    (void)defaultTheme(Brightness::light)->textTheme.byName(toLowerAscii(text));
    // Only a text that parses as a curve gets this far. It is sampled at one inner point; case 26
    // of run is where the position itself comes from the input.
    if (auto curve = parseCurve(t)) {
        (void)curveShape(*curve);
        (void)transformCurve(*curve, 0.37);
    }
}

// Splits "a\nb\nc" into up to three parts (missing parts are empty).
void splitThree(std::string_view text, std::string_view (&parts)[3])
{
    // Each pass cuts one line off the front of text. "a\nb" gives "a", "b" and an empty third
    // part; "a\nb\nc\nd" gives "a", "b", "c" and drops "d". The parts are views into the caller's
    // text, so they must not outlive it.
    for (auto& part : parts) {
        const auto newline = text.find('\n');
        part = text.substr(0, newline);
        // The npos test is needed: npos + 1 wraps to 0, so without it the last line would be left
        // in text and repeated in the remaining parts. A newline at the very end is fine, since
        // substr at size() gives an empty view.
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
    }
}

// Runs one decoder, or one small group, per input. Selector 0xC9 (201) has both high bits set and
// 201 % 32 is 9, so it decodes a decoration image with a theme and the "assets" directory. Bit
// 0x20 has no effect: 0x09 and 0x29 do the same. Cases 0 to 31 use up every remainder, so a
// further decoder has to share an existing case.
void run(std::uint8_t selector, std::string_view text)
{
    // Null when the top bit is clear, so the decoders that take a theme are also run without one.
    const ColorScheme* theme = (selector & 0x80) ? &fuzz::scheme() : nullptr;
    const AssetLocation pageArgs{"http://localhost:8550/app/", (selector & 0x40) ? "assets" : ""};
    Control control;
    control.id = "fuzz";
    control.type = "container";
    // Decoders that take an attribute name are given "a"; the loop below stores the same text for
    // those that look up a fixed name, so one control serves nearly every case.
    control.attrs["a"] = std::string(text);
    // The reserved attribute names some decoders read.
    for (const char* name :
         {"padding", "border", "image", "points", "scale", "rotate", "colorfilter", "blur",
          "dismissthresholds", "cursorradius", "tooltip", "badge"})
        control.attrs[name] = std::string(text);

    // The low five bits pick the decoder; the two high bits are the flags above.
    switch (selector % 32) {
    case 0:
        (void)parseEdgeInsets(control, "a", EdgeInsets::all(1));
        break;
    case 1:
        (void)parseEdgeInsetsDirectional(control);
        break;
    case 2:
        (void)parseAlignment(control, "a");
        break;
    case 3:
        (void)parseBorderRadius(control, "a");
        break;
    case 4:
        (void)parseBorderSide(theme, control, "a", 0xFF00FF00);
        break;
    case 5:
        (void)parseBorder(theme, control);
        break;
    case 6:
        (void)parseOutlinedBorder(control, "a");
        break;
    case 7:
        (void)parseBoxShadow(theme, control, "a");
        break;
    case 8:
        (void)parseBoxDecoration(theme, control, "a", &pageArgs);
        break;
    case 9:
        (void)parseDecorationImage(theme, control, &pageArgs);
        break;
    case 10:
        // An attribute that yields no gradient skips the follow-up work. A decoded one is sampled
        // at both ends, between them, and outside the 0 to 1 range at -1 and 2, so colours and
        // stops taken from the input meet out-of-range positions too.
        if (auto gradient = parseGradient(theme, control, "a")) {
            for (double t : {-1.0, 0.0, 0.3, 0.5, 1.0, 2.0})
                (void)lerpGradient(gradient->colors, gradient->stops, t);
            // The rotation is optional, so the matrix is built only when the decoded gradient
            // carries one.
            if (gradient->rotation)
                (void)rotationMatrix4(*gradient->rotation, Rect{0, 0, 10, 20});
            (void)getSafeColorStops(*gradient);
        }
        break;
    case 11:
        (void)parseOffset(control, "a");
        (void)parseOffsetList(control);
        break;
    case 12:
        (void)parseScale(control);
        break;
    case 13:
        (void)parseRotate(control);
        break;
    case 14:
        (void)parseAnimation(control, "a");
        break;
    case 15:
        (void)parseAnimationStyle(control, "a");
        break;
    case 16:
        if (auto constraints = parseBoxConstraints(control, "a"))
            (void)constraints->normalized();
        break;
    // This decoder takes a JSON value rather than a control, so the text is parsed first and
    // malformed JSON ends the case here.
    case 17:
        (void)sizeFromJson(decodeJson(text, "size"));
        break;
    case 18:
        (void)parseColorFilter(control, theme);
        break;
    case 19:
        (void)parseBlur(control);
        break;
    case 20:
        (void)parseDismissThresholds(control);
        break;
    case 21:
        (void)parseRadius(control, 1.0);
        break;
    case 22:
        runNamedChoices(text);
        break;
    case 23:
        (void)isUrlOrPath(text);
        (void)isBase64ImageString(text);
        (void)decodeBase64(text);
        (void)stripDataImagePrefix(text);
        break;
    case 24: {
        std::string_view parts[3];
        splitThree(text, parts);
        (void)getAssetSrc(parts[0], parts[1], parts[2]);
        (void)normalizePath(parts[0]);
        break;
    }
    case 25: {
        // Here the third line of the input supplies the first field of the location, which is a
        // fixed address in pageArgs. Bit 0x40 still chooses between "assets" and an empty
        // directory.
        std::string_view parts[3];
        splitThree(text, parts);
        const AssetLocation location{std::string(parts[2]), (selector & 0x40) ? "assets" : ""};
        (void)classifyImageSource(parts[0], parts[1], location);
        (void)imageProviderSource(parts[0], parts[1], &location);
        break;
    }
    case 26: {
        const auto t = parseDouble(text);
        // Walks the enum by its integer values, so linear and slowMiddle must stay the first and
        // last curves with no gaps between them; a curve added after slowMiddle would be missed.
        // Text that is not a number falls back to 0.5.
        for (int i = int(Curve::linear); i <= int(Curve::slowMiddle); ++i)
            (void)transformCurve(Curve(i), t.value_or(0.5));
        break;
    }
    case 27: {
        // Nested values: a JSON array whose elements go through the FromJson halves.
        const auto json = decodeJson(text, "fuzz");
        if (!json.is_array())
            break;
        for (const auto& item : json) {
            // The try sits inside the loop so that one bad element does not stop the next. Within
            // an element, the first decoder to throw skips those after it, so in practice the
            // later ones are reached only by values the earlier ones accept.
            try {
                (void)edgeInsetsFromJson(item);
                (void)borderFromJSON(theme, item);
                (void)gradientFromJSON(theme, item);
                (void)boxShadowsFromJSON(theme, item);
                (void)animationFromJSON(item);
                (void)blurImageFilterFromJSON(item);
                (void)getDismissThresholdsFromJSON(item);
                (void)offsetFromJSON(item);
                (void)sizeFromJson(item);
                (void)parseColors(theme, item);
                (void)parseStops(item);
            } catch (const DecodeError&) {
            }
        }
        break;
    }
    case 28:
        if (auto style = parseTextStyle(theme, control, "a"))
            (void)TextStyle{}.merge(*style);
        // The loop above does not set these two names, so they are added here. An error from
        // parseTextStyle is not caught in this case and ends it before this point.
        control.attrs["fonts"] = std::string(text);
        control.attrs["localeconfiguration"] = std::string(text);
        // Caught here so that a text refused as a font table still reaches the locale decoder
        // below.
        try {
            (void)parseFonts(control);
        } catch (const DecodeError&) {
        }
        (void)parseLocaleConfiguration(control);
        break;
    // Bit 0x40 is reused as the last argument: clear passes true, set passes false. Selector 0x5D
    // (93) therefore decodes a tooltip with no theme and false.
    case 29:
        (void)parseTooltip(control, theme, (selector & 0x40) == 0);
        break;
    case 30:
        (void)parseBadge(control, theme);
        break;
    case 31: {
        // Nested values through the text, tooltip and badge FromJson halves.
        const auto json = decodeJson(text, "fuzz");
        if (!json.is_array())
            break;
        for (const auto& item : json) {
            try {
                (void)textStyleFromJson(theme, item);
                (void)tooltipFromJSON(theme, item, (selector & 0x40) == 0);
                (void)badgeFromJSON(theme, item);
                (void)fontsFromJson(item);
                (void)localeFromJSON(item);
                // The front() call below relies on a decoded configuration having at least one
                // supported locale, whatever the element held. The system locales cover a language
                // with a country, a language alone, and one with a script as well.
                const LocaleConfiguration config = localeConfigurationFromJSON(item);
                (void)config.supportedLocales.front().name();
                // The page's locale against a few system locales.
                for (const Locale& system : {Locale{"en", "US", std::nullopt},
                                             Locale{"ar", std::nullopt, std::nullopt},
                                             Locale{"zh", "TW", "Hant"}})
                    (void)isRightToLeftLanguage(resolveLocale(config, system).languageCode);
            } catch (const DecodeError&) {
            }
        }
        break;
    }
    }
}

} // namespace

// Errors that run does not catch itself, which is any thrown outside the inner try blocks of cases
// 27, 28 and 31, pass up into runSelected.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return zarn::fuzz::runSelected(data, size, run);
}
