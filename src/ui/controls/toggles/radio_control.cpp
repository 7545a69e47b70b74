/*
 * Draws a radio button and keeps the radios of one group in step. The group is an ancestor control
 * that holds the selected value; build() compares the radio's own value with it to decide whether
 * it is selected. Tapping or pressing an arrow key first updates the live radios of the group
 * through a shared list, then writes the new value to the group control and sends "change" in the
 * group's name. refreshLook() computes the colours and geometry and ends in placeDot(), which the
 * animation also runs.
 */
#include "ui/controls/toggles/radio_control.h"

#include <algorithm>
#include <vector>

#include <QtGui/QAccessible>

#include "core/control.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/named_choices.h"
#include "theme/theme.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/buttons/button_events.h"
#include "ui/controls/toggles/toggle_box.h"
#include "ui/host/control_host.h"
#include "ui/host/mouse_cursors.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

constexpr const char* kTokens = "radio-button";

// Every radio built, for the arrow keys and for showing a selection at once across a group.
std::vector<RadioControl*>& liveRadios()
{
    // The list holds plain pointers and owns nothing: the constructor adds the radio and the
    // destructor must take it out again.
    static std::vector<RadioControl*> radios;
    return radios;
}

} // namespace

RadioControl::RadioControl(ControlHost& host, std::string logName)
    : ControlElement(host), m_box(new ToggleBox()), m_logName(std::move(logName)),
      m_events(std::make_unique<ButtonEvents>(host, m_box->states(), m_logName))
{
    m_ring = addTogglePart(m_box->face(), 0);
    m_dot = addTogglePart(m_box->face(), 1);
    m_box->states().onChanged = [this] { refreshLook(); };
    m_events->onActivated = [this] { activate(); };
    // Down and Right step forward, Up and Left step back. The result is false for other keys and
    // when the group has no second radio to move to.
    m_box->onKey = [this](int key) {
        switch (key) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            return moveInGroup(1);
        case Qt::Key_Up:
        case Qt::Key_Left:
            return moveInGroup(-1);
        default:
            return false;
        }
    };
    m_grow.setStartValue(0.0);
    m_grow.setEndValue(1.0);
    setUpMotion(m_grow, look::Duration::short3, look::Easing::emphasizedDecelerate, m_box,
                [this] { placeDot(); });
    liveRadios().push_back(this);
}

RadioControl::~RadioControl()
{
    // The radio leaves the list first, so that no other radio can reach it while it is being
    // destroyed. The group connection is dropped next, because its callback uses this object, and
    // the animation is stopped before the box it draws on is deleted.
    std::erase(liveRadios(), this);
    m_group.reset();
    m_grow.stop();
    delete m_box;
}

layout::RenderBox* RadioControl::box() const
{
    return m_box;
}

void RadioControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog(m_logName, " build: ", controlId());
    // The connection is made once and kept across builds; its callback asks for a rebuild when the
    // group changes.
    if (!m_group)
        m_group = ZarnStoreMixin::withControlAncestor(
            services().store(), controlId(),
            [this](const ControlAncestorViewModel&) { host().rebuild(); });
    // A radio needs a group around it. Without one build() throws, before any of the attributes
    // are read.
    const ControlPtr group = m_group->value() ? m_group->value()->control : nullptr;
    if (!group)
        throw std::runtime_error(missingGroupError());
    m_groupId = group->id;

    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    const RadioTheme& themed = m_theme->components.radio;

    m_value = control.attrString("value", "");
    m_toggleable = control.attrBool("toggleable", false);
    const bool disabled = context.parentDisabled || control.isDisabled();
    m_common.read(control, *m_theme, {themed.overlayColor, themed.splashRadius, themed.mouseCursor},
                  disabled, *m_box);
    m_fill = parseWidgetStateColor(&scheme, control, "fillColor");
    if (!m_fill)
        m_fill = themed.fillColor;
    m_activeColor = attrColor(control, "activeColor", &scheme);
    m_density = parseVisualDensity(choiceText(control.findAttr("visualDensity")))
                    .value_or(themed.visualDensity.value_or(m_theme->visualDensity));

    m_box->states().setDisabled(disabled);
    const std::string groupValue = group->attrString("value", "");
    const bool wasSelected = m_selected;
    m_groupValue = groupValue;
    m_selected = m_value == groupValue;
    m_box->states().setSelected(m_selected);
    // A selection that changed from outside shows its dot at full size at once. If the radio was
    // selected by a tap or key, m_selected already matches the group, so a rebuild during the
    // animation lets the dot go on growing.
    if (m_selected != wasSelected || m_grow.state() != QAbstractAnimation::Running) {
        m_grow.stop();
        m_grow.setCurrentTime(m_grow.duration());
    }
    refreshLook();
    m_box->setAccessibility(QAccessible::RadioButton, m_common.label, m_selected);
    m_events->update(control, {.click = false});
}

