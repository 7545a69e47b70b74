/*
 * Turns the JSON of component themes into typed values laid over a base theme. Control runs from
 * applyComponentThemes() to one parser per component and on to parseComponent(), which copies the
 * base component theme and passes the copy to a decoder. A decoder lists JSON keys beside fields,
 * and the type of the field selects the get() overload that converts the value. The overloads go
 * through read(), which skips nulls and catches errors, so a bad value costs its own key alone.
 * Separately, buttonStyleFromFlat() expands flat button values into per-state style properties.
 */
#include "theme/component_themes.h"

#include <cmath>
#include <exception>

#include "core/debug_log.h"
#include "decode/json_util.h"
#include "decode/sizes.h"
#include "decode/transforms.h"
#include "theme/component_theme_parsers.h"
#include "theme/theme_decoder.h"

namespace zarn {

using decode_detail::Json;

// ---------------------------------------------------------------------------------------------
// Flat button values to a button style.

ButtonStyle buttonStyleFromFlat(const ButtonKindTheme& f)
{
    // Material 3 state-layer opacities (md.sys.state).
    constexpr double kHoverOpacity = 0.08, kFocusOpacity = 0.1, kPressedOpacity = 0.1;
    // Turns an opacity into an alpha from 0 to 255, rounded to the nearest: 0.08 gives 20.4 and so
    // 20, and 0.1 gives 25.5, which lround() takes away from zero to 26.
    auto withOpacity = [](Color c, double opacity) {
        return withAlpha(c, static_cast<int>(std::lround(opacity * 255.0)));
    };
    // Builds a two-state colour. With neither colour given the property stays absent, which
    // differs from a property whose entries hold no colour.
    auto enabledDisabled = [](std::optional<Color> enabled, std::optional<Color> disabled)
        -> std::optional<WidgetStateProperty<Color>> {
        if (!enabled && !disabled)
            return std::nullopt;
        WidgetStateProperty<Color> p;
        // "disabled" comes before "default" and is left out when it has no colour. "default" is
        // added even when the enabled colour is missing, so a lone disabled colour gives two
        // entries, the second one empty.
        if (disabled)
            p.entries.push_back({"disabled", disabled});
        p.entries.push_back({"default", enabled});
        return p;
    };

    ButtonStyle s;
    s.foregroundColor = enabledDisabled(f.foregroundColor, f.disabledForegroundColor);
    s.backgroundColor = enabledDisabled(f.backgroundColor, f.disabledBackgroundColor);
    // The two icon colours fall back separately. With a foreground colour and a disabled icon
    // colour given, enabled icons take the foreground colour and disabled ones keep their own.
    s.iconColor = enabledDisabled(f.iconColor ? f.iconColor : f.foregroundColor,
                                  f.disabledIconColor ? f.disabledIconColor
                                                      : f.disabledForegroundColor);
    // disabledForegroundColor does not count here: the overlay has no entry for the disabled
    // state.
    if (f.overlayColor || f.foregroundColor || f.hoverColor || f.focusColor ||
        f.highlightColor) {
        WidgetStateProperty<Color> p;
        // An explicit overlay colour wins over the foreground colour as the source of the state
        // layers.
        const std::optional<Color> base = f.overlayColor ? f.overlayColor : f.foregroundColor;
        // A colour given for the state itself is used unchanged; the opacity applies to the shared
        // base colour only. With an overlay colour alone, pressed gets alpha 26, hovered 20 and
        // focused 26; adding a hover colour changes the hovered entry and nothing else.
        auto layer = [&](std::optional<Color> own, double opacity) -> std::optional<Color> {
            if (own)
                return own;
            if (base)
                return withOpacity(*base, opacity);
            return std::nullopt;
        };
        // The three entries are added even if some have no colour. With a hover colour alone,
        // "pressed" and "focused" are present but empty. There is no "default" entry, so the
        // overlay says nothing about a button at rest.
        p.entries.push_back({"pressed", layer(f.highlightColor, kPressedOpacity)});
        p.entries.push_back({"hovered", layer(f.hoverColor, kHoverOpacity)});
        p.entries.push_back({"focused", layer(f.focusColor, kFocusOpacity)});
        s.overlayColor = p;
    }
    // From here on a flat value stands for all states at once. An unset value leaves the property
    // absent, rather than present and empty.
    if (f.shadowColor)
        s.shadowColor = WidgetStateProperty<Color>::all(*f.shadowColor);
    if (f.surfaceTintColor)
        s.surfaceTintColor = WidgetStateProperty<Color>::all(*f.surfaceTintColor);
    if (f.elevation)
        s.elevation = WidgetStateProperty<double>::all(*f.elevation);
    if (f.iconSize)
        s.iconSize = WidgetStateProperty<double>::all(*f.iconSize);
    if (f.padding)
        s.padding = WidgetStateProperty<EdgeInsets>::all(*f.padding);
    // The border uses its own per-state type, not the WidgetStateProperty template.
    if (f.borderSide)
        s.side = WidgetStateBorderSide::all(*f.borderSide);
    if (f.shape)
        s.shape = WidgetStateProperty<OutlinedBorder>::all(*f.shape);
    if (f.textStyle)
        s.textStyle = WidgetStateProperty<TextStyle>::all(*f.textStyle);
    // Follows the same pattern as the two-state colours: absent without either cursor, otherwise
    // an optional "disabled" entry and then "default".
    if (f.enabledMouseCursor || f.disabledMouseCursor) {
        WidgetStateProperty<MouseCursor> p;
        if (f.disabledMouseCursor)
            p.entries.push_back({"disabled", f.disabledMouseCursor});
        p.entries.push_back({"default", f.enabledMouseCursor});
        s.mouseCursor = p;
    }
    // These do not vary by state, so they are copied as they are, set or not.
    s.visualDensity = f.visualDensity;
    s.animationDuration = f.animationDuration;
    s.enableFeedback = f.enableFeedback;
    s.alignment = f.alignment;
    return s;
}

// ---------------------------------------------------------------------------------------------
// Decoding: one overload per value type. Each reads `key` of `object` into `out` when the key is
// present; a value that cannot be decoded is logged and leaves `out` as it was.

namespace {

// What the decoding of one component shares. `scheme` points into the base theme and `component`
// views the key text, so a Ctx must not outlive the parser call that made it.
struct Ctx {
    const ColorScheme* scheme;
    std::string_view component;
};

// Names both the component and the key, since keys such as "elevation" occur in many components. A
// bad card elevation logs a line that begins: theme: "card_theme" "elevation":
void logBad(const Ctx& ctx, std::string_view key, const std::exception& e)
{
    debugLog("theme: \"", ctx.component, "\" \"", key, "\": ", e.what());
}

// The common guard of the getters. `decode` runs before this returns, so lambdas passed in may
// capture locals by reference.
template <typename Decode>
void read(const Ctx& ctx, const Json& object, std::string_view key, Decode&& decode)
{
    const Json& value = jsonField(object, key);
    // An explicit null counts as no value: it leaves what the base theme has and cannot be used to
    // clear it.
    if (value.is_null())
        return;
    // The error stops here, so the keys after this one are still decoded. The JSON library's own
    // exceptions derive from std::exception and are caught as well.
    try {
        decode(value);
    } catch (const std::exception& e) {
        logBad(ctx, key, e);
    }
}

// Replaces `out` when the conversion gives a value and keeps it when the result is absent. The
// conversion finishes before `out` is touched, so a throw cannot leave it half written. An absent
// result is not logged here, unlike an exception.
template <typename T, typename Fn>
void assign(std::optional<T>& out, Fn&& fn)
{
    if (auto v = fn())
        out = std::move(*v);
}

// First of the overload set that the decoders rely on. The compiler picks the conversion from the
// field's declared type, so changing that type in the theme also changes which JSON form the key
// accepts, and a field type without an overload does not compile. Colours are resolved with the
// base theme's scheme.
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<Color>& out)
{
    read(c, o, k, [&](const Json& v) { assign(out, [&] { return colorFromJson(c.scheme, v); }); });
}
// Numeric fields are stored as converted; a limit that a component needs has to be applied where
// the value is used.
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<double>& out)
{
    read(c, o, k, [&](const Json& v) { assign(out, [&] { return parseDouble(v); }); });
}
// Optional, so that a false given in the JSON stays distinct from a flag nobody set.
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<bool>& out)
{
    read(c, o, k, [&](const Json& v) { assign(out, [&] { return parseBool(v); }); });
}
// The nested style is built from the JSON and the colour scheme without the base theme's style, so
// it replaces that style as a whole. If the base sets a size and the object gives just a colour,
// the base's size is not carried over here.
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<TextStyle>& out)
{
    read(c, o, k,
         [&](const Json& v) { assign(out, [&] { return textStyleFromJson(c.scheme, v); }); });
}
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<OutlinedBorder>& out)
{
    read(c, o, k, [&](const Json& v) { assign(out, [&] { return outlinedBorderFromJSON(v); }); });
}
// Needs the colour scheme because a side carries a colour. It is the overload for one border on
// all states; a border that varies by state has its own further down.
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<BorderSide>& out)
{
    read(c, o, k,
         [&](const Json& v) { assign(out, [&] { return borderSideFromJSON(c.scheme, v); }); });
}
// Padding and margin fields share this overload, so they accept the same JSON forms.
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<EdgeInsets>& out)
{
    read(c, o, k, [&](const Json& v) { assign(out, [&] { return edgeInsetsFromJson(v); }); });
}
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<Alignment>& out)
{
    read(c, o, k, [&](const Json& v) { assign(out, [&] { return alignmentFromJson(v); }); });
}
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<Offset>& out)
{
    read(c, o, k, [&](const Json& v) { assign(out, [&] { return offsetFromJSON(v); }); });
}
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<Size>& out)
{
    read(c, o, k, [&](const Json& v) { assign(out, [&] { return sizeFromJson(v); }); });
}
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<BoxConstraints>& out)
{
    read(c, o, k, [&](const Json& v) { assign(out, [&] { return boxConstraintsFromJSON(v); }); });
}
// Used for animation and tooltip times; the JSON form they accept is settled in one place,
// durationFromJSON().
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<Duration>& out)
{
    read(c, o, k, [&](const Json& v) { assign(out, [&] { return durationFromJSON(v); }); });
}
// First of the getters for named values: jsonText() gives an optional text, and the name parser
// receives it as it is, absent or not.
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<VisualDensity>& out)
{
    read(c, o, k,
         [&](const Json& v) { assign(out, [&] { return parseVisualDensity(jsonText(v)); }); });
}
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<MouseCursor>& out)
{
    read(c, o, k,
         [&](const Json& v) { assign(out, [&] { return parseMouseCursor(jsonText(v)); }); });
}
// Replaces a nested button style as a whole, like the text style above; the style already in `out`
// is not passed to the converter.
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<ButtonStyle>& out)
{
    read(c, o, k,
         [&](const Json& v) { assign(out, [&] { return buttonStyleFromJSON(c.scheme, v); }); });
}
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<MenuStyle>& out)
{
    read(c, o, k,
         [&](const Json& v) { assign(out, [&] { return menuStyleFromJSON(c.scheme, v); }); });
}
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<Clip>& out)
{
    read(c, o, k, [&](const Json& v) { assign(out, [&] { return parseClip(jsonText(v)); }); });
}
// Resolves colours with the base theme's scheme, and replaces an earlier decoration entirely.
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<BoxDecoration>& out)
{
    read(c, o, k, [&](const Json& v) {
        assign(out, [&] { return boxDecorationFromJSON(c.scheme, v, nullptr); });
    });
}
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<NotchedShape>& out)
{
    read(c, o, k,
         [&](const Json& v) { assign(out, [&] { return parseNotchedShape(jsonText(v)); }); });
}
// Makes an owned copy, so the theme does not depend on the JSON object staying alive.
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<std::string>& out)
{
    read(c, o, k, [&](const Json& v) {
        if (auto text = jsonText(v))
            out = std::string(*text);
    });
}
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<Brightness>& out)
{
    read(c, o, k,
         [&](const Json& v) { assign(out, [&] { return parseBrightness(jsonText(v)); }); });
}
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<MainAxisAlignment>& out)
{
    read(c, o, k,
         [&](const Json& v) { assign(out, [&] { return parseMainAxisAlignment(jsonText(v)); }); });
}
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<PopupMenuPosition>& out)
{
    read(c, o, k,
         [&](const Json& v) { assign(out, [&] { return parsePopupMenuPosition(jsonText(v)); }); });
}
void get(const Ctx& c, const Json& o, std::string_view k,
         std::optional<NavigationDestinationLabelBehavior>& out)
{
    read(c, o, k, [&](const Json& v) {
        assign(out, [&] { return parseNavigationDestinationLabelBehavior(jsonText(v)); });
    });
}
void get(const Ctx& c, const Json& o, std::string_view k,
         std::optional<NavigationRailLabelType>& out)
{
    read(c, o, k, [&](const Json& v) {
        // The accepted names are listed here, next to their use. Static, so the table is not
        // rebuilt for each value.
        static constexpr NamedValue<NavigationRailLabelType> kNames[] = {
            {"none", NavigationRailLabelType::none},
            {"selected", NavigationRailLabelType::selected},
            {"all", NavigationRailLabelType::all},
        };
        assign(out, [&] { return matchName<NavigationRailLabelType>(jsonText(v), kNames); });
    });
}
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<SliderInteraction>& out)
{
    read(c, o, k,
         [&](const Json& v) { assign(out, [&] { return parseSliderInteraction(jsonText(v)); }); });
}
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<SnackBarBehavior>& out)
{
    read(c, o, k,
         [&](const Json& v) { assign(out, [&] { return parseSnackBarBehavior(jsonText(v)); }); });
}
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<DismissDirection>& out)
{
    read(c, o, k,
         [&](const Json& v) { assign(out, [&] { return parseDismissDirection(jsonText(v)); }); });
}
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<TextCapitalization>& out)
{
    read(c, o, k, [&](const Json& v) {
        assign(out, [&] { return parseTextCapitalization(jsonText(v)); });
    });
}
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<TooltipTriggerMode>& out)
{
    read(c, o, k,
         [&](const Json& v) { assign(out, [&] { return parseTooltipTriggerMode(jsonText(v)); }); });
}
// The list is replaced as a whole; shadows of the base theme are not kept alongside the new ones.
void get(const Ctx& c, const Json& o, std::string_view k,
         std::optional<std::vector<BoxShadow>>& out)
{
    read(c, o, k,
         [&](const Json& v) { assign(out, [&] { return boxShadowsFromJSON(c.scheme, v); }); });
}
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<ColorScheme>& out)
{
    read(c, o, k, [&](const Json& v) {
        // Runs first, so a value of the wrong type is rejected before any parsing and the field
        // keeps what it had.
        decode_detail::expectObject(v, "colour scheme");
        // parseColorScheme() takes its starting scheme from a Theme, so a temporary one carries
        // it. The nested object is therefore parsed against the base theme's scheme, not against a
        // scheme already in `out`.
        Theme holder;
        // The pointer may be null by its type; an empty scheme then serves as the start.
        holder.colorScheme = c.scheme ? *c.scheme : ColorScheme{};
        assign(out, [&] { return parseColorScheme(holder, v); });
    });
}
// Separate from the plain BorderSide overload, so a field's type decides whether its border may
// vary by state.
void get(const Ctx& c, const Json& o, std::string_view k, std::optional<WidgetStateBorderSide>& out)
{
    read(c, o, k, [&](const Json& v) {
        assign(out, [&] { return widgetStateBorderSideFromJSON(c.scheme, v); });
    });
}
// Common path of the per-state fields: the converter handles the value of a single state, and
// getWidgetStateProperty() applies it to the JSON. The overloads below pass temporary converters,
// which is sound because read() finishes within the call.
template <typename T>
void getState(const Ctx& c, const Json& o, std::string_view k, StateProp<T>& out,
              const WidgetStateConverter<T>& converter)
{
    read(c, o, k,
         [&](const Json& v) { assign(out, [&] { return getWidgetStateProperty<T>(v, converter); }); });
}
// StateProp<Color> and std::optional<Color> are different overloads, so a key such as
// "overlay_color" may take one colour in one component and per-state colours in another, depending
// on the field.
void get(const Ctx& c, const Json& o, std::string_view k, StateProp<Color>& out)
{
    getState<Color>(c, o, k, out, colorConverter(c.scheme));
}
// This converter needs no colour scheme; those for colours and text styles do, and take it from
// the Ctx.
void get(const Ctx& c, const Json& o, std::string_view k, StateProp<double>& out)
{
    getState<double>(c, o, k, out, doubleConverter());
}
void get(const Ctx& c, const Json& o, std::string_view k, StateProp<bool>& out)
{
    getState<bool>(c, o, k, out, boolConverter());
}
void get(const Ctx& c, const Json& o, std::string_view k, StateProp<TextStyle>& out)
{
    getState<TextStyle>(c, o, k, out, textStyleConverter(c.scheme));
}
void get(const Ctx& c, const Json& o, std::string_view k, StateProp<OutlinedBorder>& out)
{
    getState<OutlinedBorder>(c, o, k, out, outlinedBorderConverter());
}
void get(const Ctx& c, const Json& o, std::string_view k, StateProp<EdgeInsets>& out)
{
    getState<EdgeInsets>(c, o, k, out, edgeInsetsConverter());
}
// The single-cursor overload goes through jsonText(), while here the converter reads the names for
// each state.
void get(const Ctx& c, const Json& o, std::string_view k, StateProp<MouseCursor>& out)
{
    getState<MouseCursor>(c, o, k, out, mouseCursorConverter());
}
void get(const Ctx& c, const Json& o, std::string_view k, StateProp<std::string>& out)
{
    getState<std::string>(c, o, k, out, stringConverter());
}

