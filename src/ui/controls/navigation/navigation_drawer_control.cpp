/*
 * Builds a scrolling drawer whose list mixes selectable destinations with other controls, and
 * restyles single destinations as their states change. The build keeps two sequences: all visible
 * unnamed children in order for the list, and the destinations alone, whose positions are the
 * selection indices. Tooltips are set before the list is filled, and the look values are stored
 * before the group settles, since settling calls back into the look refresh. Destination boxes
 * come from the group while other boxes belong to their hosts, so the list detaches the latter and
 * does not delete them.
 */
#include "ui/controls/navigation/navigation_drawer_control.h"

#include <algorithm>
#include <stdexcept>

#include <QtGui/QAccessible>

#include "decode/borders.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/layout/scrollable_control.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/navigation/destination_box.h"
#include "ui/host/control_host.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

constexpr const char* kTokens = "navigation-drawer";
constexpr const char* kDestinationType = "navigationdrawerdestination";
// Room above the first and below the last entry, the outer corners of a modal drawer, the
// indent of a destination's icon inside its indicator and the gap after the icon.
constexpr double kListPadding = 12;
constexpr double kCornerRadius = 16;
constexpr double kIconIndent = 16;
constexpr double kIconGap = 12;
constexpr int kIndicatorMs = 250;

} // namespace

DrawerListBox::DrawerListBox(QQuickItem* parent) : layout::RenderBox(parent) {}

DrawerListBox::~DrawerListBox()
{
    // Boxes of other controls outlive their place in this list, so they are let go here. One that
    // its host has deleted reads as null, and one that has since moved to another parent is left
    // alone.
    for (const Entry& entry : m_entries)
        if (!entry.destination && entry.box && entry.box->parentItem() == this)
            entry.box->setParentItem(nullptr);
}

void DrawerListBox::setEntries(std::vector<Entry> entries)
{
    // Detaches only foreign boxes that are missing from the new entries; those that stay keep
    // their parent and are not taken out and put back. Destinations are skipped because the group
    // looks after them. This has to run before m_entries is overwritten.
    for (const Entry& old : m_entries)
        if (!old.destination && old.box && old.box->parentItem() == this &&
            std::find(entries.begin(), entries.end(), old) == entries.end())
            old.box->setParentItem(nullptr);
    m_entries = std::move(entries);
    for (const Entry& entry : m_entries)
        if (entry.box && entry.box->parentItem() != this)
            entry.box->setParentItem(this);
    markNeedsLayout();
}

void DrawerListBox::setTilePadding(const EdgeInsets& padding)
{
    if (padding == m_tilePadding)
        return;
    m_tilePadding = padding;
    markNeedsLayout();
}

// Stacks the entries from top to bottom, each with a fixed width and a free height. At width 360
// with side padding of 12, a destination is laid out 336 wide at x 12 and a heading 360 wide at x
// 0. Two destinations 56 high without vertical padding sit at 12 and 68, and the list asks for
// 136.
QSizeF DrawerListBox::performLayout(const layout::BoxConstraints& constraints)
{
    const double w = constraints.hasBoundedWidth() ? constraints.maxW : constraints.minW;
    double y = kListPadding;
    for (const Entry& entry : m_entries) {
        // The entry's box may have been deleted by its host since the last build; it then takes no
        // room.
        if (!entry.box)
            continue;
        if (entry.destination) {
            // Padding wider than the list would give a negative width, so the inner width stops at
            // 0.
            const double inner = std::max(0.0, w - m_tilePadding.left - m_tilePadding.right);
            const QSizeF s = entry.box->layout({inner, inner, 0, layout::kInfinity});
            y += m_tilePadding.top;
            entry.box->setPosition({m_tilePadding.left, y});
            y += s.height() + m_tilePadding.bottom;
        } else {
            const QSizeF s = entry.box->layout({w, w, 0, layout::kInfinity});
            entry.box->setPosition({0, y});
            y += s.height();
        }
    }
    return constraints.constrain({w, y + kListPadding});
}

NavigationDrawerBox::NavigationDrawerBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_surface(new paint::DecoratedBoxItem(this)),
      m_scroll(new ScrollViewBox(this)), m_list(new DrawerListBox())
{
    m_surface->setZ(-10);
    look::setAccessibleIgnored(m_surface, true);
    m_scroll->setAxis(layout::Axis::Vertical);
    m_scroll->setChild(m_list);
    look::setAccessible(m_list, QAccessible::List, {});
}

