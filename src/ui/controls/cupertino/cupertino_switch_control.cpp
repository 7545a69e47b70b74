/*
 * Draws an iOS switch from a track, a thumb and a shadow on the face of a ToggleBox, and flips it
 * on activation. build() reads the attributes into members, and refreshLook() resolves them
 * against the box's current states, running again on each state change. placeThumb() alone sets
 * the thumb's geometry, from the slide and stretch animations, on each of their frames. toggle()
 * is the user's path: it changes the value, starts the slide and tells the backend, whereas a
 * value arriving through build() sends no event.
 */
#include "ui/controls/cupertino/cupertino_switch_control.h"

#include <algorithm>

#include <QtGui/QAccessible>

#include "core/control.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "theme/theme.h"
#include "ui/controls/buttons/button_events.h"
#include "ui/host/mouse_cursors.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/cupertino_look.h"
#include "ui/look/interaction_states.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

const QSizeF kTrack(look::kSwitchTrackWidth, look::kSwitchTrackHeight);
const QSizeF kFace(look::kSwitchFaceWidth, look::kSwitchFaceHeight);

// Centres the track in a face of the given size. A face smaller than the track gives a negative
// origin, so the track then sticks out equally on both sides.
QRectF trackIn(QSizeF face)
{
    return QRectF(QPointF((face.width() - kTrack.width()) / 2,
                          (face.height() - kTrack.height()) / 2),
                  kTrack);
}

} // namespace

CupertinoSwitchControl::CupertinoSwitchControl(ControlHost& host)
    : ControlElement(host), m_box(new ToggleBox()),
      m_events(std::make_unique<ButtonEvents>(host, m_box->states(), "CupertinoSwitch"))
{
    m_track = addTogglePart(m_box->face(), 0);
    m_thumb = addTogglePart(m_box->face(), 1);
    m_shadow = new look::ThumbShadowItem(m_box->face());
    // Lies between the 0 given for the track and the 1 given for the thumb, so the shadow falls on
    // the track but stays under the thumb.
    m_shadow->setZ(0.5);
    input::setHitMode(m_shadow, input::HitMode::ignoreSubtree);
    m_box->states().onChanged = [this] { refreshLook(); };
    m_events->onActivated = [this] { toggle(); };
    for (QVariantAnimation* motion : {&m_slide, &m_stretch}) {
        motion->setDuration(look::kToggleMotionMs);
        motion->setEasingCurve(QEasingCurve::OutCubic);
        // The box is the context object, so these connections end with it and placeThumb() is not
        // called for deleted parts.
        QObject::connect(motion, &QVariantAnimation::valueChanged, m_box,
                         [this] { placeThumb(); });
    }
}

CupertinoSwitchControl::~CupertinoSwitchControl()
{
    // The motions stop before the box goes, because their frames move items that belong to it.
    m_slide.stop();
    m_stretch.stop();
    delete m_box;
}

layout::RenderBox* CupertinoSwitchControl::box() const
{
    return m_box;
}

void CupertinoSwitchControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("CupertinoSwitch build: ", controlId());
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    const SwitchTheme& themed = m_theme->components.switchTheme;

    takeSlideValue(m_slide, m_value, control.attrBool("value", false));
    const bool disabled = context.parentDisabled || control.isDisabled();
    m_common.read(control, *m_theme, {themed.overlayColor, themed.splashRadius, themed.mouseCursor},
                  disabled, *m_box);
    const std::optional<double> width = control.attrDouble("width");
    const std::optional<double> height = control.attrDouble("height");
    // With only one of the two sizes given, -1 marks the other as not set: a width of 80 alone
    // becomes (80, -1).
    m_box->setStretch(width || height ? std::optional(QSizeF(width.value_or(-1), height.value_or(-1)))
                                      : std::nullopt);

    m_thumbColor = parseWidgetStateColor(&scheme, control, "thumbColor");
    m_trackColor = parseWidgetStateColor(&scheme, control, "trackColor");
    m_outlineColor = parseWidgetStateColor(&scheme, control, "trackOutlineColor");
    m_outlineWidth = parseWidgetStateDouble(control, "trackOutlineWidth");
    m_activeTrackColor = attrColor(control, "activeTrackColor", &scheme);
    // "activeColor" is only the fallback; "activeTrackColor" wins when both are given.
    if (!m_activeTrackColor)
        m_activeTrackColor = attrColor(control, "activeColor", &scheme);
    m_inactiveTrackColor = attrColor(control, "inactiveTrackColor", &scheme);
    m_inactiveThumbColor = attrColor(control, "inactiveThumbColor", &scheme);
    look::InteractionStates& states = m_box->states();
    states.setDisabled(disabled);
    states.setSelected(m_value);
    // Called directly as well, since the theme and colours may have changed while no state did,
    // and then a state change alone would not bring the new look.
    refreshLook();
    m_box->setAccessibility(QAccessible::CheckBox, m_common.label, m_value);
    m_events->update(control, {.click = false});
}

