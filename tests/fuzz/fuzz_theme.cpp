// Feeds arbitrary theme texts to the theme decoder (fresh and on top of a parent theme, light and
// dark), arbitrary style texts to the button, menu, state-value, overlay and floating button
// location decoders, and arbitrary seed colours to the colour scheme generator. The first byte
// picks the target; the rest is the text (or the seed's four bytes). Decoding errors are
// expected; anything else (a crash, a sanitizer report, another exception type, a scheme role
// left unset) is a bug.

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
#include "theme/hct.h"
#include "theme/material_schemes.h"
#include "theme/theme_decoder.h"

namespace {

using namespace zarn;
using Json = nlohmann::ordered_json;

const WidgetStates kStates[] = {
    WidgetStates{}, WidgetState::hovered, WidgetState::pressed | WidgetState::hovered,
    WidgetState::disabled, WidgetState::selected | WidgetState::focused,
};

void requireComplete(const ColorScheme& scheme)
{
    const std::optional<Color> ColorScheme::*roles[] = {
        &ColorScheme::primary, &ColorScheme::onPrimary, &ColorScheme::surface,
        &ColorScheme::onSurface, &ColorScheme::surfaceContainerHigh, &ColorScheme::scrim,
        &ColorScheme::onTertiaryFixedVariant, &ColorScheme::surfaceDim,
    };
    for (auto role : roles)
        if (!(scheme.*role))
            std::abort();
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
        (void)buttonStyleFromFlat(c.elevatedButton);
        (void)buttonStyleFromFlat(c.iconButton);
    }
}

void run(std::uint8_t selector, std::string_view text)
{
    const Brightness brightness = (selector & 0x80) ? Brightness::dark : Brightness::light;
    switch (selector % 6) {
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
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        run(data[0], text);
    } catch (const zarn::DecodeError&) {
    } catch (const nlohmann::ordered_json::exception&) {
    }
    return 0;
}
