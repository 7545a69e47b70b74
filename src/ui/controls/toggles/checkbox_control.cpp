/*
 * Turns a checkbox's attributes and theme into a drawn box, and its activations into value
 * changes. build() reads the attributes into members, and refreshLook() works out colours and
 * geometry from those members and the interaction states, ending in placeMark(), which lays out
 * the strokes for the current animation progress. toggle() changes the value locally and starts
 * the animation before it tells the backend, so the control responds without waiting for a
 * rebuild. Throughout, an absent value means mixed and counts as selected for the look.
 */
#include "ui/controls/toggles/checkbox_control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <QtGui/QAccessible>

#include "core/control.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/named_choices.h"
#include "theme/theme.h"
#include "ui/controls/buttons/button_events.h"
#include "ui/controls/toggles/toggle_box.h"
#include "ui/host/control_host.h"
#include "ui/host/mouse_cursors.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

constexpr const char* kTokens = "checkbox";

// The check in the box's own 18-pixel square: a short stroke down to the corner, a long one up
// from it, each 2 pixels thick. The dash lies across the middle.
constexpr double kStroke = 2;
const QPointF kCheckStart(3.5, 9), kCheckCorner(7, 12.5), kCheckEnd(14.5, 5);
constexpr double kDashFrom = 4, kDashTo = 14;
// The share of the drawing the short stroke takes.
constexpr double kShortShare = 0.35;

// Places `stroke` from `from` towards `to`, drawn to the fraction `t` of its length.
void placeStroke(paint::DecoratedBoxItem* stroke, QPointF origin, QPointF from, QPointF to,
                 double t, double extend)
{
    // The item is a flat bar turned about the middle of its left edge, so it is moved up by half
    // its thickness to put that pivot exactly on `from`. The short stroke runs from (3.5, 9) to
    // (7, 12.5), which gives a length of about 4.95 and a turn of 45 degrees. `extend` lengthens
    // the bar only once drawing has begun, so at t = 0 it stays hidden.
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    const double shown = std::max(0.0, length * t + (t > 0 ? extend : 0));
    stroke->setVisible(shown > 0);
    stroke->setTransformOrigin(QQuickItem::Left);
    stroke->setPosition(origin + from - QPointF(0, kStroke / 2));
    stroke->setSize(QSizeF(shown, kStroke));
    stroke->setRotation(std::atan2(d.y(), d.x()) * 180 / M_PI);
}

} // namespace

std::optional<bool> checkboxValue(const Control& control, bool tristate)
{
    // Only the presence of the attribute is tested here; when it is there, the result is true or
    // false even for a tristate box.
    if (control.attrString("value"))
        return control.attrBool("value", false);
    return tristate ? std::nullopt : std::optional(false);
}

std::optional<bool> nextCheckboxValue(std::optional<bool> value, bool tristate)
{
    // Comparing an absent optional with false or true gives false, so mixed falls through to the
    // last line and becomes off. A tristate box thus goes false, true, absent, false; a plain one
    // alternates between the first two.
    if (value == false)
        return true;
    if (value == true && tristate)
        return std::nullopt;
    return false;
}

std::string checkboxValueText(std::optional<bool> value)
{
    return value ? (*value ? "true" : "false") : "";
}

// m_box is declared before m_events, so its states exist when the events object is given them. The
// two strokes are shared: the check uses both, the dash only m_long.
CheckboxControl::CheckboxControl(ControlHost& host)
    : ControlElement(host), m_box(new ToggleBox()),
      m_events(std::make_unique<ButtonEvents>(host, m_box->states(), "Checkbox"))
{
    m_container = addTogglePart(m_box->face(), 0);
    m_short = addTogglePart(m_box->face(), 1);
    m_long = addTogglePart(m_box->face(), 1);
    m_box->states().onChanged = [this] { refreshLook(); };
    m_events->onActivated = [this] { toggle(); };
    m_mark.setStartValue(0.0);
    m_mark.setEndValue(1.0);
    setUpMotion(m_mark, look::Duration::short3, look::Easing::emphasizedDecelerate, m_box,
                [this] { placeMark(); });
}

CheckboxControl::~CheckboxControl()
{
    // The animation stops before the box goes, because its callback places items that belong to
    // the box.
    m_mark.stop();
    delete m_box;
}

layout::RenderBox* CheckboxControl::box() const
{
    return m_box;
}

void CheckboxControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("Checkbox build: ", controlId());
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    const CheckboxTheme& themed = m_theme->components.checkbox;

    m_tristate = control.attrBool("tristate", false);
    const std::optional<bool> value = checkboxValue(control, m_tristate);
    // A value that differs from the shown one came from outside toggle(), so the mark jumps to its
    // finished state. After a toggle() the members already hold the new value, so a rebuild that
    // brings the same value back leaves the running animation alone.
    if (value != m_value) {
        m_value = value;
        m_mark.stop();
        m_mark.setCurrentTime(m_mark.duration());
    }

    const bool disabled = context.parentDisabled || control.isDisabled();
    m_common.read(control, *m_theme, {themed.overlayColor, themed.splashRadius, themed.mouseCursor},
                  disabled, *m_box);

    // For shape, side and fill the control's own attribute wins and the theme's is the fallback.
    // If neither is set the member stays absent, and refreshLook() uses the tokens.
    m_shape = parseOutlinedBorder(control, "shape");
    if (!m_shape)
        m_shape = themed.shape;
    m_side = parseWidgetStateBorderSide(&scheme, control, "borderSide");
    if (!m_side && themed.borderSide)
        m_side = WidgetStateBorderSide::all(*themed.borderSide);
    m_fill = parseWidgetStateColor(&scheme, control, "fillColor");
    if (!m_fill)
        m_fill = themed.fillColor;
    m_activeColor = attrColor(control, "activeColor", &scheme);
    m_checkColor = attrColor(control, "checkColor", &scheme);
    // The theme's check colour is resolved for the selected state alone, so hover or focus does
    // not alter it.
    if (!m_checkColor && themed.checkColor)
        m_checkColor = themed.checkColor->resolve(WidgetState::selected);
    m_density = parseVisualDensity(choiceText(control.findAttr("visualDensity")))
                    .value_or(themed.visualDensity.value_or(m_theme->visualDensity));

    look::InteractionStates& states = m_box->states();
    // The states are set after the attributes are read, since a state change can run refreshLook()
    // through onChanged. The direct call below covers a rebuild in which only attributes changed.
    states.setDisabled(disabled);
    states.setError(control.attrBool("isError", false));
    states.setSelected(m_value.value_or(true));
    refreshLook();
    updateAccessibility();
    m_events->update(control, {.click = false});
}

void CheckboxControl::toggle()
{
    if (m_box->states().has(WidgetState::disabled))
        return;
    m_value = nextCheckboxValue(m_value, m_tristate);
    const std::string text = checkboxValueText(m_value);
    m_box->states().setSelected(m_value.value_or(true));
    // Stopping first makes start() begin again from 0 even if the previous mark was still being
    // drawn.
    m_mark.stop();
    m_mark.start();
    refreshLook();
    updateAccessibility();
    // The value is written before the event is sent, so the state is already updated when "change"
    // goes out. For mixed, both carry the empty text.
    backend().updateControlState(controlId(), {{"value", text}});
    backend().triggerControlEvent(controlId(), "change", text);
}

void CheckboxControl::updateAccessibility()
{
    QString name = QString::fromStdString(
        host().control() ? host().control()->attrString("semanticsLabel", "") : std::string());
    // The control's "semanticsLabel" leads and the visible label is the fallback. Mixed is
    // reported as not checked, with the last argument set.
    if (name.isEmpty())
        name = m_common.label;
    m_box->setAccessibility(QAccessible::CheckBox, name, m_value.value_or(false),
                            !m_value.has_value());
}

void CheckboxControl::placeMark()
{
    const QSizeF face = m_box->look().face;
    const double size = look::tokenNumber(kTokens, "container-size", 18);
    const QPointF origin((face.width() - size) / 2, (face.height() - size) / 2);
    // Off ignores the animation, so turning the box off hides the mark at once instead of drawing
    // it backwards.
    const double p = m_value == false ? 0 : m_mark.currentValue().toDouble();
    if (m_value == true) {
        // The strokes are drawn one after the other: the short one is complete at p = 0.35, and at
        // p = 0.675 the long one is half drawn, (0.675 - 0.35) / 0.65 = 0.5. The extra half
        // thickness on the short stroke closes the corner where they meet.
        placeStroke(m_short, origin, kCheckStart, kCheckCorner, std::min(1.0, p / kShortShare),
                    kStroke / 2);
        placeStroke(m_long, origin, kCheckCorner,
                    kCheckEnd, std::clamp((p - kShortShare) / (1 - kShortShare), 0.0, 1.0), 0);
    } else if (!m_value) {
        // The dash grows from the middle.
        const double half = (kDashTo - kDashFrom) / 2 * p;
        // The growth is in the end points, so the stroke itself is drawn whole. At p = 0.5, half
        // is 2.5 and the dash runs from 6.5 to 11.5 around the middle at 9.
        const double mid = (kDashFrom + kDashTo) / 2;
        placeStroke(m_long, origin, {mid - half, size / 2}, {mid + half, size / 2}, p > 0 ? 1 : 0, 0);
        m_short->setVisible(false);
    } else {
        m_short->setVisible(false);
        m_long->setVisible(false);
    }
}