// Each decoder fills `t` (a copy of the base theme's component theme) from `o`.

void decode(const Ctx& c, const Json& o, AppBarTheme& t)
{
    get(c, o, "bgcolor", t.backgroundColor);
    get(c, o, "color", t.color);
    get(c, o, "shadow_color", t.shadowColor);
    get(c, o, "foreground_color", t.foregroundColor);
    get(c, o, "surface_tint_color", t.surfaceTintColor);
    get(c, o, "title_text_style", t.titleTextStyle);
    get(c, o, "toolbar_text_style", t.toolbarTextStyle);
    get(c, o, "shape", t.shape);
    get(c, o, "elevation", t.elevation);
    get(c, o, "title_spacing", t.titleSpacing);
    get(c, o, "scroll_elevation", t.scrollElevation);
    get(c, o, "toolbar_height", t.toolbarHeight);
    get(c, o, "center_title", t.centerTitle);
}

// "bgcolor" is the short JSON name of backgroundColor; the other keys are the field names in snake
// case. A key that is not listed is ignored without a log line, so a new field has to be added
// here before JSON can set it.
void decode(const Ctx& c, const Json& o, BadgeTheme& t)
{
    get(c, o, "bgcolor", t.backgroundColor);
    get(c, o, "text_color", t.textColor);
    get(c, o, "text_style", t.textStyle);
    get(c, o, "padding", t.padding);
    get(c, o, "alignment", t.alignment);
    get(c, o, "offset", t.offset);
    get(c, o, "small_size", t.smallSize);
    get(c, o, "large_size", t.largeSize);
}

