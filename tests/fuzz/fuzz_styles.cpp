// Feeds arbitrary attribute texts to the state-dependent readers (every attribute form and every
// converter), the button and menu style attributes, the mouse cursor names and the gradient
// rotation. The first byte picks the reader and whether a colour scheme is in effect; the rest
// is the attribute text. Each decoded property is resolved in a spread of interaction states.
// Decoding errors are expected; anything else (a crash, a sanitizer report, another exception
// type, a plain value present in one state and absent in another) is a bug.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/control.h"
#include "core/conventions.h"
#include "core/decode_error.h"
#include "decode/button_style.h"
#include "decode/gradients.h"
#include "decode/mouse_cursor.h"
#include "decode/widget_state.h"
#include "fuzz_support.h"

namespace {

using namespace zarn;
using Json = nlohmann::ordered_json;

const WidgetStates kStates[] = {
    WidgetStates{},
    WidgetState::hovered,
    WidgetState::focused,
    WidgetState::pressed | WidgetState::hovered,
    WidgetState::dragged,
    WidgetState::selected | WidgetState::focused,
    WidgetState::scrolledUnder,
    WidgetState::disabled,
    WidgetState::error | WidgetState::selected,
    WidgetStates{WidgetState::hovered} | WidgetState::focused | WidgetState::pressed |
        WidgetState::dragged | WidgetState::selected | WidgetState::scrolledUnder |
        WidgetState::disabled | WidgetState::error,
};

template <typename T> void resolveAll(const std::optional<WidgetStateProperty<T>>& property)
{
    if (!property)
        return;
    for (WidgetStates s : kStates)
        (void)property->resolve(s);
    // A property whose entries are all "default" has a value in every state or in none.
    for (const auto& entry : property->entries)
        if (entry.key != "default")
            return;
    const bool present = property->resolve(kStates[0]).has_value();
    for (WidgetStates s : kStates)
        if (property->resolve(s).has_value() != present)
            std::abort();
}

void resolveSides(const std::optional<WidgetStateBorderSide>& property)
{
    resolveAll(property);
    if (!property)
        return;
    for (WidgetStates s : kStates)
        (void)resolveBorderSide(*property, s);
    (void)plainBorderSide(*property);
}

// The values button and menu styles have in common.
template <typename Style> void resolveSurface(const Style& style)
{
    resolveAll(style.backgroundColor);
    resolveAll(style.shadowColor);
    resolveAll(style.surfaceTintColor);
    resolveAll(style.elevation);
    resolveAll(style.padding);
    resolveSides(style.side);
    resolveAll(style.shape);
    resolveAll(style.mouseCursor);
}

void resolveButtonStyle(const std::optional<ButtonStyle>& style)
{
    if (!style)
        return;
    resolveSurface(*style);
    resolveAll(style->textStyle);
    resolveAll(style->foregroundColor);
    resolveAll(style->overlayColor);
    resolveAll(style->iconColor);
    resolveAll(style->iconSize);
}

void resolveMenuStyle(const std::optional<MenuStyle>& style)
{
    if (style)
        resolveSurface(*style);
}

// The attribute text through one converter; a decoding error of one converter does not keep
// the next from running.
template <typename T>
void withConverter(const Json& json, const WidgetStateConverter<T>& converter,
                   std::optional<T> defaultValue = std::nullopt)
{
    try {
        resolveAll(getWidgetStateProperty<T>(json, converter, std::move(defaultValue)));
    } catch (const DecodeError&) {
    }
}

ButtonStyleDefaults allDefaults()
{
    ButtonStyleDefaults d;
    d.foregroundColor = 0xFF000001;
    d.backgroundColor = 0xFF000002;
    d.overlayColor = 0xFF000003;
    d.shadowColor = 0xFF000004;
    d.surfaceTintColor = 0xFF000005;
    d.elevation = 1.5;
    d.padding = EdgeInsets::all(3);
    d.borderSide = BorderSide{0xFF000006, 2.0};
    d.shape = OutlinedBorder{};
    return d;
}

void run(std::uint8_t selector, std::string_view text)
{
    const ColorScheme* theme = (selector & 0x80) ? &fuzz::scheme() : nullptr;
    const bool flag = (selector & 0x40) != 0;
    Control control;
    control.id = "fuzz";
    control.type = "elevatedbutton";
    for (const char* name : {"a", "style", "mousecursor", "thumbicon", "barpadding", "barshape"})
        control.attrs[name] = std::string(text);

    // The low four bits pick the reader; the two high bits are the flags above.
    switch (selector % 16) {
    case 0:
        resolveButtonStyle(parseButtonStyle(theme, control, flag ? allDefaults()
                                                                 : ButtonStyleDefaults{}));
        break;
    case 1:
        resolveMenuStyle(parseMenuStyle(theme, control, "a"));
        break;
    case 2:
        resolveAll(parseWidgetStateColor(theme, control, "a"));
        break;
    case 3:
        resolveAll(parseWidgetStateDouble(control, "a"));
        break;
    case 4:
        if (const auto styles = parseWidgetStateTextStyle(theme, control, "a")) {
            resolveAll(styles);
            for (WidgetStates s : kStates)
                if (const auto style = styles->resolve(s))
                    (void)TextStyle{}.merge(*style);
        }
        break;
    case 5:
        resolveSides(parseWidgetStateBorderSide(theme, control, "a"));
        break;
    case 6:
        resolveAll(parseWidgetStateMouseCursor(control));
        break;
    case 7:
        resolveAll(parseWidgetStateIcon(control));
        break;
    case 8:
        resolveAll(parseWidgetStateEdgeInsets(control));
        break;
    case 9:
        resolveAll(parseWidgetStateOutlinedBorder(control));
        break;
    case 10: { // the converters the attribute forms do not use, with and without a default
        const Json json = decodeJson(text, "fuzz");
        withConverter<bool>(json, boolConverter(), flag ? std::optional<bool>(true) : std::nullopt);
        withConverter<std::string>(json, stringConverter());
        withConverter<double>(json, doubleConverter(flag ? std::optional<double>(2.0)
                                                         : std::nullopt));
        withConverter<BorderSide>(json, borderSideConverter(theme, flag ? std::optional<Color>(
                                                                              0xFF00FF00)
                                                                        : std::nullopt));
        withConverter<Color>(json, colorConverter(theme), Color(0xFF0000FF));
        withConverter<TextStyle>(json, textStyleConverter(theme));
        withConverter<EdgeInsets>(json, edgeInsetsConverter());
        withConverter<OutlinedBorder>(json, outlinedBorderConverter());
        withConverter<MouseCursor>(json, mouseCursorConverter());
        try {
            resolveSides(widgetStateBorderSideFromJSON(theme, json, 0xFF00FF00));
        } catch (const DecodeError&) {
        }
        break;
    }
    case 11: // style values nested in a larger object, as themes carry them
    {
        const Json json = decodeJson(text, "fuzz");
        if (!json.is_array())
            break;
        for (const Json& item : json) {
            try {
                resolveButtonStyle(buttonStyleFromJSON(theme, item, allDefaults()));
            } catch (const DecodeError&) {
            }
            try {
                resolveMenuStyle(menuStyleFromJSON(theme, item));
            } catch (const DecodeError&) {
            }
        }
        break;
    }
    case 12: {
        const auto cursor = parseMouseCursor(text, flag ? std::optional(MouseCursor::wait)
                                                        : std::nullopt);
        // Names are matched whole: no text longer than the longest name selects a cursor.
        if (text.size() > 21 && cursor != (flag ? std::optional(MouseCursor::wait) : std::nullopt))
            std::abort();
        (void)parseMouseCursor(std::nullopt, MouseCursor::basic);
        break;
    }
    case 13: {
        const Json json = decodeJson(text, "fuzz");
        for (const Rect& rect : {Rect{0, 0, 10, 20}, Rect{-5, 3, 0, 0}, Rect{1e300, -1e300, 1e308, 1}})
            if (const auto matrix = parseRotationToMatrix4(json, rect))
                (void)(*matrix)[3];
        (void)parseRotation(json);
        break;
    }
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return zarn::fuzz::runSelected(data, size, run);
}
