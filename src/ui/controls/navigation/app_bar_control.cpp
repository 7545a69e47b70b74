/*
 * Lays out and paints the bar at the top of a view. AppBarControl turns a control's attributes and
 * the theme into colours, text styles, child boxes and metrics; AppBarBox holds those items,
 * measures them and draws the surface behind them. Input comes from two sides: build() brings the
 * control and theme, setFrame() the scaffold, scroll body and pop callback. Both store what they
 * get in members and end in updateImplied() and refreshSurface(), which work from those members
 * and tolerate a frame that comes before the first build. Scroll notifications later call
 * refreshSurface() alone.
 */
#include "ui/controls/navigation/app_bar_control.h"

#include <algorithm>

#include <QtGui/QAccessible>

#include "core/debug_log.h"
#include "decode/borders.h"
#include "decode/icons.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/layout/card_control.h"
#include "ui/controls/layout/scrollable_control.h"
#include "ui/host/control_host.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"
#include "ui/page/scaffold_box.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

constexpr const char* kTokens = "top-app-bar-small";
constexpr const char* kIconButton = "icon-button";
// The room after the last action.
constexpr double kActionsEndPadding = 4;

} // namespace

// The tint is chosen before the colour is mixed: the bar's own attribute wins over the theme's,
// and with neither the colour passes through unchanged, whatever the elevation.
RaisedSurface raisedBarSurface(const Control& bar, const ColorScheme& scheme, Color color,
                               double elevation, std::optional<Color> themeTint,
                               std::optional<Color> themeShadow)
{
    RaisedSurface out;
    const std::optional<Color> tint = attrColor(bar, "surfaceTintColor", &scheme);
    out.color = tint || themeTint ? tintedSurface(color, tint ? *tint : *themeTint, elevation) : color;
    out.shadowColor = attrColor(bar, "shadowColor", &scheme);
    if (!out.shadowColor)
        out.shadowColor = themeShadow;
    return out;
}

// m_heading is created as a child of m_toolbar, so m_toolbar has to stay declared before it in the
// class.
AppBarBox::AppBarBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_toolbar(new QQuickItem(this)), m_heading(new QQuickItem(m_toolbar)),
      m_surface(new paint::DecoratedBoxItem(this))
{
    // The surface is a later sibling of the toolbar and would paint over it without the negative
    // z.
    m_surface->setZ(-10);
    look::setAccessibleIgnored(m_surface, true);
    look::setAccessible(this, QAccessible::ToolBar, {});
    look::setAccessible(m_heading, QAccessible::Heading, {});
    // Matches the starting state of no clip choice and no shadows, as setClipContent() would work
    // it out.
    setClip(true);
}

// Detaches whatever still sits in the two holders. m_heading is skipped because it is the box's
// own item, although it is a child of the toolbar too.
AppBarBox::~AppBarBox()
{
    // Parts belong to their hosts.
    for (QQuickItem* holder : {m_heading, m_toolbar})
        for (QQuickItem* child : holder->childItems())
            if (child != m_heading)
                child->setParentItem(nullptr);
}

// Swaps parts by difference: children missing from the new set are detached first, then newcomers
// are adopted, and boxes already in the right holder keep their parent. A null leading or title is
// allowed and empties that place. The heading's accessible state follows in the next layout.
void AppBarBox::setParts(const Parts& parts)
{
    std::vector<layout::RenderBox*> next = parts.actions;
    next.push_back(parts.leading);
    for (QQuickItem* child : m_toolbar->childItems())
        if (child != m_heading && std::find(next.begin(), next.end(), child) == next.end())
            child->setParentItem(nullptr);
    for (QQuickItem* child : m_heading->childItems())
        if (child != parts.title)
            child->setParentItem(nullptr);
    for (layout::RenderBox* box : next)
        if (box && box->parentItem() != m_toolbar)
            box->setParentItem(m_toolbar);
    if (parts.title && parts.title->parentItem() != m_heading)
        parts.title->setParentItem(m_heading);
    m_parts = parts;
    markNeedsLayout();
}

void AppBarBox::setClipContent(std::optional<bool> clip)
{
    m_clip = clip;
    // An explicit choice wins. Without one the bar clips until it has shadows, since clipping to
    // its bounds would cut them off.
    setClip(m_clip.value_or(!m_shadows));
}

