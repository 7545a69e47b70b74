/*
 * Lays out up to five slot children as an iOS list tile inside a ButtonBox. A build turns
 * attributes into layout metrics, gives the children to their faces, styles them through
 * refreshLook and then mounts them, with additional info and trailing control sharing one row.
 * State changes on the box call refreshLook again, which works from the members the last build
 * stored. A tap goes through a wrapped activation handler that checks m_interactive, may operate
 * an input inside the tile and then calls the handler that was there before.
 */
#include "ui/controls/cupertino/cupertino_list_tile_control.h"

#include <QtGui/QAccessible>

#include "core/control.h"
#include "core/debug_log.h"
#include "decode/edge_insets.h"
#include "theme/theme.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/buttons/button_events.h"
#include "ui/controls/lists/list_tile_control.h"
#include "ui/host/click_scope.h"
#include "ui/host/control_host.h"
#include "ui/layout/flex_box.h"
#include "ui/look/accessibility.h"
#include "ui/look/cupertino_look.h"
#include "ui/look/interaction_states.h"

namespace zarn {

namespace {

// These values index kSlots, m_faces and the parts array in build, so the order must stay the same
// in all of them.
enum Part { leadingPart, titlePart, subtitlePart, infoPart, trailingPart };
constexpr const char* kSlots[] = {"leading", "title", "subtitle", "additionalInfo", "trailing"};

constexpr double kMinHeight = 44, kMinHeightWithSubtitle = 55;

} // namespace

CupertinoListTileControl::CupertinoListTileControl(ControlHost& host)
    : ControlElement(host), m_box(new ButtonBox()), m_layout(new ListTileLayoutBox()),
      m_trailingRow(new layout::FlexBox()),
      m_faces{FaceContent(host), FaceContent(host), FaceContent(host), FaceContent(host),
              FaceContent(host)},
      m_events(std::make_unique<ButtonEvents>(host, m_box->states(), "CupertinoListTile"))
{
    m_layout->setParent(m_box);
    m_trailingRow->setParent(m_box);
    m_trailingRow->setDirection(layout::Axis::Horizontal);
    m_trailingRow->setSpacing(6);
    m_trailingRow->setMainAxisSize(layout::MainAxisSize::Min);
    m_trailingRow->setCrossAxisAlignment(layout::CrossAxisAlignment::Center);
    m_box->setContent(m_layout);
    m_box->states().onChanged = [this] { refreshLook(); };
    // With "toggleInputs" a tap first operates the input inside the tile, then the url and the
    // click follow.
    look::InteractionStates& states = m_box->states();
    // The present handler is copied before it is replaced below. The lambda holds its own copy, so
    // the assignment neither loses it nor makes the new handler call itself.
    std::function<void()> activate = states.onActivate;
    states.onActivate = [this, activate] {
        if (!m_interactive)
            return;
        // When no input is found in the tile, the tap still goes on to the earlier handler.
        if (m_toggleInputs)
            if (ClickScopeTarget* target = findClickScopeTarget(m_box))
                target->activateFromScope();
        if (activate)
            activate();
    };
    // A screen reader's press is routed through the same interaction states as a tap.
    look::setAccessiblePress(m_box, m_box, [this] { look::pressForScreenReader(m_box->states()); });
}

CupertinoListTileControl::~CupertinoListTileControl()
{
    delete m_box;
}

layout::RenderBox* CupertinoListTileControl::box() const
{
    return m_box;
}

void CupertinoListTileControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("CupertinoListTile build: ", controlId());
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    m_notched = control.attrBool("notched", false);
    m_bgColor = attrColor(control, "bgcolor", &scheme);
    m_activatedColor = attrColor(control, "bgcolorActivated", &scheme);
    const bool disabled = context.parentDisabled || control.isDisabled();
    m_toggleInputs = control.attrBool("toggleInputs", false);
    const bool onClick = control.attrBool("onclick", false);
    // A disabled tile is never interactive, even with a url; an enabled one needs just one of the
    // three. The flag gates the tap handler, the click cursor and the pressed colour.
    m_interactive =
        !disabled && (onClick || m_toggleInputs || !control.attrString("url", "").empty());

    std::array<ControlPtr, 5> parts;
    for (int i = 0; i < 5; ++i)
        parts[std::size_t(i)] = childInSlot(model, kSlots[i]);
    ListTileLayoutBox::Metrics metrics;
    metrics.padStart = m_notched ? 14 : 20;
    metrics.padEnd = 14;
    // A given padding replaces the defaults on both sides. The vertical value is one number, so
    // the larger of top and bottom is taken: top 4 and bottom 10 give 10.
    if (const auto padding = parseEdgeInsets(control, "contentPadding")) {
        metrics.padStart = padding->left;
        metrics.padEnd = padding->right;
        metrics.minVerticalPadding = std::max(padding->top, padding->bottom);
    } else {
        metrics.minVerticalPadding = 6;
    }
    metrics.minLeadingWidth = control.attrDouble("leadingSize", m_notched ? 30 : 28);
    metrics.gap = control.attrDouble("leadingToTitle", m_notched ? 12 : 16);
    // The presence of a subtitle child decides the minimum height: 55 with one, 44 without.
    metrics.minHeight = parts[subtitlePart] ? kMinHeightWithSubtitle : kMinHeight;
    metrics.rightToLeft = rightToLeft(control, context);
    m_layout->setMetrics(metrics);

