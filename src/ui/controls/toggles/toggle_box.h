#pragma once
// The box shared by the checkbox, the switch and the radio: a face of a fixed size (the tap
// target) holding the control's own parts, a circular state layer and the focus ring, and an
// optional label on its left or right. The whole row is one pressable area with one set of
// interaction states (hover, press, keyboard focus, Space and Enter), so a tap on the label
// toggles as a tap on the face does. The face may be stretched to a given size.
//
// A tap on an enclosing list tile reaches the box through the click scope (ui/host/click_scope.h)
// and activates it as a tap does.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <QtCore/QRectF>

#include "core/colors.h"
#include "decode/text_style.h"
#include "decode/mouse_cursor.h"
#include "decode/visual_density.h"
#include "decode/widget_state.h"
#include "ui/look/look.h"
#include "ui/host/click_scope.h"
#include "ui/layout/render_box.h"

class QQuickScale;
class QVariantAnimation;

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn::look {
class InteractionStates;
}

namespace zarn {

class Control;
class TextBox;
class ToggleBox;
struct ToggleLook;
struct Theme;

// The first token of `component` among `names` (the most specific first) as a colour of
// `scheme`; absent when it has none of them.
std::optional<Color> firstTokenColor(const ColorScheme& scheme, std::string_view component,
                                     std::initializer_list<std::string> names);

// A toggle's label style: the theme's body text under the control's own style, on-surface where
// neither sets a colour, the theme's disabled colour while disabled.
TextStyle toggleLabelStyle(const Theme& theme, const std::optional<TextStyle>& own, bool disabled);

// A painted part of a toggle's face at `z` that the pointer passes through.
paint::DecoratedBoxItem* addTogglePart(QQuickItem* face, double z);

// A tap target grown or shrunk by a visual density: 4 pixels a step on each axis.
QSizeF densityAdjusted(QSizeF size, VisualDensity density);

// Sets up `animation` to run for `duration` along `easing`, calling `step` (while `context`
// lives) at each new value.
void setUpMotion(QVariantAnimation& animation, look::Duration duration, look::Easing easing,
                 const QObject* context, std::function<void()> step);

// A switch's slide between off (0) and on (1). `takeSlideValue` follows a value from the store:
// on a change (or before the first value) the slide is put at its end at once and `shown` takes
// the value. `runSlide` moves it from where it is to `on` (a toggle by the user).
void takeSlideValue(QVariantAnimation& slide, bool& shown, bool value);
void runSlide(QVariantAnimation& slide, bool on);

// What the checkbox, the switch and the radio read alike: the label, the state-layer colours,
// the splash radius and the cursor, each falling back on the theme's component value.
struct ToggleAttributes {
    QString label;
    std::optional<WidgetStateProperty<Color>> overlay;
    std::optional<Color> focusColor, hoverColor;
    std::optional<double> splashRadius;
    std::optional<MouseCursor> cursor;

    struct ThemeDefaults {
        const std::optional<WidgetStateProperty<Color>>& overlay;
        std::optional<double> splashRadius;
        const std::optional<WidgetStateProperty<MouseCursor>>& cursor;
    };
    // Reads the attributes of `control` and puts its label ("label", "labelPosition",
    // "labelStyle") on `box`.
    void read(const Control& control, const Theme& theme, ThemeDefaults defaults, bool disabled,
              ToggleBox& box);
    // The state layer in `states`: "overlayColor", else "hoverColor" or "focusColor", else the
    // tokens' `layer` + interaction + "state-layer-color" of `component` at its opacity; none
    // without an interaction.
    Color stateLayer(const ColorScheme& scheme, std::string_view component,
                     const std::string& layer, WidgetStates states) const;
    // Gives `look` the focus ring and label colour of `states` and sets it, and the cursor, on
    // `box`.
    void apply(ToggleBox& box, ToggleLook look, const Theme& theme, WidgetStates states) const;
};

// What the box shows around the control's parts in the current states.
struct ToggleLook {
    QSizeF face{48, 48};       // the tap target; the control's parts lie in it
    QRectF splash;             // the state layer's circle (face coordinates; empty: none)
    Color stateLayer = 0;      // already at the state's opacity
    QRectF focus;              // the focus ring's rectangle (face coordinates), drawn outside it
    double focusRadius = 0;
    std::optional<Color> focusRing; // shown while set
    Color label = 0xFF000000;  // the label's colour where its style sets none
    bool operator==(const ToggleLook&) const = default;
};

class ToggleBox : public layout::RenderBox, public ClickScopeTarget {
    Q_OBJECT
public:
    explicit ToggleBox(QQuickItem* parent = nullptr);
    ~ToggleBox() override;

    look::InteractionStates& states() const { return *m_states; }
    // The item the control's own parts go in (face coordinates, the face's size).
    QQuickItem* face() const { return m_face; }

    void setLook(const ToggleLook& look);
    const ToggleLook& look() const { return m_look; }

    // A label (empty: none) on the left or the right of the face.
    void setLabel(const QString& text, const TextStyle& style, bool left);
    TextBox* labelBox() const { return m_label; }

    // The face drawn stretched to fill `size` (absent: its own size).
    void setStretch(std::optional<QSizeF> size);

    // Role (a QAccessible::Role), name and check state for screen readers; `mixed` for a
    // tristate box showing neither.
    void setAccessibility(int role, const QString& name, std::optional<bool> checked,
                          bool mixed = false);

    // The face's rectangle in box coordinates.
    QRectF faceRect() const;

    // Keys the interaction states leave (arrows and the like) while the box has focus; true
    // when taken.
    std::function<bool(int key)> onKey;

    void activateFromScope() override;
    // A screen reader's press and toggle: a tap.
    Q_INVOKABLE void accessiblePressAction();
    Q_INVOKABLE void accessibleToggleAction();

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintLook();

    look::InteractionStates* m_states;
    QQuickItem* m_face;
    QQuickScale* m_scale = nullptr;
    paint::DecoratedBoxItem* m_stateLayer = nullptr;
    paint::DecoratedBoxItem* m_focusRing = nullptr;
    TextBox* m_label = nullptr;
    ToggleLook m_look;
    std::optional<QSizeF> m_stretch;
    bool m_hasLabel = false;
    bool m_labelLeft = false;
};

} // namespace zarn