// If the base has an elevation of 1 and the object is {"elevation": 3}, the result has 3, and the
// paddings, colours and text style stay those of the base. "padding" and "leading_padding" are
// independent: giving one does not change the other.
void decode(const Ctx& c, const Json& o, BannerTheme& t)
{
    get(c, o, "bgcolor", t.backgroundColor);
    get(c, o, "divider_color", t.dividerColor);
    get(c, o, "surface_tint_color", t.surfaceTintColor);
    get(c, o, "shadow_color", t.shadowColor);
    get(c, o, "elevation", t.elevation);
    get(c, o, "padding", t.padding);
    get(c, o, "leading_padding", t.leadingPadding);
    get(c, o, "content_text_style", t.contentTextStyle);
}

// The colour key is "color" for this component; a "bgcolor" key is not looked up and has no
// effect.
void decode(const Ctx& c, const Json& o, BottomAppBarTheme& t)
{
    get(c, o, "color", t.color);
    get(c, o, "shadow_color", t.shadowColor);
    get(c, o, "surface_tint_color", t.surfaceTintColor);
    get(c, o, "elevation", t.elevation);
    get(c, o, "height", t.height);
    get(c, o, "padding", t.padding);
    get(c, o, "shape", t.shape);
}

// The "modal_" keys have fields of their own and no fallback here: an object with just "elevation"
// changes the plain sheet's value and leaves modalElevation as in the base.
void decode(const Ctx& c, const Json& o, BottomSheetTheme& t)
{
    get(c, o, "bgcolor", t.backgroundColor);
    get(c, o, "shadow_color", t.shadowColor);
    get(c, o, "surface_tint_color", t.surfaceTintColor);
    get(c, o, "drag_handle_color", t.dragHandleColor);
    get(c, o, "modal_bgcolor", t.modalBackgroundColor);
    get(c, o, "modal_barrier_color", t.modalBarrierColor);
    get(c, o, "elevation", t.elevation);
    get(c, o, "modal_elevation", t.modalElevation);
    get(c, o, "shape", t.shape);
    get(c, o, "show_drag_handle", t.showDragHandle);
    get(c, o, "clip_behavior", t.clipBehavior);
    get(c, o, "size_constraints", t.sizeConstraints);
}

// "color_scheme" is stored for the button theme but does not affect its neighbours: the other
// colours in this object are still resolved with the base theme's scheme, whatever the order of
// the keys.
void decode(const Ctx& c, const Json& o, LegacyButtonTheme& t)
{
    get(c, o, "button_color", t.buttonColor);
    get(c, o, "disabled_color", t.disabledColor);
    get(c, o, "hover_color", t.hoverColor);
    get(c, o, "focus_color", t.focusColor);
    get(c, o, "highlight_color", t.highlightColor);
    get(c, o, "splash_color", t.splashColor);
    get(c, o, "color_scheme", t.colorScheme);
    get(c, o, "aligned_dropdown", t.alignedDropdown);
    get(c, o, "height", t.height);
    get(c, o, "min_width", t.minWidth);
    get(c, o, "shape", t.shape);
    get(c, o, "padding", t.padding);
}

// Takes "color", not "bgcolor", as the bottom app bar does.
void decode(const Ctx& c, const Json& o, CardTheme& t)
{
    get(c, o, "color", t.color);
    get(c, o, "shadow_color", t.shadowColor);
    get(c, o, "surface_tint_color", t.surfaceTintColor);
    get(c, o, "elevation", t.elevation);
    get(c, o, "shape", t.shape);
    get(c, o, "clip_behavior", t.clipBehavior);
    get(c, o, "margin", t.margin);
}

// The list does not show which fields hold one value and which hold a value per state. Look at the
// field's declaration before changing the JSON sent for a key.
void decode(const Ctx& c, const Json& o, CheckboxTheme& t)
{
    get(c, o, "fill_color", t.fillColor);
    get(c, o, "overlay_color", t.overlayColor);
    get(c, o, "check_color", t.checkColor);
    get(c, o, "splash_radius", t.splashRadius);
    get(c, o, "visual_density", t.visualDensity);
    get(c, o, "border_side", t.borderSide);
    get(c, o, "shape", t.shape);
    get(c, o, "mouse_cursor", t.mouseCursor);
}

// "color" and "bgcolor" are two separate fields here and neither stands in for the other. The same
// goes for "elevation" and "click_elevation", and for the plain and the "secondary_" keys.
void decode(const Ctx& c, const Json& o, ChipTheme& t)
{
    get(c, o, "color", t.color);
    get(c, o, "bgcolor", t.backgroundColor);
    get(c, o, "shadow_color", t.shadowColor);
    get(c, o, "surface_tint_color", t.surfaceTintColor);
    get(c, o, "disabled_color", t.disabledColor);
    get(c, o, "selected_color", t.selectedColor);
    get(c, o, "check_color", t.checkColor);
    get(c, o, "delete_icon_color", t.deleteIconColor);
    get(c, o, "secondary_selected_color", t.secondarySelectedColor);
    get(c, o, "selected_shadow_color", t.selectedShadowColor);
    get(c, o, "elevation", t.elevation);
    get(c, o, "click_elevation", t.clickElevation);
    get(c, o, "shape", t.shape);
    get(c, o, "padding", t.padding);
    get(c, o, "label_padding", t.labelPadding);
    get(c, o, "label_text_style", t.labelTextStyle);
    get(c, o, "secondary_label_text_style", t.secondaryLabelTextStyle);
    get(c, o, "border_side", t.borderSide);
    get(c, o, "brightness", t.brightness);
    get(c, o, "show_checkmark", t.showCheckmark);
    get(c, o, "avatar_constraints", t.avatarConstraints);
    get(c, o, "delete_icon_size_constraints", t.deleteIconSizeConstraints);
}

