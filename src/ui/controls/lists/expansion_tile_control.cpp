/*
 * Puts a list tile's button on top of an ExpansionBox and a padded column of controls underneath.
 * The base class builds the header and asks this class for attribute names, the trailing arrow and
 * tap handling, all of which depend on m_expanded. A tap flips that flag, reports it, rebuilds the
 * host and then starts the animation. The controls are mounted while the tile is open, moving or
 * told to keep its state; when a close has ended, onSettled rebuilds once more to drop them.
 */
#include "ui/controls/lists/expansion_tile_control.h"

#include <QtGui/QColor>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/edge_insets.h"
#include "decode/icons.h"
#include "decode/named_choices.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/lists/expansion_box.h"
#include "ui/controls/text/icon_box.h"
#include "ui/host/control_host.h"
#include "ui/host/layout_conversions.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/padding_box.h"
#include "ui/look/look.h"

namespace zarn {

namespace {

// The open and close animation.
constexpr int kExpandMs = 200;

} // namespace

ExpansionTileControl::ExpansionTileControl(ControlHost& host)
    : ListTileControl(host), m_expansion(new ExpansionBox()),
      m_padding(new layout::PaddingBox()), m_column(new layout::FlexBox()), m_arrow(new IconBox())
{
    // The item parent places the column, while the QObject parent decides who deletes it. Padding,
    // column and arrow all end up owned by m_expansion.
    m_column->setParentItem(m_padding);
    m_column->setParent(m_padding);
    m_column->setDirection(layout::Axis::Vertical);
    m_column->setSpacing(0);
    m_column->setMainAxisSize(layout::MainAxisSize::Min);
    m_padding->setParent(m_expansion);
    // The arrow is owned here although it is handed to the tile as its trailing box.
    m_arrow->setParent(m_expansion);
    m_arrow->setIcon(parseIcon("expand_more"));
    m_arrow->setIconSize(24);
    m_expansion->setHeader(buttonBox());
    m_expansion->setBody(m_padding);
    m_expansion->onOpenness = [this](qreal openness) { m_arrow->setRotation(180 * openness); };
    m_expansion->onSettled = [this] {
        // Closed without keeping its state: the controls go.
        if (!m_expanded && !m_maintainState)
            this->host().rebuild();
    };
}

ExpansionTileControl::~ExpansionTileControl()
{
    // The header is the base class's button box, so it is released before the expansion box is
    // deleted.
    m_expansion->setHeader(nullptr);
    delete m_expansion;
}

layout::RenderBox* ExpansionTileControl::box() const
{
    return m_expansion;
}

// Names the attributes to read for the current state; the rebuild after a tap thereby switches the
// colours.
ListTileControl::TileNames ExpansionTileControl::tileNames(const Control&) const
{
    TileNames names;
    names.tileColor = m_expanded ? "bgColor" : "collapsedBgColor";
    names.iconColor = m_expanded ? "iconColor" : "collapsedIconColor";
    names.textColor = m_expanded ? "textColor" : "collapsedTextColor";
    names.padding = "tilePadding";
    names.minHeight = "minTileHeight";
    // Open, the arrow and icons take the accent colour; the title stays.
    names.selected = m_expanded;
    names.selectedText = false;
    names.alwaysTaps = true;
    names.sendsClick = false;
    return names;
}

layout::RenderBox* ExpansionTileControl::ownTrailing() const
{
    return m_showArrow ? m_arrow : nullptr;
}

void ExpansionTileControl::lookChanged()
{
    m_arrow->setColor(QColor::fromRgba(iconColorNow()));
}

void ExpansionTileControl::tapped()
{
    m_expanded = !m_expanded;
    if (m_notify) {
        debugLog("ExpansionTile ", controlId(), " was ", m_expanded ? "expanded" : "collapsed");
        backend().triggerControlEvent(controlId(), "change", m_expanded ? "true" : "false");
    }
    // Mount the controls (or keep them until the close ends), and recolour the header.
    host().rebuild();
    // Follows the rebuild request, with m_expanded already flipped. On opening, build() mounts the
    // controls because the flag is set; on closing, it keeps them for as long as the openness is
    // above 0.
    m_expansion->setExpanded(m_expanded, kExpandMs);
}

void ExpansionTileControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    if (!childInSlot(model, "title"))
        throw ControlBuildError("ExpansionTile.title must be provided and visible", "");
    const auto cross = parseCrossAxisAlignment(choiceText(control.findAttr("crossAxisAlignment")),
                                               CrossAxisAlignment::center);
    if (cross == CrossAxisAlignment::baseline)
        throw ControlBuildError(
            "CrossAxisAlignment.baseline is not supported since the expanded controls are aligned "
            "in a column, not a row. Try aligning the controls differently.",
            "");
    // "initiallyExpanded" counts on the first build alone. Later builds leave the state as the
    // user's taps made it.
    if (!m_built) {
        m_expanded = control.attrBool("initiallyExpanded", false);
        m_expansion->setExpanded(m_expanded, 0);
        m_arrow->setRotation(m_expanded ? 180 : 0);
        m_built = true;
    }
    m_maintainState = control.attrBool("maintainState", false);
    m_showArrow = control.attrBool("showTrailingIcon", true);
    const bool disabled = context.parentDisabled || control.isDisabled();
    // A disabled tile reports no change even if a handler is set.
    m_notify = control.attrBool("onchange", false) && !disabled;
    // Runs after m_expanded and m_showArrow are set, because tileNames() and ownTrailing() answer
    // from them.
    ListTileControl::build(model, context);

    const EdgeInsets padding = parseEdgeInsets(control, "controlsPadding").value_or(EdgeInsets{});
    m_padding->setPadding(QMarginsF(padding.left, padding.top, padding.right, padding.bottom));
    m_column->setCrossAxisAlignment(toLayout(cross.value_or(CrossAxisAlignment::center)));
    std::vector<layout::RenderBox*> boxes;
    // Closed and not kept: nothing mounted below (an open or closing tile keeps its controls).
    if (m_expanded || m_maintainState || m_expansion->openness() > 0) {
        const BuildContext children = childContext(model, context);
        for (const ControlPtr& child : model.children)
            if (child->isVisible() && child->name && *child->name == "controls")
                boxes.push_back(childBox(child->id, children));
    }
    // An empty list here is what takes the controls out of a closed tile.
    m_column->setChildren(boxes);
}

} // namespace zarn