NavigationDrawerBox::~NavigationDrawerBox()
{
    // The list was created without a parent and is deleted by hand, so the scroll box must drop
    // its pointer to it first.
    m_scroll->setChild(nullptr);
    delete m_list;
}

void NavigationDrawerBox::setSurface(Color color, const std::vector<BoxShadow>& shadows, bool endSide)
{
    BoxDecoration d;
    d.color = color;
    d.shadows = shadows;
    // The two radius sets mirror each other, so the rounded corners change sides with the edge the
    // drawer is attached to.
    d.borderRadius = endSide ? BorderRadius{kCornerRadius, 0, kCornerRadius, 0}
                             : BorderRadius{0, kCornerRadius, 0, kCornerRadius};
    m_surface->setDecoration(d);
    m_scroll->setClip(true);
}

QSizeF NavigationDrawerBox::performLayout(const layout::BoxConstraints& constraints)
{
    // The token width is a wish, not a demand: 360 in a space at most 300 wide becomes 300. The
    // height fills the space when it is bounded.
    const double width = look::tokenNumber(kTokens, "container-width", 360);
    const double h = constraints.hasBoundedHeight() ? constraints.maxH : constraints.minH;
    const QSizeF size = constraints.constrain({width, h});
    m_scroll->layout(layout::BoxConstraints::tight(size));
    m_scroll->setPosition({0, 0});
    m_surface->setPosition({0, 0});
    m_surface->setSize(size);
    return size;
}

NavigationDrawerControl::NavigationDrawerControl(ControlHost& host)
    : ControlElement(host), m_box(new NavigationDrawerBox()),
      m_group(std::make_unique<DestinationGroup>(host, m_box->list(), "Selected index: "))
{
    m_group->onStatesChanged = [this](int i) { refreshLook(i); };
}

NavigationDrawerControl::~NavigationDrawerControl()
{
    // Emptying the list first detaches the boxes of other controls and drops the entries that
    // point at destinations, before the group that holds those goes. The drawer box comes last, as
    // its list is the group's parent item.
    m_box->list()->setEntries({});
    m_group.reset();
    delete m_box;
}

layout::RenderBox* NavigationDrawerControl::box() const { return m_box; }

void NavigationDrawerControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& drawer = *model.control;
    // A drawer lives in a drawer slot of a view or pagelet; anywhere else it is content, which
    // has no such control.
    const std::string slot = drawer.name.value_or("");
    // Checked before any member changes, so a drawer in a wrong place throws and leaves the
    // earlier build's state as it was. A drawer without a name has an empty slot and is refused
    // too.
    const bool endSide = slot == "drawer_end" || slot == "enddrawer";
    if (!endSide && slot != "drawer_start" && slot != "drawer")
        throw std::runtime_error("Unknown control: navigationdrawer");
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    const NavigationDrawerTheme& theme = m_theme->components.navigationDrawer;

    // Set before the children are read, because each face takes the group's disabled state as its
    // parent's.
    m_group->disabled = context.parentDisabled || drawer.isDisabled();
    m_childContext = childContext(model, context);
    m_destinations.clear();
    const AppState& state = services().store().state();
    std::vector<ControlPtr> entries;
    for (const ControlPtr& child : model.children) {
        if (child->name || !child->isVisible())
            continue;
        entries.push_back(child);
        if (child->type == kDestinationType)
            m_destinations.push_back(readDestinationFace(state, child, m_group->disabled));
    }
    const int count = static_cast<int>(m_destinations.size());
    m_group->setCount(count);
    while (static_cast<int>(m_faces.size()) < count)
        m_faces.push_back(std::make_unique<DestinationFaces>(host()));
    m_faces.resize(count);

    // Has to precede the list below: outer() gives the tooltip box where there is one, so tooltips
    // set later would not be in the entries.
    for (int i = 0; i < count; ++i)
        m_group->setTooltip(i, *m_destinations[i].record, m_destinations[i].disabled, *m_theme,
                            context.brightness == Brightness::light);
    std::vector<DrawerListBox::Entry> listed;
    // Advances only on destinations. For heading, A, divider, B, the list gets four entries, while
    // A is destination 0 and B is destination 1.
    int next = 0;
    for (const ControlPtr& child : entries) {
        if (child->type == kDestinationType)
            listed.push_back({m_group->outer(next++), true});
        else
            listed.push_back({childBox(child->id, m_childContext), false});
    }
    m_box->list()->setEntries(listed);
    m_box->list()->setTilePadding(
        parseEdgeInsets(drawer, "tilePadding").value_or(EdgeInsets{12, 0, 12, 0}));

    m_indicatorColor = attrColor(drawer, "indicatorColor", &scheme);
    if (!m_indicatorColor)
        m_indicatorColor = theme.indicatorColor;
    const double tileHeight = theme.tileHeight.value_or(
        look::tokenNumber(kTokens, "active-indicator-height", 56));
    std::optional<OutlinedBorder> shape = parseOutlinedBorder(drawer, "indicatorShape");
    if (!shape)
        shape = theme.indicatorShape;
    // The radius is derived from the tile height, the same value refreshLook uses as the minimum
    // height; change both together.
    m_indicatorRadius = shape ? buttonShapeRadius(*shape, tileHeight)
                              : look::tokenNumber(kTokens, "active-indicator-shape", 9999);
    const Color background = attrColor(drawer, "bgColor", &scheme)
                                 .value_or(theme.backgroundColor.value_or(
                                     look::tokenColor(scheme, kTokens, "modal-container-color")
                                         .value_or(0xFFF7F2FA)));
    std::optional<Color> shadowColor = attrColor(drawer, "shadowColor", &scheme);
    if (!shadowColor)
        shadowColor = theme.shadowColor;
    const double elevation = drawer.attrDouble("elevation").value_or(
        theme.elevation.value_or(look::tokenNumber(kTokens, "modal-container-elevation", 1)));
    // Unlike the navigation bar, the drawer passes its elevation on even when no shadow colour is
    // given, falling back to the scheme's shadow colour and then to opaque black.
    m_box->setSurface(background,
                      look::elevationShadows(elevation, shadowColor.value_or(scheme.shadow.value_or(0xFF000000))),
                      endSide);
    m_group->animationMs = kIndicatorMs;

    for (int i = 0; i < count; ++i) {
        DestinationBox* box = m_group->boxes()[i];
        box->setArrowAxis(Qt::Vertical, m_childContext.rightToLeft);
        prepareDestination(*box, *m_faces[i], m_destinations[i], services(), *m_theme,
                           m_childContext, QAccessible::ListItem);
    }
    // Comes after every stored colour, radius and face, since it refreshes the looks from them. A
    // missing "selectedIndex" selects destination 0, not the first list entry, which may be a
    // heading.
    m_group->settle(drawer.attrInt("selectedIndex").value_or(0));
}

void NavigationDrawerControl::refreshLook(int i)
{
    // Ignores reports that arrive before the first build has set a theme, or for an index beyond
    // the current destinations.
    if (!m_theme || i < 0 || i >= static_cast<int>(m_destinations.size()))
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const NavigationDrawerTheme& theme = m_theme->components.navigationDrawer;
    const DestinationFace& face = m_destinations[i];
    DestinationBox* box = m_group->boxes()[i];
    const bool selected = box->isSelected();
    const WidgetStates states = box->states().visualStates();

    DestinationLook look;
    look.labelStyle = m_theme->textTheme.labelLarge;
    if (theme.labelTextStyle)
        if (auto own = theme.labelTextStyle->resolve(states))
            look.labelStyle = look.labelStyle.merge(*own);
    applyDestinationTokens(look, kTokens, scheme, states, selected);
    // Later assignments win: the token colour gives way to the drawer's or theme's indicator
    // colour, and that to the destination's own "bgColor".
    if (m_indicatorColor)
        look.indicator = *m_indicatorColor;
    if (auto own = attrColor(*face.record, "bgColor", &scheme))
        look.indicator = *own;
    look.iconBesideLabel = true;
    look.alignStart = true;
    look.indicatorSize = QSizeF(-1, -1);
    look.indicatorRadius = m_indicatorRadius;
    look.stateLayerOnIndicator = true;
    look.iconSize = look::tokenNumber(kTokens, "icon-size", 24);
    look.gap = kIconGap;
    look.minHeight = theme.tileHeight.value_or(look::tokenNumber(kTokens, "active-indicator-height", 56));
    look.padLeft = kIconIndent;
    look.padRight = 24;
    // The look is set on the box first, then the same look is used to choose and show the icon and
    // label.
    box->setLook(look);
    showDestinationFace(*box, *m_faces[i], face, look);
}

} // namespace zarn