// The lowest and highest data row heights are read independently. If the object sets just
// "data_row_min_height", it is paired with the maximum already in the base theme.
void decode(const Ctx& c, const Json& o, DataTableTheme& t)
{
    get(c, o, "checkbox_horizontal_margin", t.checkboxHorizontalMargin);
    get(c, o, "column_spacing", t.columnSpacing);
    get(c, o, "data_row_max_height", t.dataRowMaxHeight);
    get(c, o, "data_row_min_height", t.dataRowMinHeight);
    get(c, o, "divider_thickness", t.dividerThickness);
    get(c, o, "horizontal_margin", t.horizontalMargin);
    get(c, o, "heading_row_height", t.headingRowHeight);
    get(c, o, "data_row_color", t.dataRowColor);
    get(c, o, "heading_row_color", t.headingRowColor);
    get(c, o, "data_text_style", t.dataTextStyle);
    get(c, o, "heading_text_style", t.headingTextStyle);
    get(c, o, "data_row_cursor", t.dataRowCursor);
    get(c, o, "heading_cell_cursor", t.headingCellCursor);
    get(c, o, "decoration", t.decoration);
    get(c, o, "heading_row_alignment", t.headingRowAlignment);
}

// The "range_picker_" keys parallel the plain ones without falling back to them, so an object that
// sets "bgcolor" alone leaves the range picker's background as in the base. The two button styles
// are replaced as a whole when given.
void decode(const Ctx& c, const Json& o, DatePickerTheme& t)
{
    get(c, o, "bgcolor", t.backgroundColor);
    get(c, o, "divider_color", t.dividerColor);
    get(c, o, "surface_tint_color", t.surfaceTintColor);
    get(c, o, "shadow_color", t.shadowColor);
    get(c, o, "header_bgcolor", t.headerBackgroundColor);
    get(c, o, "header_foreground_color", t.headerForegroundColor);
    get(c, o, "range_picker_bgcolor", t.rangePickerBackgroundColor);
    get(c, o, "range_picker_header_bgcolor", t.rangePickerHeaderBackgroundColor);
    get(c, o, "range_picker_header_foreground_color", t.rangePickerHeaderForegroundColor);
    get(c, o, "range_picker_shadow_color", t.rangePickerShadowColor);
    get(c, o, "range_picker_surface_tint_color", t.rangePickerSurfaceTintColor);
    get(c, o, "range_selection_bgcolor", t.rangeSelectionBackgroundColor);
    get(c, o, "elevation", t.elevation);
    get(c, o, "range_picker_elevation", t.rangePickerElevation);
    get(c, o, "cancel_button_style", t.cancelButtonStyle);
    get(c, o, "confirm_button_style", t.confirmButtonStyle);
    get(c, o, "day_bgcolor", t.dayBackgroundColor);
    get(c, o, "day_overlay_color", t.dayOverlayColor);
    get(c, o, "day_foreground_color", t.dayForegroundColor);
    get(c, o, "today_bgcolor", t.todayBackgroundColor);
    get(c, o, "today_foreground_color", t.todayForegroundColor);
    get(c, o, "range_selection_overlay_color", t.rangeSelectionOverlayColor);
    get(c, o, "year_bgcolor", t.yearBackgroundColor);
    get(c, o, "year_foreground_color", t.yearForegroundColor);
    get(c, o, "year_overlay_color", t.yearOverlayColor);
    get(c, o, "year_text_style", t.yearTextStyle);
    get(c, o, "day_text_style", t.dayTextStyle);
    get(c, o, "header_headline_text_style", t.headerHeadlineTextStyle);
    get(c, o, "header_help_text_style", t.headerHelpTextStyle);
    get(c, o, "range_picker_header_help_text_style", t.rangePickerHeaderHelpTextStyle);
    get(c, o, "range_picker_header_headline_text_style", t.rangePickerHeaderHeadlineTextStyle);
    get(c, o, "weekday_text_style", t.weekdayTextStyle);
    get(c, o, "shape", t.shape);
    get(c, o, "range_picker_shape", t.rangePickerShape);
    get(c, o, "today_border_side", t.todayBorderSide);
    get(c, o, "day_shape", t.dayShape);
    // Read by hand because one JSON object fills three fields. They are replaced together: a
    // locale with just a country code resets the language to "und" and clears the script, even if
    // the base had both.
    read(c, o, "locale", [&](const Json& v) {
        // Checked before any field is written, so a rejected value leaves the base locale intact.
        decode_detail::expectObject(v, "locale");
        // Treats a missing code and one made up of blanks alike, as absent. With " en " for the
        // language and blanks for the country, the result is "en" and no country.
        auto part = [&](std::string_view key) -> std::optional<std::string> {
            const auto text = jsonText(jsonField(v, key));
            if (!text)
                return std::nullopt;
            std::string trimmed(trimBlanks(*text));
            if (trimmed.empty())
                return std::nullopt;
            return trimmed;
        };
        // "und" is the standard language tag for an undetermined language. The language always
        // gets a value here, while country and script may stay absent.
        t.localeLanguageCode = part("language_code").value_or("und");
        t.localeCountryCode = part("country_code");
        t.localeScriptCode = part("script_code");
    });
}

// "actions_padding" and "inset_padding" are separate fields, and "barrier_color" is set apart from
// the dialog's own "bgcolor"; none of them is derived from another here.
void decode(const Ctx& c, const Json& o, DialogTheme& t)
{
    get(c, o, "bgcolor", t.backgroundColor);
    get(c, o, "shadow_color", t.shadowColor);
    get(c, o, "surface_tint_color", t.surfaceTintColor);
    get(c, o, "icon_color", t.iconColor);
    get(c, o, "barrier_color", t.barrierColor);
    get(c, o, "elevation", t.elevation);
    get(c, o, "shape", t.shape);
    get(c, o, "title_text_style", t.titleTextStyle);
    get(c, o, "content_text_style", t.contentTextStyle);
    get(c, o, "alignment", t.alignment);
    get(c, o, "actions_padding", t.actionsPadding);
    get(c, o, "inset_padding", t.insetPadding);
    get(c, o, "clip_behavior", t.clipBehavior);
}

// "space" and "thickness" are read separately, so changing the line's thickness leaves the room
// reserved around it as in the base.
void decode(const Ctx& c, const Json& o, DividerTheme& t)
{
    get(c, o, "color", t.color);
    get(c, o, "space", t.space);
    get(c, o, "thickness", t.thickness);
    get(c, o, "leading_indent", t.leadingIndent);
    get(c, o, "trailing_indent", t.trailingIndent);
}

// Both values are nested objects that are replaced whole. A "menu_style" holding a single key does
// not inherit the rest of the base's menu style here.
void decode(const Ctx& c, const Json& o, DropdownMenuTheme& t)
{
    get(c, o, "menu_style", t.menuStyle);
    get(c, o, "text_style", t.textStyle);
}

// The keys every button kind shares; `iconButton` selects the icon button's variant.
void decodeButtonKind(const Ctx& c, const Json& o, ButtonKindTheme& t, bool iconButton)
{
    // The branches fill different fields of the same type. Fields of the branch not taken keep
    // their base values, so a "hover_color" sent for a filled button is ignored.
    // buttonStyleFromFlat() later reads both groups, with the highlight colour serving the pressed
    // state.
    if (!iconButton) {
        get(c, o, "icon_color", t.iconColor);
        get(c, o, "disabled_icon_color", t.disabledIconColor);
        get(c, o, "text_style", t.textStyle);
    } else {
        get(c, o, "focus_color", t.focusColor);
        get(c, o, "highlight_color", t.highlightColor);
        get(c, o, "hover_color", t.hoverColor);
    }
    get(c, o, "foreground_color", t.foregroundColor);
    get(c, o, "bgcolor", t.backgroundColor);
    get(c, o, "shadow_color", t.shadowColor);
    get(c, o, "disabled_bgcolor", t.disabledBackgroundColor);
    get(c, o, "disabled_foreground_color", t.disabledForegroundColor);
    get(c, o, "overlay_color", t.overlayColor);
    get(c, o, "surface_tint_color", t.surfaceTintColor);
    get(c, o, "elevation", t.elevation);
    get(c, o, "icon_size", t.iconSize);
    get(c, o, "padding", t.padding);
    get(c, o, "enable_feedback", t.enableFeedback);
    get(c, o, "disabled_mouse_cursor", t.disabledMouseCursor);
    get(c, o, "enabled_mouse_cursor", t.enabledMouseCursor);
    get(c, o, "shape", t.shape);
    get(c, o, "visual_density", t.visualDensity);
    get(c, o, "border_side", t.borderSide);
    get(c, o, "animation_duration", t.animationDuration);
    get(c, o, "alignment", t.alignment);
    get(c, o, "fixed_size", t.fixedSize);
    get(c, o, "maximum_size", t.maximumSize);
    get(c, o, "minimum_size", t.minimumSize);
}

