/*
 * Shows a vertical strip of destinations and turns a control's attributes, theme and design tokens
 * into its look. A build reads the attributes into members, hands size, surface and parts to the
 * box, and settles the selection last. The destination group reports state changes by index, and
 * the look of that one destination is then worked out from the members the build left behind.
 * Layout places the parts, or swaps them for an error box when the height is unbounded.
 * Destinations, faces and group boxes share one index, so their counts must stay equal.
 */
#include "ui/controls/navigation/navigation_rail_control.h"

#include <algorithm>

#include <QtGui/QAccessible>

#include "core/debug_log.h"
#include "decode/borders.h"
#include "decode/edge_insets.h"
#include "decode/named_choices.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/navigation/destination_box.h"
#include "ui/host/control_host.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"
#include "ui/paint/decorated_box_item.h"
#include "ui/wrappers/error_control.h"

namespace zarn {

namespace {

constexpr const char* kTokens = "navigation-rail";
constexpr double kExtendedWidth = 256;
// The room above the first and below the last part.
constexpr double kEdgePadding = 8;
constexpr int kIndicatorMs = 300;

// The control's own text wins over the theme, and letter case is ignored. Text that matches
// neither word gives all, not the theme's value: "Selected" gives selected, while "foo" gives all
// even under a theme that says none.
NavigationRailLabelType labelTypeOf(const std::string* text,
                                    std::optional<NavigationRailLabelType> themed)
{
    if (!text)
        return themed.value_or(NavigationRailLabelType::all);
    std::string lower = *text;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    if (lower == "none")
        return NavigationRailLabelType::none;
    if (lower == "selected")
        return NavigationRailLabelType::selected;
    return NavigationRailLabelType::all;
}

} // namespace

NavigationRailBox::NavigationRailBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_surface(new paint::DecoratedBoxItem(this))
{
    // A negative z draws the surface behind the parts, which are its siblings.
    m_surface->setZ(-10);
    look::setAccessibleIgnored(m_surface, true);
    look::setAccessible(this, QAccessible::PageTabList, {});
}

// Lets go of the parts that are still children here, since other objects own them. This reads
// m_error, a raw pointer, so the owner of the error box has to outlive this box.
NavigationRailBox::~NavigationRailBox()
{
    for (layout::RenderBox* part : {m_leading.data(), m_trailing.data(), m_error})
        if (part && part->parentItem() == this)
            part->setParentItem(nullptr);
}

void NavigationRailBox::setParts(layout::RenderBox* leading,
                                 std::vector<layout::RenderBox*> destinations,
                                 layout::RenderBox* trailing)
{
    // A box that stays in use, even if it moves from leading to trailing, keeps its parent. One
    // that has already moved to another parent is left alone.
    for (layout::RenderBox* old : {m_leading.data(), m_trailing.data()})
        if (old && old != leading && old != trailing && old->parentItem() == this)
            old->setParentItem(nullptr);
    m_leading = leading;
    m_trailing = trailing;
    for (layout::RenderBox* part : {leading, trailing})
        if (part)
            part->setParentItem(this);
    // The destinations are stored without being parented here. Layout dereferences these raw
    // pointers, so they must stay valid until the next call replaces them.
    m_destinations = std::move(destinations);
    markNeedsLayout();
}

void NavigationRailBox::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    markNeedsLayout();
}

void NavigationRailBox::setGroupAlignment(double alignment)
{
    // Clamping comes before the comparison, so asking for 3 when the value is already 1 costs no
    // layout.
    alignment = std::clamp(alignment, -1.0, 1.0);
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    markNeedsLayout();
}

void NavigationRailBox::setSurface(Color color, const std::vector<BoxShadow>& shadows)
{
    BoxDecoration d;
    d.color = color;
    d.shadows = shadows;
    m_surface->setDecoration(d);
}