void AppBarBox::setTitleIsHeading(bool heading)
{
    if (heading == m_titleIsHeading)
        return;
    m_titleIsHeading = heading;
    refreshHeading();
}

// Also runs at the end of each layout, so a new or changed title gets its text read again as the
// heading's name.
void AppBarBox::refreshHeading()
{
    // Without a heading (or a title) the holder passes its title through to screen readers.
    const bool heading = m_titleIsHeading && m_parts.title;
    look::setAccessibleIgnored(m_heading, !heading);
    if (heading)
        look::setAccessible(m_heading, QAccessible::Heading, look::accessibleText(m_parts.title));
}

void AppBarBox::setGeometry(const Geometry& geometry)
{
    if (geometry == m_geometry)
        return;
    m_geometry = geometry;
    markNeedsLayout();
}

void AppBarBox::setSurface(Color color, const std::vector<BoxShadow>& shadows, double radius)
{
    BoxDecoration d;
    d.color = color;
    d.shadows = shadows;
    if (radius > 0)
        d.borderRadius = BorderRadius::circular(radius);
    m_surface->setDecoration(d);
    // Shadows fall outside the bar.
    m_shadows = !shadows.empty();
    // m_shadows may just have changed, and an absent clip choice depends on it.
    setClip(m_clip.value_or(!m_shadows));
}

// Fades leading, title and actions together, as they all live under m_toolbar; the surface is its
// sibling and keeps its own opacity.
void AppBarBox::setToolbarOpacity(double opacity) { m_toolbar->setOpacity(std::clamp(opacity, 0.0, 1.0)); }

// Space is shared out in a fixed order: leading, then actions from the end, then the title in what
// remains. With a width of 400, default geometry, a leading part and two 48 wide actions, start is
// 56 and end goes 396, 348, 300. The title then starts at 72 and has 300 - 72 = 228 of room.
QSizeF AppBarBox::performLayout(const layout::BoxConstraints& constraints)
{
    const Geometry& g = m_geometry;
    // An unbounded width can't be filled, so the minimum is taken instead.
    const double w = constraints.hasBoundedWidth() ? constraints.maxW : constraints.minW;
    const QSizeF size = constraints.constrain(QSizeF(w, g.height));
    const double h = size.height();
    // Positions are worked out left to right and mirrored for right-to-left text.
    const auto place = [&](layout::RenderBox* box, double x, QSizeF s) {
        // In a 400 wide bar a 100 wide box at x 72 lands at 400 - 72 - 100 = 228 for right-to-left
        // text. Each box is centred vertically.
        box->setPosition({g.rightToLeft ? size.width() - x - s.width() : x, (h - s.height()) / 2});
    };
    double start = 0;
    if (m_parts.leading) {
        const double leadingWidth = std::min(g.leadingWidth, size.width());
        const QSizeF s = m_parts.leading->layout({0, leadingWidth, 0, h});
        place(m_parts.leading, (leadingWidth - s.width()) / 2, s);
        // The whole leading width is reserved, even when the box inside it is narrower and merely
        // centred there.
        start = leadingWidth;
    }
    // Actions from the end; those that find no room before the leading area are hidden.
    double end = size.width() - (m_parts.actions.empty() ? 0 : kActionsEndPadding);
    m_hiddenActions = 0;
    for (auto it = m_parts.actions.rbegin(); it != m_parts.actions.rend(); ++it) {
        layout::RenderBox* action = *it;
        const QSizeF s = action->layout({0, std::max(0.0, size.width()), 0, h});
        // Once one action fails to fit, all those before it are hidden as well, even a narrower
        // one that would fit, so no gap opens in the row. In a 200 wide bar with 56 for leading,
        // three 48 wide actions bring end to 148, then 100; the first would need 52, which is
        // below 56, and is hidden.
        const bool fits = m_hiddenActions == 0 && end - s.width() >= start;
        action->setVisible(fits);
        if (!fits) {
            ++m_hiddenActions;
            continue;
        }
        end -= s.width();
        place(action, end, s);
    }
    if (m_hiddenActions > 0)
        debugLog("AppBar: ", m_hiddenActions, " actions find no room and are not shown");
    if (m_parts.title) {
        const double titleStart = start + g.titleSpacing;
        // Spacing is kept after the title only when the bar has no actions; hidden actions still
        // count as having some.
        const double room = std::max(0.0, end - titleStart - (m_parts.actions.empty() ? g.titleSpacing : 0));
        const QSizeF s = m_parts.title->layout({0, room, 0, h});
        double x = titleStart;
        // Centres on the whole bar, then shifts the title to stay between leading and actions. The
        // inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. In the 400 wide example a 100 wide title sits at 150, while a 228 wide one is
        // pushed from 86 to 72.
        if (g.centerTitle)
            x = std::clamp((size.width() - s.width()) / 2, titleStart, std::max(titleStart, end - s.width()));
        // The holder takes the title's place; the title sits at its origin.
        place(m_parts.title, x, s);
        m_heading->setPosition(m_parts.title->position());
        m_heading->setSize(s);
        m_parts.title->setPosition({0, 0});
    }
    m_heading->setVisible(m_parts.title != nullptr);
    refreshHeading();
    m_surface->setPosition({0, 0});
    m_surface->setSize(size);
    m_toolbar->setSize(size);
    return size;
}