// The "collapsed_" colours are separate from those of the expanded tile. A theme that sets just
// "icon_color" changes the expanded state and leaves the collapsed colour as in the base.
void decode(const Ctx& c, const Json& o, ExpansionTileTheme& t)
{
    get(c, o, "bgcolor", t.backgroundColor);
    get(c, o, "icon_color", t.iconColor);
    get(c, o, "text_color", t.textColor);
    get(c, o, "collapsed_bgcolor", t.collapsedBackgroundColor);
    get(c, o, "collapsed_icon_color", t.collapsedIconColor);
    get(c, o, "collapsed_text_color", t.collapsedTextColor);
    get(c, o, "clip_behavior", t.clipBehavior);
    get(c, o, "tile_padding", t.tilePadding);
    get(c, o, "controls_padding", t.controlsPadding);
    get(c, o, "expanded_alignment", t.expandedAlignment);
}

// Elevations for focus, hover, highlight and disabled are separate keys. With a base of 6 and a
// hover value of 8, the object {"elevation": 10} gives 10 at rest and still 8 on hover.
void decode(const Ctx& c, const Json& o, FloatingActionButtonTheme& t)
{
    get(c, o, "bgcolor", t.backgroundColor);
    get(c, o, "hover_color", t.hoverColor);
    get(c, o, "focus_color", t.focusColor);
    get(c, o, "foreground_color", t.foregroundColor);
    get(c, o, "splash_color", t.splashColor);
    get(c, o, "elevation", t.elevation);
    get(c, o, "focus_elevation", t.focusElevation);
    get(c, o, "hover_elevation", t.hoverElevation);
    get(c, o, "highlight_elevation", t.highlightElevation);
    get(c, o, "disabled_elevation", t.disabledElevation);
    get(c, o, "extended_icon_label_spacing", t.extendedIconLabelSpacing);
    get(c, o, "icon_size", t.iconSize);
    get(c, o, "shape", t.shape);
    get(c, o, "enable_feedback", t.enableFeedback);
    get(c, o, "extended_padding", t.extendedPadding);
    get(c, o, "extended_text_style", t.extendedTextStyle);
    get(c, o, "mouse_cursor", t.mouseCursor);
    get(c, o, "extended_size_constraints", t.extendedSizeConstraints);
    get(c, o, "size_constraints", t.sizeConstraints);
}

// The numbers are stored as decoded: this decoder does not clamp opacity or fill, nor tie
// "optical_size" to "size".
void decode(const Ctx& c, const Json& o, IconTheme& t)
{
    get(c, o, "color", t.color);
    get(c, o, "apply_text_scaling", t.applyTextScaling);
    get(c, o, "fill", t.fill);
    get(c, o, "opacity", t.opacity);
    get(c, o, "size", t.size);
    get(c, o, "optical_size", t.opticalSize);
    get(c, o, "grade", t.grade);
    get(c, o, "weight", t.weight);
    get(c, o, "shadows", t.shadows);
}

// "selected_color" and "selected_tile_color" are different fields, as are "text_color" and the
// colour inside a text style. How the two are combined is not decided here, so both are passed on
// as given.
void decode(const Ctx& c, const Json& o, ListTileTheme& t)
{
    get(c, o, "icon_color", t.iconColor);
    get(c, o, "text_color", t.textColor);
    get(c, o, "bgcolor", t.backgroundColor);
    get(c, o, "selected_color", t.selectedColor);
    get(c, o, "selected_tile_color", t.selectedTileColor);
    get(c, o, "shape", t.shape);
    get(c, o, "content_padding", t.contentPadding);
    get(c, o, "is_three_line", t.isThreeLine);
    get(c, o, "enable_feedback", t.enableFeedback);
    get(c, o, "dense", t.dense);
    get(c, o, "visual_density", t.visualDensity);
    get(c, o, "title_text_style", t.titleTextStyle);
    get(c, o, "subtitle_text_style", t.subtitleTextStyle);
    get(c, o, "leading_and_trailing_text_style", t.leadingAndTrailingTextStyle);
    get(c, o, "min_vertical_padding", t.minVerticalPadding);
    get(c, o, "horizontal_spacing", t.horizontalSpacing);
    get(c, o, "min_leading_width", t.minLeadingWidth);
    get(c, o, "min_tile_height", t.minTileHeight);
    get(c, o, "mouse_cursor", t.mouseCursor);
}

// The indicator's colour and shape are separate keys, so one can be changed while the other stays
// with the base. "label_behavior" must be one of the names its parser knows.
void decode(const Ctx& c, const Json& o, NavigationBarTheme& t)
{
    get(c, o, "bgcolor", t.backgroundColor);
    get(c, o, "shadow_color", t.shadowColor);
    get(c, o, "surface_tint_color", t.surfaceTintColor);
    get(c, o, "indicator_color", t.indicatorColor);
    get(c, o, "overlay_color", t.overlayColor);
    get(c, o, "elevation", t.elevation);
    get(c, o, "height", t.height);
    get(c, o, "label_text_style", t.labelTextStyle);
    get(c, o, "indicator_shape", t.indicatorShape);
    get(c, o, "label_behavior", t.labelBehavior);
}

// Shares eight fields' worth of structure with the navigation bar, but the height key is
// "tile_height", and "overlay_color" and "label_behavior" are not read.
void decode(const Ctx& c, const Json& o, NavigationDrawerTheme& t)
{
    get(c, o, "bgcolor", t.backgroundColor);
    get(c, o, "shadow_color", t.shadowColor);
    get(c, o, "surface_tint_color", t.surfaceTintColor);
    get(c, o, "indicator_color", t.indicatorColor);
    get(c, o, "elevation", t.elevation);
    get(c, o, "tile_height", t.tileHeight);
    get(c, o, "label_text_style", t.labelTextStyle);
    get(c, o, "indicator_shape", t.indicatorShape);
}

// Selected and unselected labels have separate text styles, and neither is derived from the other.
// "min_width" and "min_extended_width" are likewise read independently and not compared.
void decode(const Ctx& c, const Json& o, NavigationRailTheme& t)
{
    get(c, o, "bgcolor", t.backgroundColor);
    get(c, o, "indicator_color", t.indicatorColor);
    get(c, o, "elevation", t.elevation);
    get(c, o, "min_width", t.minWidth);
    get(c, o, "group_alignment", t.groupAlignment);
    get(c, o, "min_extended_width", t.minExtendedWidth);
    get(c, o, "unselected_label_text_style", t.unselectedLabelTextStyle);
    get(c, o, "selected_label_text_style", t.selectedLabelTextStyle);
    get(c, o, "label_type", t.labelType);
    get(c, o, "indicator_shape", t.indicatorShape);
    get(c, o, "use_indicator", t.useIndicator);
}

// "text_style" and "label_text_style" fill separate fields; giving one leaves the other as in the
// base. "menu_position" is a name, not a pair of coordinates.
void decode(const Ctx& c, const Json& o, PopupMenuTheme& t)
{
    get(c, o, "color", t.color);
    get(c, o, "surface_tint_color", t.surfaceTintColor);
    get(c, o, "shadow_color", t.shadowColor);
    get(c, o, "icon_color", t.iconColor);
    get(c, o, "text_style", t.textStyle);
    get(c, o, "label_text_style", t.labelTextStyle);
    get(c, o, "enable_feedback", t.enableFeedback);
    get(c, o, "elevation", t.elevation);
    get(c, o, "icon_size", t.iconSize);
    get(c, o, "menu_position", t.menuPosition);
    get(c, o, "mouse_cursor", t.mouseCursor);
    get(c, o, "shape", t.shape);
    get(c, o, "menu_padding", t.menuPadding);
}

// Circular and linear indicators have separate track colours but share "color". "refresh_bgcolor"
// follows the short form used for background keys and maps to refreshBackgroundColor.
void decode(const Ctx& c, const Json& o, ProgressIndicatorTheme& t)
{
    get(c, o, "color", t.color);
    get(c, o, "circular_track_color", t.circularTrackColor);
    get(c, o, "linear_track_color", t.linearTrackColor);
    get(c, o, "refresh_bgcolor", t.refreshBackgroundColor);
    get(c, o, "linear_min_height", t.linearMinHeight);
}

