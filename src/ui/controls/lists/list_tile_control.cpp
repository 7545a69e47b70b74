/*
 * Shows a tile of up to four parts (leading, title, subtitle, trailing) in one row inside a button
 * box that tracks the interaction states. A build reads the record into fields and layout metrics,
 * and refreshLook turns those fields and the current states into colours and text styles.
 * refreshLook also runs on its own when the states change, so it works from what the last build
 * stored. Taps go through a handler set up in the constructor, which does the tile's own work
 * before the handler that was there earlier.
 */
#include "ui/controls/lists/list_tile_control.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QAccessible>

#include "core/debug_log.h"
#include "decode/edge_insets.h"
#include "decode/mouse_cursor.h"
#include "decode/named_choices.h"
#include "decode/visual_density.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/buttons/button_events.h"
#include "ui/host/click_scope.h"
#include "ui/host/control_host.h"
#include "ui/host/mouse_cursors.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {

constexpr const char* kList = "list";
// These values index both m_faces and the parts array in build, and setParts takes its arguments
// in the same order, so the order must stay the same in all of them.
enum Part { leadingPart, titlePart, subtitlePart, trailingPart };

} // namespace

ListTileLayoutBox::ListTileLayoutBox(QQuickItem* parent) : layout::RenderBox(parent) {}

void ListTileLayoutBox::setMetrics(const Metrics& metrics)
{
    // Equal metrics return early, so a rebuild that changes no measure asks for no new layout.
    if (metrics == m_metrics)
        return;
    m_metrics = metrics;
    markNeedsLayout();
}

void ListTileLayoutBox::setParts(layout::RenderBox* leading, layout::RenderBox* title,
                                 layout::RenderBox* subtitle, layout::RenderBox* trailing)
{
    const std::array<layout::RenderBox*, 4> parts{leading, title, subtitle, trailing};
    if (parts == m_parts)
        return;
    // A part that merely moved to another slot is found in the new array and keeps its parent. One
    // that already has a different parent is left alone, since detaching it would take it away
    // from its new place.
    for (layout::RenderBox* old : m_parts)
        if (old && old->parentItem() == this &&
            std::find(parts.begin(), parts.end(), old) == parts.end())
            old->setParentItem(nullptr);
    m_parts = parts;
    for (layout::RenderBox* part : m_parts)
        if (part && part->parentItem() != this)
            part->setParentItem(this);
    markNeedsLayout();
}

QSizeF ListTileLayoutBox::performLayout(const layout::BoxConstraints& constraints)
{
    const Metrics& m = m_metrics;
    // A width without bound cannot be filled, so the tile then takes 360.
    const qreal width = std::isfinite(constraints.maxW) ? constraints.maxW : 360;
    const layout::BoxConstraints loose{0, width, 0, layout::kInfinity};
    auto [leading, title, subtitle, trailing] = m_parts;
    QSizeF leadingSize(0, 0), trailingSize(0, 0);
    if (leading)
        leadingSize = leading->layout(loose);
    if (trailing)
        trailingSize = trailing->layout(loose);
    // A leading part narrower than the minimum still reserves that minimum, which lines up the
    // titles of neighbouring tiles. Without a leading part neither the width nor the gap is taken.
    const qreal leadingWidth = leading ? std::max(m.minLeadingWidth, leadingSize.width()) : 0;
    // The text gets what the edge parts leave, which is why those are measured first. With width
    // 360, spaces and gap of 16, a leading part of 24 and a trailing one of 40, the text runs from
    // 56 to 288 and is 232 wide.
    const qreal textStart = m.padStart + (leading ? leadingWidth + m.gap : 0);
    const qreal textEnd = width - m.padEnd - (trailing ? trailingSize.width() + m.gap : 0);
    // Wide edge parts can push the end before the start; the text is then laid out with width 0
    // instead of a negative limit.
    const qreal textWidth = std::max<qreal>(0, textEnd - textStart);
    const layout::BoxConstraints text{0, textWidth, 0, layout::kInfinity};
    QSizeF titleSize(0, 0), subtitleSize(0, 0);
    if (title)
        titleSize = title->layout(text);
    if (subtitle)
        subtitleSize = subtitle->layout(text);
    const qreal textHeight = titleSize.height() + subtitleSize.height();
    // The tallest need wins. A title of 24 and a subtitle of 20 need 44 + 2 * 8 = 60, so a minimum
    // of 72 decides, and centred text starts at (72 - 44) / 2 = 14.
    const qreal height = std::max({m.minHeight, textHeight + 2 * m.minVerticalPadding,
                                   leadingSize.height() + 2 * m.minVerticalPadding,
                                   trailingSize.height() + 2 * m.minVerticalPadding});
    // Positions are worked out from the start edge and mirrored here: at width 360, a part 24 wide
    // with left 16 lands at 320 when the tile runs right to left.
    auto x = [&](qreal left, qreal w) { return m.rightToLeft ? width - left - w : left; };
    const qreal textTop = m.topAligned ? m.minVerticalPadding : (height - textHeight) / 2;
    if (title)
        title->setPosition({x(textStart, titleSize.width()), textTop});
    if (subtitle)
        subtitle->setPosition({x(textStart, subtitleSize.width()), textTop + titleSize.height()});
    auto edgeTop = [&](qreal h) {
        return m.topAligned ? m.minVerticalPadding : (height - h) / 2;
    };
    // The part's own width is used, not the reserved one, so a narrow leading part sits at the
    // start of its reserved room.
    if (leading)
        leading->setPosition({x(m.padStart, leadingSize.width()), edgeTop(leadingSize.height())});
    if (trailing)
        trailing->setPosition({x(width - m.padEnd - trailingSize.width(), trailingSize.width()),
                               edgeTop(trailingSize.height())});
    return {width, height};
}