AppBarControl::AppBarControl(ControlHost& host) : ControlElement(host), m_box(new AppBarBox()) {}

// The order matters: the scroll callback uses this object, so it is cut first, and the parts are
// detached before the implied button and the box are deleted.
AppBarControl::~AppBarControl()
{
    QObject::disconnect(m_scrollConnection);
    m_box->setParts({});
    delete m_implied;
    delete m_box;
}

layout::RenderBox* AppBarControl::box() const { return m_box; }

// Returns the stored pointer while the style compares equal, so rebuilds hand children the same
// object. A changed style gets a new object, and holders of the old one keep it alive.
std::shared_ptr<const TextStyle> AppBarControl::keepStyle(std::shared_ptr<const TextStyle>& slot,
                                                          const TextStyle& style)
{
    if (!slot || !(*slot == style))
        slot = std::make_shared<const TextStyle>(style);
    return slot;
}

// Resolves values in the same general order: the bar's attribute, then the theme where it has a
// say, then a token or constant. Results that later refreshes need go into members, so
// updateImplied() and refreshSurface() have to come last.
void AppBarControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& bar = *model.control;
    m_control = model.control;
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    const AppBarTheme& theme = m_theme->components.appBar;
    m_disabled = context.parentDisabled || bar.isDisabled();

    m_foreground = attrColor(bar, "color", &scheme)
                       .value_or(theme.foregroundColor.value_or(
                           look::tokenColor(scheme, kTokens, "headline-color").value_or(0xFF1D1B20)));
    TextStyle title = m_theme->textTheme.titleLarge;
    if (theme.titleTextStyle)
        title = title.merge(*theme.titleTextStyle);
    // The foreground is set after the theme's text style and before the bar's own, so a colour in
    // the theme's title style gives way to it while the bar's own style is still merged on top.
    title.color = m_foreground;
    if (auto own = parseTextStyle(&scheme, bar, "titleTextStyle"))
        title = title.merge(*own);
    TextStyle toolbar = m_theme->textTheme.bodyMedium;
    if (theme.toolbarTextStyle)
        toolbar = toolbar.merge(*theme.toolbarTextStyle);
    toolbar.color = m_foreground;
    if (auto own = parseTextStyle(&scheme, bar, "toolbarTextStyle"))
        toolbar = toolbar.merge(*own);

    BuildContext children = childContext(model, context);
    BuildContext leadingContext = children;
    leadingContext.defaultTextStyle = keepStyle(m_toolbarStyle, toolbar);
    leadingContext.defaultIconColor = attrColor(bar, "color", &scheme).value_or(
        look::tokenColor(scheme, kTokens, "leading-icon-color").value_or(m_foreground));
    leadingContext.defaultIconSize = look::tokenNumber(kTokens, "leading-icon-size", 24);
    // Actions share the text style and icon size of the leading control and differ in icon colour.
    BuildContext actionContext = leadingContext;
    actionContext.defaultIconColor = attrColor(bar, "color", &scheme).value_or(
        look::tokenColor(scheme, kTokens, "trailing-icon-color").value_or(m_foreground));
    BuildContext titleContext = children;
    titleContext.defaultTextStyle = keepStyle(m_titleStyle, title);

    const ControlPtr leading = childInSlot(model, "leading");
    const ControlPtr titleChild = childInSlot(model, "title");
    m_hasLeading = leading != nullptr;
    m_leading = leading ? childBox(leading->id, leadingContext) : nullptr;
    m_title = titleChild ? childBox(titleChild->id, titleContext) : nullptr;
    // Build can run again on the same object, so the list starts empty. Invisible actions are left
    // out here and take no room in the layout.
    m_actions.clear();
    for (const ControlPtr& child : model.children)
        if (child->name && *child->name == "action" && child->isVisible())
            m_actions.push_back(childBox(child->id, actionContext));

    AppBarBox::Geometry geometry;
    geometry.height = bar.attrDouble("toolbarHeight").value_or(theme.toolbarHeight.value_or(56));
    geometry.leadingWidth = bar.attrDouble("leadingWidth").value_or(56);
    geometry.titleSpacing = bar.attrDouble("titleSpacing").value_or(theme.titleSpacing.value_or(16));
    geometry.centerTitle = bar.attrBool("centerTitle").value_or(theme.centerTitle.value_or(false));
    geometry.rightToLeft = children.rightToLeft;
    m_box->setGeometry(geometry);
    m_box->setToolbarOpacity(bar.attrDouble("toolbarOpacity", 1.0));
    m_box->setTitleIsHeading(!bar.attrBool("excludeHeaderSemantics", false));
    // Three outcomes: a missing attribute stays empty and lets the box decide by its shadows,
    // "none" gives false, and another clip value gives true.
    std::optional<bool> clip;
    if (bar.findAttr("clipBehavior"))
        clip = parseClip(choiceText(bar.findAttr("clipBehavior")), Clip::none) != Clip::none;
    m_box->setClipContent(clip);
    updateImplied();
    refreshSurface();
}

