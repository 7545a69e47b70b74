/*
 * Builds a column of collapsible panels and turns taps into state changes. The control keeps one
 * PanelParts per panel id across builds; build() fills the parts from the store, drops those of
 * panels that are gone and hands raw pointers to PanelListBox, which stacks them. A tap runs
 * toggle(), which opens nothing itself: it writes "expanded" to the store, and the build that
 * follows reads it back and starts the animation. PanelHeaderBox lays out the header row inside
 * each ExpansionBox. Layout reads the open state straight from the expansion boxes, so gaps and
 * dividers follow the last setExpanded().
 */
#include "ui/controls/lists/expansion_panel_list_control.h"

#include <algorithm>

#include <QtGui/QAccessible>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/box_decoration.h"
#include "decode/edge_insets.h"
#include "decode/icons.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/layout/divider_control.h"
#include "ui/controls/lists/expansion_box.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/host/control_host.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

constexpr int kExpandMs = 200;
// The expand button: a 24 pixel icon in 12 of padding, 8 from the end.
constexpr qreal kButtonPadding = 12;
constexpr qreal kButtonMargin = 8;
constexpr qreal kMinHeaderHeight = 48;

} // namespace

PanelHeaderBox::PanelHeaderBox(QQuickItem* parent) : layout::RenderBox(parent) {}

// Fills both slots through one loop. Passing null empties a slot, which is how PanelParts lets go
// of the content before it is destroyed.
void PanelHeaderBox::setParts(layout::RenderBox* content, layout::RenderBox* button)
{
    for (QPointer<layout::RenderBox>* slot : {&m_content, &m_button}) {
        layout::RenderBox* next = slot == &m_content ? content : button;
        if (*slot == next)
            continue;
        // An old part is detached only while it is still a child here; another box may have taken
        // it over in the meantime, and that parent must not be cleared.
        if (*slot && (*slot)->parentItem() == this)
            (*slot)->setParentItem(nullptr);
        *slot = next;
        if (next)
            next->setParentItem(this);
    }
    markNeedsLayout();
}

void PanelHeaderBox::setVerticalPadding(qreal padding)
{
    if (padding == m_vertical)
        return;
    m_vertical = padding;
    markNeedsLayout();
}

QSizeF PanelHeaderBox::performLayout(const layout::BoxConstraints& constraints)
{
    // An unbounded width cannot be filled, so the row falls back to 360.
    const qreal width = std::isfinite(constraints.maxW) ? constraints.maxW : 360;
    QSizeF button(0, 0), content(0, 0);
    if (m_button)
        button = m_button->layout(layout::BoxConstraints::loose({width, layout::kInfinity}));
    // The button is laid out first because its width decides what is left. With a width of 400 and
    // a 48 wide button, buttonRoom is 56 and the content is forced to exactly 344.
    const qreal buttonRoom = m_button ? button.width() + kButtonMargin : 0;
    if (m_content)
        content = m_content->layout(
            {std::max<qreal>(0, width - buttonRoom), std::max<qreal>(0, width - buttonRoom), 0,
             layout::kInfinity});
    // The padding counts twice, above and below. Content 24 high with a padding of 16 gives 56;
    // with a padding of 0 the minimum of 48 wins.
    const qreal height = std::max({kMinHeaderHeight, content.height() + 2 * m_vertical,
                                   button.height()});
    // Centring in the full height is what puts the vertical padding on both sides, so no separate
    // offset is added.
    if (m_content)
        m_content->setPosition({0, (height - content.height()) / 2});
    if (m_button)
        m_button->setPosition({width - buttonRoom, (height - button.height()) / 2});
    return {width, height};
}

// ---------------------------------------------------------------------------------------------

PanelListBox::PanelListBox(QQuickItem* parent) : layout::RenderBox(parent) {}

// Parents the items here but does not take ownership. The panels are kept as raw pointers that
// layout uses unchecked, so all three must be non-null, and the list must be replaced before the
// next layout once a panel's parts are deleted.
void PanelListBox::setPanels(std::vector<Panel> panels, qreal spacing)
{
    for (const Panel& panel : panels)
        for (QQuickItem* item : {static_cast<QQuickItem*>(panel.surface),
                                 static_cast<QQuickItem*>(panel.expansion),
                                 static_cast<QQuickItem*>(panel.divider)})
            if (item->parentItem() != this)
                item->setParentItem(this);
    m_panels = std::move(panels);
    m_spacing = spacing;
    markNeedsLayout();
}

