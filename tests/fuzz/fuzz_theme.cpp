// Feeds arbitrary theme texts to the theme decoder (fresh and on top of a parent theme, light and
// dark) and to the iOS-style theme it derives, arbitrary style texts to the button, menu,
// state-value, overlay and floating button location decoders, arbitrary seed colours to the
// colour scheme generator and arbitrary swatches to the Material 2 scheme. The first byte picks
// the target (its high bit the brightness); the rest is the text (or the seed's four bytes, or
// a swatch name or shades). Decoding errors are expected; anything else (a crash, a sanitizer
// report, another exception type, a scheme role left unset) is a bug.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/control.h"
#include "core/decode_error.h"
#include "decode/button_style.h"
#include "decode/fab_location.h"
#include "decode/overlay_style.h"
#include "decode/widget_state.h"
#include "core/color_tables.h"
#include "theme/hct.h"
#include "theme/material_schemes.h"
#include "theme/theme_decoder.h"
#include "fuzz_support.h"

namespace {

using namespace zarn;
using Json = nlohmann::ordered_json;

const WidgetStates kStates[] = {
    WidgetStates{}, WidgetState::hovered, WidgetState::pressed | WidgetState::hovered,
    WidgetState::disabled, WidgetState::selected | WidgetState::focused,
};

void requireComplete(const ColorScheme& scheme)
{
    using S = ColorScheme;
    const std::optional<Color> S::*roles[] = {
        &S::primary, &S::onPrimary, &S::primaryContainer, &S::onPrimaryContainer,
        &S::secondary, &S::onSecondary, &S::secondaryContainer, &S::onSecondaryContainer,
        &S::tertiary, &S::onTertiary, &S::tertiaryContainer, &S::onTertiaryContainer,
        &S::error, &S::onError, &S::errorContainer, &S::onErrorContainer,
        &S::outline, &S::outlineVariant, &S::surface, &S::onSurface,
        &S::surfaceContainerHighest, &S::onSurfaceVariant, &S::surfaceTint, &S::inverseSurface,
        &S::onInverseSurface, &S::inversePrimary, &S::shadow, &S::scrim,
        &S::primaryFixed, &S::primaryFixedDim, &S::onPrimaryFixed, &S::onPrimaryFixedVariant,
        &S::secondaryFixed, &S::secondaryFixedDim, &S::onSecondaryFixed,
        &S::onSecondaryFixedVariant, &S::tertiaryFixed, &S::tertiaryFixedDim,
        &S::onTertiaryFixed, &S::onTertiaryFixedVariant, &S::surfaceDim, &S::surfaceBright,
        &S::surfaceContainerLowest, &S::surfaceContainerLow, &S::surfaceContainer,
        &S::surfaceContainerHigh,
    };
    for (auto role : roles)
        if (!(scheme.*role))
            std::abort();
}

template <typename T> void resolveAll(const std::optional<WidgetStateProperty<T>>& property)
{
    if (property)
        for (WidgetStates s : kStates)
            (void)property->resolve(s);
}

void exerciseTheme(const Theme& theme)
{
    requireComplete(theme.colorScheme);
    const ComponentThemes& c = theme.components;
    for (WidgetStates s : kStates) {
        if (c.checkbox.fillColor)
            (void)c.checkbox.fillColor->resolve(s);
        if (c.searchBar.borderSide)
            (void)resolveBorderSide(*c.searchBar.borderSide, s);
    }
    for (const ButtonKindTheme* kind : {&c.elevatedButton, &c.filledButton, &c.iconButton,
                                        &c.outlinedButton, &c.textButton}) {
        const ButtonStyle style = buttonStyleFromFlat(*kind);
        resolveAll(style.foregroundColor);
        resolveAll(style.overlayColor);
        resolveAll(style.mouseCursor);
    }
    resolveAll(c.chip.color);
    resolveAll(c.floatingActionButton.mouseCursor);
    resolveAll(c.listTile.mouseCursor);
    resolveAll(c.navigationBar.overlayColor);
    resolveAll(c.navigationBar.labelTextStyle);
    resolveAll(c.navigationDrawer.labelTextStyle);
    resolveAll(c.radio.fillColor);
    resolveAll(c.radio.overlayColor);
    resolveAll(c.radio.mouseCursor);
    if (c.dropdownMenu.menuStyle)
        resolveAll(c.dropdownMenu.menuStyle->backgroundColor);
    if (c.segmentedButton.style)
        resolveAll(c.segmentedButton.style->backgroundColor);
}

// A swatch named by the text, or one made of the text's bytes (a shade per four bytes, the
// missing ones 0 as in the tables).
ColorSwatch swatchOf(std::string_view text)
{
    if (const ColorSwatch* named = findMaterialColor(toLowerAscii(text)))
        return *named;
    if (const ColorSwatch* accent = findMaterialAccentColor(toLowerAscii(text)))
        return *accent;
    ColorSwatch swatch{"fuzz", 500, {}};
    for (std::size_t i = 0; i < swatch.shades.size() && 4 * i + 3 < text.size(); ++i)
        for (std::size_t b = 0; b < 4; ++b)
            swatch.shades[i] = swatch.shades[i] << 8 | std::uint8_t(text[4 * i + b]);
    // The swatch stands for its main shade, which every table swatch holds.
    if (swatch.shades[6] == 0)
        swatch.shades[6] = 0xFF2196F3;
    return swatch;
}

void run(std::uint8_t selector, std::string_view text)
{
    const Brightness brightness = (selector & 0x80) ? Brightness::dark : Brightness::light;
    // The low three bits pick the target; the high bit is the brightness.
    switch (selector % 8) {
    case 0: { // a page theme
        Control control;
        control.attrs["theme"] = std::string(text);
        exerciseTheme(parseTheme(control, "theme", brightness));
        break;
    }
    case 1: { // a control theme on top of a parent
        static const Theme parent =
            themeFromJson(Json::parse(R"({"color_scheme_seed": "#B3261E",
                                          "appbar_theme": {"elevation": 2}})"),
                          Brightness::light, nullptr);
        Control control;
        control.attrs["theme"] = std::string(text);
        exerciseTheme(parseTheme(control, "theme", brightness, &parent));
        break;
    }
    case 2: { // button and menu styles
        const Json json = Json::parse(text);
        const ColorScheme& scheme = defaultTheme(brightness)->colorScheme;
        ButtonStyleDefaults defaults;
        defaults.backgroundColor = 0xFF00FF00;
        defaults.borderSide = BorderSide{};
        if (auto style = buttonStyleFromJSON(&scheme, json, defaults))
            for (WidgetStates s : kStates) {
                if (style->backgroundColor)
                    (void)style->backgroundColor->resolve(s);
                if (style->side)
                    (void)resolveBorderSide(*style->side, s);
            }
        (void)menuStyleFromJSON(&scheme, json);
        break;
    }
    case 3: { // state maps of every kind
        const Json json = Json::parse(text);
        for (WidgetStates s : kStates) {
            try {
                if (auto p = getWidgetStateProperty<Color>(json, colorConverter(nullptr)))
                    (void)p->resolve(s);
            } catch (const DecodeError&) {
            }
            try {
                if (auto p = widgetStateBorderSideFromJSON(nullptr, json))
                    (void)plainBorderSide(*p);
            } catch (const DecodeError&) {
            }
            try {
                if (auto p = getWidgetStateProperty<double>(json, doubleConverter(0.0)))
                    (void)p->resolve(s);
            } catch (const DecodeError&) {
            }
        }
        break;
    }
    case 4: { // overlay style and floating button location
        Control control;
        control.attrs["floatingactionbuttonlocation"] = std::string(text);
        if (auto location = parseFloatingActionButtonLocation(control))
            (void)fabTopLeft(*location, FabLayoutInput{{400, 300}, {56, 56}, 64, 80, false});
        (void)overlayStyleFromJson(nullptr, Json::parse(text), brightness);
        break;
    }
    case 5: { // seed colours
        if (text.size() < 4)
            return;
        const Color seed = Color(std::uint8_t(text[0])) << 24 | Color(std::uint8_t(text[1])) << 16 |
                           Color(std::uint8_t(text[2])) << 8 | Color(std::uint8_t(text[3]));
        requireComplete(colorSchemeFromSeed(seed, brightness));
        const hct::Hct h = hct::Hct::fromArgb(seed);
        (void)hct::solveToArgb(h.hue, h.chroma, h.tone);
        break;
    }
    case 6: { // the iOS-style theme of a page theme
        Control control;
        control.attrs["theme"] = std::string(text);
        const CupertinoTheme cupertino = parseCupertinoTheme(control, "theme", brightness);
        if (!cupertino.applyThemeToAll || !cupertino.textTheme.navTitleTextStyle.color)
            std::abort();
        break;
    }
    case 7: // Material 2 schemes of swatches
        requireComplete(colorSchemeFromSwatch(swatchOf(text), brightness));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return zarn::fuzz::runSelected(data, size, run);
}
