#pragma once
// The Material 3 look shared by every interactive control: state-layer opacities, elevation as
// painted shadows, corner families, disabled opacities, motion, and the focus ring. Numbers come
// from the system tokens (material_tokens.h).

#include <optional>
#include <vector>

#include <QtCore/QEasingCurve>

#include "core/colors.h"
#include "decode/shadows.h"
#include "decode/widget_state.h"

namespace zarn::look {

// The opacity of the state layer over a control in `states`: pressed, then dragged, then hovered,
// then focused decides (the strongest interaction shows); 0 for none and for a disabled control.
double stateLayerOpacity(WidgetStates states);
// The state-layer colour: `color` at the opacity for `states` (transparent for none).
Color stateLayerColor(Color color, WidgetStates states);

// The strongest interaction of `states` as the component tokens prefix it: "pressed-", then
// "dragged-", "hover-", "focus-"; empty for none (and for a disabled control).
const char* interactionTokenPrefix(WidgetStates states);

// Elevation levels 0 to 5 and their heights in dp (sys-elevation).
double elevationDp(int level);
// The level whose height is nearest to `dp` from below (0 for 0 and less).
int elevationLevel(double dp);
// The two painted shadows (key and ambient) of an elevation of `dp` in `shadowColor`; empty at 0.
// Between levels the shadows blend linearly.
std::vector<BoxShadow> elevationShadows(double dp, Color shadowColor);

// The corner families.
enum class Corner { none, extraSmall, small, medium, large, extraLarge, full };
// The radius of a family for a box of `height` (full: half the height).
double cornerRadius(Corner corner, double height);

// Disabled looks: content at 38%, containers at 12%, outlines at 12%.
inline constexpr double kDisabledContentOpacity = 0.38;
inline constexpr double kDisabledContainerOpacity = 0.12;
inline constexpr double kDisabledOutlineOpacity = 0.12;
// `color` with its alpha multiplied by `opacity`.
Color withOpacity(Color color, double opacity);

// Motion.
enum class Duration { short1, short2, short3, short4, medium1, medium2, medium3, medium4, long1,
                      long2 };
int durationMs(Duration duration);
enum class Easing { standard, standardAccelerate, standardDecelerate, emphasizedDecelerate,
                    emphasizedAccelerate, linear };
QEasingCurve easingCurve(Easing easing);

// The focus ring: drawn outside the control, for keyboard focus only.
inline constexpr double kFocusRingWidth = 3;
inline constexpr double kFocusRingOffset = 2;
// The ring's colour for a control showing `visualStates` (InteractionStates::visualStates, which
// hold focus only while it is keyboard focus): the scheme's secondary colour while focused and
// enabled, else none.
std::optional<Color> focusRingColor(const ColorScheme& scheme, WidgetStates visualStates);

} // namespace zarn::look
