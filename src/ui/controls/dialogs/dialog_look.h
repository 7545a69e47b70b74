#pragma once
// Looks shared by the dialogs, sheets and messages: a text style from a component's tokens,
// the painted surface (colour, surface tint, elevation shadows, shape) and the barrier colour.

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include <QtCore/QString>
#include <QtGui/QWheelEvent>

#include "ui/layout/scroll_box.h"

#include "core/colors.h"
#include "decode/borders.h"
#include "decode/text_style.h"
#include "decode/widget_state.h"

namespace zarn {

class ButtonBox;
class Control;
class ContainerBox;
struct ButtonLook;
struct ColorScheme;
struct Theme;

// The type role and colour of tokens "<prefix>-font" and "<prefix>-color" of `component`
// ("dialog", "headline": headline-small in on-surface); the body-medium role when the table
// names no role.
TextStyle dialogLookStyle(const Theme& theme, std::string_view component,
                          std::string_view prefix);

struct SurfaceLook {
    Color color = 0xFFECE6F0;
    std::optional<Color> tint; // laid over `color` by the elevation's share
    double elevation = 0;
    Color shadowColor = 0xFF000000;
    std::optional<OutlinedBorder> shape; // absent: corners of `radius`
    double radius = 0;
    // Only the top corners round (a sheet).
    bool topCornersOnly = false;
};

// Paints `look` as the container's decoration.
void applySurfaceLook(ContainerBox& box, const SurfaceLook& look);

// The barrier of a dialog: "barrierColor", else the theme's, else the scrim token at its
// opacity.
Color dialogBarrier(const Control& control, const Theme& theme, std::optional<Color> fromTheme);

// A scroll view inside a dialog (a scrollable content, the years of a date picker) that the
// mouse wheel moves.
class WheelScrollBox : public layout::ScrollBox {
public:
    using layout::ScrollBox::ScrollBox;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        if (maxScrollExtent() <= 0) {
            event->ignore();
            return;
        }
        const double step = event->pixelDelta().isNull() ? event->angleDelta().y() / 120.0 * 48
                                                         : event->pixelDelta().y();
        setScrollOffset(std::clamp(scrollOffset() - step, 0.0, double(maxScrollExtent())));
        event->accept();
    }
};

// Takes a picker's boxes down: the surface lets go of its child, then every box of `owned`
// (listed parents first) is detached and deleted, children first, and the surface last.
void deletePickerBoxes(ContainerBox* surface, std::vector<layout::RenderBox*>& owned);

// The look of a button inside a dialog or message drawn in `content` (label or icon and state
// layer) in `states`, with the focus ring: a text button (40 high, 12 at the sides) or, with
// `icon`, a 40 pixel round icon button.
ButtonLook flatButtonLook(const ColorScheme& scheme, Color content, WidgetStates states,
                          bool icon);

// Makes `button` a flat button labelled `label` (or showing the icon `iconName` when the label is
// empty) that runs `activate` on a click or Space or Enter, and repaints itself in `content` as
// its states change (call again to change the colour or label).
void setUpFlatButton(ButtonBox& button, const Theme& theme, const QString& label,
                     std::string_view iconName, Color content);

} // namespace zarn
