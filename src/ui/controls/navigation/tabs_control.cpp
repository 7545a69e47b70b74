/*
 * Turns a tabs record into a bar of tabs over an optional page view and keeps both at one tab
 * position. build() decodes the record, makes a new controller when the visible tabs change, and
 * ends by restyling each tab through refreshLook(). Taps, finished swipes and a "selectedIndex"
 * from the record go through animateTo(), which moves the position and finishes in settle(), where
 * the backend hears of a new selection. m_position is where the tabs are now, m_index where they
 * last came to rest, and m_lastSelected the selection the backend already knows; comparing with
 * the last one keeps an update from echoing back.
 */
#include "ui/controls/navigation/tabs_control.h"

#include <algorithm>

#include <QtCore/QVariantAnimation>
#include <QtGui/QAccessible>

#include "core/app_state.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/named_choices.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/navigation/destination_box.h"
#include "ui/controls/navigation/tab_view_box.h"
#include "ui/host/control_host.h"
#include "ui/host/mouse_cursors.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {

// Token groups for the two looks. The primary group also serves secondary tabs for the icon size
// and the height of a tab with icon and text.
constexpr const char* kPrimary = "primary-navigation-tab";
constexpr const char* kSecondary = "secondary-navigation-tab";

// Gives the first visible child with this slot name, or null. A hidden child counts as absent, so
// a tab with a hidden "icon" child falls back to its "icon" attribute.
ControlPtr slotChild(const AppState& state, const Control& record, std::string_view slot)
{
    for (const std::string& id : record.childIds) {
        ControlPtr child = state.controls.find(id);
        if (child && child->name && *child->name == slot && child->isVisible())
            return child;
    }
    return nullptr;
}

} // namespace

TabsBox::TabsBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_bar(new TabBarBox(this)), m_view(new TabViewBox(this))
{
    // Matches m_showsView, which starts false: setShowsView(false) returns early and would not
    // hide the view itself.
    m_view->setVisible(false);
}

TabsBox::~TabsBox()
{
    delete m_view;
    delete m_bar;
}

void TabsBox::setShowsView(bool shows)
{
    // build() calls this each time, so an unchanged value must not cost a layout.
    if (shows == m_showsView)
        return;
    m_showsView = shows;
    m_view->setVisible(shows);
    markNeedsLayout();
}

// Stacks the bar over the view. With 400 by 600 available and a bar 48 high, the view gets exactly
// 400 by 552 at y 48. With unbounded height the rest is 0, so the box is as high as its bar.
QSizeF TabsBox::performLayout(const layout::BoxConstraints& constraints)
{
    const double w = constraints.hasBoundedWidth() ? constraints.maxW : constraints.minW;
    const QSizeF bar = m_bar->layout({w, w, 0, constraints.maxH});
    m_bar->setPosition({0, 0});
    if (!m_showsView)
        return constraints.constrain(bar);
    // The view fills the height left (none when the height is unbounded).
    const double h = constraints.hasBoundedHeight() ? constraints.maxH : bar.height();
    const double rest = std::max(0.0, h - bar.height());
    m_view->layout(layout::BoxConstraints::tight({w, rest}));
    m_view->setPosition({0, bar.height()});
    return constraints.constrain({w, bar.height() + rest});
}

TabsControl::TabsControl(ControlHost& host)
    : ControlElement(host), m_box(new TabsBox()),
      m_group(std::make_unique<DestinationGroup>(host, m_box->bar()->row(), "Selected index: "))
{
    m_group->onStatesChanged = [this](int i) { refreshLook(i); };
    // A tap sends "click" and moves the controller; "change" follows when it settles.
    m_group->beforeChoice = [this](int i) {
        backend().triggerControlEvent(controlId(), "click", std::to_string(i));
        animateTo(i);
        return false;
    };
    // The view reports a position it has reached by itself, so only the bar has to follow. A
    // running animation is dropped first, or its next value would pull the position away from the
    // pointer. The selection stays as it was until the swipe ends.
    m_box->view()->onSwipe = [this](double position) {
        if (m_animation) {
            m_animation->stop();
            m_animation->deleteLater();
            m_animation = nullptr;
        }
        m_position = position;
        m_box->bar()->row()->setTabPosition(position);
    };
    m_box->view()->onSwipeEnd = [this](int page) { animateTo(page); };
}