// A subset of the checkbox keys: "check_color", "border_side" and "shape" are not read here.
void decode(const Ctx& c, const Json& o, RadioTheme& t)
{
    get(c, o, "fill_color", t.fillColor);
    get(c, o, "overlay_color", t.overlayColor);
    get(c, o, "splash_radius", t.splashRadius);
    get(c, o, "visual_density", t.visualDensity);
    get(c, o, "mouse_cursor", t.mouseCursor);
}

// Track and thumb have separate visibility flags and colours, so showing one does not show the
// other. Flags left out keep the base's value, which may be unset rather than false.
void decode(const Ctx& c, const Json& o, ScrollbarTheme& t)
{
    get(c, o, "track_visibility", t.trackVisibility);
    get(c, o, "thumb_visibility", t.thumbVisibility);
    get(c, o, "track_color", t.trackColor);
    get(c, o, "track_border_color", t.trackBorderColor);
    get(c, o, "thumb_color", t.thumbColor);
    get(c, o, "thickness", t.thickness);
    get(c, o, "radius", t.radius);
    get(c, o, "cross_axis_margin", t.crossAxisMargin);
    get(c, o, "main_axis_margin", t.mainAxisMargin);
    get(c, o, "min_thumb_length", t.minThumbLength);
    get(c, o, "interactive", t.interactive);
}

// The hint's style is under "hint_style" here, while the search view uses
// "header_hint_text_style". A theme that covers both needs both spellings.
void decode(const Ctx& c, const Json& o, SearchBarTheme& t)
{
    get(c, o, "surface_tint_color", t.surfaceTintColor);
    get(c, o, "shadow_color", t.shadowColor);
    get(c, o, "bgcolor", t.backgroundColor);
    get(c, o, "overlay_color", t.overlayColor);
    get(c, o, "elevation", t.elevation);
    get(c, o, "text_style", t.textStyle);
    get(c, o, "hint_style", t.hintStyle);
    get(c, o, "shape", t.shape);
    get(c, o, "text_capitalization", t.textCapitalization);
    get(c, o, "padding", t.padding);
    get(c, o, "size_constraints", t.sizeConstraints);
    get(c, o, "border_side", t.borderSide);
}

// The "header_" keys set the text of the view's header. None of the values is taken from the
// search bar's theme, which is parsed separately even though the two share several key names.
void decode(const Ctx& c, const Json& o, SearchViewTheme& t)
{
    get(c, o, "bgcolor", t.backgroundColor);
    get(c, o, "surface_tint_color", t.surfaceTintColor);
    get(c, o, "divider_color", t.dividerColor);
    get(c, o, "elevation", t.elevation);
    get(c, o, "header_height", t.headerHeight);
    get(c, o, "header_hint_text_style", t.headerHintTextStyle);
    get(c, o, "header_text_style", t.headerTextStyle);
    get(c, o, "shape", t.shape);
    get(c, o, "border_side", t.borderSide);
    get(c, o, "size_constraints", t.sizeConstraints);
}

// "style" is one nested button style and is replaced whole: an object with just a background there
// does not keep the base style's other properties.
void decode(const Ctx& c, const Json& o, SegmentedButtonTheme& t)
{
    get(c, o, "selected_icon", t.selectedIcon);
    get(c, o, "style", t.style);
}

// The "disabled_" colours are not computed from the enabled ones. Changing "active_track_color"
// alone leaves the disabled track with the base's colour, so a full recolouring has to send both
// groups.
void decode(const Ctx& c, const Json& o, SliderTheme& t)
{
    get(c, o, "active_track_color", t.activeTrackColor);
    get(c, o, "inactive_track_color", t.inactiveTrackColor);
    get(c, o, "thumb_color", t.thumbColor);
    get(c, o, "overlay_color", t.overlayColor);
    get(c, o, "value_indicator_color", t.valueIndicatorColor);
    get(c, o, "disabled_thumb_color", t.disabledThumbColor);
    get(c, o, "active_tick_mark_color", t.activeTickMarkColor);
    get(c, o, "disabled_active_tick_mark_color", t.disabledActiveTickMarkColor);
    get(c, o, "disabled_active_track_color", t.disabledActiveTrackColor);
    get(c, o, "disabled_inactive_tick_mark_color", t.disabledInactiveTickMarkColor);
    get(c, o, "disabled_inactive_track_color", t.disabledInactiveTrackColor);
    get(c, o, "disabled_secondary_active_track_color", t.disabledSecondaryActiveTrackColor);
    get(c, o, "inactive_tick_mark_color", t.inactiveTickMarkColor);
    get(c, o, "overlapping_shape_stroke_color", t.overlappingShapeStrokeColor);
    get(c, o, "secondary_active_track_color", t.secondaryActiveTrackColor);
    get(c, o, "value_indicator_stroke_color", t.valueIndicatorStrokeColor);
    get(c, o, "value_indicator_text_style", t.valueIndicatorTextStyle);
    get(c, o, "mouse_cursor", t.mouseCursor);
    get(c, o, "min_thumb_separation", t.minThumbSeparation);
    get(c, o, "track_height", t.trackHeight);
    get(c, o, "interaction", t.interaction);
}

// The action and its disabled form have separate colours, and "action_bgcolor" is apart from the
// bar's own "bgcolor". "behavior" and "dismiss_direction" are names, while "width" and
// "action_overflow_threshold" are plain values that are not checked against them here.
void decode(const Ctx& c, const Json& o, SnackBarTheme& t)
{
    get(c, o, "bgcolor", t.backgroundColor);
    get(c, o, "action_text_color", t.actionTextColor);
    get(c, o, "action_bgcolor", t.actionBackgroundColor);
    get(c, o, "close_icon_color", t.closeIconColor);
    get(c, o, "disabled_action_text_color", t.disabledActionTextColor);
    get(c, o, "disabled_action_bgcolor", t.disabledActionBackgroundColor);
    get(c, o, "elevation", t.elevation);
    get(c, o, "width", t.width);
    get(c, o, "action_overflow_threshold", t.actionOverflowThreshold);
    get(c, o, "shape", t.shape);
    get(c, o, "behavior", t.behavior);
    get(c, o, "content_text_style", t.contentTextStyle);
    get(c, o, "inset_padding", t.insetPadding);
    get(c, o, "dismiss_direction", t.dismissDirection);
    get(c, o, "show_close_icon", t.showCloseIcon);
}

// The track's fill and its outline are separate: "track_color" does not affect
// "track_outline_color", and the outline's width has a key of its own.
void decode(const Ctx& c, const Json& o, SwitchTheme& t)
{
    get(c, o, "thumb_color", t.thumbColor);
    get(c, o, "track_color", t.trackColor);
    get(c, o, "overlay_color", t.overlayColor);
    get(c, o, "track_outline_color", t.trackOutlineColor);
    get(c, o, "splash_radius", t.splashRadius);
    get(c, o, "thumb_icon", t.thumbIcon);
    get(c, o, "track_outline_width", t.trackOutlineWidth);
    get(c, o, "mouse_cursor", t.mouseCursor);
}