// ---------------------------------------------------------------------------------------------

ListTileControl::ListTileControl(ControlHost& host)
    : ControlElement(host), m_box(new ButtonBox()), m_layout(new ListTileLayoutBox()),
      m_faces{FaceContent(host), FaceContent(host), FaceContent(host), FaceContent(host)},
      m_events(std::make_unique<ButtonEvents>(host, m_box->states(), "ListTile"))
{
    // The QObject parent makes the box own the layout, so deleting m_box in the destructor deletes
    // both.
    m_layout->setParent(m_box);
    m_box->setContent(m_layout);
    m_box->states().onChanged = [this] { refreshLook(); };
    // The tile's own work on a tap comes before the url and the click.
    look::InteractionStates& states = m_box->states();
    // The handler already in place is copied before the slot is overwritten, so it can still run
    // last. It may be empty, hence the test before the call.
    std::function<void()> activate = states.onActivate;
    states.onActivate = [this, activate] {
        // A tile that is not interactive drops the whole tap, including the earlier handler.
        if (!m_interactive)
            return;
        onTap();
        tapped();
        if (activate)
            activate();
    };
    look::setAccessiblePress(m_box, m_box, [this] { look::pressForScreenReader(m_box->states()); });
}

ListTileControl::~ListTileControl()
{
    delete m_box;
}

layout::RenderBox* ListTileControl::box() const
{
    return m_box;
}

void ListTileControl::onTap()
{
    if (!m_toggleInputs)
        return;
    // The tile's tap operates the first checkbox, switch or radio inside it.
    if (ClickScopeTarget* target = findClickScopeTarget(m_box))
        target->activateFromScope();
}

void ListTileControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("ListTile build: ", controlId());
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    // Attribute names and switches such as sendsClick come from tileNames, so the code below does
    // not fix which attribute holds, for instance, the tile colour.
    const TileNames names = tileNames(control);
    m_selectedText = names.selectedText;

    m_tileColor = attrColor(control, names.tileColor, &scheme);
    m_selectedTileColor = attrColor(control, "selectedTileColor", &scheme);
    m_selectedColor = attrColor(control, "selectedColor", &scheme);
    m_iconColor = attrColor(control, names.iconColor, &scheme);
    m_textColor = attrColor(control, names.textColor, &scheme);
    m_hoverColor = attrColor(control, "hoverColor", &scheme);
    m_focusColor = attrColor(control, "focusColor", &scheme);
    m_splashColor = attrColor(control, "bgcolorActivated", &scheme);
    m_titleStyle = parseTextStyle(&scheme, control, "titleTextStyle");
    m_subtitleStyle = parseTextStyle(&scheme, control, "subtitleTextStyle");
    m_edgeStyle = parseTextStyle(&scheme, control, "leadingAndTrailingTextStyle");
    m_shape = parseOutlinedBorder(control, "shape");
    m_selected = names.selected || control.attrBool("selected", false);

    const bool disabled = context.parentDisabled || control.isDisabled();
    m_toggleInputs = control.attrBool("toggleInputs", false);
    const bool onClick = names.sendsClick && control.attrBool("onclick", false);
    const bool hasUrl = names.sendsClick && !control.attrString("url", "").empty();
    // Disabled overrules every reason to take taps. When sendsClick is off, neither a click
    // handler nor a url makes the tile interactive.
    m_interactive = !disabled && (names.alwaysTaps || onClick || m_toggleInputs || hasUrl);

    const ControlPtr parts[4] = {childInSlot(model, "leading"), childInSlot(model, "title"),
                                 childInSlot(model, "subtitle"), childInSlot(model, "trailing")};
    const bool threeLine = control.attrBool("isThreeLine", false);
    const bool dense = control.attrBool("dense", false);
    // The three-line flag decides first, whether or not there is a subtitle.
    const char* heightToken = threeLine ? "list-item-three-line-container-height"
                              : parts[subtitlePart] ? "list-item-two-line-container-height"
                                                    : "list-item-one-line-container-height";
    double height = look::tokenNumber(kList, heightToken, threeLine ? 88 : 56);
    // Dense and density steps add up: with the fallback heights, a dense, compact three-line tile
    // comes to 88 - 12 - 8 = 68, and a dense, comfortable one-line tile to 56 - 8 - 4 = 44.
    if (dense)
        height -= threeLine ? 12 : 8;
    const VisualDensity density =
        parseVisualDensity(choiceText(control.findAttr("visualDensity"))).value_or(m_theme->visualDensity);
    if (density == VisualDensity::compact)
        height -= 8;
    else if (density == VisualDensity::comfortable)
        height -= 4;
    // A height given in the record replaces the computed one entirely, dense and density steps
    // included.
    m_minHeight = control.attrDouble(names.minHeight, height);

    ListTileLayoutBox::Metrics metrics;
    metrics.padStart = look::tokenNumber(kList, "list-item-leading-space", 16);
    metrics.padEnd = look::tokenNumber(kList, "list-item-trailing-space", 16);
    // Padding from the record replaces both token spaces at once, so a side that is zero there
    // becomes zero here.
    if (const auto padding = parseEdgeInsets(control, names.padding)) {
        metrics.padStart = padding->left;
        metrics.padEnd = padding->right;
    }
    metrics.minVerticalPadding = control.attrDouble("minVerticalPadding", 8);
    metrics.gap = control.attrDouble("horizontalSpacing", 16);
    metrics.minLeadingWidth = control.attrDouble("minLeadingWidth", 24);
    metrics.minHeight = m_minHeight;
    const std::string alignment = control.attrString("titleAlignment", "");
    // "top" aligns to the top for any number of lines; no value or "threeLine" does so for
    // three-line tiles, and other values centre the parts.
    metrics.topAligned = alignment == "top" || ((alignment.empty() || alignment == "threeLine") && threeLine);
    metrics.rightToLeft = rightToLeft(control, context);
    m_layout->setMetrics(metrics);

    const BuildContext children = childContext(model, context);
    // An empty id stands for a slot without a child, so a part dropped from the record is cleared
    // from its face too.
    for (int i = 0; i < 4; ++i)
        m_faces[i].setChild(parts[i] ? parts[i]->id : std::string(), children);

    look::InteractionStates& states = m_box->states();
    states.setDisabled(disabled);
    states.setSelected(m_selected);
    states.setClickCursor(m_interactive);
    // The else branch clears the cursor, so one set by an earlier build does not stay on a tile
    // that lost it or became inactive.
    if (const auto cursor = parseMouseCursor(control.attrString("mouseCursor")); cursor && m_interactive)
        states.setCursor(toQtCursorShape(*cursor));
    else
        states.setCursor(std::nullopt);
    // Called directly because colours and styles may have changed while the states did not. It
    // comes before the mounts below, so each face already holds its style.
    refreshLook();
    layout::RenderBox* trailing = m_faces[3].mount();
    // ownTrailing is asked for a box only when the trailing face yields none.
    m_layout->setParts(m_faces[0].mount(), m_faces[1].mount(), m_faces[2].mount(),
                       trailing ? trailing : ownTrailing());
    // A long press does not depend on m_interactive, so a tile can report it without taking taps.
    // The click needs no disabled test here, because the tap handler stops when the tile is not
    // interactive.
    m_events->update(control, {.hover = false,
                               .longPress = !disabled && control.attrBool("onLongPress", false),
                               .click = onClick});

    // A list item for screen readers, named by its title and subtitle.
    QStringList words;
    // Empty texts are skipped, so "Inbox" and "3 new" give "Inbox 3 new", and a title alone gets
    // no trailing space.
    for (int part : {titlePart, subtitlePart})
        if (ControlHost* child = parts[part] ? host().childHost(parts[part]->id) : nullptr)
            if (child->box())
                if (QString text = look::accessibleText(child->box()); !text.isEmpty())
                    words << text;
    look::setAccessible(m_box, QAccessible::ListItem, words.join(' '),
                        m_selected ? std::optional(true) : std::nullopt);
}

