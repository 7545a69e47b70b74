/*
 * Runs an on/off switch on top of a shared toggle box. A build copies the control's attributes and
 * theme values into fields, and a refresh turns those fields and the current interaction states
 * into colours, sizes and an icon. A user's flip changes the value locally, starts the slide, and
 * then reports the value to the backend. Position and diameter are animated separately but end in
 * the same placement step, which reads the look stored on the box, so a refresh stores the look
 * before it places the thumb.
 */
#include "ui/controls/toggles/switch_control.h"

#include <algorithm>

#include <QtGui/QAccessible>

#include "core/control.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/icons.h"
#include "decode/named_choices.h"
#include "theme/theme.h"
#include "ui/controls/buttons/button_events.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/toggles/toggle_box.h"
#include "ui/host/mouse_cursors.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

constexpr const char* kTokens = "switch";

double token(const std::string& name, double fallback)
{
    return look::tokenNumber(kTokens, name, fallback);
}

QSizeF trackSize()
{
    return {token("track-width", 52), token("track-height", 32)};
}

} // namespace

// The events object takes a reference to the box's states, so m_box has to stay declared before
// m_events: members are initialised in declaration order.
SwitchControl::SwitchControl(ControlHost& host)
    : ControlElement(host), m_box(new ToggleBox()),
      m_events(std::make_unique<ButtonEvents>(host, m_box->states(), "Switch"))
{
    m_track = addTogglePart(m_box->face(), 0);
    m_thumb = addTogglePart(m_box->face(), 1);
    m_box->states().onChanged = [this] { refreshLook(); };
    m_events->onActivated = [this] { toggle(); };
    setUpMotion(m_slide, look::Duration::medium1, look::Easing::standard, m_box,
                [this] { placeThumb(); });
    setUpMotion(m_grow, look::Duration::short2, look::Easing::standard, m_box,
                [this] { placeThumb(); });
}

SwitchControl::~SwitchControl()
{
    // A step reaches into the box and its parts, so both motions end before the box is deleted.
    m_slide.stop();
    m_grow.stop();
    delete m_box;
}

layout::RenderBox* SwitchControl::box() const
{
    return m_box;
}

void SwitchControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("Switch build: ", controlId());
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    const SwitchTheme& themed = m_theme->components.switchTheme;

    // A build that brings back the value the user just set leaves the running slide alone, while a
    // different value jumps to its end without sliding.
    takeSlideValue(m_slide, m_value, control.attrBool("value", false));

    const bool disabled = context.parentDisabled || control.isDisabled();
    m_common.read(control, *m_theme, {themed.overlayColor, themed.splashRadius, themed.mouseCursor},
                  disabled, *m_box);
    m_width = control.attrDouble("width");
    m_height = control.attrDouble("height");
    // -1 marks an axis without a given size, and the box's layout keeps the face's own size there:
    // a width of 100 alone gives (100, -1), drawn 100 wide at the normal height.
    if (m_width || m_height)
        m_box->setStretch(QSizeF(m_width.value_or(-1), m_height.value_or(-1)));
    else
        m_box->setStretch(std::nullopt);

    // The control's property replaces the theme's as a whole. Where it has no colour for a state,
    // refreshLook uses the active or inactive colours or the tokens, not the theme's property.
    const auto stateColor = [&](const char* name, const StateProp<Color>& fallback) {
        auto own = parseWidgetStateColor(&scheme, control, name);
        return own ? own : fallback;
    };
    m_thumbColor = stateColor("thumbColor", themed.thumbColor);
    m_trackColor = stateColor("trackColor", themed.trackColor);
    m_outlineColor = stateColor("trackOutlineColor", themed.trackOutlineColor);
    m_outlineWidth = parseWidgetStateDouble(control, "trackOutlineWidth");
    if (!m_outlineWidth)
        m_outlineWidth = themed.trackOutlineWidth;
    m_thumbIcon = parseWidgetStateIcon(control);
    if (!m_thumbIcon)
        m_thumbIcon = themed.thumbIcon;
    m_activeColor = attrColor(control, "activeColor", &scheme);
    m_activeTrackColor = attrColor(control, "activeTrackColor", &scheme);
    m_inactiveThumbColor = attrColor(control, "inactiveThumbColor", &scheme);
    m_inactiveTrackColor = attrColor(control, "inactiveTrackColor", &scheme);
    // The states' onChanged runs refreshLook, so they are set only after the fields it reads are
    // filled.
    look::InteractionStates& states = m_box->states();
    states.setDisabled(disabled);
    states.setSelected(m_value);
    refreshLook();
    m_box->setAccessibility(QAccessible::CheckBox, m_common.label, m_value);
    m_events->update(control, {.click = false});
}