// Decodes the plain keys first and then assembles an indicator from several keys at once. The
// second part has its own rules for defaults, described at its steps.
void decode(const Ctx& c, const Json& o, TabBarTheme& t)
{
    get(c, o, "indicator_color", t.indicatorColor);
    get(c, o, "divider_color", t.dividerColor);
    get(c, o, "label_color", t.labelColor);
    get(c, o, "unselected_label_color", t.unselectedLabelColor);
    get(c, o, "overlay_color", t.overlayColor);
    get(c, o, "label_padding", t.labelPadding);
    get(c, o, "mouse_cursor", t.mouseCursor);
    get(c, o, "divider_height", t.dividerHeight);
    get(c, o, "label_text_style", t.labelTextStyle);
    get(c, o, "unselected_label_text_style", t.unselectedLabelTextStyle);
    // Read with a default of false instead of through get(), so this flag is set on every decode
    // and not inherited from the base.
    t.indicatorTabSize = parseBool(jsonField(o, "indicator_tab_size"), false);

    const Json& radius = jsonField(o, "indicator_border_radius");
    const Json& side = jsonField(o, "indicator_border_side");
    const Json& padding = jsonField(o, "indicator_padding");
    // The indicator is rebuilt if at least one of these three keys has a value; otherwise the
    // base's indicator stays. "indicator_color" alone therefore changes t.indicatorColor but not
    // the indicator object.
    if (radius.is_null() && side.is_null() && padding.is_null())
        return;
    // Read "indicator_color" on its own: a bad colour must not stop the indicator.
    std::optional<Color> indicatorColor;
    get(c, o, "indicator_color", indicatorColor);
    // Starts from fixed defaults and not from the base's indicator, so any part that is missing or
    // cannot be decoded ends up with the default set here.
    TabIndicator indicator;
    indicator.borderRadius = {2.0, 2.0, 0.0, 0.0};
    read(c, o, "indicator_border_radius", [&](const Json& v) {
        if (auto r = borderRadiusFromJSON(v))
            indicator.borderRadius = *r;
    });
    // The colour in the JSON comes first, then the scheme's primary colour, and last the fixed
    // value below. t.indicatorColor is not used, as it may hold the base's colour rather than one
    // from this object.
    const std::optional<Color> fallbackColor =
        indicatorColor ? indicatorColor : (c.scheme ? c.scheme->primary : std::nullopt);
    indicator.borderSide = BorderSide{fallbackColor.value_or(0xFF000000), 2.0};
    // Overrides the default side just set. The colour handed to the converter is the object's
    // indicator colour or the fixed value; the scheme's primary plays no part once a side is
    // given. If decoding fails, the default side with its primary fallback remains.
    read(c, o, "indicator_border_side", [&](const Json& v) {
        if (auto s = borderSideFromJSON(c.scheme, v, indicatorColor.value_or(0xFF000000)))
            indicator.borderSide = *s;
    });
    read(c, o, "indicator_padding", [&](const Json& v) {
        if (auto p = edgeInsetsFromJson(v))
            indicator.insets = *p;
    });
    // Stored in one step, replacing the base's indicator entirely.
    t.indicator = indicator;
}

// The dial, the day period and the hour and minute fields have their own colours, shapes and text
// styles, with no fallback between the groups. The button styles for cancel and confirm are
// replaced whole when given.
void decode(const Ctx& c, const Json& o, TimePickerTheme& t)
{
    get(c, o, "bgcolor", t.backgroundColor);
    get(c, o, "day_period_color", t.dayPeriodColor);
    get(c, o, "day_period_text_color", t.dayPeriodTextColor);
    get(c, o, "dial_bgcolor", t.dialBackgroundColor);
    get(c, o, "dial_hand_color", t.dialHandColor);
    get(c, o, "dial_text_color", t.dialTextColor);
    get(c, o, "entry_mode_icon_color", t.entryModeIconColor);
    get(c, o, "hour_minute_color", t.hourMinuteColor);
    get(c, o, "hour_minute_text_color", t.hourMinuteTextColor);
    get(c, o, "elevation", t.elevation);
    get(c, o, "padding", t.padding);
    get(c, o, "shape", t.shape);
    get(c, o, "day_period_shape", t.dayPeriodShape);
    get(c, o, "hour_minute_shape", t.hourMinuteShape);
    get(c, o, "day_period_border_side", t.dayPeriodBorderSide);
    get(c, o, "day_period_text_style", t.dayPeriodTextStyle);
    get(c, o, "dial_text_style", t.dialTextStyle);
    get(c, o, "help_text_style", t.helpTextStyle);
    get(c, o, "hour_minute_text_style", t.hourMinuteTextStyle);
    get(c, o, "cancel_button_style", t.cancelButtonStyle);
    get(c, o, "confirm_button_style", t.confirmButtonStyle);
    get(c, o, "time_selector_separator_color", t.timeSelectorSeparatorColor);
    get(c, o, "time_selector_separator_text_style", t.timeSelectorSeparatorTextStyle);
}

// The wait, show and exit durations are independent, so changing one keeps the timing of the
// others. "decoration" replaces the base's box as a whole, while "padding" and "margin" are
// separate keys outside it.
void decode(const Ctx& c, const Json& o, TooltipTheme& t)
{
    get(c, o, "enable_feedback", t.enableFeedback);
    get(c, o, "exclude_from_semantics", t.excludeFromSemantics);
    get(c, o, "prefer_below", t.preferBelow);
    get(c, o, "height", t.height);
    get(c, o, "vertical_offset", t.verticalOffset);
    get(c, o, "text_style", t.textStyle);
    get(c, o, "padding", t.padding);
    get(c, o, "margin", t.margin);
    get(c, o, "wait_duration", t.waitDuration);
    get(c, o, "exit_duration", t.exitDuration);
    get(c, o, "show_duration", t.showDuration);
    get(c, o, "trigger_mode", t.triggerMode);
    get(c, o, "decoration", t.decoration);
}

// The shared shape of every component parser: absent for null; the base component theme with
// the object's keys replaced; a value that is not an object logs and keeps the base.
template <typename T, typename Decode>
std::optional<T> parseComponent(const Theme& base, const T& baseValue, const Json& value,
                                std::string_view component, Decode&& decodeFn)
{
    // Absent tells the caller to leave its component alone. It is distinct from an empty object,
    // which gives an unchanged copy of the base's component theme.
    if (value.is_null())
        return std::nullopt;
    // The decoder works on a copy, so the base theme stays unchanged and can serve the other
    // components.
    T result = baseValue;
    if (!value.is_object()) {
        // A string in place of the object, for example, is logged with the type name "string", and
        // the caller still receives a usable theme.
        debugLog("theme: \"", component, "\": expected a JSON object, got ", value.type_name());
        return result;
    }
    // Points at the base theme's scheme without copying it; it is used only while decodeFn runs.
    const Ctx ctx{&base.colorScheme, component};
    decodeFn(ctx, value, result);
    return result;
}

} // namespace

// Defines one public parser. decode() is an overloaded name and cannot be passed as a template
// argument by itself, so a lambda with the exact type selects the overload. `member` names the
// field of base.components to start from and must match `Type`; a new component also needs its
// decode() above and its row in applyComponentThemes().
#define ZARN_COMPONENT_PARSER(Fn, Type, member, key)                                            \
    std::optional<Type> Fn(const Theme& base, const Json& value)                                \
    {                                                                                           \
        return parseComponent(base, base.components.member, value, key,                         \
                              [](const Ctx& c, const Json& o, Type& t) { decode(c, o, t); });   \
    }

// The last argument serves the log text only. The key that is actually looked up stands in the
// table of applyComponentThemes(), so the two spellings must be kept the same by hand.
ZARN_COMPONENT_PARSER(parseAppBarTheme, AppBarTheme, appBar, "appbar_theme")
ZARN_COMPONENT_PARSER(parseBadgeTheme, BadgeTheme, badge, "badge_theme")
ZARN_COMPONENT_PARSER(parseBannerTheme, BannerTheme, banner, "banner_theme")
ZARN_COMPONENT_PARSER(parseBottomAppBarTheme, BottomAppBarTheme, bottomAppBar,
                      "bottom_app_bar_theme")
ZARN_COMPONENT_PARSER(parseBottomSheetTheme, BottomSheetTheme, bottomSheet, "bottom_sheet_theme")
ZARN_COMPONENT_PARSER(parseButtonTheme, LegacyButtonTheme, button, "button_theme")
ZARN_COMPONENT_PARSER(parseCardTheme, CardTheme, card, "card_theme")
ZARN_COMPONENT_PARSER(parseCheckboxTheme, CheckboxTheme, checkbox, "checkbox_theme")
ZARN_COMPONENT_PARSER(parseChipTheme, ChipTheme, chip, "chip_theme")
ZARN_COMPONENT_PARSER(parseDataTableTheme, DataTableTheme, dataTable, "data_table_theme")
ZARN_COMPONENT_PARSER(parseDatePickerTheme, DatePickerTheme, datePicker, "date_picker_theme")
ZARN_COMPONENT_PARSER(parseDialogTheme, DialogTheme, dialog, "dialog_theme")
ZARN_COMPONENT_PARSER(parseDividerTheme, DividerTheme, divider, "divider_theme")
ZARN_COMPONENT_PARSER(parseDropdownMenuTheme, DropdownMenuTheme, dropdownMenu,
                      "dropdown_menu_theme")
ZARN_COMPONENT_PARSER(parseExpansionTileTheme, ExpansionTileTheme, expansionTile,
                      "expansion_tile_theme")
ZARN_COMPONENT_PARSER(parseFloatingActionButtonTheme, FloatingActionButtonTheme,
                      floatingActionButton, "floating_action_button_theme")