TabsControl::~TabsControl()
{
    // The controller goes with its listener.
    if (m_animation)
        m_animation->stop();
    // The page boxes belong to their hosts, so the view lets go of them before it is deleted. The
    // group goes next, because it was built on the bar's row, which dies with m_box.
    m_box->view()->setPages({});
    m_group.reset();
    delete m_box;
}

layout::RenderBox* TabsControl::box() const { return m_box; }

// Jumps to the kept tab without animation and without settle(), so no "change" is sent. With
// m_lastSelected at 2, a new set of four tabs stays on 2, while a set of two starts at 0.
void TabsControl::makeController(int count)
{
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    // The new controller keeps the tab the user is on when it still exists (a controller that
    // started over at the first tab would show another tab than "selectedIndex" says).
    m_index = m_lastSelected >= 0 && m_lastSelected < count ? m_lastSelected : 0;
    m_lastSelected = m_index;
    ++m_controllers;
    m_hasController = true;
    setPosition(m_index);
}

// Keeps the three copies of the position equal: this object's, the bar row's and the view's.
// m_index is left alone, since the position may lie between two tabs.
void TabsControl::setPosition(double position)
{
    m_position = position;
    m_box->bar()->row()->setTabPosition(position);
    m_box->view()->setTabPosition(position);
}