QSizeF PanelListBox::performLayout(const layout::BoxConstraints& constraints)
{
    const qreal width = std::isfinite(constraints.maxW) ? constraints.maxW : 360;
    qreal y = 0;
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        const Panel& panel = m_panels[i];
        const bool open = panel.expansion->expanded();
        // An open panel has a gap on both sides, except at the ends of the list. For closed, open,
        // closed the gap comes before the second and the third panel; two closed neighbours touch.
        const bool gap = i > 0 && (open || m_panels[i - 1].expansion->expanded());
        if (gap)
            y += m_spacing;
        // The width is fixed and the height left free, so the height follows the body's animated
        // share and the panels below move along with it.
        const QSizeF size = panel.expansion->layout(layout::BoxConstraints::tightFor(width, std::nullopt));
        panel.expansion->setPosition({0, y});
        // The surface lies behind the panel as a sibling, so it has to be given the same position
        // and size by hand on each pass.
        panel.surface->setPosition({0, y});
        panel.surface->setSize(size);
        // A divider replaces the gap between two closed panels. It adds nothing to y: it covers
        // the first pixel row of its panel, and the raised z keeps it above that panel's surface
        // and content.
        panel.divider->setVisible(i > 0 && !gap);
        panel.divider->layout(layout::BoxConstraints::tight({width, 1}));
        panel.divider->setPosition({0, y});
        panel.divider->setZ(1);
        y += size.height();
    }
    return {width, y};
}

// ---------------------------------------------------------------------------------------------

struct ExpansionPanelListControl::PanelParts {
    // One panel's items, created together and deleted by the destructor. The callbacks capture the
    // address of this struct, so it must not move; the map holds it through a unique_ptr for that
    // reason.
    paint::DecoratedBoxItem* surface = new paint::DecoratedBoxItem();
    ExpansionBox* expansion = new ExpansionBox();
    PanelHeaderBox* header = new PanelHeaderBox();
    ButtonBox* toggle = new ButtonBox();
    DividerBox* divider = new DividerBox(layout::Axis::Horizontal);
    // The placeholders stay null until a build finds no visible header or content, and are then
    // kept for reuse.
    TextBox* headerPlaceholder = nullptr;
    TextBox* bodyPlaceholder = nullptr;
    look::InteractionStates* headerStates = nullptr;
    // False until the first build has applied the panel's state, which is then set without an
    // animation.
    bool built = false;
    bool canTapHeader = false;

    PanelParts()
    {
        // The QObject parent makes the expansion box delete the header, whatever happens to its
        // place in the visual tree.
        header->setParent(expansion);
        expansion->setHeader(header);
        toggle->setParent(header);
        toggle->setIcon(parseIcon("expand_more"));
        headerStates = new look::InteractionStates(header);
        headerStates->setClickCursor(true);
        // The arrow turns with the animation: at an openness of 0.5 it stands at 90 degrees.
        expansion->onOpenness = [this](qreal openness) {
            toggle->iconBox()->setRotation(180 * openness);
        };
    }
    ~PanelParts()
    {
        // The body and the header content may belong to other hosts, so they are detached before
        // the boxes around them are deleted. The toggle goes ahead of the expansion box; deleting
        // it also removes it from its QObject parent, so the header does not delete it again.
        expansion->setBody(nullptr);
        header->setParts(nullptr, nullptr);
        toggle->setParentItem(nullptr);
        delete toggle;
        delete headerPlaceholder;
        delete bodyPlaceholder;
        delete expansion;
        delete surface;
        delete divider;
    }
};

ExpansionPanelListControl::ExpansionPanelListControl(ControlHost& host)
    : ControlElement(host), m_box(new PanelListBox())
{
}

ExpansionPanelListControl::~ExpansionPanelListControl()
{
    // The parts' items are visual children of m_box, so they are destroyed while it still exists.
    // Left to the member destructors, this would happen after the box is gone.
    m_parts.clear();
    delete m_box;
}