void RadioControl::activate()
{
    // The group id stays empty until a build() has found the group, so there is nothing to write
    // to before that.
    if (m_box->states().has(WidgetState::disabled) || m_groupId.empty())
        return;
    if (m_selected && !m_toggleable)
        return;
    // Activating the selected radio does something only when it is toggleable: it then clears the
    // group by sending the empty text.
    const std::string value = m_selected ? std::string() : m_value;
    // The whole group is redrawn before the backend is told, so the old dot goes and the new one
    // starts together.
    selectInGroup(value);
    backend().updateControlState(m_groupId, {{"value", value}});
    backend().triggerControlEvent(m_groupId, "change", value);
}

void RadioControl::selectInGroup(const std::string& value)
{
    // This radio is in its own group, so the loop updates it as well. Radios that share a value
    // are all shown as selected.
    for (RadioControl* radio : liveRadios())
        if (radio->inSameGroup(*this))
            radio->showGroupValue(value);
}

bool RadioControl::inSameGroup(const RadioControl& other) const
{
    // Ids are unique within one application only: a nested one may use the same.
    return m_groupId == other.m_groupId && &services() == &other.services();
}

void RadioControl::showGroupValue(const std::string& value)
{
    m_groupValue = value;
    const bool selected = m_value == value;
    // Leaving early keeps a dot that is still growing from starting over.
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_box->states().setSelected(selected);
    // Only selecting is animated. A deselected radio loses its dot at once, since placeDot() uses
    // 0 for it.
    m_grow.stop();
    if (selected)
        m_grow.start();
    refreshLook();
    m_box->setAccessibility(QAccessible::RadioButton, m_common.label, m_selected);
}