void SwitchControl::toggle()
{
    if (m_box->states().has(WidgetState::disabled))
        return;
    // The value flips before the slide, the states and the refresh, because refreshLook picks the
    // selected or unselected tokens from m_value.
    m_value = !m_value;
    const std::string text = m_value ? "true" : "false";
    runSlide(m_slide, m_value);
    m_box->states().setSelected(m_value);
    m_box->setAccessibility(QAccessible::CheckBox, m_common.label, m_value);
    refreshLook();
    backend().updateControlState(controlId(), {{"value", text}});
    backend().triggerControlEvent(controlId(), "change", text);
}

QRectF SwitchControl::thumbRect() const
{
    return m_thumb->mapRectToItem(m_box->face(), QRectF(0, 0, m_thumb->width(), m_thumb->height()));
}

void SwitchControl::placeThumb()
{
    const QSizeF face = m_box->look().face;
    const QSizeF track = trackSize();
    const QPointF trackAt((face.width() - track.width()) / 2, (face.height() - track.height()) / 2);
    const double t = m_slide.currentValue().toDouble();
    // The thumb's centre runs between the track's round ends.
    const double inset = track.height() / 2;
    // At the default sizes a 60 by 48 face puts the track at (4, 8) and the inset is 16, so the
    // centre runs from x 20 at t = 0 to x 40 at t = 1, with y at 24.
    const double cx = trackAt.x() + inset + t * (track.width() - 2 * inset);
    const double cy = face.height() / 2;
    const double d = m_grow.state() == QAbstractAnimation::Running
                         ? m_grow.currentValue().toDouble()
                         : m_thumbTarget;
    m_thumb->setPosition({cx - d / 2, cy - d / 2});
    m_thumb->setSize(QSizeF(d, d));
    if (m_icon) {
        const double size = m_icon->width();
        m_icon->setPosition({cx - size / 2, cy - size / 2});
    }
    // The state layer follows the thumb.
    ToggleLook look = m_box->look();
    // An empty splash has no circle to move. That is also the case before the first refreshLook,
    // when a step started by takeSlideValue can arrive while the box still holds its default look.
    const double r = look.splash.width() / 2;
    look.splash.moveCenter({cx, cy});
    if (r > 0)
        m_box->setLook(look);
}