// Stacks the leading part, the destinations and the trailing part from the top, and shifts the
// last two as one group by the alignment. Child visibility is set again on each layout, so the
// rail comes back once the height is bounded.
QSizeF NavigationRailBox::performLayout(const layout::BoxConstraints& constraints)
{
    debugLog("NavigationRail constraints.maxWidth: ", constraints.maxW);
    debugLog("NavigationRail constraints.maxHeight: ", constraints.maxH);
    m_showsError = !constraints.hasBoundedHeight();
    // The error box is made at the first unbounded layout and then kept. If makeError returns
    // null, the next unbounded layout tries again.
    if (m_showsError && !m_error && makeError) {
        m_error = makeError();
        if (m_error)
            m_error->setParentItem(this);
    }
    // The error stands in for everything else.
    for (QQuickItem* part : childItems())
        part->setVisible((part == m_error) == m_showsError);
    if (m_showsError) {
        // Without an error box the other children are hidden already, so the rail takes the
        // smallest size the constraints allow.
        if (!m_error)
            return constraints.constrain({0, 0});
        const QSizeF s = m_error->layout({0, constraints.maxW, 0, constraints.maxH});
        m_error->setPosition({0, 0});
        return s;
    }
    // The rail takes the full height offered. Its width is the wished one after the constraints,
    // so the code below uses w and not m_width.
    const QSizeF size = constraints.constrain({m_width, constraints.maxH});
    const double w = size.width();
    const auto loose = layout::BoxConstraints{0, w, 0, size.height()};
    double top = kEdgePadding;
    // A leading part moves the start of the group down by its height and one gap; without it the
    // group may start right at the edge padding.
    if (m_leading) {
        const QSizeF s = m_leading->layout(loose);
        m_leading->setPosition({(w - s.width()) / 2, top});
        top += s.height() + kDestinationGap;
    }
    // The group: destinations and the trailing control, aligned in the room left.
    std::vector<QSizeF> sizes;
    double group = 0;
    for (layout::RenderBox* d : m_destinations) {
        // Minimum and maximum width are both w, so each destination spans the rail, while its
        // height is its own choice.
        sizes.push_back(d->layout({w, w, 0, size.height()}));
        group += sizes.back().height();
    }
    // The check matters because size() is unsigned: with no destinations, size() - 1 would wrap to
    // a huge number.
    if (!m_destinations.empty())
        group += kDestinationGap * (m_destinations.size() - 1);
    QSizeF trailing;
    if (m_trailing) {
        trailing = m_trailing->layout(loose);
        group += kDestinationGap + trailing.height();
    }
    // With a height of 600, no leading or trailing part and three destinations of 60, top is 8,
    // group is 180 + 24 = 204 and free is 600 - 8 - 8 - 204 = 380. Alignment -1 then starts the
    // group at 8, 0 at 198 and 1 at 388. When the parts need more than the height, free is 0 and
    // the group starts at top and runs on downwards.
    const double free = std::max(0.0, size.height() - kEdgePadding - top - group);
    double y = top + free * (m_alignment + 1) / 2;
    for (std::size_t i = 0; i < m_destinations.size(); ++i) {
        m_destinations[i]->setPosition({0, y});
        y += sizes[i].height() + kDestinationGap;
    }
    // After the loop y already includes the gap below the last destination.
    if (m_trailing)
        m_trailing->setPosition({(w - trailing.width()) / 2, y});
    m_surface->setPosition({0, 0});
    m_surface->setSize(size);
    return size;
}

// The box is created before the group, which takes it as an argument; this follows the order in
// which the members are declared.
NavigationRailControl::NavigationRailControl(ControlHost& host)
    : ControlElement(host), m_box(new NavigationRailBox()),
      m_group(std::make_unique<DestinationGroup>(host, m_box, "NavigationRail selectedIndex: "))
{
    m_group->onStatesChanged = [this](int i) { refreshLook(i); };
    // Runs from inside the box's layout. The control keeps ownership of the error element and the
    // box gets a plain pointer to its box. The element is built with the child context of the
    // latest build at that moment, and later builds don't build it again.
    m_box->makeError = [this]() -> layout::RenderBox* {
        auto error = std::make_unique<ErrorControl>(this->host(), kUnboundedError, kUnboundedDetails);
        const ControlPtr& control = this->host().control();
        if (!control)
            return nullptr;
        error->build(ControlViewModel{control, {}}, m_childContext);
        m_error = std::move(error);
        return m_error->box();
    };
}

