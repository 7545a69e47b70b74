/*
 * Keeps a checkbox value of true, false or mixed and draws it as a decorated box with a mark icon
 * on top. build copies the control's attributes and the theme into members. refreshLook then
 * derives the whole picture from those members and the box's interaction states, so it can run at
 * any time after the first build. A press arrives through m_events and runs toggle, which advances
 * the value, redraws, updates the accessible state and reports to the backend. Interaction state
 * changes redraw through the same refreshLook.
 */
#include "ui/controls/cupertino/cupertino_checkbox_control.h"

#include <QtGui/QAccessible>

#include "core/control.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/icons.h"
#include "theme/theme.h"
#include "ui/controls/buttons/button_events.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/toggles/checkbox_control.h"
#include "ui/host/mouse_cursors.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/cupertino_look.h"
#include "ui/look/interaction_states.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

const QSizeF kFace(look::kToggleTapTarget, look::kToggleTapTarget);
// The check and the dash fill most of the box.
constexpr double kMarkSize = 12;

// Centres the box in the face. With a box of 14, a face of 44 would put its corner at (44 - 14) /
// 2 = 15 on both axes.
QRectF boxIn(QSizeF face)
{
    const double s = look::kCheckboxSize;
    return QRectF((face.width() - s) / 2, (face.height() - s) / 2, s, s);
}

} // namespace

CupertinoCheckboxControl::CupertinoCheckboxControl(ControlHost& host)
    : ControlElement(host), m_box(new ToggleBox()),
      m_events(std::make_unique<ButtonEvents>(host, m_box->states(), "CupertinoCheckbox"))
{
    m_container = addTogglePart(m_box->face(), 0);
    m_mark = new IconBox(m_box->face());
    // The mark is a sibling of the container inside the face, so it needs the higher z to show
    // over the fill. It takes no hits itself, which leaves presses on it to the face.
    m_mark->setZ(1);
    input::setHitMode(m_mark, input::HitMode::ignoreSubtree);
    // Any state change redraws everything, and this can fire before the first build, which is why
    // refreshLook checks m_theme.
    m_box->states().onChanged = [this] { refreshLook(); };
    m_events->onActivated = [this] { toggle(); };
}

CupertinoCheckboxControl::~CupertinoCheckboxControl()
{
    delete m_box;
}

layout::RenderBox* CupertinoCheckboxControl::box() const
{
    return m_box;
}

QRectF CupertinoCheckboxControl::boxRect() const
{
    return QRectF(m_container->position(), m_container->size());
}

const std::optional<BoxDecoration>& CupertinoCheckboxControl::boxLook() const
{
    return m_container->decoration();
}

std::optional<Color> CupertinoCheckboxControl::markColor() const
{
    if (!m_mark->isVisible())
        return std::nullopt;
    return m_mark->color().rgba();
}

// Everything refreshLook reads is stored before the interaction states are touched, because
// setting a state can itself redraw through onChanged. The value is taken from the control on each
// build and replaces what toggle left, so toggle has to write its result back.
void CupertinoCheckboxControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("CupertinoCheckbox build: ", controlId());
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    const CheckboxTheme& themed = m_theme->components.checkbox;

    m_tristate = control.attrBool("tristate", false);
    m_value = checkboxValue(control, m_tristate);
    const bool disabled = context.parentDisabled || control.isDisabled();
    m_common.read(control, *m_theme, {themed.overlayColor, std::nullopt, themed.mouseCursor},
                  disabled, *m_box);
    m_semanticsLabel = QString::fromStdString(control.attrString("semanticsLabel", ""));
    // For shape, edge and fill the control's own attribute wins and the checkbox theme only fills
    // the gap. When both are absent the member stays empty and refreshLook uses the iOS default.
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

    look::InteractionStates& states = m_box->states();
    states.setDisabled(disabled);
    // Mixed counts as selected, as it does in refreshLook, so state-dependent colours resolve
    // alike for a check and a dash.
    states.setSelected(m_value.value_or(true));
    refreshLook();
    updateAccessibility();
    // The click option is off; toggle reports a press as "change" instead.
    m_events->update(control, {.click = false});
}