bool RadioControl::moveInGroup(int step)
{
    std::vector<RadioControl*> group;
    // Candidates must be visible, in a window and enabled. This radio is let in even when
    // disabled, because the step is counted from its place.
    for (RadioControl* radio : liveRadios())
        if (radio->inSameGroup(*this) && radio->m_box->isVisible() && radio->m_box->window() &&
            (radio == this || !radio->m_box->states().has(WidgetState::disabled)))
            group.push_back(radio);
    if (group.size() < 2)
        return false;
    // In reading order on the screen, by their centres (radios of one row may differ in
    // height).
    std::sort(group.begin(), group.end(), [](RadioControl* a, RadioControl* b) {
        const QPointF pa = a->m_box->mapToScene(a->m_box->boundingRect().center());
        const QPointF pb = b->m_box->mapToScene(b->m_box->boundingRect().center());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    const auto at = std::find(group.begin(), group.end(), this) - group.begin();
    const auto n = std::ptrdiff_t(group.size());
    // In C++ the remainder of a negative number is negative or zero, so n is added before the
    // second remainder. With three radios, stepping back from index 0 gives (-1 + 3) % 3 = 2, and
    // stepping on from index 2 gives 0.
    RadioControl* next = group[std::size_t(((at + step) % n + n) % n)];
    next->m_box->states().requestFocus();
    // Focus moves in either case, but the value is written and sent only if the target was not
    // already selected.
    if (!next->m_selected) {
        next->selectInGroup(next->m_value);
        backend().updateControlState(m_groupId, {{"value", next->m_value}});
        backend().triggerControlEvent(m_groupId, "change", next->m_value);
    }
    return true;
}

void RadioControl::placeDot()
{
    const QSizeF face = m_box->look().face;
    const double icon = look::tokenNumber(kTokens, "icon-size", 20);
    const double t = m_selected ? m_grow.currentValue().toDouble() : 0;
    // The full dot is half the ring's size. With an icon size of 20 on a face of 48 by 48, the
    // ring starts at (14, 14); at t = 1 the dot is 10 wide and starts at (19, 19), and at t = 0.5
    // it is 5 wide. It stays centred as it grows.
    const double d = icon / 2 * t;
    m_dot->setVisible(d > 0);
    m_dot->setPosition({(face.width() - d) / 2, (face.height() - d) / 2});
    m_dot->setSize(QSizeF(d, d));
    m_ring->setPosition({(face.width() - icon) / 2, (face.height() - icon) / 2});
    m_ring->setSize(QSizeF(icon, icon));
}

void RadioControl::refreshLook()
{
    // States can change before the first build() has set a theme.
    if (!m_theme)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const WidgetStates states = m_box->states().visualStates();
    const bool disabled = states.contains(WidgetState::disabled);
    const std::string sel = m_selected ? "selected-" : "unselected-";
    const std::string act = look::interactionTokenPrefix(states);
    const auto own = [&](const std::optional<WidgetStateProperty<Color>>& p) {
        return p ? p->resolve(states) : std::nullopt;
    };

    Color color = 0;
    if (disabled) {
        // In these token names "disabled-" comes before the selection part, as in
        // "disabled-selected-icon-color".
        const std::string which = "disabled-" + sel;
        color = look::withOpacity(look::tokenColor(scheme, kTokens, which + "icon-color").value_or(0),
                                  look::tokenNumber(kTokens, which + "icon-opacity", 0.38));
    } else {
        color = firstTokenColor(scheme, kTokens, {sel + act + "icon-color", sel + "icon-color"})
                    .value_or(0xFF49454F);
        // The active colour applies only to a selected, enabled radio.
        if (m_selected && m_activeColor)
            color = *m_activeColor;
    }
    // The per-state fill has the last word and, unlike the active colour, is also resolved when
    // the radio is disabled. The same colour then paints ring and dot.
    if (auto v = own(m_fill))
        color = *v;

    const double icon = look::tokenNumber(kTokens, "icon-size", 20);
    BoxDecoration ring;
    ring.borderRadius = BorderRadius::circular(icon / 2);
    const BorderSide side{color, 2, -1.0, BorderStyle::solid};
    ring.border = Border{side, side, side, side};
    m_ring->setDecoration(ring);
    BoxDecoration dot;
    dot.color = color;
    // A quarter of the icon size is half the full dot, which makes the dot round: 5 for a dot of
    // 10.
    dot.borderRadius = BorderRadius::circular(icon / 4);
    m_dot->setDecoration(dot);

    ToggleLook look;
    look.face = densityAdjusted({48, 48}, m_density);
    const QPointF centre(look.face.width() / 2, look.face.height() / 2);
    // A splash radius from the control or theme replaces half the state layer size, and the focus
    // area follows it.
    const double r = m_common.splashRadius.value_or(look::tokenNumber(kTokens, "state-layer-size", 40) / 2);
    look.splash = QRectF(centre - QPointF(r, r), QSizeF(2 * r, 2 * r));
    look.stateLayer = m_common.stateLayer(scheme, kTokens, sel, states);
    look.focus = look.splash;
    look.focusRadius = r;
    m_common.apply(*m_box, look, *m_theme, states);
    // The face that placeDot() centres on comes from m_box->look(), so the new look has to be
    // applied first.
    placeDot();
}

} // namespace zarn