ZARN_COMPONENT_PARSER(parseIconTheme, IconTheme, icon, "icon_theme")
ZARN_COMPONENT_PARSER(parseListTileTheme, ListTileTheme, listTile, "list_tile_theme")
ZARN_COMPONENT_PARSER(parseNavigationBarTheme, NavigationBarTheme, navigationBar,
                      "navigation_bar_theme")
ZARN_COMPONENT_PARSER(parseNavigationDrawerTheme, NavigationDrawerTheme, navigationDrawer,
                      "navigation_drawer_theme")
ZARN_COMPONENT_PARSER(parseNavigationRailTheme, NavigationRailTheme, navigationRail,
                      "navigation_rail_theme")
ZARN_COMPONENT_PARSER(parsePopupMenuTheme, PopupMenuTheme, popupMenu, "popup_menu_theme")
ZARN_COMPONENT_PARSER(parseProgressIndicatorTheme, ProgressIndicatorTheme, progressIndicator,
                      "progress_indicator_theme")
ZARN_COMPONENT_PARSER(parseRadioTheme, RadioTheme, radio, "radio_theme")
ZARN_COMPONENT_PARSER(parseScrollBarTheme, ScrollbarTheme, scrollbar, "scrollbar_theme")
ZARN_COMPONENT_PARSER(parseSearchBarTheme, SearchBarTheme, searchBar, "search_bar_theme")
ZARN_COMPONENT_PARSER(parseSearchViewTheme, SearchViewTheme, searchView, "search_view_theme")
ZARN_COMPONENT_PARSER(parseSegmentedButtonTheme, SegmentedButtonTheme, segmentedButton,
                      "segmented_button_theme")
ZARN_COMPONENT_PARSER(parseSliderTheme, SliderTheme, slider, "slider_theme")
ZARN_COMPONENT_PARSER(parseSnackBarTheme, SnackBarTheme, snackBar, "snackbar_theme")
ZARN_COMPONENT_PARSER(parseSwitchTheme, SwitchTheme, switchTheme, "switch_theme")
ZARN_COMPONENT_PARSER(parseTabBarTheme, TabBarTheme, tabBar, "tabs_theme")
ZARN_COMPONENT_PARSER(parseTimePickerTheme, TimePickerTheme, timePicker, "time_picker_theme")
ZARN_COMPONENT_PARSER(parseTooltipTheme, TooltipTheme, tooltip, "tooltip_theme")

#undef ZARN_COMPONENT_PARSER

#define ZARN_BUTTON_PARSER(Fn, member, key, iconButton)                                         \
    std::optional<ButtonKindTheme> Fn(const Theme& base, const Json& value)                     \
    {                                                                                           \
        return parseComponent(base, base.components.member, value, key,                         \
                              [](const Ctx& c, const Json& o, ButtonKindTheme& t) {             \
                                  decodeButtonKind(c, o, t, iconButton);                        \
                              });                                                               \
    }

ZARN_BUTTON_PARSER(parseElevatedButtonTheme, elevatedButton, "elevated_button_theme", false)
ZARN_BUTTON_PARSER(parseFilledButtonTheme, filledButton, "filled_button_theme", false)
ZARN_BUTTON_PARSER(parseOutlinedButtonTheme, outlinedButton, "outlined_button_theme", false)
ZARN_BUTTON_PARSER(parseTextButtonTheme, textButton, "text_button_theme", false)
ZARN_BUTTON_PARSER(parseIconButtonTheme, iconButton, "icon_button_theme", true)

#undef ZARN_BUTTON_PARSER

void applyComponentThemes(const Theme& base, const Json& object, ComponentThemes& out)
{
    // One row of the lookup table: a JSON key and the step that parses its value and stores the
    // result.
    struct Entry {
        std::string_view key;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*apply)(const Theme&, const Json&, ComponentThemes&);
    };
// Ties a key, its parser and the field of `out` together. When the parser returns absent, for a
// null value, the field is not written. The parser gets the base theme, so what `out` holds for
// the component beforehand does not influence the result.
#define ZARN_ENTRY(key, Fn, member)                                                             \
    {key, [](const Theme& b, const Json& v, ComponentThemes& o) {                               \
         if (auto t = Fn(b, v))                                                                 \
             o.member = std::move(*t);                                                          \
     }}
    // Static, so the table is set up once and not on each call. The order of the rows does not
    // matter, since they read from `base` and write to different fields. A component without a row
    // here is ignored, even if its parser exists.
    static const Entry kEntries[] = {
        ZARN_ENTRY("appbar_theme", parseAppBarTheme, appBar),
        ZARN_ENTRY("badge_theme", parseBadgeTheme, badge),
        ZARN_ENTRY("banner_theme", parseBannerTheme, banner),
        ZARN_ENTRY("bottom_app_bar_theme", parseBottomAppBarTheme, bottomAppBar),
        ZARN_ENTRY("bottom_sheet_theme", parseBottomSheetTheme, bottomSheet),
        ZARN_ENTRY("button_theme", parseButtonTheme, button),
        ZARN_ENTRY("card_theme", parseCardTheme, card),
        ZARN_ENTRY("checkbox_theme", parseCheckboxTheme, checkbox),
        ZARN_ENTRY("chip_theme", parseChipTheme, chip),
        ZARN_ENTRY("data_table_theme", parseDataTableTheme, dataTable),
        ZARN_ENTRY("date_picker_theme", parseDatePickerTheme, datePicker),
        ZARN_ENTRY("dialog_theme", parseDialogTheme, dialog),
        ZARN_ENTRY("divider_theme", parseDividerTheme, divider),
        ZARN_ENTRY("dropdown_menu_theme", parseDropdownMenuTheme, dropdownMenu),
        ZARN_ENTRY("elevated_button_theme", parseElevatedButtonTheme, elevatedButton),
        ZARN_ENTRY("expansion_tile_theme", parseExpansionTileTheme, expansionTile),
        ZARN_ENTRY("filled_button_theme", parseFilledButtonTheme, filledButton),
        ZARN_ENTRY("floating_action_button_theme", parseFloatingActionButtonTheme,
                   floatingActionButton),
        ZARN_ENTRY("icon_button_theme", parseIconButtonTheme, iconButton),
        ZARN_ENTRY("icon_theme", parseIconTheme, icon),
        ZARN_ENTRY("list_tile_theme", parseListTileTheme, listTile),
        ZARN_ENTRY("navigation_bar_theme", parseNavigationBarTheme, navigationBar),
        ZARN_ENTRY("navigation_drawer_theme", parseNavigationDrawerTheme, navigationDrawer),
        ZARN_ENTRY("navigation_rail_theme", parseNavigationRailTheme, navigationRail),
        ZARN_ENTRY("outlined_button_theme", parseOutlinedButtonTheme, outlinedButton),
        ZARN_ENTRY("popup_menu_theme", parsePopupMenuTheme, popupMenu),
        ZARN_ENTRY("progress_indicator_theme", parseProgressIndicatorTheme, progressIndicator),
        ZARN_ENTRY("radio_theme", parseRadioTheme, radio),
        ZARN_ENTRY("scrollbar_theme", parseScrollBarTheme, scrollbar),
        ZARN_ENTRY("search_bar_theme", parseSearchBarTheme, searchBar),
        ZARN_ENTRY("search_view_theme", parseSearchViewTheme, searchView),
        ZARN_ENTRY("segmented_button_theme", parseSegmentedButtonTheme, segmentedButton),
        ZARN_ENTRY("slider_theme", parseSliderTheme, slider),
        ZARN_ENTRY("snackbar_theme", parseSnackBarTheme, snackBar),
        ZARN_ENTRY("switch_theme", parseSwitchTheme, switchTheme),
        ZARN_ENTRY("tabs_theme", parseTabBarTheme, tabBar),
        ZARN_ENTRY("text_button_theme", parseTextButtonTheme, textButton),
        ZARN_ENTRY("time_picker_theme", parseTimePickerTheme, timePicker),
        ZARN_ENTRY("tooltip_theme", parseTooltipTheme, tooltip),
    };
#undef ZARN_ENTRY
    // Walks the table and not the object, so unknown keys pass without notice. For {"card_theme":
    // {"elevation": 2}}, the card row copies the base's card theme, sets its elevation to 2 and
    // moves it into out.card; the other rows get null and change nothing.
    for (const Entry& entry : kEntries)
        entry.apply(base, jsonField(object, entry.key), out);
}

} // namespace zarn
