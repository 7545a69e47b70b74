/*
 * Builds a bar of equally wide destinations from a control record and restyles single destinations
 * as their interaction states change. A build reads the visible children into faces, resolves
 * colours and sizes, readies one box per face, hands the boxes to the bar's layout and lets the
 * group settle the selection. Settling comes last, because it calls back into the look refresh,
 * which reads the theme, faces and colours that the build has stored. Boxes, faces and destination
 * records share one index, so their lists must keep the same length and order.
 */
#include "ui/controls/navigation/navigation_bar_control.h"

#include <QtGui/QAccessible>

#include "core/conventions.h"
#include "core/debug_log.h"
#include "decode/borders.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/navigation/destination_box.h"
#include "ui/host/control_host.h"
#include "ui/host/face_content.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

constexpr const char* kTokens = "navigation-bar";
// The indicator grows in over this time unless "animationDuration" says otherwise.
constexpr int kDefaultAnimationMs = 500;

} // namespace

NavigationBarBox::NavigationBarBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_surface(new paint::DecoratedBoxItem(this))
{
    // The surface is a sibling of the destination boxes, so its negative z keeps it painted behind
    // them.
    m_surface->setZ(-10);
    look::setAccessibleIgnored(m_surface, true);
    look::setAccessible(this, QAccessible::PageTabList, {});
}

void NavigationBarBox::setDestinations(std::vector<layout::RenderBox*> boxes)
{
    // The comparison covers order as well as membership, so a change of reading direction alone
    // still leads to a new layout.
    if (boxes == m_boxes)
        return;
    m_boxes = std::move(boxes);
    markNeedsLayout();
}

void NavigationBarBox::setSurface(Color color, const std::vector<BoxShadow>& shadows)
{
    BoxDecoration d;
    d.color = color;
    d.shadows = shadows;
    m_surface->setDecoration(d);
}

void NavigationBarBox::setBarHeight(double height)
{
    if (height == m_height)
        return;
    m_height = height;
    markNeedsLayout();
}

QSizeF NavigationBarBox::performLayout(const layout::BoxConstraints& constraints)
{
    // With unbounded width there is nothing to fill, so the bar falls back to the minimum width.
    const double w = constraints.hasBoundedWidth() ? constraints.maxW : constraints.minW;
    const QSizeF size = constraints.constrain(QSizeF(w, m_height));
    // Shares the final width after constraining: 360 across 3 destinations gives 120 each, placed
    // at 0, 120 and 240. An empty bar skips the division and still gets its surface sized.
    const double each = m_boxes.empty() ? 0 : size.width() / m_boxes.size();
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        m_boxes[i]->layout(layout::BoxConstraints::tight({each, size.height()}));
        m_boxes[i]->setPosition({each * i, 0});
    }
    m_surface->setPosition({0, 0});
    m_surface->setSize(size);
    return size;
}

NavigationBarControl::NavigationBarControl(ControlHost& host)
    : ControlElement(host), m_box(new NavigationBarBox()),
      m_group(std::make_unique<DestinationGroup>(host, m_box, "Selected index: "))
{
    m_group->onStatesChanged = [this](int i) { refreshLook(i); };
}

NavigationBarControl::~NavigationBarControl()
{
    // The group was given m_box as its parent item, so it goes first, while that item still
    // exists.
    m_group.reset();
    delete m_box;
}

layout::RenderBox* NavigationBarControl::box() const { return m_box; }

void NavigationBarControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& bar = *model.control;
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    const NavigationBarTheme& theme = m_theme->components.navigationBar;

    m_destinations.clear();
    const AppState& state = services().store().state();
    m_group->disabled = context.parentDisabled || bar.isDisabled();
    // Named children fill slots and are no destinations. Hidden ones are left out before
    // numbering, so with the second of three hidden, the third has index 1.
    for (const ControlPtr& child : model.children)
        if (!child->name && child->isVisible())
            m_destinations.push_back(readDestinationFace(state, child, m_group->disabled));
    const int count = static_cast<int>(m_destinations.size());
    m_group->setCount(count);
    // Grown by hand because resize() alone would add null pointers, which the loop below
    // dereferences; after this the resize can only drop the surplus.
    while (static_cast<int>(m_faces.size()) < count)
        m_faces.push_back(std::make_unique<DestinationFaces>(host()));
    m_faces.resize(count);

    m_labelBehavior = parseNavigationDestinationLabelBehavior(
                          choiceText(bar.findAttr("labelBehavior")))
                          .value_or(theme.labelBehavior.value_or(
                              NavigationDestinationLabelBehavior::alwaysShow));
    m_indicatorColor = attrColor(bar, "indicatorColor", &scheme);
    // The bar's own attribute wins, then the theme. If both are absent the member stays empty and
    // refreshLook keeps the token colour.
    if (!m_indicatorColor)
        m_indicatorColor = theme.indicatorColor;
    m_overlay = parseWidgetStateColor(&scheme, bar, "overlayColor");
    if (!m_overlay)
        m_overlay = theme.overlayColor;
    const double indicatorHeight = look::tokenNumber(kTokens, "active-indicator-height", 32);
    std::optional<OutlinedBorder> shape = parseOutlinedBorder(bar, "indicatorShape");
    if (!shape)
        shape = theme.indicatorShape;
    // A given shape is turned into a radius for the indicator's token height, so this height has
    // to be the one refreshLook puts into the indicator size.
    m_indicatorRadius = shape ? buttonShapeRadius(*shape, indicatorHeight)
                              : look::tokenNumber(kTokens, "active-indicator-shape", 9999);
    const std::optional<Duration> duration = parseDuration(bar, "animationDuration");
    // The count is divided by 1000 to get milliseconds, so a count of 250000 becomes 250; a
    // fraction is cut off.
    m_group->animationMs = duration ? static_cast<int>(duration->count() / 1000) : kDefaultAnimationMs;

    m_box->setBarHeight(bar.attrDouble("height").value_or(
        theme.height.value_or(look::tokenNumber(kTokens, "container-height", 80))));
    const Color background = attrColor(bar, "bgColor", &scheme)
                                 .value_or(theme.backgroundColor.value_or(
                                     look::tokenColor(scheme, kTokens, "container-color")
                                         .value_or(0xFFF3EDF7)));
    // Material 3 bars show their elevation only in a shadow colour that is asked for.
    std::optional<Color> shadowColor = attrColor(bar, "shadowColor", &scheme);
    if (!shadowColor)
        shadowColor = theme.shadowColor;
    const double elevation = bar.attrDouble("elevation").value_or(
        theme.elevation.value_or(look::tokenNumber(kTokens, "container-elevation", 3)));
    // Without a shadow colour the elevation has no effect, whatever its value.
    m_box->setSurface(background, shadowColor ? look::elevationShadows(elevation, *shadowColor)
                                              : std::vector<BoxShadow>{});

    m_childContext = childContext(model, context);
    const bool rtl = m_childContext.rightToLeft;
    for (int i = 0; i < count; ++i) {
        const DestinationFace& face = m_destinations[i];
        DestinationBox* box = m_group->boxes()[i];
        box->setArrowAxis(Qt::Horizontal, rtl);
        prepareDestination(*box, *m_faces[i], face, services(), *m_theme, m_childContext,
                           QAccessible::PageTab);
        m_group->setTooltip(i, *face.record, face.disabled, *m_theme,
                            context.brightness == Brightness::light);
    }
    // Fetched after the tooltips are set, since the outer box of a destination may be its tooltip.
    // For right-to-left only this layout list is reversed; index 0 still means the first child,
    // now placed at the right end.
    std::vector<layout::RenderBox*> boxes = m_group->outers();
    if (rtl)
        std::reverse(boxes.begin(), boxes.end());
    m_box->setDestinations(boxes);
    // A missing "selectedIndex" counts as 0, so the first destination starts out selected.
    m_group->settle(bar.attrInt("selectedIndex").value_or(0));
}

void NavigationBarControl::refreshLook(int i)
{
    // A state change can be reported before the first build has set a theme, or for an index the
    // current destinations no longer cover; both are ignored.
    if (!m_theme || i < 0 || i >= static_cast<int>(m_destinations.size()))
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const NavigationBarTheme& theme = m_theme->components.navigationBar;
    const DestinationFace& face = m_destinations[i];
    DestinationBox* box = m_group->boxes()[i];
    const bool selected = box->isSelected();
    const WidgetStates states = box->states().visualStates();

    DestinationLook look;
    TextStyle label = m_theme->textTheme.labelMedium;
    if (theme.labelTextStyle)
        if (auto own = theme.labelTextStyle->resolve(states))
            label = label.merge(*own);
    look.labelStyle = label;
    applyDestinationTokens(look, kTokens, scheme, states, selected);
    // The token step above writes its own label colour into the style, so a colour from the
    // theme's label style has to be put back after it. Moving this before the tokens would lose
    // that colour.
    if (theme.labelTextStyle)
        if (auto own = theme.labelTextStyle->resolve(states); own && own->color)
            look.labelStyle.color = own->color;
    if (m_indicatorColor)
        look.indicator = *m_indicatorColor;
    // The overlay colour replaces the token's state layer only in states that have a layer at all;
    // otherwise a resting destination would be tinted.
    if (m_overlay && look::stateLayerOpacity(states) > 0)
        if (auto c = m_overlay->resolve(states))
            look.stateLayer = *c;
    look.indicatorSize = QSizeF(look::tokenNumber(kTokens, "active-indicator-width", 64),
                                look::tokenNumber(kTokens, "active-indicator-height", 32));
    look.indicatorRadius = m_indicatorRadius;
    look.iconSize = look::tokenNumber(kTokens, "icon-size", 24);
    look.gap = 4;
    // Under onlyShowSelected the label depends on the selection, so it is worked out again on each
    // refresh.
    look.showLabel =
        m_labelBehavior == NavigationDestinationLabelBehavior::alwaysShow ||
        (m_labelBehavior == NavigationDestinationLabelBehavior::onlyShowSelected && selected);
    box->setLook(look);

    showDestinationFace(*box, *m_faces[i], face, look);
}

} // namespace zarn