// Moves to a tab from wherever the position is now, which may be a fraction such as 1.4 after a
// drag or an interrupted run. An index outside the tabs is ignored.
void TabsControl::animateTo(int index)
{
    const int count = static_cast<int>(m_tabs.size());
    if (index < 0 || index >= count)
        return;
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    // The group takes the target at once, while m_index waits for settle().
    m_group->setIndex(index);
    m_group->show(0);
    m_box->bar()->showTab(index);
    // Nothing to animate: already there, no duration, or no window. settle() still runs, so a new
    // selection is reported before this call returns.
    if (m_position == index || m_durationMs <= 0 || !m_box->window()) {
        setPosition(index);
        settle(index);
        return;
    }
    auto* animation = new QVariantAnimation(m_box);
    animation->setStartValue(m_position);
    animation->setEndValue(double(index));
    animation->setDuration(m_durationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // m_box is the context of both connections, so they end with it and the captured pointer is
    // not used after the control is gone.
    QObject::connect(animation, &QVariantAnimation::valueChanged, m_box,
                     [this](const QVariant& v) { setPosition(v.toDouble()); });
    QObject::connect(animation, &QVariantAnimation::finished, m_box, [this, animation, index] {
        // Only the current animation may settle; one that was replaced must not report its old
        // target.
        if (m_animation != animation)
            return;
        // Cleared before settle(), because the backend calls there may lead back into this
        // control, which must then see no running animation.
        m_animation = nullptr;
        animation->deleteLater();
        setPosition(index);
        settle(index);
    });
    m_animation = animation;
    animation->start();
}

// Records where the position came to rest and reports it if it is a new selection. A swipe from
// tab 1 to 1.3 and back settles on 1 and sends nothing.
void TabsControl::settle(int index)
{
    m_index = index;
    if (index == m_lastSelected)
        return;
    debugLog("Selected index: ", index);
    // Set before the state update, so that a build caused by it finds "selectedIndex" equal to
    // m_lastSelected and does not start another move.
    m_lastSelected = index;
    ZarnControlBackend& backend = services().backend();
    backend.updateControlState(controlId(), {{"selectedIndex", std::to_string(index)}});
    backend.triggerControlEvent(controlId(), "change", std::to_string(index));
}

void TabsControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& tabs = *model.control;
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    const TabBarTheme& theme = m_theme->components.tabBar;
    const AppState& state = services().store().state();

    // Needed before the loop below, which passes the group's disabled flag on to each tab.
    m_group->disabled = context.parentDisabled || tabs.isDisabled();
    m_childContext = childContext(model, context);
    m_tabs.clear();
    // The joined ids of the visible tabs, in order. Hiding, adding or reordering a tab changes the
    // text and so leads to a new controller. Tab indexes likewise count visible tabs only.
    std::string ids;
    std::vector<ControlPtr> pages;
    for (const ControlPtr& child : model.children) {
        if (!child->isVisible())
            continue;
        ids += child->id;
        DestinationFace face;
        face.record = child;
        face.disabled = m_group->disabled || child->isDisabled();
        // Content of its own replaces both icon and text, and an icon control takes precedence
        // over the "icon" attribute.
        face.labelChild = slotChild(state, *child, "tab_content");
        if (!face.labelChild) {
            face.iconChild = slotChild(state, *child, "icon");
            if (!face.iconChild)
                face.icon = parseIcon(child->attrString("icon"));
            face.label = child->attrString("text", "");
        }
        m_tabs.push_back(std::move(face));
        // Null for a tab without a page, which keeps this list in step with m_tabs.
        pages.push_back(slotChild(state, *child, "content"));
    }
    const int count = static_cast<int>(m_tabs.size());
    debugLog("tabs.length: ", count);
    m_group->setCount(count);
    // Faces of tabs that remain are reused. New ones are made here because resize() alone would
    // add null pointers, and the loop below dereferences each entry. resize() then only drops the
    // surplus.
    while (static_cast<int>(m_faces.size()) < count)
        m_faces.push_back(std::make_unique<DestinationFaces>(host()));
    m_faces.resize(count);

    const std::optional<Duration> duration = parseDuration(tabs, "animationDuration");
    // Divided by 1000 for the milliseconds the animation takes: a count of 250000 gives 250. A
    // count below 1000 gives 0, which makes animateTo() jump.
    m_durationMs = duration ? static_cast<int>(duration->count() / 1000) : 50;
    if (!m_hasController || ids != m_tabIds) {
        m_tabIds = ids;
        makeController(count);
    }

    m_secondary = tabs.attrBool("isSecondary", false);
    const char* tokens = m_secondary ? kSecondary : kPrimary;
    const bool scrollable = tabs.attrBool("scrollable", true);
    const TabAlignment alignment = *parseTabAlignment(
        choiceText(tabs.findAttr("tabAlignment")),
        scrollable ? TabAlignment::start : TabAlignment::fill);
    TabBarBox* bar = m_box->bar();
    bar->setScrollable(scrollable);
    bar->row()->setFixed(!scrollable, alignment);
    bar->row()->setPadding(parseEdgeInsets(tabs, "padding").value_or(EdgeInsets{}));
    m_labelPadding = parseEdgeInsets(tabs, "labelPadding")
                         .value_or(theme.labelPadding.value_or(EdgeInsets{16, 0, 16, 0}));
    // The control's value comes first, then the theme's. If both are empty, refreshLook() uses the
    // token colour.
    m_labelColor = attrColor(tabs, "labelColor", &scheme);
    if (!m_labelColor)
        m_labelColor = theme.labelColor;
    m_unselectedLabelColor = attrColor(tabs, "unselectedLabelColor", &scheme);
    if (!m_unselectedLabelColor)
        m_unselectedLabelColor = theme.unselectedLabelColor;
    m_labelStyle = parseTextStyle(&scheme, tabs, "labelTextStyle");
    if (!m_labelStyle)
        m_labelStyle = theme.labelTextStyle;
    m_unselectedLabelStyle = parseTextStyle(&scheme, tabs, "unselectedLabelTextStyle");
    if (!m_unselectedLabelStyle)
        m_unselectedLabelStyle = theme.unselectedLabelTextStyle;
    m_overlay = parseWidgetStateColor(&scheme, tabs, "overlayColor");
    if (!m_overlay)
        m_overlay = theme.overlayColor;
    // One cursor for every state, or a state map of cursors.
    m_cursor.reset();
    // A plain name becomes a property with no state entries and one default. Text that is neither
    // a known name nor a map leaves the choice to the theme.
    if (const std::optional<MouseCursor> one = parseMouseCursor(tabs.attrString("mouseCursor")))
        m_cursor = WidgetStateProperty<MouseCursor>{{}, one};
    else if (const std::string* text = tabs.findAttr("mouseCursor"); text && text->starts_with('{'))
        m_cursor = parseWidgetStateMouseCursor(tabs);
    if (!m_cursor)
        m_cursor = theme.mouseCursor;
    // One radius serves the whole state layer: the top left corner's, never below 0.
    m_splashRadius = std::max(0.0, parseBorderRadius(tabs, "splashBorderRadius")
                                       .value_or(BorderRadius{}).topLeft);

    // The indicator: the theme's unless the control shapes its own underline.
    TabIndicatorLook indicator;
    indicator.color = attrColor(tabs, "indicatorColor", &scheme)
                          .value_or(theme.indicatorColor.value_or(
                              look::tokenColor(scheme, tokens, "active-indicator-color")
                                  .value_or(scheme.primary.value_or(0xFF6750A4))));
    const std::optional<bool> tabSize = tabs.attrBool("indicatorTabSize");
    indicator.tabSize = tabSize.value_or(theme.indicatorTabSize.value_or(m_secondary));
    const double thickness = tabs.attrDouble("indicatorThickness", 2.0);
    const bool primaryLabel = !m_secondary && !indicator.tabSize;
    // A primary indicator is at least as thick as its token: with a token of 3, the default 2
    // becomes 3 and a given 5 stays 5.
    indicator.thickness = primaryLabel
                              ? std::max(thickness, look::tokenNumber(kPrimary, "active-indicator-height", 3))
                              : thickness;
    indicator.radius = primaryLabel ? 3 : 0;
    // Any one of these attributes makes the indicator the control's own; the theme's indicator
    // then only fills in what is not given. With only "indicatorPadding" and no theme indicator,
    // radius and thickness are both 2 and the colour is the one found above.
    const bool ownIndicator = tabs.findAttr("indicatorBorderRadius") ||
                              tabs.findAttr("indicatorBorderSide") || tabs.findAttr("indicatorPadding");
    // The theme's indicator replaces all four values, including the colour and thickness worked
    // out above.
    if (!ownIndicator && theme.indicator) {
        indicator.radius = theme.indicator->borderRadius.topLeft;
        indicator.thickness = theme.indicator->borderSide.width;
        indicator.color = theme.indicator->borderSide.color;
        indicator.insets = theme.indicator->insets;
    } else if (ownIndicator) {
        if (auto radius = parseBorderRadius(tabs, "indicatorBorderRadius"))
            indicator.radius = radius->topLeft;
        else if (theme.indicator)
            indicator.radius = theme.indicator->borderRadius.topLeft;
        else
            indicator.radius = 2;
        if (auto side = parseBorderSide(&scheme, tabs, "indicatorBorderSide", indicator.color)) {
            indicator.color = side->color;
            indicator.thickness = side->width;
        } else if (theme.indicator) {
            indicator.color = theme.indicator->borderSide.color;
            indicator.thickness = theme.indicator->borderSide.width;
        } else {
            indicator.thickness = 2;
        }
        indicator.insets = parseEdgeInsets(tabs, "indicatorPadding")
                               .value_or(theme.indicator ? theme.indicator->insets : EdgeInsets{});
    }
    bar->row()->setIndicator(indicator);
    const Color divider = attrColor(tabs, "dividerColor", &scheme)
                              .value_or(theme.dividerColor.value_or(
                                  scheme.outlineVariant.value_or(0xFFCAC4D0)));
    bar->setDivider(divider, tabs.attrDouble("dividerHeight").value_or(theme.dividerHeight.value_or(1)));

    // A copy, so reversing it for right-to-left changes only the order in the row. The group's own
    // order still matches m_tabs and m_faces, which the loop below indexes together.
    std::vector<DestinationBox*> boxes = m_group->boxes();
    if (m_childContext.rightToLeft)
        std::reverse(boxes.begin(), boxes.end());
    bar->row()->setTabs(boxes);
    for (int i = 0; i < count; ++i) {
        DestinationBox* box = m_group->boxes()[i];
        box->setArrowAxis(Qt::Horizontal, m_childContext.rightToLeft);
        prepareDestination(*box, *m_faces[i], m_tabs[i], services(), *m_theme, m_childContext,
                           QAccessible::PageTab);
    }

    // Selection from the Python side: in range and not the last selected index.
    if (const std::optional<long long> selected = tabs.attrInt("selectedIndex");
        selected && *selected >= 0 && *selected < count && *selected != m_lastSelected) {
        // Set before the move, so settle() finds nothing new and sends no "change" for a selection
        // that came from the record.
        m_lastSelected = static_cast<int>(*selected);
        animateTo(m_lastSelected);
    }
    m_group->setIndex(m_index);
    m_group->show(0);
    for (int i = 0; i < count; ++i)
        refreshLook(i);

    // The view shows when any tab has a page.
    const bool anyPage = std::any_of(pages.begin(), pages.end(), [](const ControlPtr& p) { return p != nullptr; });
    // Stays empty when no tab has a page, which clears the view. Otherwise it holds one entry per
    // tab, null where there is no page, so that page and tab indexes agree.
    std::vector<layout::RenderBox*> pageBoxes;
    if (anyPage)
        for (const ControlPtr& page : pages)
            pageBoxes.push_back(page ? childBox(page->id, m_childContext) : nullptr);
    m_box->view()->setPages(pageBoxes);
    m_box->view()->setClip(parseClip(choiceText(tabs.findAttr("clipBehavior")), Clip::hardEdge) != Clip::none);
    m_box->setShowsView(anyPage);
}

