/*
 * Reads destinations from control records, dresses their boxes, and runs a set of boxes as a
 * single-choice group. For one destination, readDestinationFace gathers the parts,
 * prepareDestination applies what does not depend on selection, and showDestinationFace mounts the
 * icon and label that fit the current selection. The group creates and deletes the boxes and their
 * tooltips, and keeps the chosen index, which comes either from the control's attribute through
 * settle or from a press through choose. Both paths end in show, which hands selection and the Tab
 * stop to the boxes.
 */
#include "ui/controls/navigation/destination_group.h"

#include "core/app_state.h"
#include "decode/tooltips.h"
#include "theme/theme.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/navigation/destination_box.h"
#include "ui/host/control_host.h"
#include "ui/host/face_content.h"
#include "ui/look/accessibility.h"
#include "ui/wrappers/badge_box.h"
#include "ui/wrappers/tooltip_box.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {

// The first visible child of `record` in slot `slot`.
ControlPtr slotChild(const AppState& state, const Control& record, std::string_view slot)
{
    // Hidden children are passed over, so a later visible child with the same slot name can still
    // fill the slot.
    for (const std::string& id : record.childIds) {
        ControlPtr child = state.controls.find(id);
        if (child && child->name && *child->name == slot && child->isVisible())
            return child;
    }
    return nullptr;
}

} // namespace

// Collects a destination's parts without touching any box. For each icon a child in the slot wins
// over the attribute, and only one of the two is filled in; the label text is read even when a
// label child exists, because it also serves as the spoken name. A null labelSlot means label
// children are not looked for.
DestinationFace readDestinationFace(const AppState& state, const ControlPtr& record,
                                    bool parentDisabled, const char* labelSlot)
{
    DestinationFace face;
    face.record = record;
    face.iconChild = slotChild(state, *record, "icon");
    if (!face.iconChild)
        face.iconChild = slotChild(state, *record, "icon_content");
    if (!face.iconChild)
        face.icon = parseIcon(record->attrString("icon"));
    face.selectedIconChild = slotChild(state, *record, "selected_icon");
    if (!face.selectedIconChild)
        face.selectedIconChild = slotChild(state, *record, "selected_icon_content");
    if (!face.selectedIconChild)
        face.selectedIcon = parseIcon(record->attrString("selectedIcon"));
    if (labelSlot)
        face.labelChild = slotChild(state, *record, labelSlot);
    face.label = record->attrString("label", "");
    // A disabled parent disables each of its destinations, whatever their own records say.
    face.disabled = parentDisabled || record->isDisabled();
    return face;
}

// The icon and the selected icon have separate hosts, so both keep their child while only one of
// them is mounted.
DestinationFaces::DestinationFaces(ControlHost& host)
    : icon(std::make_unique<FaceContent>(host)), selectedIcon(std::make_unique<FaceContent>(host)),
      label(std::make_unique<FaceContent>(host))
{
}

DestinationFaces::~DestinationFaces() = default;

// Applies the parts that stay the same whichever destination is selected. Children are only
// assigned to their hosts here; showDestinationFace mounts them.
void prepareDestination(DestinationBox& box, DestinationFaces& faces, const DestinationFace& face,
                        ZarnAppServices& services, const Theme& theme,
                        const BuildContext& childContext, int role)
{
    const ColorScheme& scheme = theme.colorScheme;
    box.states().setDisabled(face.disabled);
    std::optional<BadgeDetails> badge = parseBadge(*face.record, &scheme);
    if (badge)
        badge = withBadgeTheme(*badge, theme.components.badge);
    box.setBadge(services, badge, &scheme, childContext.rightToLeft);
    QString name = QString::fromStdString(face.label);
    // An icon-only destination still needs a name for screen readers, so the tooltip and then the
    // icon's name stand in for an empty label.
    if (name.isEmpty())
        name = QString::fromStdString(face.record->attrString("tooltip", ""));
    if (name.isEmpty())
        name = look::spokenIconName(face.record->attrString("icon", ""));
    box.setAccessibility(role, name);
    // An empty id tells the host that the slot has no child, which also covers a child that has
    // gone since the last build.
    faces.icon->setChild(face.iconChild ? face.iconChild->id : std::string(), childContext);
    faces.selectedIcon->setChild(face.selectedIconChild ? face.selectedIconChild->id : std::string(),
                                 childContext);
    faces.label->setChild(face.labelChild ? face.labelChild->id : std::string(), childContext);
}