void ListTileControl::refreshLook()
{
    // A state change before the first build finds no theme and has nothing to take colours from.
    if (!m_theme)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const WidgetStates states = m_box->states().visualStates();
    const bool disabled = states.contains(WidgetState::disabled);
    auto token = [&](const std::string& name, Color fallback) {
        return look::tokenColor(scheme, kList, name).value_or(fallback);
    };
    const Color onSurface = scheme.onSurface.value_or(0xFF1D1B20);
    const Color accent = m_selectedColor.value_or(scheme.primary.value_or(0xFF6750A4));
    Color titleColor = m_textColor.value_or(token("list-item-label-text-color", onSurface));
    Color subtitleColor = token("list-item-supporting-text-color", 0xFF49454F);
    Color iconColor = m_iconColor.value_or(token("list-item-leading-icon-color", 0xFF49454F));
    Color edgeColor = token("list-item-trailing-supporting-text-color", 0xFF49454F);
    // The accent replaces even an icon colour from the record, while the title and edge texts
    // follow only if m_selectedText is set.
    if (m_selected && !disabled) {
        iconColor = accent;
        if (m_selectedText)
            titleColor = edgeColor = accent;
    }
    // Disabled comes last and overrides the record's text and icon colours; subtitle and edge
    // texts share the faded title colour.
    if (disabled) {
        titleColor = look::withOpacity(token("list-item-disabled-label-text-color", onSurface),
                                       look::tokenNumber(kList, "list-item-disabled-label-text-opacity", 0.3));
        subtitleColor = titleColor;
        edgeColor = titleColor;
        iconColor = look::withOpacity(token("list-item-disabled-leading-icon-color", onSurface),
                                      look::tokenNumber(kList, "list-item-disabled-leading-icon-opacity", 0.38));
    }

    m_iconNow = iconColor;
    ButtonLook out;
    out.height = m_minHeight;
    // The layout box adds its own spaces and gaps, so any set here would be counted twice.
    out.leading = out.trailing = out.vertical = 0;
    out.gap = 0;
    out.alignX = -1;
    // A selected tile without a selected colour falls back to the plain tile colour.
    if (m_selected && m_selectedTileColor)
        out.container = m_selectedTileColor;
    else if (m_tileColor)
        out.container = m_tileColor;
    out.radius = m_shape ? buttonShapeRadius(*m_shape, m_minHeight) : 0;
    const std::string prefix = look::interactionTokenPrefix(states);
    if (m_interactive && !prefix.empty()) {
        std::optional<Color> own;
        // Hover is tested before focus, so a tile with both uses the hover colour, and if that is
        // unset it goes to the token, not to the focus colour. While pressed, neither applies.
        if (states.contains(WidgetState::hovered) && !states.contains(WidgetState::pressed))
            own = m_hoverColor;
        else if (states.contains(WidgetState::focused) && !states.contains(WidgetState::pressed))
            own = m_focusColor;
        const Color base = token("list-item-" + prefix + "state-layer-color", onSurface);
        // A colour from the record is used as given; the token opacity applies to the token colour
        // alone.
        out.stateLayer = own.value_or(look::withOpacity(
            base, look::tokenNumber(kList, "list-item-" + prefix + "state-layer-opacity", 0.08)));
    }
    // Without interaction the ripple is 0, a fully transparent colour.
    out.ripple = m_interactive
                     ? m_splashColor.value_or(look::withOpacity(
                           token("list-item-pressed-state-layer-color", onSurface),
                           look::tokenNumber(kList, "list-item-pressed-state-layer-opacity", 0.12)))
                     : 0;
    out.content = titleColor;
    out.focusRing = look::focusRingColor(scheme, states);
    m_box->setLook(out);

    const TextTheme& text = m_theme->textTheme;
    // The state's colour goes into the base first, and the record's style is merged on top of it.
    auto styled = [](TextStyle base, const std::optional<TextStyle>& own, Color color) {
        base.color = color;
        return own ? base.merge(*own) : base;
    };
    const double iconSize = look::tokenNumber(kList, "list-item-leading-icon-size", 24);
    m_faces[leadingPart].setStyle(styled(text.labelSmall, m_edgeStyle, edgeColor), iconColor, iconSize);
    m_faces[titlePart].setStyle(styled(text.bodyLarge, m_titleStyle, titleColor), iconColor, iconSize);
    m_faces[subtitlePart].setStyle(styled(text.bodyMedium, m_subtitleStyle, subtitleColor), iconColor,
                                   iconSize);
    m_faces[trailingPart].setStyle(styled(text.labelSmall, m_edgeStyle, edgeColor), iconColor,
                                   look::tokenNumber(kList, "list-item-trailing-icon-size", 24));
    // Comes last, so that whatever it does finds the box look, m_iconNow and the face styles up to
    // date.
    lookChanged();
}

} // namespace zarn