// Replaces the whole frame. The old body is disconnected first, and the bar counts as not scrolled
// under until the new body reports a position.
void AppBarControl::setFrame(const AppBarFrame& frame)
{
    QObject::disconnect(m_scrollConnection);
    m_frame = frame;
    m_scrolledUnder = false;
    if (ScrollViewBox* body = frame.body) {
        // Content is under the bar while the body is scrolled away from its start.
        m_scrollConnection = QObject::connect(
            body, &ScrollViewBox::notified, m_box, [this](const ScrollNotification& n) {
                if (n.kind == ScrollNotificationKind::userScroll)
                    return;
                // Strictly greater, so resting at the start or being pulled beyond it leaves the
                // bar flat: with a minimum of 0, position 0 gives false and 1 gives true.
                const bool under = n.pixels > n.minScrollExtent;
                // The surface is worked out again just when the state flips, not on each scroll
                // step.
                if (under != m_scrolledUnder) {
                    m_scrolledUnder = under;
                    refreshSurface();
                }
            });
    }
    updateImplied();
    refreshSurface();
}

// The first match wins: a leading control of the bar's own rules out a button, a drawer comes
// before popping, and popping needs both canPop and a callback.
AppBarControl::Implied AppBarControl::impliedKind() const
{
    if (m_hasLeading || !m_control || !m_control->attrBool("automaticallyImplyLeading", true))
        return Implied::none;
    if (m_frame.scaffold && m_frame.scaffold->drawer())
        return Implied::menu;
    if (m_frame.canPop && m_frame.pop)
        return m_frame.fullscreenDialog ? Implied::close : Implied::back;
    return Implied::none;
}

void AppBarControl::updateImplied()
{
    m_impliedKind = impliedKind();
    if (m_impliedKind == Implied::none) {
        delete m_implied;
        m_implied = nullptr;
    } else {
        if (!m_implied) {
            // One button serves all kinds. Its callbacks are set once and read m_impliedKind and
            // m_frame when they fire, so a later change of kind needs no new connection.
            m_implied = new ButtonBox();
            m_implied->states().onChanged = [this] { refreshImpliedLook(); };
            m_implied->states().onActivate = [this] {
                if (m_impliedKind == Implied::menu && m_frame.scaffold)
                    m_frame.scaffold->openDrawer();
                else if (m_frame.pop)
                    m_frame.pop();
            };
        }
        const char* icon = m_impliedKind == Implied::menu    ? "menu"
                           : m_impliedKind == Implied::close ? "close"
                                                             : "arrow_back";
        m_implied->setIcon(parseIcon(icon));
        m_implied->setLabel({}, {});
        m_implied->setAccessibility(m_impliedKind == Implied::menu    ? "Open navigation menu"
                                    : m_impliedKind == Implied::close ? "Close"
                                                                      : "Back");
        // Set before the look is refreshed, which reads the disabled state back from the button.
        m_implied->states().setDisabled(m_disabled);
        refreshImpliedLook();
    }
    // Needed in both branches: after the delete above, the box still holds the old button's
    // pointer as its leading part until new parts replace it.
    placeParts();
}