// Reads the selection from the box, so it must run after setSelected and again when the selection
// changes.
void showDestinationFace(DestinationBox& box, DestinationFaces& faces, const DestinationFace& face,
                         const DestinationLook& look)
{
    // Without a selected icon of either kind, a selected destination keeps its normal icon.
    const bool useSelected = box.isSelected() && (face.selectedIconChild || face.selectedIcon);
    FaceContent& shown = useSelected ? *faces.selectedIcon : *faces.icon;
    shown.setStyle(look.labelStyle, look.iconColor, look.iconSize);
    box.setIconContent(shown.mount());
    // The glyph data is set even when content is mounted; the box lets content win, and an icon
    // read from a child leaves this value empty.
    box.setIcon(useSelected ? face.selectedIcon : face.icon);
    faces.label->setStyle(look.labelStyle, look.iconColor, look.iconSize);
    box.setLabelContent(faces.label->mount());
    box.setLabel(QString::fromStdString(face.label));
}

// Fills in the colours of a look from the component's design tokens; sizes, spacing and the rest
// of labelStyle remain as the caller set them.
void applyDestinationTokens(DestinationLook& look, std::string_view component,
                            const ColorScheme& scheme, WidgetStates visualStates, bool selected)
{
    const std::string activity = selected ? "active-" : "inactive-";
    const std::string state = look::interactionTokenPrefix(visualStates);
    // Looks from the most specific token to the least. For a selected destination and a state
    // prefix of hover-, the icon colour tries active-hover-icon-color, then active-icon-color,
    // then the fallback.
    const auto color = [&](const std::string& part, Color fallback) {
        if (auto c = look::tokenColor(scheme, component, activity + state + part))
            return *c;
        return look::tokenColor(scheme, component, activity + part).value_or(fallback);
    };
    // Set for unselected destinations too: the box hides the indicator at progress 0, but one that
    // is shrinking away still needs its colour.
    look.indicator = look::tokenColor(scheme, component, "active-indicator-color")
                         .value_or(scheme.secondaryContainer.value_or(0xFFE8DEF8));
    look.iconColor = color("icon-color", 0xFF49454F);
    Color label = color("label-text-color", 0xFF49454F);
    // A disabled destination is dimmed and gets no state layer, whatever other states it has.
    if (visualStates.contains(WidgetState::disabled)) {
        look.iconColor = look::withOpacity(look.iconColor, look::kDisabledContentOpacity);
        label = look::withOpacity(label, look::kDisabledContentOpacity);
        look.stateLayer = 0;
    } else if (!state.empty()) {
        const Color layer = color("state-layer-color", 0xFF1D1B20);
        // The opacity token carries no active or inactive prefix, unlike the colour. The result is
        // stored with the opacity applied, as the box paints stateLayer unchanged.
        look.stateLayer = look::withOpacity(
            layer, look::tokenNumber(component, state + "state-layer-opacity",
                                     look::stateLayerOpacity(visualStates)));
    } else {
        look.stateLayer = 0;
    }
    look.labelStyle.color = label;
    look.focusRing = look::focusRingColor(scheme, visualStates);
}

DestinationGroup::DestinationGroup(ControlHost& host, QQuickItem* parent, std::string logLine)
    : m_host(host), m_parent(parent), m_logLine(std::move(logLine))
{
}

// Boxes and tooltips are deleted here, with their callbacks cleared first, as setCount does for
// each one it removes.
DestinationGroup::~DestinationGroup() { setCount(0); }

// Grows or shrinks at the end only, so the index captured by each remaining box's callbacks stays
// right. m_boxes and m_tooltips always have the same length.
void DestinationGroup::setCount(int count)
{
    while (static_cast<int>(m_boxes.size()) > count) {
        // The tooltip lets go of the box before it is deleted, so that the box is deleted just
        // once, below.
        if (TooltipBox* tooltip = m_tooltips.back()) {
            tooltip->setChild(nullptr);
            delete tooltip;
        }
        m_tooltips.pop_back();
        // A box that goes while it has focus reports no state change back into the group.
        DestinationBox* box = m_boxes.back();
        box->states().onChanged = nullptr;
        box->states().onActivate = nullptr;
        box->onArrow = nullptr;
        delete box;
        m_boxes.pop_back();
    }
    while (static_cast<int>(m_boxes.size()) < count) {
        const int i = static_cast<int>(m_boxes.size());
        auto* box = new DestinationBox(m_parent);
        box->states().onActivate = [this, i] { choose(i); };
        box->onArrow = [this, i](int step) { moveFocus(i, step); };
        // Takes the place of the box's own repaint hook; the owner's onStatesChanged is expected
        // to bring the box up to date.
        box->states().onChanged = [this, i] {
            if (onStatesChanged)
                onStatesChanged(i);
        };
        m_boxes.push_back(box);
        m_tooltips.push_back(nullptr);
    }
}

// The item a layout has to place: the tooltip when it wraps the box, else the box. setTooltip can
// change the answer, so it should be asked for again afterwards.
layout::RenderBox* DestinationGroup::outer(int i) const
{
    if (TooltipBox* tooltip = m_tooltips.at(i))
        return tooltip;
    return m_boxes.at(i);
}