// The order matters: the group was given m_box and goes while the box still exists, and the box's
// destructor still looks at the error box, so the error goes last.
NavigationRailControl::~NavigationRailControl()
{
    m_group.reset();
    delete m_box;
    m_error.reset();
}

layout::RenderBox* NavigationRailControl::box() const { return m_box; }

// Values are looked up in a fixed order: the control's attribute, then the theme, then a token or
// a constant. What refreshLook needs is kept in members, because it also runs between builds when
// a destination changes state.
void NavigationRailControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& rail = *model.control;
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    const NavigationRailTheme& theme = m_theme->components.navigationRail;

    m_group->disabled = context.parentDisabled || rail.isDisabled();
    m_destinations.clear();
    const AppState& state = services().store().state();
    // Named children fill slots such as "leading" and are skipped. Hidden children take no index:
    // with A, a hidden B and C, C is destination 1.
    for (const ControlPtr& child : model.children)
        if (!child->name && child->isVisible())
            m_destinations.push_back(
                readDestinationFace(state, child, m_group->disabled, "label_content"));
    const int count = static_cast<int>(m_destinations.size());
    m_group->setCount(count);
    // New entries are filled in one by one because resize alone would add null pointers. The
    // resize that follows can then only drop surplus faces.
    while (static_cast<int>(m_faces.size()) < count)
        m_faces.push_back(std::make_unique<DestinationFaces>(host()));
    m_faces.resize(count);

    m_extended = rail.attrBool("extended", false);
    // Extended turns the label type to none, yet the labels still show: refreshLook tests
    // m_extended separately and puts them beside the icons.
    m_labelType = m_extended ? NavigationRailLabelType::none
                             : labelTypeOf(rail.findAttr("labelType"), theme.labelType);
    m_indicatorColor = attrColor(rail, "indicatorColor", &scheme);
    // If the theme has no colour either, this stays empty and refreshLook keeps the indicator
    // colour it already has.
    if (!m_indicatorColor)
        m_indicatorColor = theme.indicatorColor;
    m_selectedLabel = parseTextStyle(&scheme, rail, "selectedLabelTextStyle");
    if (!m_selectedLabel)
        m_selectedLabel = theme.selectedLabelTextStyle;
    m_unselectedLabel = parseTextStyle(&scheme, rail, "unselectedLabelTextStyle");
    if (!m_unselectedLabel)
        m_unselectedLabel = theme.unselectedLabelTextStyle;
    std::optional<OutlinedBorder> shape = parseOutlinedBorder(rail, "indicatorShape");
    if (!shape)
        shape = theme.indicatorShape;
    m_indicatorRadius = shape ? buttonShapeRadius(*shape, 32)
                              : look::tokenNumber(kTokens, "active-indicator-shape", 9999);
    const double minWidth = rail.attrDouble("minWidth").value_or(
        theme.minWidth.value_or(look::tokenNumber(kTokens, "container-width", 80)));
    const double extendedWidth =
        rail.attrDouble("minExtendedWidth").value_or(theme.minExtendedWidth.value_or(kExtendedWidth));
    // Extending never makes the rail narrower: a minWidth of 300 wins over the default extended
    // width of 256.
    m_width = m_extended ? std::max(minWidth, extendedWidth) : minWidth;
    m_box->setWidth(m_width);
    m_box->setGroupAlignment(rail.attrDouble("groupAlignment").value_or(theme.groupAlignment.value_or(-1)));
    const Color background = attrColor(rail, "bgColor", &scheme)
                                 .value_or(theme.backgroundColor.value_or(
                                     look::tokenColor(scheme, kTokens, "container-color")
                                         .value_or(0xFFFEF7FF)));
    const double elevation = rail.attrDouble("elevation").value_or(
        theme.elevation.value_or(look::tokenNumber(kTokens, "container-elevation", 0)));
    m_box->setSurface(background,
                      look::elevationShadows(elevation, scheme.shadow.value_or(0xFF000000)));
    m_group->animationMs = kIndicatorMs;

    // Kept in a member because makeError needs it later, outside any build.
    m_childContext = childContext(model, context);
    const ControlPtr leading = childInSlot(model, "leading");
    const ControlPtr trailing = childInSlot(model, "trailing");
    layout::RenderBox* leadingBox = leading ? childBox(leading->id, m_childContext) : nullptr;
    layout::RenderBox* trailingBox = trailing ? childBox(trailing->id, m_childContext) : nullptr;
    for (int i = 0; i < count; ++i) {
        DestinationBox* box = m_group->boxes()[i];
        box->setArrowAxis(Qt::Vertical, m_childContext.rightToLeft);
        prepareDestination(*box, *m_faces[i], m_destinations[i], services(), *m_theme,
                           m_childContext, QAccessible::PageTab);
        m_group->setTooltip(i, *m_destinations[i].record, m_destinations[i].disabled, *m_theme,
                            context.brightness == Brightness::light);
    }
    m_box->setParts(leadingBox, m_group->outers(), trailingBox);
    const std::optional<long long> selected = rail.attrInt("selectedIndex");
    // Comes last, so that state changes it brings about find the boxes, faces and look members up
    // to date.
    m_group->settle(selected);
}