    // The parts are built with the tile's disabled state.
    BuildContext children = childContext(model, context);
    // This flag already combines the parent's state with the tile's own, so disabling the tile
    // also disables the controls in its slots.
    children.parentDisabled = disabled;
    // An empty slot passes an empty id, so a child from an earlier build does not stay in the
    // face.
    for (int i = 0; i < 5; ++i)
        m_faces[std::size_t(i)].setChild(parts[std::size_t(i)] ? parts[std::size_t(i)]->id
                                                               : std::string(),
                                         children);

    look::InteractionStates& states = m_box->states();
    states.setDisabled(disabled);
    states.setClickCursor(m_interactive);
    // The look is refreshed after m_interactive, the colours and the disabled state are set,
    // because it reads them all, and before the faces are mounted below.
    refreshLook();
    std::vector<layout::RenderBox*> edge;
    // Faces that mount nothing are left out of the row, so a lone trailing control gets no spacing
    // beside it. With both absent the layout receives null instead of an empty row.
    for (int i : {infoPart, trailingPart})
        if (layout::RenderBox* part = m_faces[std::size_t(i)].mount())
            edge.push_back(part);
    m_trailingRow->setChildren(edge);
    m_layout->setParts(m_faces[leadingPart].mount(), m_faces[titlePart].mount(),
                       m_faces[subtitlePart].mount(), edge.empty() ? nullptr : m_trailingRow);
    // The click flag follows "onclick" alone, so a tile that is interactive through its url or
    // "toggleInputs" passes false here.
    m_events->update(control, {.click = onClick});

    // A list item for screen readers, named by its title and subtitle.
    QStringList words;
    // The text is read from the children's boxes, so this comes after they are mounted. Children
    // without a host, a box or any text are skipped, which avoids stray spaces: "Wi-Fi" and
    // "Connected" become "Wi-Fi Connected", and a title alone stays as it is.
    for (int part : {titlePart, subtitlePart})
        if (ControlHost* child = parts[std::size_t(part)]
                                     ? host().childHost(parts[std::size_t(part)]->id)
                                     : nullptr)
            if (child->box())
                if (QString text = look::accessibleText(child->box()); !text.isEmpty())
                    words << text;
    look::setAccessible(m_box, QAccessible::ListItem, words.join(' '));
}

void CupertinoListTileControl::refreshLook()
{
    if (!m_theme)
        return;
    const look::CupertinoPalette& ios = look::cupertinoPalette(m_theme->brightness);
    const WidgetStates states = m_box->states().visualStates();
    const bool disabled = states.contains(WidgetState::disabled);

    ButtonLook out;
    // The button's own height, padding and gap are zeroed because the metrics given to m_layout
    // already carry the tile's spacing.
    out.height = 0;
    out.leading = out.trailing = out.vertical = 0;
    out.gap = 0;
    out.alignX = -1;
    out.container = m_bgColor;
    // The pressed colour replaces the background only on an interactive tile. Without
    // "bgcolorActivated" it is the palette's grey; without "bgcolor" the resting container stays
    // unset.
    if (m_interactive && states.contains(WidgetState::pressed))
        out.container = m_activatedColor.value_or(ios.systemGrey4);
    out.radius = m_notched ? 10 : 0;
    out.content = ios.label;
    if (states.contains(WidgetState::focused) && !disabled)
        out.focusRing = look::focusRingFor(m_theme->cupertino.primaryColor);
    if (disabled)
        out.contentOpacity = look::kDisabledControlOpacity;
    m_box->setLook(out);

    TextStyle title = look::cupertinoTextStyle(*m_theme, look::CupertinoText::body);
    TextStyle subtitle = look::cupertinoTextStyle(*m_theme, look::CupertinoText::subheadline);
    subtitle.color = ios.secondaryLabel;
    // Additional info keeps the body text style of the title and differs in colour alone. The
    // trailing part shares this style but has a fainter, smaller icon.
    TextStyle info = title;
    info.color = ios.secondaryLabel;
    const double icon = 24;
    m_faces[leadingPart].setStyle(title, m_theme->cupertino.primaryColor, icon);
    m_faces[titlePart].setStyle(title, ios.label, icon);
    m_faces[subtitlePart].setStyle(subtitle, ios.secondaryLabel, icon);
    m_faces[infoPart].setStyle(info, ios.secondaryLabel, icon);
    m_faces[trailingPart].setStyle(info, ios.tertiaryLabel, 20);
}

} // namespace zarn