void TabsControl::refreshLook(int i)
{
    // m_theme is null until the first build, and the group's callback may name a tab that no
    // longer exists.
    if (!m_theme || i < 0 || i >= static_cast<int>(m_tabs.size()))
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const DestinationFace& face = m_tabs[i];
    DestinationBox* box = m_group->boxes()[i];
    const bool selected = box->isSelected();
    const WidgetStates states = box->states().visualStates();
    const char* tokens = m_secondary ? kSecondary : kPrimary;
    const std::string state = look::interactionTokenPrefix(states);

    DestinationLook look;
    TextStyle label = m_theme->textTheme.titleSmall;
    // An unselected tab without a style of its own takes the selected tabs' style. The label
    // colours below have no such fallback.
    if (const std::optional<TextStyle>& own = selected || !m_unselectedLabelStyle ? m_labelStyle
                                                                                : m_unselectedLabelStyle)
        label = label.merge(*own);
    Color content;
    if (m_secondary) {
        content = look::tokenColor(scheme, kSecondary, selected ? "active-label-text-color"
                                                                : "inactive-label-text-color")
                      .value_or(0xFF1D1B20);
    } else {
        content = look::tokenColor(scheme, kPrimary,
                                   selected ? "with-label-text-active-label-text-color"
                                            : "with-label-text-inactive-label-text-color")
                      .value_or(0xFF6750A4);
    }
    if (selected && m_labelColor)
        content = *m_labelColor;
    if (!selected && m_unselectedLabelColor)
        content = *m_unselectedLabelColor;
    // Comes after the control's and theme's colours so that those fade on a disabled tab too.
    if (states.contains(WidgetState::disabled))
        content = look::withOpacity(content, look::kDisabledContentOpacity);
    // Overrides any colour in the merged text style, so label and icon share one colour.
    label.color = content;
    look.labelStyle = label;
    look.iconColor = content;
    // State layers: the primary tabs' active or inactive colour for the state, the secondary
    // tabs' one colour.
    if (!state.empty() && !states.contains(WidgetState::disabled)) {
        const std::string prefix = m_secondary ? state : (selected ? "active-" : "inactive-") + state;
        const Color layer = look::tokenColor(scheme, tokens, prefix + "state-layer-color").value_or(content);
        look.stateLayer = look::withOpacity(
            layer, look::tokenNumber(tokens, prefix + "state-layer-opacity", look::stateLayerOpacity(states)));
        // An overlay colour is used as it is, without the token opacity, and only where it
        // resolves for these states. A tab that is idle or disabled does not get here.
        if (m_overlay)
            if (auto own = m_overlay->resolve(states))
                look.stateLayer = *own;
    }
    look.focusRing = look::focusRingColor(scheme, states);
    // No indicator per tab: the row has the single one that build() set.
    look.indicatorSize = QSizeF();
    look.stateLayerOnIndicator = false;
    look.stateLayerRadius = m_splashRadius;
    look.iconSize = look::tokenNumber(kPrimary, "with-icon-icon-size", 24);
    const bool iconAndText = (face.iconChild || face.icon) && !face.label.empty();
    look.gap = 2;
    // Only the bottom of the margin counts, as the gap between icon and text.
    if (const std::optional<EdgeInsets> margin = parseEdgeInsets(*face.record, "iconMargin"))
        look.gap = margin->bottom;
    // The tab's own height wins. Otherwise a tab with both icon and text gets the taller token, 64
    // if it is missing, and any other tab the container height, 48 if missing.
    look.minHeight = face.record->attrDouble("height").value_or(
        iconAndText ? look::tokenNumber(kPrimary, "with-icon-and-label-text-container-height", 64)
                    : look::tokenNumber(tokens, "container-height", 48));
    look.padLeft = m_labelPadding.left;
    look.padRight = m_labelPadding.right;
    look.padTop = m_labelPadding.top;
    look.padBottom = m_labelPadding.bottom;
    box->setLook(look);
    // Without a cursor for these states, an empty value is handed on and no shape is forced.
    std::optional<MouseCursor> cursor = m_cursor ? m_cursor->resolve(states) : std::nullopt;
    box->states().setCursor(cursor ? std::optional(toQtCursorShape(*cursor)) : std::nullopt);
    showDestinationFace(*box, *m_faces[i], face, look);
}

} // namespace zarn