// Builds the look in layers, where later steps override earlier ones: text theme, tokens for the
// current states, the control's or theme's own styles, then sizes and padding.
void NavigationRailControl::refreshLook(int i)
{
    // Callbacks before the first build have no theme yet, and an index may lie beyond the current
    // destinations.
    if (!m_theme || i < 0 || i >= static_cast<int>(m_destinations.size()))
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const DestinationFace& face = m_destinations[i];
    DestinationBox* box = m_group->boxes()[i];
    const bool selected = box->isSelected();
    const WidgetStates states = box->states().visualStates();

    DestinationLook look;
    look.labelStyle = m_theme->textTheme.labelMedium;
    applyDestinationTokens(look, kTokens, scheme, states, selected);
    // The own style is merged over the token style, with separate styles for the selected
    // destination and the others.
    if (const std::optional<TextStyle>& own = selected ? m_selectedLabel : m_unselectedLabel)
        look.labelStyle = look.labelStyle.merge(*own);
    if (m_indicatorColor)
        look.indicator = *m_indicatorColor;
    const bool labelled = m_extended || m_labelType == NavigationRailLabelType::all ||
                          (m_labelType == NavigationRailLabelType::selected && selected);
    look.showLabel = labelled;
    look.iconBesideLabel = m_extended;
    look.alignStart = m_extended;
    const double indicatorW = look::tokenNumber(kTokens, "active-indicator-width", 56);
    // Without labels the indicator is a 56 pixel circle.
    const bool noLabels = !m_extended && m_labelType != NavigationRailLabelType::all &&
                          m_labelType != NavigationRailLabelType::selected;
    // With the fallback values the indicator is 56 by 56 without labels and 56 by 32 otherwise,
    // extended rails included.
    look.indicatorSize = QSizeF(indicatorW, noLabels ? look::tokenNumber(kTokens, "no-label-active-indicator-height", 56)
                                                     : look::tokenNumber(kTokens, "active-indicator-height", 32));
    look.indicatorRadius = m_indicatorRadius;
    look.iconSize = look::tokenNumber(kTokens, "icon-size", 24);
    look.gap = m_extended ? 12 : 4;
    look.minWidth = m_width;
    look.minHeight = m_extended || noLabels ? 56 : 0;
    // With the fallback values this is (80 - 56) / 2 = 12, the place where the indicator would
    // start if centred in a rail of the token width. An extended rail, which aligns to the start,
    // therefore keeps that left edge.
    const double inset = (look::tokenNumber(kTokens, "container-width", 80) - indicatorW) / 2;
    if (m_extended)
        look.padLeft = inset;
    look.padTop = look.padBottom = 4;
    // A padding on the destination replaces all four sides, including the inset of an extended
    // rail.
    if (const std::optional<EdgeInsets> padding = parseEdgeInsets(*face.record, "padding")) {
        look.padLeft = padding->left;
        look.padTop = padding->top;
        look.padRight = padding->right;
        look.padBottom = padding->bottom;
    }
    box->setLook(look);
    showDestinationFace(*box, *m_faces[i], face, look);
}

} // namespace zarn