// Does nothing while disabled. Otherwise the new value shows at once, without waiting for a
// rebuild.
void CupertinoCheckboxControl::toggle()
{
    if (m_box->states().has(WidgetState::disabled))
        return;
    m_value = nextCheckboxValue(m_value, m_tristate);
    const std::string text = checkboxValueText(m_value);
    m_box->states().setSelected(m_value.value_or(true));
    // True and mixed both set the selected state to true, so the state alone cannot tell a check
    // from a dash. This explicit redraw covers a step between the two.
    refreshLook();
    updateAccessibility();
    // The value is written before "change" is sent, so the control's state is already up to date
    // when the event goes out.
    backend().updateControlState(controlId(), {{"value", text}});
    backend().triggerControlEvent(controlId(), "change", text);
}

// Unlike the look, this reports mixed as not checked and passes the mixed flag separately. The
// semantics label, when not empty, replaces the visible label.
void CupertinoCheckboxControl::updateAccessibility()
{
    m_box->setAccessibility(QAccessible::CheckBox,
                            m_semanticsLabel.isEmpty() ? m_common.label : m_semanticsLabel,
                            m_value.value_or(false), !m_value.has_value());
}

void CupertinoCheckboxControl::refreshLook()
{
    if (!m_theme)
        return;
    const look::CupertinoPalette& ios = look::cupertinoPalette(m_theme->brightness);
    const WidgetStates states = m_box->states().visualStates();
    const bool disabled = states.contains(WidgetState::disabled);
    const bool selected = m_value.value_or(true);
    const Color active = m_activeColor.value_or(*m_theme->colorScheme.primary);

    // On (or mixed): filled in the accent colour. Off: the background colour with a grey edge.
    BoxDecoration box;
    box.color = selected ? active
                         : (m_theme->brightness == Brightness::dark ? ios.tertiarySystemFill
                                                                    : ios.white);
    // A fill that has no colour for the current states leaves the default chosen above in place.
    if (m_fill)
        if (auto own = m_fill->resolve(states))
            box.color = own;
    std::optional<BorderSide> side;
    if (!selected)
        side = BorderSide{ios.systemGrey4, 1, -1.0, BorderStyle::solid};
    // A custom edge replaces the grey one and also shows while selected, when there is no default
    // edge. A resolved style of none or a width of 0 removes the edge altogether, the grey one
    // included.
    if (m_side) {
        const BorderSide own = resolveBorderSide(*m_side, states);
        side = own.style == BorderStyle::none || own.width <= 0 ? std::nullopt
                                                                : std::optional(own);
    }
    if (side) {
        // The alignment is forced for custom edges too, whatever their own setting was.
        side->strokeAlignment = -1;
        box.border = Border{*side, *side, *side, *side};
    }
    double radius = look::kCheckboxRadius;
    // Circle and stadium both become half the box size, so a box of 14 gets a radius of 7. Other
    // shapes give only their top left corner, which is then used for all four.
    if (m_shape)
        radius = m_shape->kind == OutlinedBorderKind::circle ||
                         m_shape->kind == OutlinedBorderKind::stadium
                     ? look::kCheckboxSize / 2
                     : m_shape->radius.topLeft;
    box.borderRadius = BorderRadius::circular(radius);

    const QRectF rect = boxIn(kFace);
    m_container->setPosition(rect.topLeft());
    m_container->setSize(rect.size());
    m_container->setDecoration(box);

    // An absent value compares unequal to both false and true, so mixed keeps the mark visible
    // here and picks the minus on the next line.
    m_mark->setVisible(m_value != false);
    m_mark->setIcon(parseIcon(m_value == true ? "cupertino_checkmark" : "cupertino_minus"));
    m_mark->setIconSize(kMarkSize);
    // White on the iOS blue; on the theme's accent, its contrasting colour.
    m_mark->setColor(QColor::fromRgba(
        m_checkColor.value_or(m_activeColor ? ios.white : m_theme->cupertino.primaryContrastingColor)));
    // The mark is laid out by hand at a fixed square, then centred by stepping back half its size
    // from the middle of the box.
    m_mark->layout(layout::BoxConstraints::tight({kMarkSize, kMarkSize}));
    m_mark->setPosition(rect.center() - QPointF(kMarkSize / 2, kMarkSize / 2));

    ToggleLook look;
    look.face = kFace;
    look.focus = rect;
    look.focusRadius = radius;
    if (states.contains(WidgetState::focused) && !disabled)
        look.focusRing = m_common.focusColor.value_or(look::focusRingFor(active));
    look.label = disabled ? m_theme->colors.disabled : ios.label;
    m_box->setLook(look);
    m_box->face()->setOpacity(disabled ? look::kDisabledControlOpacity : 1);
    m_box->states().setCursor(m_common.cursor ? std::optional(toQtCursorShape(*m_common.cursor))
                                              : std::nullopt);
}

} // namespace zarn
