/*
 * Settles which key, theme scope and element a control gets, from its attributes and the build
 * context around it. themeScopeRequest only describes a scope, and applyThemeScope carries the
 * request out through a replaceable hook, the one piece of state held here. elementTypeFor yields
 * a type name of the kind createWidget looks up in the control registry to run the matching
 * factory.
 */
#include "ui/host/create_control.h"

#include <algorithm>
#include <string>

#include "decode/named_choices.h"
#include "decode/theme_mode.h"
#include "ui/host/control_element.h"
#include "ui/wrappers/error_control.h"
#include "ui/wrappers/theme_scope.h"
#include "ui/controls/control_registry.h"

namespace zarn {

namespace {

// The hook is a function-local static, so it is set up on first use whatever the order of static
// initialisation. The reference lets setThemeScopeHook assign to the same object applyThemeScope
// reads.
ThemeScopeHook& themeScopeHook()
{
    static ThemeScopeHook hook = themeScopeFromAttributes;
    return hook;
}

} // namespace

bool elementTakesKey(std::string_view type)
{
    // Elements that are not part of the visible tree (services, dialogs, sheets, bars the page
    // places) and the page itself take no key.
    static constexpr std::string_view kKeyless[] = {
        "alertdialog", "banner", "bottomappbar", "bottomsheet", "cupertinoalertdialog",
        "cupertinobottomsheet", "cupertinocontextmenu", "cupertinocontextmenuaction",
        "cupertinodatepicker", "cupertinonavigationbar", "cupertinopicker",
        "cupertinotimerpicker", "datepicker", "dismissible", "filepicker", "hapticfeedback",
        "navigationbar", "page", "semanticsservice", "shakedetector", "snackbar", "timepicker",
        "windowdragarea",
    };
    // The match is exact and case-sensitive, so a type missing from the list, even an unknown one,
    // counts as taking a key.
    return std::find(std::begin(kKeyless), std::end(kKeyless), type) == std::end(kKeyless);
}

ControlKey controlKey(const Control& control)
{
    const std::string* key = control.findAttr("key");
    if (!key || key->empty())
        return {};
    constexpr std::string_view kTestPrefix = "test:";
    // "test:save" gives a value key "save", and a bare "test:" a value key with empty text;
    // "Test:save" does not match and becomes a global key.
    if (key->starts_with(kTestPrefix))
        return {ControlKey::Kind::value, key->substr(kTestPrefix.size())};
    return {ControlKey::Kind::global, *key};
}

std::optional<ThemeScopeRequest> themeScopeRequest(const std::string& id, const Control& control,
                                                   const BuildContext& context,
                                                   Brightness platformBrightness)
{
    const std::optional<ThemeMode> mode = parseThemeMode(choiceText(control.findAttr("themeMode")));
    const bool ownTheme = control.findAttr("theme") || control.findAttr("darkTheme");
    if (id == "page" || (!ownTheme && !mode))
        return std::nullopt;
    ThemeScopeRequest request;
    if (!mode)
        request.brightness = context.brightness;
    else if (*mode == ThemeMode::system)
        request.brightness = platformBrightness;
    else
        request.brightness = *mode == ThemeMode::dark ? Brightness::dark : Brightness::light;
    // An absent mode compares unequal to system, so this stays false without one.
    request.followsPlatform = mode == ThemeMode::system;
    // A control that names its mode starts from a fresh theme; one that only gives a theme
    // inherits what it leaves out.
    request.inheritParent = !mode;
    // The resolved brightness picks the attribute, not which one is present: a control with only
    // "theme" in a dark context still gets "darkTheme".
    request.themeAttr = request.brightness == Brightness::dark ? "darkTheme" : "theme";
    return request;
}

void setThemeScopeHook(ThemeScopeHook hook)
{
    // Null puts the theme decoders' scope back.
    themeScopeHook() = hook ? std::move(hook) : ThemeScopeHook(themeScopeFromAttributes);
}

BuildContext applyThemeScope(const Control& control, const ThemeScopeRequest& request,
                             const BuildContext& context)
{
    if (const ThemeScopeHook& hook = themeScopeHook())
        return hook(control, request, context);
    BuildContext out = context;
    out.brightness = request.brightness;
    return out;
}

bool adaptiveFlag(const Control& control, const BuildContext& context)
{
    // An explicit false on the control wins over a parent's true; with neither set the flag is
    // off.
    return control.isAdaptive().value_or(context.parentAdaptive.value_or(false));
}

std::string_view elementTypeFor(const Control& control, const BuildContext& context,
                                PagePlatform platform)
{
    // An empty twin name means the type has none, and the control's own type is used. The result
    // can be a view of control.type, so use it while the control is alive.
    if (isApplePlatform(platform) && adaptiveFlag(control, context))
        if (const std::string_view twin = adaptiveTwin(control.type); !twin.empty())
            return twin;
    return control.type;
}

std::unique_ptr<ControlElement> createWidget(std::string_view type, ControlHost& host)
{
    if (const ControlFactory* factory = findControlFactory(type))
        return (*factory)(host);
    // The view is copied into a std::string because a literal and a string_view cannot be joined
    // with +.
    return std::make_unique<ErrorControl>(host, "Unknown control: " + std::string(type));
}

bool hasControlElement(std::string_view type) { return findControlFactory(type) != nullptr; }

} // namespace zarn
