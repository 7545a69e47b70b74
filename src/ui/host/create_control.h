#pragma once
// The one way to turn a control type into its element.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/page_media.h"
#include "core/view_models.h"
#include "ui/host/build_context.h"

namespace zarn {

class ControlElement;
class ControlHost;
struct ControlViewModel;

// What an extension factory is offered for each control.
struct CreateControlArgs {
    ControlHost& host;
    const ControlViewModel& model;
    const BuildContext& context;
};

// The key a control's "key" attribute gives its element: none for "", a value key (the rest of
// the text) for "test:<name>", a global key under the whole text for anything else.
struct ControlKey {
    enum class Kind { none, value, global };
    Kind kind = Kind::none;
    std::string text;
    bool operator==(const ControlKey&) const = default;
};
ControlKey controlKey(const Control& control);
// False for the types whose element takes no key: their global key is registered but reaches no
// element, and a value key names nothing.
bool elementTakesKey(std::string_view type);

// The theme a control asks for with "themeMode", "theme" and "darkTheme": which attribute holds
// it, its brightness, and whether missing values come from the theme in effect above it.
struct ThemeScopeRequest {
    std::string_view themeAttr;
    Brightness brightness = Brightness::light;
    bool inheritParent = false;
    // True for the system mode: the scope follows the platform brightness.
    bool followsPlatform = false;
};
// Absent when the control keeps the theme in effect: the page, and controls without any of the
// three attributes. `platformBrightness` is the display's current brightness.
std::optional<ThemeScopeRequest> themeScopeRequest(const std::string& id, const Control& control,
                                                   const BuildContext& context,
                                                   Brightness platformBrightness);
// Turns a request into the context the control and its subtree build with. The installed hook is
// themeScopeFromAttributes (ui/wrappers/theme_scope.h), which decodes the control's theme; tests may
// replace it, and setting null puts it back.
using ThemeScopeHook = std::function<BuildContext(const Control& control,
                                                  const ThemeScopeRequest& request,
                                                  const BuildContext& context)>;
void setThemeScopeHook(ThemeScopeHook hook);
BuildContext applyThemeScope(const Control& control, const ThemeScopeRequest& request,
                             const BuildContext& context);

// The adaptive rule: the control's own "adaptive", else the flag its parent hands down.
bool adaptiveFlag(const Control& control, const BuildContext& context);
// The type whose element a control builds: its iOS-style twin (adaptiveTwin) when the adaptive
// flag is on and the page platform is iOS or macOS, else its own type.
std::string_view elementTypeFor(const Control& control, const BuildContext& context,
                                PagePlatform platform);

// The element for `type`; the error element "Unknown control: <type>" for a type without one.
std::unique_ptr<ControlElement> createWidget(std::string_view type, ControlHost& host);

// True when `type` has an element in this build.
bool hasControlElement(std::string_view type);

} // namespace zarn