void CupertinoSwitchControl::toggle()
{
    if (m_box->states().has(WidgetState::disabled))
        return;
    // Changes before setSelected(), because a state change leads to refreshLook(), which picks its
    // colours by m_value.
    m_value = !m_value;
    const std::string text = m_value ? "true" : "false";
    runSlide(m_slide, m_value);
    m_box->states().setSelected(m_value);
    m_box->setAccessibility(QAccessible::CheckBox, m_common.label, m_value);
    refreshLook();
    // The new value is stored before the event goes out, so that a handler of "change" finds it in
    // place.
    backend().updateControlState(controlId(), {{"value", text}});
    backend().triggerControlEvent(controlId(), "change", text);
}

QRectF CupertinoSwitchControl::trackRect() const
{
    return QRectF(m_track->position(), m_track->size());
}

QRectF CupertinoSwitchControl::thumbRect() const
{
    return QRectF(m_thumb->position(), m_thumb->size());
}

// Works out the thumb's rectangle from the slide position t (0 to 1) and the extra width, then
// gives the shadow the same rectangle. The face comes from the box's look, so a look must have
// been set first.
void CupertinoSwitchControl::placeThumb()
{
    const QRectF track = trackIn(m_box->look().face);
    const double inset = (kTrack.height() - look::kSwitchThumb) / 2;
    const double t = m_slide.currentValue().toDouble();
    // Outside a running stretch the target is the width that holds; before the first press the
    // animation has no value of its own yet.
    const double extra = m_stretch.state() == QAbstractAnimation::Running
                             ? m_stretch.currentValue().toDouble()
                             : m_stretchTarget;
    // With a 51 by 31 track and a 27-pixel thumb the inset is 2, so x runs from 2 to 22 past the
    // track's left. With 5 extra pixels the far end is 17, which keeps the thumb's right edge at
    // 49.
    const double w = look::kSwitchThumb + extra;
    // The thumb runs between the track's ends; stretched, it grows towards the middle.
    const double x = track.left() + inset + t * (track.width() - 2 * inset - w);
    m_thumb->setPosition({x, track.top() + inset});
    m_thumb->setSize({w, look::kSwitchThumb});
    m_shadow->setPosition(m_thumb->position());
    m_shadow->setSize(m_thumb->size());
}

void CupertinoSwitchControl::refreshLook()
{
    if (!m_theme)
        return;
    const look::CupertinoPalette& ios = look::cupertinoPalette(m_theme->brightness);
    const WidgetStates states = m_box->states().visualStates();
    const bool disabled = states.contains(WidgetState::disabled);
    // Gives no colour both when the attribute is missing and when it says nothing for the current
    // states, so the fill chosen before then stays.
    const auto own = [&](const std::optional<WidgetStateProperty<Color>>& p) {
        return p ? p->resolve(states) : std::nullopt;
    };
    const Color active = m_activeTrackColor.value_or(ios.systemGreen);
    m_trackFill = m_value ? active : m_inactiveTrackColor.value_or(ios.secondarySystemFill);
    if (auto v = own(m_trackColor))
        m_trackFill = *v;
    m_thumbFill = m_value ? ios.white : m_inactiveThumbColor.value_or(ios.white);
    if (auto v = own(m_thumbColor))
        m_thumbFill = *v;

    const QRectF track = trackIn(kFace);
    m_track->setPosition(track.topLeft());
    m_track->setSize(track.size());
    BoxDecoration trackBox;
    trackBox.color = m_trackFill;
    trackBox.borderRadius = BorderRadius::circular(track.height() / 2);
    // Either attribute asks for an outline. A colour alone gives a width of 1; a width alone
    // leaves the colour transparent, and so draws nothing.
    if (m_outlineColor || m_outlineWidth) {
        const Color color = own(m_outlineColor).value_or(0);
        const double width =
            m_outlineWidth ? m_outlineWidth->resolve(states).value_or(0) : 1;
        if (width > 0 && colorAlpha(color) > 0) {
            const BorderSide side{color, width, -1.0, BorderStyle::solid};
            trackBox.border = Border{side, side, side, side};
        }
    }
    m_track->setDecoration(trackBox);
    BoxDecoration thumbBox;
    thumbBox.color = m_thumbFill;
    thumbBox.borderRadius = BorderRadius::circular(look::kSwitchThumb / 2);
    m_thumb->setDecoration(thumbBox);

    const double stretch = states.contains(WidgetState::pressed) ? look::kSwitchThumbStretch : 0;
    // This method also runs for hover, focus and theme changes; comparing with the last target
    // keeps those from starting the stretch again.
    if (stretch != m_stretchTarget) {
        m_stretch.stop();
        m_stretch.setStartValue(m_stretchTarget);
        m_stretch.setEndValue(stretch);
        m_stretchTarget = stretch;
        m_stretch.start();
    }

    ToggleLook look;
    look.face = kFace;
    look.focus = track;
    look.focusRadius = track.height() / 2;
    if (states.contains(WidgetState::focused) && !disabled)
        look.focusRing = m_common.focusColor.value_or(look::focusRingFor(active));
    look.label = disabled ? m_theme->colors.disabled : ios.label;
    m_box->setLook(look);
    m_box->face()->setOpacity(disabled ? look::kDisabledControlOpacity : 1);
    m_box->states().setCursor(m_common.cursor ? std::optional(toQtCursorShape(*m_common.cursor))
                                              : std::nullopt);
    // Comes last because it reads the face from the look set above, and because a changed stretch
    // target must reach the thumb.
    placeThumb();
}

} // namespace zarn