void CheckboxControl::refreshLook()
{
    // A state change can arrive before the first build(), when there is no theme to take colours
    // from.
    if (!m_theme)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const look::InteractionStates& interaction = m_box->states();
    const WidgetStates states = interaction.visualStates();
    const bool disabled = states.contains(WidgetState::disabled);
    // Disabled wins over error, so a disabled box never takes error tokens.
    const bool error = states.contains(WidgetState::error) && !disabled;
    const bool selected = m_value.value_or(true);
    const std::string sel = selected ? "selected-" : "unselected-";
    const std::string err = error ? "error-" : "";
    const std::string act = look::interactionTokenPrefix(states);
    const auto own = [&](const std::optional<WidgetStateProperty<Color>>& p) {
        return p ? p->resolve(states) : std::nullopt;
    };

    // The box: filled when selected, outlined when not.
    const double size = look::tokenNumber(kTokens, "container-size", 18);
    std::optional<Color> fill;
    std::optional<BorderSide> outline;
    Color mark = 0;
    if (selected) {
        if (disabled) {
            fill = look::withOpacity(
                look::tokenColor(scheme, kTokens, "selected-disabled-container-color").value_or(0),
                look::tokenNumber(kTokens, "selected-disabled-container-opacity", 0.38));
            mark = look::tokenColor(scheme, kTokens, "selected-disabled-icon-color").value_or(0);
        } else {
            // The names go from most to least specific: first the interaction part is dropped,
            // then the error part. An unselected outline below also tries the interaction without
            // the error.
            fill = firstTokenColor(scheme, kTokens,
                                   {sel + err + act + "container-color",
                                    sel + err + "container-color", sel + "container-color"});
            // The active colour gives way to the error colour, while the check colour further down
            // applies in both cases.
            if (m_activeColor && !error)
                fill = m_activeColor;
            mark = firstTokenColor(scheme, kTokens,
                                   {sel + err + act + "icon-color", sel + err + "icon-color",
                                    sel + "icon-color"})
                       .value_or(0xFFFFFFFF);
            if (m_checkColor)
                mark = *m_checkColor;
        }
    } else {
        Color color = 0;
        if (disabled)
            color = look::withOpacity(
                look::tokenColor(scheme, kTokens, "unselected-disabled-outline-color").value_or(0),
                look::tokenNumber(kTokens, "unselected-disabled-container-opacity", 0.38));
        else
            color = firstTokenColor(scheme, kTokens,
                                    {sel + err + act + "outline-color", sel + err + "outline-color",
                                     sel + act + "outline-color", sel + "outline-color"})
                        .value_or(0xFF49454F);
        const double width = look::tokenNumber(
            kTokens, sel + (disabled ? "disabled-" : act) + "outline-width",
            look::tokenNumber(kTokens, "unselected-outline-width", 2));
        outline = BorderSide{color, width, -1.0, BorderStyle::solid};
    }
    // The per-state fill overrides the token and active colours, including in error, and can fill
    // an unselected box. It does not apply when disabled.
    if (auto v = own(m_fill); v && !disabled)
        fill = v;
    if (m_side) {
        // A given side replaces the token outline in every state, disabled and selected included.
        // A side of style none or without a positive width removes the outline altogether.
        BorderSide side = resolveBorderSide(*m_side, states);
        outline = side.style == BorderStyle::none || side.width <= 0 ? std::nullopt
                                                                     : std::optional(side);
    }

    BoxDecoration box;
    box.color = fill;
    double radius = look::tokenNumber(kTokens, "container-shape", 2);
    // Circle and stadium both round by half the box, 9 for a size of 18. Other shapes use their
    // top left radius for all four corners.
    if (m_shape)
        radius = m_shape->kind == OutlinedBorderKind::circle ||
                         m_shape->kind == OutlinedBorderKind::stadium
                     ? size / 2
                     : m_shape->radius.topLeft;
    box.borderRadius = BorderRadius::circular(radius);
    if (outline) {
        BorderSide side = *outline;
        // The alignment is fixed here whatever the given side asks for.
        side.strokeAlignment = -1;
        box.border = Border{side, side, side, side};
    }

    ToggleLook look;
    look.face = densityAdjusted({48, 48}, m_density);
    // Everything is centred on the face. On a face of 48 by 48 the centre is (24, 24), an 18-pixel
    // box starts at (15, 15), and a splash radius of 20 covers 4 to 44 each way.
    const QPointF centre(look.face.width() / 2, look.face.height() / 2);
    m_container->setPosition(centre - QPointF(size / 2, size / 2));
    m_container->setSize(QSizeF(size, size));
    m_container->setDecoration(box);
    for (paint::DecoratedBoxItem* stroke : {m_short, m_long}) {
        BoxDecoration decoration;
        decoration.color = mark;
        decoration.borderRadius = BorderRadius::circular(kStroke / 2);
        stroke->setDecoration(decoration);
    }

    const double layerSize = look::tokenNumber(kTokens, "state-layer-size", 40);
    const double r = m_common.splashRadius.value_or(layerSize / 2);
    look.splash = QRectF(centre - QPointF(r, r), QSizeF(2 * r, 2 * r));
    look.stateLayer = m_common.stateLayer(scheme, kTokens, error ? "error-" : sel, states);
    look.focus = look.splash;
    look.focusRadius = r;
    m_common.apply(*m_box, look, *m_theme, states);
    // placeMark() reads the face size back from m_box->look(), so it has to follow apply().
    placeMark();
}

} // namespace zarn