std::vector<layout::RenderBox*> DestinationGroup::outers() const
{
    std::vector<layout::RenderBox*> out;
    for (int i = 0; i < static_cast<int>(m_boxes.size()); ++i)
        out.push_back(outer(i));
    return out;
}

void DestinationGroup::setTooltip(int i, const Control& record, bool disabled, const Theme& theme,
                                  bool lightScheme)
{
    std::optional<TooltipDetails> details;
    // A disabled destination has no tooltip, and one it had before is removed below.
    if (!disabled)
        details = parseTooltip(record, &theme.colorScheme, lightScheme);
    TooltipBox*& tooltip = m_tooltips.at(i);
    DestinationBox* box = m_boxes.at(i);
    if (!details) {
        if (tooltip) {
            // The parent is read before the box is released, since the box then moves into the
            // place the tooltip held.
            QQuickItem* parent = tooltip->parentItem();
            tooltip->setChild(nullptr);
            box->setParentItem(parent ? parent : m_parent);
            delete tooltip;
            tooltip = nullptr;
        }
        return;
    }
    if (!tooltip) {
        // The reverse of the removal: the tooltip takes over the box's parent, then takes in the
        // box.
        QQuickItem* parent = box->parentItem() ? box->parentItem() : m_parent;
        tooltip = new TooltipBox(m_host.services(), parent);
        tooltip->setChild(box);
    }
    tooltip->setTooltip(withTooltipTheme(*details, theme.components.tooltip), lightScheme);
}

// Stores the attribute as the index without showing it. An absent attribute gives no index; a
// negative one or one beyond the int range becomes -1, which show reports in the log while an
// absent one passes silently.
void DestinationGroup::follow(std::optional<long long> attribute)
{
    std::optional<int> value;
    if (attribute && *attribute >= 0 && *attribute <= INT32_MAX)
        value = static_cast<int>(*attribute);
    else if (attribute)
        value = -1; // out of range: nothing selected
    if (value != m_index)
        m_index = value;
}

// Passes the stored index on to the boxes. An index outside the group selects nothing: with 3
// destinations, 3 leaves all of them unselected.
void DestinationGroup::show(int animationMs)
{
    const int count = static_cast<int>(m_boxes.size());
    const bool inRange = m_index && *m_index >= 0 && *m_index < count;
    if (m_index && !inRange)
        debugLog("Selected index out of range: ", *m_index, " of ", count, " destinations");
    // The Tab stop: the selected destination, else the first enabled one.
    int stop = inRange ? *m_index : -1;
    for (int i = 0; stop < 0 && i < count; ++i)
        if (!m_boxes[i]->states().has(WidgetState::disabled))
            stop = i;
    // Every box is told, so the old indicator shrinks while the new one grows, and at most one box
    // is the Tab stop.
    for (int i = 0; i < count; ++i) {
        m_boxes[i]->setSelected(inRange && i == *m_index, animationMs);
        m_boxes[i]->setTabStop(i == stop);
    }
}

// Takes in the attribute, shows it, then has the owner refresh each box, whose look and icon may
// depend on the new selection.
void DestinationGroup::settle(std::optional<long long> attribute)
{
    follow(attribute);
    show(animationMs);
    if (onStatesChanged)
        for (int i = 0; i < static_cast<int>(m_boxes.size()); ++i)
            onStatesChanged(i);
}

// Handles a press. Pressing the destination that is already selected is not filtered out, so it is
// reported again.
void DestinationGroup::choose(int i)
{
    if (disabled || i < 0 || i >= static_cast<int>(m_boxes.size()) ||
        m_boxes[i]->states().has(WidgetState::disabled))
        return;
    // The owner can refuse the choice here, before the index or any box has changed.
    if (beforeChoice && !beforeChoice(i))
        return;
    // The new selection shows at once, without waiting for the backend to answer.
    m_index = i;
    show(animationMs);
    // An owner with its own report callback replaces the default state update and change event
    // altogether.
    if (report) {
        report(i);
        return;
    }
    debugLog(m_logLine, i);
    ZarnControlBackend& backend = m_host.services().backend();
    // The selected index is sent ahead of the event, so the new state precedes the change it
    // announces.
    backend.updateControlState(m_host.id(), {{"selectedIndex", std::to_string(i)}});
    backend.triggerControlEvent(m_host.id(), "change", std::to_string(i));
}

// Moves keyboard focus, not the selection, to the next enabled destination in the step's
// direction. From 1 with step 1 and destination 2 disabled, focus goes to 3. It does not wrap:
// past either end, focus stays where it is. The step must not be 0, which keyPressEvent ensures.
void DestinationGroup::moveFocus(int from, int step)
{
    const int count = static_cast<int>(m_boxes.size());
    for (int i = from + step; i >= 0 && i < count; i += step) {
        if (!m_boxes[i]->states().has(WidgetState::disabled)) {
            m_boxes[i]->states().requestFocus();
            return;
        }
    }
}

} // namespace zarn