void SwitchControl::refreshLook()
{
    if (!m_theme)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const WidgetStates states = m_box->states().visualStates();
    const bool disabled = states.contains(WidgetState::disabled);
    const bool pressed = states.contains(WidgetState::pressed);
    const std::string sel = m_value ? "selected-" : "unselected-";
    const std::string act = look::interactionTokenPrefix(states);
    const auto own = [&](const std::optional<WidgetStateProperty<Color>>& p) {
        return p ? p->resolve(states) : std::nullopt;
    };
    // The token for the exact interaction wins over the plain one: on and hovered, "track-color"
    // tries "selected-hover-track-color", then "selected-track-color". With neither, the colour is
    // 0, fully transparent.
    const auto stateToken = [&](const std::string& name) {
        return firstTokenColor(scheme, kTokens, {sel + act + name, sel + name}).value_or(0);
    };
    // An empty `opacity` derives the opacity token from the colour's name by swapping its last
    // word: "handle-color" while on reads "disabled-selected-handle-opacity". The track and its
    // outline name one shared token instead.
    const auto disabledToken = [&](const std::string& name, const std::string& opacity) {
        const std::string which = m_value ? "disabled-selected-" : "disabled-unselected-";
        return look::withOpacity(look::tokenColor(scheme, kTokens, which + name).value_or(0),
                                 token(opacity.empty() ? which + name.substr(0, name.rfind('-')) +
                                                             "-opacity"
                                                       : opacity,
                                       0.38));
    };

    // The track: filled, with an outline while off.
    Color track = disabled ? disabledToken("track-color", "disabled-track-opacity")
                           : stateToken("track-color");
    // Priority rises from the tokens to the active or inactive colour, which a disabled switch
    // ignores, and then to the per-state colour, which applies while disabled too.
    if (!disabled) {
        if (m_value && m_activeTrackColor)
            track = *m_activeTrackColor;
        if (!m_value && m_inactiveTrackColor)
            track = *m_inactiveTrackColor;
    }
    if (auto v = own(m_trackColor))
        track = *v;
    std::optional<BorderSide> outline;
    if (!m_value) {
        Color color = disabled ? disabledToken("track-outline-color", "disabled-track-opacity")
                               : stateToken("track-outline-color");
        if (auto v = own(m_outlineColor))
            color = *v;
        double width = token("track-outline-width", 2);
        if (m_outlineWidth)
            width = m_outlineWidth->resolve(states).value_or(width);
        if (width > 0)
            outline = BorderSide{color, width, -1.0, BorderStyle::solid};
    }

    // The thumb.
    Color thumb = disabled ? disabledToken("handle-color", "") : stateToken("handle-color");
    if (!disabled) {
        if (m_value && m_activeColor)
            thumb = *m_activeColor;
        if (!m_value && m_inactiveThumbColor)
            thumb = *m_inactiveThumbColor;
    }
    if (auto v = own(m_thumbColor))
        thumb = *v;
    std::optional<IconData> icon;
    if (m_thumbIcon)
        if (std::optional<std::string> name = m_thumbIcon->resolve(states))
            icon = parseIcon(*name);
    // An icon gives the same size for on and off; without one the name follows the value, as in
    // "unselected-handle-width". A press overrides both.
    const std::string size = icon ? "with-icon-handle-" : sel + "handle-";
    double diameter = pressed ? token("pressed-handle-width", 28) : token(size + "width", 24);
    if (diameter != m_thumbTarget) {
        // The first build has no earlier target and starts at the final size, so nothing grows on
        // appearing. Later changes start from the drawn width, so a press released halfway shrinks
        // from the size it had reached.
        const double from = m_thumbTarget > 0 ? m_thumb->width() : diameter;
        m_thumbTarget = diameter;
        m_grow.stop();
        m_grow.setStartValue(from);
        m_grow.setEndValue(diameter);
        m_grow.start();
    }
    if (icon && !m_icon) {
        m_icon = new IconBox(m_box->face());
        m_icon->setZ(2);
        input::setHitMode(m_icon, input::HitMode::ignoreSubtree);
    }
    if (m_icon) {
        m_icon->setVisible(icon.has_value());
        m_icon->setIcon(icon);
        const double iconSize = token(sel + "icon-size", 16);
        m_icon->setIconSize(iconSize);
        m_icon->layout(layout::BoxConstraints::tight({iconSize, iconSize}));
        m_icon->setColor(QColor::fromRgba(disabled ? disabledToken("icon-color", "")
                                                   : stateToken("icon-color")));
    }

    ToggleLook look;
    // At the default sizes and no density offset the face is 60 by 48; an offset of -1 on both
    // axes gives 56 by 44. The track keeps its size and is centred in it.
    look.face = densityAdjusted({trackSize().width() + 8, 48}, m_theme->visualDensity);
    const QSizeF trackDims = trackSize();
    const QRectF trackRect(QPointF((look.face.width() - trackDims.width()) / 2,
                                   (look.face.height() - trackDims.height()) / 2),
                           trackDims);
    m_track->setPosition(trackRect.topLeft());
    m_track->setSize(trackRect.size());
    BoxDecoration trackBox;
    trackBox.color = track;
    trackBox.borderRadius = BorderRadius::circular(trackDims.height() / 2);
    if (outline)
        trackBox.border = Border{*outline, *outline, *outline, *outline};
    m_track->setDecoration(trackBox);
    BoxDecoration thumbBox;
    thumbBox.color = thumb;
    thumbBox.borderRadius = BorderRadius::circular(14);
    m_thumb->setDecoration(thumbBox);

    // Without a given radius the state layer is 40 across by default. Its circle starts at the
    // origin, and placeThumb moves it onto the thumb once apply has stored the look.
    const double r = m_common.splashRadius.value_or(token("state-layer-size", 40) / 2);
    look.splash = QRectF(0, 0, 2 * r, 2 * r);
    look.stateLayer = m_common.stateLayer(scheme, kTokens, sel, states);
    look.focus = trackRect;
    look.focusRadius = trackDims.height() / 2;
    m_common.apply(*m_box, look, *m_theme, states);
    placeThumb();
}

} // namespace zarn