void AppBarControl::refreshImpliedLook()
{
    if (!m_implied || !m_theme)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const WidgetStates states = m_implied->states().visualStates();
    Color content = m_control ? attrColor(*m_control, "color", &scheme).value_or(
                                    look::tokenColor(scheme, kTokens, "leading-icon-color")
                                        .value_or(m_foreground))
                              : m_foreground;
    // Taken before the disabled fade, so the state layer and ripple are derived from the full
    // colour.
    const Color layer = content;
    if (states.contains(WidgetState::disabled))
        content = look::withOpacity(content, look::kDisabledContentOpacity);
    ButtonLook out;
    out.height = look::tokenNumber(kIconButton, "state-layer-height", 40);
    out.minWidth = look::tokenNumber(kIconButton, "state-layer-width", 40);
    out.radius = out.height / 2;
    // With the default sizes the padding and icon fill the minimum width exactly: 8 + 24 + 8 = 40.
    // The radius of 20 then makes the button a circle.
    out.leading = out.trailing = out.vertical = 8;
    out.gap = 0;
    out.iconSize = look::tokenNumber(kTokens, "leading-icon-size", 24);
    out.content = content;
    out.iconColor = content;
    out.stateLayer = look::stateLayerColor(layer, states);
    out.ripple = look::withOpacity(layer, look::tokenNumber(kIconButton, "pressed-state-layer-opacity", 0.12));
    out.focusRing = look::focusRingColor(scheme, states);
    m_implied->setLook(out);
}

void AppBarControl::placeParts()
{
    AppBarBox::Parts parts;
    parts.leading = m_leading ? m_leading : m_implied;
    parts.title = m_title;
    parts.actions = m_actions;
    m_box->setParts(parts);
}

void AppBarControl::refreshSurface()
{
    // setFrame() can get here before the first build, when there is nothing to colour yet; build()
    // calls again.
    if (!m_theme || !m_control)
        return;
    const Control& bar = *m_control;
    const ColorScheme& scheme = m_theme->colorScheme;
    const AppBarTheme& theme = m_theme->components.appBar;
    Color background = attrColor(bar, "bgcolor", &scheme)
                           .value_or(theme.backgroundColor.value_or(
                               look::tokenColor(scheme, kTokens, "container-color").value_or(0xFFFEF7FF)));
    double elevation = bar.attrDouble("elevation").value_or(
        theme.elevation.value_or(look::tokenNumber(kTokens, "container-elevation", 0)));
    if (m_scrolledUnder) {
        // Unless the bar has a colour of its own, content under it turns it to the scrolled
        // container colour.
        if (!bar.findAttr("bgcolor") && !theme.backgroundColor)
            background = look::tokenColor(scheme, kTokens, "on-scroll-container-color").value_or(background);
        // The scrolled elevation applies even when the bar keeps its own colour, and it is settled
        // before the tint below is mixed from it.
        elevation = bar.attrDouble("elevationOnScroll").value_or(theme.scrollElevation.value_or(
            look::tokenNumber(kTokens, "on-scroll-container-elevation", 3)));
    }
    const RaisedSurface raised =
        raisedBarSurface(bar, scheme, background, elevation, theme.surfaceTintColor, theme.shadowColor);
    background = raised.color;
    std::optional<Color> shadowColor = raised.shadowColor;
    // Comes after the tint and shadow are resolved, so it overrides both.
    if (bar.attrBool("forceMaterialTransparency", false)) {
        background = 0;
        shadowColor.reset();
    }
    double radius = 0;
    // The radius depends on the bar's height, which is 0 before the first layout; 56 stands in
    // until then.
    if (auto shape = parseOutlinedBorder(bar, "shape"))
        radius = buttonShapeRadius(*shape, m_box->height() > 0 ? m_box->height() : 56);
    // Material 3 bars show elevation as a shadow only in a shadow colour that is asked for.
    m_box->setSurface(background,
                      shadowColor ? look::elevationShadows(elevation, *shadowColor)
                                  : std::vector<BoxShadow>{},
                      radius);
}

} // namespace zarn