layout::RenderBox* ExpansionPanelListControl::box() const
{
    return m_box;
}

ButtonBox* ExpansionPanelListControl::toggleOf(const std::string& panelId) const
{
    auto it = m_parts.find(panelId);
    return it == m_parts.end() ? nullptr : it->second->toggle;
}

// Creates the parts on first use and wires their callbacks once. The id is captured by value
// because the caller's string may not outlive the build.
ExpansionPanelListControl::PanelParts& ExpansionPanelListControl::partsFor(const std::string& panelId)
{
    auto& slot = m_parts[panelId];
    if (!slot) {
        slot = std::make_unique<PanelParts>();
        PanelParts* parts = slot.get();
        parts->toggle->states().onActivate = [this, panelId] { toggle(panelId); };
        parts->toggle->states().onChanged = [this, parts] { refreshToggle(*parts); };
        // canTapHeader is read at the time of the tap, so a later build can change it without
        // wiring the callback again.
        parts->headerStates->onActivate = [this, panelId, parts] {
            if (parts->canTapHeader)
                toggle(panelId);
        };
    }
    return *slot;
}

// Does nothing when the list is disabled or when the id was not in the last build.
void ExpansionPanelListControl::toggle(const std::string& panelId)
{
    if (m_disabled)
        return;
    const auto at = std::find(m_order.begin(), m_order.end(), panelId);
    auto it = m_parts.find(panelId);
    if (at == m_order.end() || it == m_parts.end())
        return;
    const bool expanded = !it->second->expansion->expanded();
    // The index is the place among the panels shown in the last build, so hidden panels are not
    // counted: with the first of three hidden, the second reports "0".
    const std::string index = std::to_string(at - m_order.begin());
    // The panel's new state goes into the store, which redraws it, and to the Python side.
    backend().updateControlState(panelId, {{"expanded", expanded ? "true" : "false"}});
    backend().triggerControlEvent(controlId(), "change", index);
}

// Runs at the end of a panel's build and again whenever the button's interaction state changes.
// Before the first build there is no theme to take colours from.
void ExpansionPanelListControl::refreshToggle(PanelParts& parts)
{
    if (!m_theme)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const WidgetStates states = parts.toggle->states().visualStates();
    Color content = scheme.onSurfaceVariant.value_or(0xFF49454F);
    if (parts.expansion->expanded() && m_expandedIconColor)
        content = *m_expandedIconColor;
    // Checked last so that the disabled colour overrides expandedIconColor.
    if (states.contains(WidgetState::disabled))
        content = look::withOpacity(scheme.onSurface.value_or(0xFF1D1B20),
                                    look::kDisabledContentOpacity);
    ButtonLook look;
    // 2 * 12 + 24 gives a 48 square, and the radius of half that makes it a circle.
    look.height = look.minWidth = 2 * kButtonPadding + 24;
    look.leading = look.trailing = look.vertical = kButtonPadding;
    look.gap = 0;
    look.iconSize = look::tokenNumber("icon-button", "icon-size", 24);
    look.radius = look.height / 2;
    look.splashRadius = look::tokenNumber("icon-button", "state-layer-size", 40) / 2;
    look.content = content;
    look.iconColor = content;
    look.stateLayer = look::stateLayerColor(content, states);
    look.ripple = look::withOpacity(content, 0.12);
    look.focusRing = look::focusRingColor(scheme, states);
    parts.toggle->setLook(look);
}

void ExpansionPanelListControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("ExpansionPanelList build: ", controlId());
    // Kept in a member because refreshToggle() also needs the theme between builds.
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    m_disabled = context.parentDisabled || control.isDisabled();
    m_expandedIconColor = attrColor(control, "expandedIconColor", &scheme);
    const double elevation = control.attrDouble("elevation", 2);
    const double spacing = std::max(0.0, control.attrDouble("spacing", 16));
    const std::optional<Color> dividerColor = attrColor(control, "dividerColor", &scheme);
    const EdgeInsets headerPadding =
        parseEdgeInsets(control, "expandedHeaderPadding").value_or(EdgeInsets{0, 16, 0, 16});
    const BuildContext children = childContext(model, context);
    const AppState& state = services().store().state();

    std::vector<PanelListBox::Panel> panels;
    std::vector<std::string> order;
    for (const ControlPtr& panel : model.children) {
        // A skipped panel is missing from `order` too, so its parts are deleted below and its
        // state is set up afresh if it returns.
        if (!panel->isVisible() || !panel->name || *panel->name != "expansionpanel")
            continue;
        PanelParts& parts = partsFor(panel->id);
        order.push_back(panel->id);
        // The panel's header and content: its children in those slots.
        std::string headerId, contentId;
        // The first visible child of each name wins; further ones are ignored.
        for (const std::string& childId : panel->childIds) {
            const Control* child = state.controls.get(childId);
            if (!child || !child->isVisible() || !child->name)
                continue;
            if (*child->name == "header" && headerId.empty())
                headerId = childId;
            else if (*child->name == "content" && contentId.empty())
                contentId = childId;
        }
        const BuildContext panelContext = childContext(ControlViewModel{panel, {}}, children);
        // Text and style are set again on each build that uses the placeholder, so a changed theme
        // reaches it.
        auto placeholder = [&](TextBox*& box, const char* text) -> layout::RenderBox* {
            if (!box)
                box = new TextBox();
            TextStyle style = m_theme->textTheme.bodyLarge;
            box->setText(text, style, {}, QColor::fromRgba(scheme.onSurface.value_or(0xFF1D1B20)));
            return box;
        };
        layout::RenderBox* header = headerId.empty()
                                        ? placeholder(parts.headerPlaceholder, "Header Placeholder")
                                        : childBox(headerId, panelContext);
        layout::RenderBox* body = contentId.empty()
                                      ? placeholder(parts.bodyPlaceholder, "Body Placeholder")
                                      : childBox(contentId, panelContext);
        parts.header->setParts(header, parts.toggle);
        parts.expansion->setBody(body);
        const bool expanded = panel->attrBool("expanded", false);
        // The first build jumps to the stored state; later ones animate towards it.
        parts.expansion->setExpanded(expanded, parts.built ? kExpandMs : 0);
        // Sets the starting angle directly, without relying on an openness step being reported for
        // a state set at once.
        if (!parts.built)
            parts.toggle->iconBox()->setRotation(expanded ? 180 : 0);
        parts.built = true;
        parts.header->setVerticalPadding(expanded ? headerPadding.top : 0);
        parts.canTapHeader = panel->attrBool("canTapHeader", false);
        parts.headerStates->setDisabled(m_disabled || !parts.canTapHeader);
        parts.toggle->states().setDisabled(m_disabled);
        // Must follow setExpanded() and setDisabled(), since the colours depend on both.
        refreshToggle(parts);
        // The label names what a press will do, so it is the opposite of the current state.
        look::setAccessible(parts.toggle, QAccessible::Button,
                            expanded ? QStringLiteral("Collapse") : QStringLiteral("Expand"),
                            expanded);
        BoxDecoration surface;
        surface.color = attrColor(*panel, "bgColor", &scheme)
                            .value_or(scheme.surfaceContainerLow.value_or(
                                scheme.surface.value_or(0xFFFEF7FF)));
        surface.shadows = look::elevationShadows(elevation, scheme.shadow.value_or(0xFF000000));
        parts.surface->setDecoration(surface);
        DividerBox::Look line;
        line.extent = 1;
        line.thickness = 1;
        line.color = QColor::fromRgba(dividerColor.value_or(
            scheme.outlineVariant.value_or(0xFFCAC4D0)));
        parts.divider->setLook(line);
        panels.push_back({parts.surface, parts.expansion, parts.divider});
    }
    // Panels that are gone.
    for (auto it = m_parts.begin(); it != m_parts.end();)
        it = std::find(order.begin(), order.end(), it->first) == order.end() ? m_parts.erase(it)
                                                                               : std::next(it);
    m_order = std::move(order);
    // Replaces the raw pointers in the list box, including those to the parts just erased, before
    // another layout can read them.
    m_box->setPanels(std::move(panels), spacing);
}

} // namespace zarn
