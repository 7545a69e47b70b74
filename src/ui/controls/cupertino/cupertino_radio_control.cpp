/*
 * Draws a radio as a ring with a growing dot, or as a check mark, on top of the state and parts it
 * inherits from RadioControl. Its build reads the extra attributes and hands over to the base
 * build; refreshLook then turns theme, colours and widget states into decorations and finishes
 * with placeDot, which sets the geometry. The ring, dot and check share one circle centred in the
 * face.
 */
#include "ui/controls/cupertino/cupertino_radio_control.h"

#include "core/control.h"
#include "decode/icons.h"
#include "theme/theme.h"
#include "ui/controls/text/icon_box.h"
#include "ui/host/mouse_cursors.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/cupertino_look.h"
#include "ui/look/interaction_states.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

const QSizeF kFace(look::kToggleTapTarget, look::kToggleTapTarget);
constexpr double kCheckSize = 14;

// Halving the leftover space on each axis centres the circle; a face 10 wider than the circle puts
// it 5 from the left.
QRectF circleIn(QSizeF face)
{
    const double s = look::kRadioSize;
    return QRectF((face.width() - s) / 2, (face.height() - s) / 2, s, s);
}

} // namespace

CupertinoRadioControl::CupertinoRadioControl(ControlHost& host)
    : RadioControl(host, "CupertinoRadio")
{
}

void CupertinoRadioControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const ColorScheme& scheme = (context.theme ? context.theme : defaultTheme(context.brightness))
                                    ->colorScheme;
    // These fields are set before the base build, so that refreshLook finds the new values if it
    // runs from there.
    m_inactiveColor = attrColor(control, "inactiveColor", &scheme);
    m_checkmarkStyle = control.attrBool("useCheckmarkStyle", false);
    // The check is made on first use and then kept; placeDot hides it if the style is turned off
    // later. It ignores pointer hits, leaving them to what lies beneath.
    if (m_checkmarkStyle && !m_check) {
        m_check = new IconBox(m_box->face());
        m_check->setZ(2);
        input::setHitMode(m_check, input::HitMode::ignoreSubtree);
    }
    RadioControl::build(model, context);
}

QRectF CupertinoRadioControl::circleRect() const
{
    return QRectF(m_ring->position(), m_ring->size());
}

const std::optional<BoxDecoration>& CupertinoRadioControl::circleLook() const
{
    return m_ring->decoration();
}

QRectF CupertinoRadioControl::dotRect() const
{
    // Qt Quick's isVisible() is the effective visibility, so a hidden ancestor gives an empty
    // rectangle too.
    return m_dot->isVisible() ? QRectF(m_dot->position(), m_dot->size()) : QRectF();
}

std::optional<Color> CupertinoRadioControl::checkColor() const
{
    if (!m_check || !m_check->isVisible())
        return std::nullopt;
    return m_check->color().rgba();
}

void CupertinoRadioControl::placeDot()
{
    const QRectF circle = circleIn(m_box->look().face);
    m_ring->setPosition(circle.topLeft());
    m_ring->setSize(circle.size());
    // The dot's diameter follows the grow animation: at 0.5 it is half of kRadioDot, and moving it
    // back by d / 2 keeps it centred. In check style, or when not selected, t is 0 and the dot is
    // hidden.
    const double t = m_selected && !m_checkmarkStyle ? m_grow.currentValue().toDouble() : 0;
    const double d = look::kRadioDot * t;
    m_dot->setVisible(d > 0);
    m_dot->setPosition(circle.center() - QPointF(d / 2, d / 2));
    m_dot->setSize(QSizeF(d, d));
    if (m_check) {
        m_check->setVisible(m_checkmarkStyle && m_selected);
        m_check->layout(layout::BoxConstraints::tight({kCheckSize, kCheckSize}));
        m_check->setPosition(circle.center() - QPointF(kCheckSize / 2, kCheckSize / 2));
    }
}

void CupertinoRadioControl::refreshLook()
{
    // There is nothing to resolve colours from until a theme has been set.
    if (!m_theme)
        return;
    const look::CupertinoPalette& ios = look::cupertinoPalette(m_theme->brightness);
    const WidgetStates states = m_box->states().visualStates();
    const bool disabled = states.contains(WidgetState::disabled);
    const Color active = m_activeColor.value_or(*m_theme->colorScheme.primary);
    // White on an own accent; on the theme's, its contrasting colour.
    Color dot = m_activeColor ? ios.white : m_theme->cupertino.primaryContrastingColor;
    // A fill colour that resolves for the current states overrides the dot colour chosen above; if
    // it resolves to nothing, that choice stands. The check further down takes the accent instead.
    if (m_fill)
        if (auto own = m_fill->resolve(states))
            dot = *own;

    // Selected: the accent colour with the dot; the check style draws the check alone.
    BoxDecoration circle;
    circle.borderRadius = BorderRadius::circular(look::kRadioSize / 2);
    // Three cases: selected with a dot fills the circle and has no border; unselected has its own
    // fill and a grey border; check style sets neither, so the ring paints nothing whether
    // selected or not.
    if (m_selected && !m_checkmarkStyle) {
        circle.color = active;
    } else if (!m_checkmarkStyle) {
        circle.color = m_inactiveColor.value_or(
            m_theme->brightness == Brightness::dark ? ios.tertiarySystemFill : ios.white);
        const BorderSide side{ios.systemGrey4, 1, -1.0, BorderStyle::solid};
        circle.border = Border{side, side, side, side};
    }
    m_ring->setDecoration(circle);
    BoxDecoration inner;
    inner.color = dot;
    inner.borderRadius = BorderRadius::circular(look::kRadioDot / 2);
    m_dot->setDecoration(inner);
    if (m_check) {
        m_check->setIcon(parseIcon("cupertino_checkmark"));
        m_check->setIconSize(kCheckSize);
        m_check->setColor(QColor::fromRgba(active));
    }

    ToggleLook look;
    look.face = kFace;
    look.focus = circleIn(kFace);
    look.focusRadius = look::kRadioSize / 2;
    // The focus ring is left out while disabled, even if the focused state is still set.
    if (states.contains(WidgetState::focused) && !disabled)
        look.focusRing = m_common.focusColor.value_or(look::focusRingFor(active));
    look.label = disabled ? m_theme->colors.disabled : ios.label;
    m_box->setLook(look);
    // Opacity is set on the face, so the check, which is its child, fades with it. The label gets
    // a disabled colour instead.
    m_box->face()->setOpacity(disabled ? look::kDisabledControlOpacity : 1);
    m_box->states().setCursor(m_common.cursor ? std::optional(toQtCursorShape(*m_common.cursor))
                                              : std::nullopt);
    // Comes last because placeDot reads the face size from the look just given to m_box.
    placeDot();
}

} // namespace zarn
