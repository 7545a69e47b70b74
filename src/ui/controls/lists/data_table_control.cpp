/*
 * Builds a data table out of records in the store: a heading row with sort arrows, rows that can
 * be selected, cells with their own gestures, and the lines between them. Each build reads theme,
 * attributes and rows, updates boxes kept in maps by record id, and hands the layout box plain
 * pointers to them, heading row first. Layout then measures the cells to find column widths and
 * row heights, and keeps the heading in view while a vertical scroll view moves the table. Presses
 * change nothing here: they are sent as events, and the look follows when changed records cause
 * another build. Since the maps own the parts, the box must receive its new rows before parts that
 * dropped out are deleted.
 */
#include "ui/controls/lists/data_table_control.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QAccessible>

#include <nlohmann/json.hpp>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/box_decoration.h"
#include "decode/gradients.h"
#include "decode/icons.h"
#include "decode/named_choices.h"
#include "decode/tooltips.h"
#include "decode/widget_state.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/layout/divider_control.h"
#include "ui/controls/text/icon_box.h"
#include "ui/host/control_host.h"
#include "ui/input/pointer_routing.h"
#include "ui/layout/scroll_box.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"
#include "ui/paint/decorated_box_item.h"
#include "ui/wrappers/tooltip_box.h"

namespace zarn {

namespace {

constexpr const char* kTable = "data-table";
constexpr qreal kCheckIconSize = 24;
constexpr qreal kSortArrowSize = 16;
constexpr qreal kEditIconSize = 18;
constexpr qreal kIconGap = 2;

// The cell gestures, as bits of TableCellBox::gestures.
enum Gesture : unsigned {
    tapGesture = 1,
    tapDownGesture = 2,
    tapCancelGesture = 4,
    doubleTapGesture = 8,
    longPressGesture = 16,
};

QColor qcolor(Color color)
{
    // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would drop; state
    // layers and disabled tints depend on it.
    return QColor::fromRgba(color);
}

} // namespace

TableCellBox::TableCellBox(QQuickItem* parent) : layout::RenderBox(parent) {}

TableCellBox::~TableCellBox()
{
    // The content belongs to the control it came from, so it is detached here and not deleted. The
    // parent test matters because another cell may have taken the content over in the meantime,
    // and that cell must keep it.
    if (m_content && m_content->parentItem() == this)
        m_content->setParentItem(nullptr);
}

void TableCellBox::setContent(layout::RenderBox* content)
{
    if (content == m_content)
        return;
    // During a build a content box can already have moved to another cell. Detaching it without
    // this test would pull it out of its new place.
    if (m_content && m_content->parentItem() == this)
        m_content->setParentItem(nullptr);
    m_content = content;
    if (content) {
        content->setParentItem(this);
        // Content and icon lie at z 1, above the state layer, which keeps the default z of 0 even
        // when it is created after them.
        content->setZ(1);
    }
    markNeedsLayout();
}

bool TableCellBox::showsIcon() const
{
    return m_icon && m_icon->isVisible();
}

void TableCellBox::setIcon(const std::optional<std::string>& name, QColor color, qreal size,
                           bool iconFirst, bool reserve)
{
    if (name) {
        if (!m_icon) {
            m_icon = new IconBox(this);
            m_icon->setZ(1);
        }
        m_icon->setIcon(parseIcon(*name));
        m_icon->setIconSize(size);
        m_icon->setColor(color);
    }
    // Without a name the icon item is hidden and kept, so an arrow that comes and goes with the
    // sorting reuses one item.
    if (m_icon)
        m_icon->setVisible(name.has_value());
    // The size doubles as the switch for the icon's room: 0 means that layout leaves no space.
    // With `reserve` the room stays although no icon shows, so a sortable column does not change
    // its width when its arrow appears.
    m_iconSize = name || reserve ? size : 0;
    m_iconFirst = iconFirst;
    m_reserve = reserve;
    markNeedsLayout();
}

void TableCellBox::setAlignment(qreal alignX)
{
    if (alignX == m_alignX)
        return;
    m_alignX = alignX;
    markNeedsLayout();
}

void TableCellBox::setPadding(qreal start, qreal end)
{
    if (start == m_padStart && end == m_padEnd)
        return;
    m_padStart = start;
    m_padEnd = end;
    markNeedsLayout();
}

namespace {

// A state layer of `color` with a focus ring of `ring` drawn inside its edges; none when both
// are absent.
std::optional<BoxDecoration> stateLayer(QColor color, std::optional<Color> ring)
{
    if (color.alpha() == 0 && !ring)
        return std::nullopt;
    BoxDecoration layer;
    if (color.alpha())
        layer.color = color.rgba();
    if (ring) {
        const BorderSide side{*ring, look::kFocusRingWidth, -1, BorderStyle::solid};
        layer.border = Border{side, side, side, side};
    }
    return layer;
}

paint::DecoratedBoxItem* newLayer(QQuickItem* parent)
{
    // A layer covers its whole cell or row, so it lets hits through; otherwise it could take the
    // presses meant for what it covers.
    auto* layer = new paint::DecoratedBoxItem(parent);
    input::setHitMode(layer, input::HitMode::transparent);
    return layer;
}

} // namespace

void TableCellBox::setStateLayer(QColor color, std::optional<Color> ring)
{
    std::optional<BoxDecoration> layer = stateLayer(color, ring);
    if (!m_layer && !layer)
        return;
    if (!m_layer)
        m_layer = newLayer(this);
    m_layer->setDecoration(std::move(layer));
}

// The region is made on first use, so asking for it has a cost. Callers that only want to know
// whether there is one use hasRegion(), as setCellGestures does for cells without handlers.
input::PointerRegion* TableCellBox::region()
{
    if (!m_region) {
        m_region = new input::PointerRegion(this);
        m_region->setBehavior(input::HitBehavior::opaque);
    }
    return m_region;
}

look::InteractionStates* TableCellBox::states()
{
    if (!m_states)
        m_states = new look::InteractionStates(this);
    return m_states;
}

// Lays out the icon first, then gives the content what is left of the width after padding, icon
// and gap. The table calls this twice per layout: with unbounded constraints to learn the natural
// size, then with the tight size of the column and row.
QSizeF TableCellBox::performLayout(const layout::BoxConstraints& constraints)
{
    const bool icon = m_iconSize > 0;
    const qreal pads = m_padStart + m_padEnd;
    QSizeF iconSize(0, 0), content(0, 0);
    if (showsIcon())
        m_icon->layout(layout::BoxConstraints::tight({m_iconSize, m_iconSize}));
    if (icon)
        iconSize = {m_iconSize, m_iconSize};
    // The gap separates two things, so a cell with an icon alone, such as a check box, has none.
    // Content 60 wide with an arrow of 16 takes 60 + 2 + 16 = 78.
    const qreal gap = icon && m_content ? kIconGap : 0;
    if (m_content)
        content = m_content->layout(
            {0, std::max<qreal>(0, constraints.maxW - pads - iconSize.width() - gap), 0,
             constraints.maxH});
    const qreal natural = content.width() + gap + iconSize.width();
    const QSizeF size =
        constraints.constrain({natural + pads, std::max(content.height(), iconSize.height())});
    // The free width is shared out by the alignment, from -1 (start) over 0 (centre) to 1 (end).
    // In a cell 152 wide with paddings 24 and 28 and parts 60 wide, 40 are free, so x starts at
    // 24, 44 or 64. When the parts are too wide, the max keeps them at the start padding.
    qreal x = m_padStart + std::max<qreal>(0, size.width() - pads - natural) * (m_alignX + 1) / 2;
    // Places one part centred in the height and moves x on past it. A null item still moves x,
    // which is how the room of a reserved but hidden icon stays empty.
    auto place = [&](QQuickItem* item, QSizeF part) {
        if (item)
            item->setPosition({x, (size.height() - part.height()) / 2});
        x += part.width() + gap;
    };
    if (icon && m_iconFirst)
        place(showsIcon() ? m_icon : nullptr, iconSize);
    if (m_content)
        place(m_content, content);
    if (icon && !m_iconFirst)
        place(showsIcon() ? m_icon : nullptr, iconSize);
    if (m_layer) {
        m_layer->setPosition({0, 0});
        m_layer->setSize(size);
    }
    return size;
}

// ---------------------------------------------------------------------------------------------

DataTableBox::DataTableBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_decoration(new paint::DecoratedBoxItem(this))
{
    // The decoration lies below the rows, which are at z 0 and up, and takes no hits.
    m_decoration->setZ(-1);
    input::setHitMode(m_decoration, input::HitMode::transparent);
    // The heading's place depends on where the table lies in the scroll view, so it is worked out
    // again when the table itself moves, as well as when the view scrolls.
    connect(this, &QQuickItem::yChanged, this, &DataTableBox::placeHeading);
}

DataTableBox::~DataTableBox()
{
    disconnect(m_scrolled);
}

// Takes plain pointers and leaves ownership with the caller, who must keep every part alive until
// the next call replaces the rows. Each row needs a background; its check may be null. The first
// row is treated as the heading by layout and scrolling.
void DataTableBox::setRows(std::vector<Row> rows, const Metrics& metrics)
{
    // A row's cells lie on its surface, so that a press on a cell is a press on its row.
    for (const Row& row : rows) {
        if (row.background->parentItem() != this)
            row.background->setParentItem(this);
        for (TableCellBox* cell : row.cells)
            if (cell->parentItem() != row.background)
                cell->setParentItem(row.background);
        if (row.check && row.check->parentItem() != row.background)
            row.check->setParentItem(row.background);
    }
    m_rows = std::move(rows);
    m_metrics = metrics;
    markNeedsLayout();
}

// Hands out lines from a pool that grows on demand and does not shrink. A line may have been
// hidden or used elsewhere by an earlier layout, so it is made visible here, and the caller must
// set its look, parent, size and position anew.
DividerBox* DataTableBox::line(std::vector<DividerBox*>& lines, std::size_t index,
                               layout::Axis axis)
{
    while (lines.size() <= index) {
        auto* divider = new DividerBox(axis, this);
        input::setHitMode(divider, input::HitMode::transparent);
        lines.push_back(divider);
    }
    lines[index]->setVisible(true);
    return lines[index];
}

// Works in two passes. The first measures the cells freely and takes the widest of each column;
// the second stacks the rows, gives each cell the tight size of its column and row, and places the
// lines. Cells are laid out in both passes because their final size depends on the other cells of
// their row and column.
QSizeF DataTableBox::performLayout(const layout::BoxConstraints& constraints)
{
    const Metrics& m = m_metrics;
    std::size_t columns = 0;
    bool checks = false;
    for (const Row& row : m_rows) {
        columns = std::max(columns, row.cells.size());
        checks = checks || row.check;
    }
    // Cell padding: the margin at the table's edges, half the column spacing between columns,
    // the check box margins around the check column.
    auto padding = [&](std::size_t c) {
        // With a margin of 24 and a spacing of 56, two columns get paddings 24 and 28, then 28 and
        // 24. With a check column the first start padding drops to 12, since the check box brings
        // margins of its own.
        const qreal start = c == 0 ? (checks ? m.horizontalMargin / 2 : m.horizontalMargin)
                                   : m.columnSpacing / 2;
        const qreal end = c + 1 == columns ? m.horizontalMargin : m.columnSpacing / 2;
        return std::pair(start, end);
    };
    const layout::BoxConstraints loose{0, layout::kInfinity, 0, layout::kInfinity};
    std::vector<qreal> widths(columns, 0);
    for (const Row& row : m_rows)
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            // The padding is set before measuring, so the widths include it. Contents 100 and 60
            // wide with the paddings 24, 28 and 28, 24 give columns of 152 and 112.
            const auto [start, end] = padding(c);
            row.cells[c]->setPadding(start, end);
            widths[c] = std::max(widths[c], row.cells[c]->layout(loose).width());
        }
    // With margins of 24 and 12 around a box of 40, the check column is 76 wide and the first data
    // column starts at 76. Without checks it starts at 0.
    const qreal checkWidth = checks ? m.checkboxMarginStart + m.checkboxWidth + m.checkboxMarginEnd : 0;
    std::vector<qreal> starts(columns, 0);
    qreal x = checkWidth;
    for (std::size_t c = 0; c < columns; ++c) {
        starts[c] = x;
        x += widths[c];
    }
    // Constraints can make the table wider than its columns. The extra width goes to the row
    // surfaces and the horizontal lines; the columns keep their measured widths and stay at the
    // start.
    const qreal width = constraints.constrainWidth(x);

    std::size_t lines = 0, columnLines = 0;
    qreal y = 0;
    std::vector<qreal> rowEnds;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const Row& row = m_rows[r];
        // The heading row has a fixed height, whatever its cells measure. Data rows work theirs
        // out below.
        qreal height = m.headingHeight;
        if (r > 0) {
            qreal tallest = 0;
            for (TableCellBox* cell : row.cells)
                tallest = std::max(tallest, cell->layoutSize().height());
            // The cells still hold their heights from the free first pass, so this must come
            // before they are laid out tight. With limits 52 and 80, a tallest cell of 30 gives
            // 52, 64 gives 64 and 120 gives 80. The inner max keeps the bounds in order, which
            // std::clamp requires.
            height = std::clamp(tallest, m.rowMinHeight, std::max(m.rowMinHeight, m.rowMaxHeight));
        }
        row.background->setPosition({0, y});
        row.background->setSize({width, height});
        // The heading is raised above the data rows, because it overlaps them once scrolling has
        // moved it down.
        row.background->setZ(r == 0 ? 2 : 0);
        if (row.layer) {
            row.layer->setPosition({0, 0});
            row.layer->setSize({width, height});
        }
        if (row.check) {
            row.check->setPadding(m.checkboxMarginStart, m.checkboxMarginEnd);
            // The check cell gets the whole check column as its size, and its margins as padding,
            // so the icon is centred between the two margins.
            row.check->layout(layout::BoxConstraints::tight({checkWidth, height}));
            row.check->setPosition({0, 0});
        }
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            row.cells[c]->layout(layout::BoxConstraints::tight({widths[c], height}));
            row.cells[c]->setPosition({starts[c], 0});
        }
        y += height;
        rowEnds.push_back(y);
        // A divider under every row but the last, and under the last with a bottom border. The
        // heading's lies on the heading row, which may move.
        if ((r + 1 < m_rows.size() || m.showBottomBorder) && m.dividerThickness > 0) {
            DividerBox* divider = line(m_lines, lines++, layout::Axis::Horizontal);
            DividerBox::Look look;
            look.extent = look.thickness = m.dividerThickness;
            look.color = m.dividerColor;
            divider->setLook(look);
            // The parent is set on each layout because a pooled line may have belonged to the
            // heading the last time, or the other way round.
            divider->setParentItem(r == 0 ? static_cast<QQuickItem*>(row.background) : this);
            divider->setZ(3);
            divider->layout(layout::BoxConstraints::tight({width, m.dividerThickness}));
            // A line on the heading row is placed in that row's coordinates, the others in the
            // table's. With a heading of 56, a data row of 52 and a thickness of 1, the first lies
            // at 55 within the heading and the second at 108 - 1 = 107 in the table.
            divider->setPosition({0, (r == 0 ? height : y) - m.dividerThickness});
        }
    }
    // The border's inside lines.
    auto sideLook = [](const BorderSide& side) {
        DividerBox::Look look;
        look.extent = look.thickness = side.width;
        look.color = qcolor(side.color);
        return look;
    };
    // These lines share the pool and the counter of the dividers above, so the numbering goes on
    // where the rows left off. The last row end is skipped, since only lines between rows count as
    // inside.
    if (m.horizontalInside && m.horizontalInside->style != BorderStyle::none)
        for (std::size_t r = 0; r + 1 < rowEnds.size(); ++r) {
            DividerBox* divider = line(m_lines, lines++, layout::Axis::Horizontal);
            divider->setLook(sideLook(*m.horizontalInside));
            divider->setParentItem(r == 0 ? static_cast<QQuickItem*>(m_rows[0].background) : this);
            divider->setZ(3);
            divider->layout(layout::BoxConstraints::tight({width, m.horizontalInside->width}));
            // The line is centred on the border between two rows: an end of 56 and a width of 2
            // give 55. The formula also suits the heading's line, because the heading starts at 0
            // and its end equals its own height.
            divider->setPosition({0, rowEnds[r] - m.horizontalInside->width / 2});
        }
    if (m.verticalInside && m.verticalInside->style != BorderStyle::none) {
        // Collects the inner borders only: the right edge of the check column, then the start of
        // each column after the first. A check column of 76 followed by columns 140 and 112 wide
        // gives lines around 76 and 216.
        std::vector<qreal> bounds;
        if (checks && columns > 0)
            bounds.push_back(checkWidth);
        for (std::size_t c = 1; c < columns; ++c)
            bounds.push_back(starts[c]);
        for (qreal at : bounds) {
            DividerBox* divider = line(m_columnLines, columnLines++, layout::Axis::Vertical);
            divider->setLook(sideLook(*m.verticalInside));
            divider->setParentItem(this);
            divider->setZ(3);
            divider->layout(layout::BoxConstraints::tight({m.verticalInside->width, y}));
            divider->setPosition({at - m.verticalInside->width / 2, 0});
        }
    }
    // Lines left over from a layout that needed more of them are hidden and stay in the pool.
    for (std::size_t i = lines; i < m_lines.size(); ++i)
        m_lines[i]->setVisible(false);
    for (std::size_t i = columnLines; i < m_columnLines.size(); ++i)
        m_columnLines[i]->setVisible(false);

    const QSizeF size = constraints.constrain({width, y});
    m_decoration->setPosition({0, 0});
    m_decoration->setSize(size);
    // Scrolling ancestors can change without this item's own parent changing, so the scroll view
    // is looked up again on each layout. The loop above has put the heading back at 0, so
    // placeHeading must follow it.
    followScrollView();
    placeHeading();
    return size;
}

void DataTableBox::itemChange(ItemChange change, const ItemChangeData& value)
{
    layout::RenderBox::itemChange(change, value);
    if (change == ItemParentHasChanged || change == ItemSceneChange)
        followScrollView();
}

// Finds the scroll view that the heading has to follow. Only the nearest one counts: if it scrolls
// sideways, or there is none, the heading rests at the top of the table.
void DataTableBox::followScrollView()
{
    layout::ScrollBox* found = nullptr;
    for (QQuickItem* item = parentItem(); item && !found; item = item->parentItem())
        if (auto* scroll = qobject_cast<layout::ScrollBox*>(item))
            found = scroll;
    if (found && found->axis() != layout::Axis::Vertical)
        found = nullptr;
    // With the same view as before the connection stays as it is, so repeated layouts do not
    // connect twice.
    if (found == m_scrollView)
        return;
    disconnect(m_scrolled);
    m_scrollView = found;
    if (found)
        m_scrolled = connect(found, &layout::ScrollBox::scrollMetricsChanged, this,
                             &DataTableBox::placeHeading);
}

void DataTableBox::placeHeading()
{
    if (m_rows.empty())
        return;
    qreal offset = 0;
    if (m_scrollView) {
        // The top of the viewport in table coordinates, kept inside the table.
        const qreal top = mapFromItem(m_scrollView, QPointF(0, 0)).y();
        // For a table 500 high with a heading of 56, a viewport top at 120 puts the heading at
        // 120, and one at 480 stops it at 444, the last place where it fits. A top above the table
        // gives 0.
        offset = std::clamp<qreal>(top, 0, std::max<qreal>(0, height() - m_metrics.headingHeight));
    }
    m_headingOffset = offset;
    m_rows.front().background->setY(offset);
}

// ---------------------------------------------------------------------------------------------

// What the callbacks need between builds to draw the states of rows, headings and check boxes.
struct DataTableControl::Looks {
    ThemePtr theme;
    Color onSurface = 0xFF1D1B20;
    Color onSurfaceVariant = 0xFF49454F;
    Color primary = 0xFF6750A4;
    Color selectedContainer = 0xFFE6E0E9;
    bool tableDisabled = false;
    bool onSelectAll = false;
    std::shared_ptr<const TextStyle> headingStyle, dataStyle, placeholderStyle, disabledStyle;
};

struct DataTableControl::RowParts {
    // The background must stay the first member: members are initialised in the order of
    // declaration, and the states and the layer are created on it.
    paint::DecoratedBoxItem* background = new paint::DecoratedBoxItem();
    look::InteractionStates* states = new look::InteractionStates(background);
    paint::DecoratedBoxItem* layer = newLayer(background);
    std::unique_ptr<TableCellBox> check;
    std::optional<WidgetStateProperty<Color>> color;
    bool selected = false;
    bool selects = false;
    bool longPress = false;

    ~RowParts()
    {
        // The check is owned by its pointer and only lies on the background, so it is freed first.
        // The states and the layer were created with the background as their parent and go with
        // it.
        check.reset();
        delete background;
    }
};

DataTableControl::DataTableControl(ControlHost& host)
    : ControlElement(host), m_box(new DataTableBox()), m_looks(std::make_unique<Looks>())
{
}

DataTableControl::~DataTableControl()
{
    // The row connector goes first, so that a change in the store cannot ask for a rebuild while
    // the parts are being taken down. The cells follow before the rows they lie on, and the box
    // that points at all of them comes last.
    m_rowRecords.reset();
    m_cells.clear();
    m_headings.clear();
    m_selectAll.reset();
    m_rows.clear();
    delete m_box;
}

layout::RenderBox* DataTableControl::box() const
{
    return m_box;
}

TableCellBox* DataTableControl::headingOf(const std::string& columnId) const
{
    auto it = m_headings.find(columnId);
    return it == m_headings.end() ? nullptr : it->second.get();
}

TableCellBox* DataTableControl::cellOf(const std::string& cellId) const
{
    auto it = m_cells.find(cellId);
    return it == m_cells.end() ? nullptr : it->second.get();
}

TableCellBox* DataTableControl::checkOf(const std::string& rowId) const
{
    // The empty id stands for the heading row, here and in the map of rows, so its check is the
    // one that selects all.
    if (rowId.empty())
        return m_selectAll.get();
    auto it = m_rows.find(rowId);
    return it == m_rows.end() ? nullptr : it->second->check.get();
}

QQuickItem* DataTableControl::rowOf(const std::string& rowId) const
{
    auto it = m_rows.find(rowId);
    return it == m_rows.end() ? nullptr : it->second->background;
}

void DataTableControl::send(const std::string& target, const char* name,
                            std::optional<std::string> data)
{
    debugLog("DataTable ", controlId(), ": ", name, " on ", target);
    backend().triggerControlEvent(target, name, std::move(data));
}

// Callbacks are set once, when a row is first seen. They read the flags in `parts` when they fire,
// so a build only has to update the flags. The captured pointer stays valid as the map grows,
// because the map holds the parts by unique_ptr.
DataTableControl::RowParts& DataTableControl::rowParts(const std::string& rowId)
{
    auto& slot = m_rows[rowId];
    if (!slot) {
        slot = std::make_unique<RowParts>();
        RowParts* parts = slot.get();
        parts->states->onChanged = [this, parts] { refreshRow(*parts); };
        parts->states->onActivate = [this, parts, rowId] {
            if (parts->selects)
                toggleRow(rowId);
        };
        parts->states->onLongPress = [this, parts, rowId] {
            if (parts->longPress)
                send(rowId, "long_press");
        };
    }
    return *slot;
}

TableCellBox& DataTableControl::headingCell(const std::string& columnId)
{
    auto& slot = m_headings[columnId];
    if (!slot) {
        slot = std::make_unique<TableCellBox>();
        TableCellBox* cell = slot.get();
        look::InteractionStates* states = cell->states();
        states->onChanged = [this, cell] { refreshHeading(*cell); };
        states->onActivate = [this, columnId] { sort(columnId); };
    }
    return *slot;
}

TableCellBox& DataTableControl::dataCell(const std::string& cellId)
{
    auto& slot = m_cells[cellId];
    if (!slot)
        slot = std::make_unique<TableCellBox>();
    return *slot;
}

// Redraws one row from its flags and current interaction states. It runs from the build and again
// on each state change, using what the last build left in the looks; before the first build there
// is no theme and nothing is drawn.
void DataTableControl::refreshRow(RowParts& parts)
{
    const Looks& looks = *m_looks;
    if (!looks.theme)
        return;
    const ColorScheme& scheme = looks.theme->colorScheme;
    WidgetStates states = parts.states->visualStates();
    if (parts.selected)
        states = states.with(WidgetState::selected, true);
    BoxDecoration fill;
    QColor layer(Qt::transparent);
    // With a colour given, the layer stays transparent, so hovering is not tinted a second time;
    // the focus ring is still drawn. Without one, a selected row gets the container colour, an
    // unselected row has no fill, and the hover tint goes on the layer.
    if (parts.color) {
        // A colour of the row's own (or the table's) decides every state, hover included.
        fill.color = parts.color->resolve(states);
    } else {
        if (parts.selected)
            fill.color = looks.selectedContainer;
        const std::string kind = parts.selected ? "row-item-selected-" : "row-item-unselected-";
        const Color base =
            look::tokenColor(scheme, kTable, kind + "hover-state-layer-color").value_or(looks.onSurface);
        layer = qcolor(look::stateLayerColor(base, states));
    }
    parts.background->setDecoration(fill.color ? std::optional(fill) : std::nullopt);
    parts.layer->setDecoration(stateLayer(layer, look::focusRingColor(scheme, states)));
}

void DataTableControl::refreshHeading(TableCellBox& cell)
{
    // The select-all check uses this too. hasStates() is asked first, because states() would
    // create them for a cell that has none.
    if (!m_looks->theme || !cell.hasStates())
        return;
    const WidgetStates states = cell.states()->visualStates();
    cell.setStateLayer(qcolor(look::stateLayerColor(m_looks->onSurface, states)),
                       look::focusRingColor(m_looks->theme->colorScheme, states));
}

// Sends the order asked for and leaves the attributes alone; the arrow changes when the table's
// record does. Table and column are read afresh, as they may have changed since the callback was
// set.
void DataTableControl::sort(const std::string& columnId)
{
    const Control* table = host().control().get();
    if (!table || m_looks->tableDisabled)
        return;
    const auto at = std::find(m_columnIds.begin(), m_columnIds.end(), columnId);
    const Control* column = services().store().state().controls.get(columnId);
    if (at == m_columnIds.end() || !column || !column->attrBool("onSort", false) ||
        column->isDisabled())
        return;
    // The other way round on the sorted column, ascending on another.
    const long long index = at - m_columnIds.begin();
    const bool sorted = table->attrInt("sortColumnIndex", -1) == index;
    // With column 1 sorted ascending, activating it sends index 1 and ascending false; activating
    // column 0 sends index 0 and true. The index counts the visible columns, in the order of the
    // last build.
    const bool ascending = !sorted || !table->attrBool("sortAscending", false);
    nlohmann::ordered_json event = {{"i", index}, {"a", ascending}};
    send(columnId, "sort", event.dump());
}

void DataTableControl::toggleRow(const std::string& rowId)
{
    const Control* row = services().store().state().controls.get(rowId);
    if (!row)
        return;
    // Sends the opposite of the value in the store. The row's look stays as it is until the record
    // changes.
    send(rowId, "select_changed", row->attrBool("selected", false) ? "false" : "true");
}

void DataTableControl::selectAll()
{
    if (m_looks->tableDisabled)
        return;
    // Every selectable row is selected unless all of them are.
    const AppState& state = services().store().state();
    std::vector<const Control*> selectable;
    bool all = true;
    for (const std::string& id : m_rowIds)
        if (const Control* row = state.controls.get(id);
            row && row->attrBool("onSelectChanged", false) && !row->isDisabled()) {
            selectable.push_back(row);
            all = all && row->attrBool("selected", false);
        }
    // With one of three selectable rows selected the value is true, with all three it is false.
    // When no row can be selected it is true, which matters only to a handler on the table, as the
    // loop below then sends nothing.
    const bool select = selectable.empty() || !all;
    const char* value = select ? "true" : "false";
    if (m_looks->onSelectAll) {
        send(controlId(), "select_all", value);
        return;
    }
    // Without a handler of its own, the box asks each row that differs to change.
    for (const Control* row : selectable)
        if (row->attrBool("selected", false) != select)
            send(row->id, "select_changed", value);
}

void DataTableControl::setCellGestures(TableCellBox& cell, const Control& record, bool enabled)
{
    unsigned gestures = 0;
    if (enabled) {
        gestures |= record.attrBool("onTap", false) ? tapGesture : 0;
        gestures |= record.attrBool("onTapDown", false) ? tapDownGesture : 0;
        gestures |= record.attrBool("onTapCancel", false) ? tapCancelGesture : 0;
        gestures |= record.attrBool("onDoubleTap", false) ? doubleTapGesture : 0;
        gestures |= record.attrBool("onLongPress", false) ? longPressGesture : 0;
    }
    // Unchanged gestures keep their recognizers, so a rebuild does not break off a press in
    // progress. A cell that has had no gestures returns here too and gets no region.
    if (gestures == cell.gestures && (gestures == 0 || cell.hasRegion()))
        return;
    cell.gestures = gestures;
    input::PointerRegion* region = cell.region();
    // The pointers are copied first, since removing a recognizer changes the list being walked.
    std::vector<input::GestureRecognizer*> old;
    for (const auto& recognizer : region->recognizers())
        old.push_back(recognizer.get());
    for (input::GestureRecognizer* recognizer : old)
        region->removeRecognizer(recognizer);
    // The id is copied for the callbacks, which can fire long after this record has been replaced
    // in the store.
    const std::string cellId = record.id;
    // One recognizer serves all three tap events. Only the callbacks asked for are set, so the
    // others send nothing.
    if (gestures & (tapGesture | tapDownGesture | tapCancelGesture)) {
        input::TapRecognizer* tap = region->addTap();
        if (gestures & tapGesture)
            tap->onTap = [this, cellId] { send(cellId, "tap"); };
        if (gestures & tapCancelGesture)
            tap->onTapCancel = [this, cellId] { send(cellId, "tap_cancel"); };
        if (gestures & tapDownGesture)
            tap->onTapDown = [this, cellId](const input::PointerEvent& event) {
                nlohmann::ordered_json down = {{"kind", input::pointerKindName(event.kind)},
                                               {"lx", event.local.x()},
                                               {"ly", event.local.y()},
                                               {"gx", event.scene.x()},
                                               {"gy", event.scene.y()}};
                send(cellId, "tap_down", down.dump());
            };
    }
    if (gestures & doubleTapGesture)
        region->addDoubleTap()->onDoubleTap = [this, cellId] { send(cellId, "double_tap"); };
    if (gestures & longPressGesture)
        region->addLongPress()->onLongPressStart = [this, cellId](const input::PointerEvent&) {
            send(cellId, "long_press");
        };
    // A cell that has lost its last gesture keeps its region, now empty and switched off.
    region->setEnabled(gestures != 0);
}

namespace {

// Keeps one pointer while the style stays the same, so that an unchanged style rebuilds nothing.
void keepStyle(std::shared_ptr<const TextStyle>& slot, const TextStyle& style)
{
    if (!slot || !(*slot == style))
        slot = std::make_shared<const TextStyle>(style);
}

// The first visible child of `record` (in slot `slot`, when given), or empty.
std::string firstChild(const AppState& state, const Control& record, const char* slot)
{
    for (const std::string& id : record.childIds)
        if (const Control* child = state.controls.get(id);
            child && child->isVisible() && (!slot || (child->name && *child->name == slot)))
            return id;
    return {};
}

std::optional<double> attrNumber(const Control& control, const char* name)
{
    if (!control.findAttr(name))
        return std::nullopt;
    // NaN is the fallback for a value that does not read as a number. It counts as absent, like an
    // infinite one, so the theme's value or the default takes its place.
    const double value = control.attrDouble(name, NAN);
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

} // namespace

void DataTableControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("DataTable build: ", controlId());
    Looks& looks = *m_looks;
    looks.theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const Theme& theme = *looks.theme;
    const ColorScheme& scheme = theme.colorScheme;
    const DataTableTheme& themed = theme.components.dataTable;
    const AppState& state = services().store().state();
    const BuildContext children = childContext(model, context);
    looks.tableDisabled = children.parentDisabled;
    looks.onSelectAll = control.attrBool("onSelectAll", false);
    auto token = [&](const char* name, Color fallback) {
        return look::tokenColor(scheme, kTable, name).value_or(fallback);
    };
    looks.onSurface = scheme.onSurface.value_or(0xFF1D1B20);
    looks.onSurfaceVariant = scheme.onSurfaceVariant.value_or(0xFF49454F);
    looks.primary = scheme.primary.value_or(0xFF6750A4);
    looks.selectedContainer =
        token("row-item-selected-container-color", scheme.surfaceContainerHighest.value_or(0xFFE6E0E9));

    // Text styles: the theme's roles in the token colours, under the table theme's and the
    // table's own styles.
    TextStyle heading = theme.textTheme.titleSmall;
    heading.color = token("header-headline-color", looks.onSurfaceVariant);
    if (themed.headingTextStyle)
        heading = heading.merge(*themed.headingTextStyle);
    if (auto own = parseTextStyle(&scheme, control, "headingTextStyle"))
        heading = heading.merge(*own);
    TextStyle data = theme.textTheme.bodyMedium;
    data.color = token("row-item-label-text-color", looks.onSurface);
    if (themed.dataTextStyle)
        data = data.merge(*themed.dataTextStyle);
    if (auto own = parseTextStyle(&scheme, control, "dataTextStyle"))
        data = data.merge(*own);
    // Both variants start from the finished data style, so they share its font and size. Their
    // colours replace even one set by the table's own data text style.
    TextStyle placeholder = data;
    placeholder.color = looks.onSurfaceVariant;
    TextStyle disabled = data;
    disabled.color = look::withOpacity(
        token("row-item-disabled-label-text-color", looks.onSurface),
        look::tokenNumber(kTable, "row-item-disabled-label-text-opacity", look::kDisabledContentOpacity));
    keepStyle(looks.headingStyle, heading);
    keepStyle(looks.dataStyle, data);
    keepStyle(looks.placeholderStyle, placeholder);
    keepStyle(looks.disabledStyle, disabled);

    DataTableBox::Metrics metrics;
    // Takes the table's attribute, else the theme's value, else the default, and raises negative
    // results to 0.
    auto number = [&](const char* name, std::optional<double> themedValue, double fallback) {
        return std::max(0.0, attrNumber(control, name).value_or(themedValue.value_or(fallback)));
    };
    metrics.headingHeight = number("headingRowHeight", themed.headingRowHeight,
                                   look::tokenNumber(kTable, "header-container-height", 56));
    metrics.rowMinHeight = number("dataRowMinHeight", themed.dataRowMinHeight,
                                  look::tokenNumber(kTable, "row-item-container-height", 52));
    // Without a maximum the minimum serves as one, so data rows have a fixed height: at 52,
    // content 64 high still gets 52. A maximum below the minimum is raised to it, so 60 and 40
    // give 60 for both.
    metrics.rowMaxHeight = std::max(
        metrics.rowMinHeight, number("dataRowMaxHeight", themed.dataRowMaxHeight, metrics.rowMinHeight));
    metrics.horizontalMargin = number("horizontalMargin", themed.horizontalMargin, 24);
    metrics.columnSpacing = number("columnSpacing", themed.columnSpacing, 56);
    const std::optional<double> checkMargin =
        attrNumber(control, "checkboxHorizontalMargin").has_value()
            ? attrNumber(control, "checkboxHorizontalMargin")
            : themed.checkboxHorizontalMargin;
    // One given margin applies to both sides. Otherwise the table's margin goes before the box and
    // half of it after, so 24 gives 24 and 12.
    metrics.checkboxMarginStart = std::max(0.0, checkMargin.value_or(metrics.horizontalMargin));
    metrics.checkboxMarginEnd = std::max(0.0, checkMargin.value_or(metrics.horizontalMargin / 2));
    metrics.checkboxWidth = look::tokenNumber("checkbox", "state-layer-size", 40);
    metrics.dividerThickness = number("dividerThickness", themed.dividerThickness,
                                      look::tokenNumber(kTable, "row-item-outline-width", 1));
    metrics.dividerColor = qcolor(token("row-item-outline-color", scheme.outlineVariant.value_or(0xFFCAC4D0)));
    metrics.showBottomBorder = control.attrBool("showBottomBorder", false);
    metrics.horizontalInside = parseBorderSide(&scheme, control, "horizontalLines");
    metrics.verticalInside = parseBorderSide(&scheme, control, "verticalLines");

    // The decoration: the theme's with the table's own parts in place.
    const std::optional<Color> bgColor = attrColor(control, "bgColor", &scheme);
    const std::optional<Border> border = parseBorder(&scheme, control);
    const std::optional<BorderRadius> radius = parseBorderRadius(control, "borderRadius");
    const std::optional<Gradient> gradient = parseGradient(&scheme, control, "gradient");
    std::optional<BoxDecoration> decoration = themed.decoration;
    // The table's own parts replace the theme's one by one, so a table that sets only a radius
    // keeps the theme's colour and border. With neither, the decoration stays empty.
    if (bgColor || border || radius || gradient) {
        if (!decoration)
            decoration = BoxDecoration{};
        if (bgColor)
            decoration->color = bgColor;
        if (border)
            decoration->border = border;
        if (radius)
            decoration->borderRadius = radius;
        if (gradient)
            decoration->gradient = gradient;
    }
    m_box->decoration()->setDecoration(decoration);
    m_box->setClip(parseClip(choiceText(control.findAttr("clipBehavior")), Clip::none).value_or(Clip::none) !=
                   Clip::none);

    const long long sortColumn = control.attrInt("sortColumnIndex", -1);
    const bool sortAscending = control.attrBool("sortAscending", false);

    std::vector<ControlPtr> columns;
    std::vector<std::string> rowIds;
    // Hidden columns and rows drop out before anything is counted. Column numbers, the sort column
    // among them, therefore mean visible columns: with the first of three hidden, 0 is the second.
    for (const ControlPtr& child : model.children) {
        if (!child->isVisible())
            continue;
        if (child->type == "datacolumn")
            columns.push_back(child);
        else if (child->type == "datarow")
            rowIds.push_back(child->id);
    }
    // A new connector is made only when the visible rows or their order change. The comparison
    // needs the ids of the last build, so m_rowIds must be updated after it.
    if (!m_rowRecords || rowIds != m_rowIds) {
        m_rowRecords = ZarnStoreMixin::withControls(services().store(), rowIds,
                                                    [this](const ControlsViewModel&) { host().rebuild(); });
    }
    m_rowIds = rowIds;
    // The rows with their cells as the connector last saw them.
    std::vector<ControlViewModel> rows;
    if (m_rowRecords->value())
        rows = m_rowRecords->value()->controlViews;
    else
        for (const std::string& id : rowIds)
            if (auto row = ControlViewModel::fromState(state, id))
                rows.push_back(std::move(*row));

    std::vector<DataTableBox::Row> boxes;
    // Each part touched by this build is noted here by its id; what is left unmarked is deleted at
    // the end.
    std::unordered_map<std::string, bool> usedHeadings, usedCells, usedRows;

    // The heading row.
    DataTableBox::Row headingRow;
    m_columnIds.clear();
    std::vector<bool> numeric;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Control& column = *columns[i];
        m_columnIds.push_back(column.id);
        usedHeadings[column.id] = true;
        TableCellBox& cell = headingCell(column.id);
        BuildContext labelContext = children;
        labelContext.parent = columns[i];
        labelContext.parentDisabled = looks.tableDisabled || column.isDisabled();
        labelContext.defaultTextStyle = looks.headingStyle;
        labelContext.defaultIconColor = heading.color;
        const std::string labelId = firstChild(state, column, "label");
        layout::RenderBox* label = labelId.empty() ? nullptr : childBox(labelId, labelContext);
        if (const auto tooltip = parseTooltip(column, &scheme, context.brightness == Brightness::light);
            tooltip && label) {
            // The tooltip box is kept as a direct child object of the heading cell, so later
            // builds find it there and reuse it, and it is deleted together with the cell.
            auto* box = cell.findChild<TooltipBox*>(QString(), Qt::FindDirectChildrenOnly);
            if (!box) {
                box = new TooltipBox(services());
                box->setParent(&cell);
            }
            box->setTooltip(*tooltip, context.brightness == Brightness::light);
            box->setChild(label);
            label = box;
        }
        cell.setContent(label);
        numeric.push_back(column.attrBool("numeric", false));
        const MainAxisAlignment alignment =
            parseMainAxisAlignment(choiceText(column.findAttr("headingRowAlignment")),
                                   themed.headingRowAlignment.value_or(
                                       numeric.back() ? MainAxisAlignment::end : MainAxisAlignment::start))
                .value_or(MainAxisAlignment::start);
        cell.setAlignment(alignment == MainAxisAlignment::end      ? 1
                          : alignment == MainAxisAlignment::center ? 0
                                                                   : -1);
        const bool sorts = column.attrBool("onSort", false) && !labelContext.parentDisabled;
        const bool sorted = sortColumn == static_cast<long long>(i);
        // The arrow follows the sort column even when that column has no sort handler. Room for it
        // is reserved only in columns that can sort, and numeric columns have it before the label,
        // so that the label stays at the end.
        cell.setIcon(sorted ? std::optional<std::string>(sortAscending ? "arrow_upward" : "arrow_downward")
                            : std::nullopt,
                     qcolor(token("header-hover-sorting-icon-button-color", looks.onSurface)),
                     kSortArrowSize, numeric.back(), sorts);
        look::InteractionStates* states = cell.states();
        states->setDisabled(!sorts);
        states->setClickCursor(sorts);
        refreshHeading(cell);
        QString name = label ? look::accessibleText(label) : QString();
        if (sorted)
            name += sortAscending ? QStringLiteral(", sorted ascending") : QStringLiteral(", sorted descending");
        look::setAccessible(&cell, QAccessible::ColumnHeader, name);
        headingRow.cells.push_back(&cell);
    }

    // The check column: shown when asked for and some row can be selected.
    bool anySelects = false;
    std::size_t selectable = 0, selected = 0;
    for (const ControlViewModel& row : rows)
        if (row.control->attrBool("onSelectChanged", false)) {
            anySelects = true;
            ++selectable;
            selected += row.control->attrBool("selected", false) ? 1 : 0;
        }
    // The column needs both the attribute and at least one visible row with a selection handler.
    const bool checkColumn = control.attrBool("showCheckboxColumn", false) && anySelects;
    auto checkIcon = [&](TableCellBox& check, std::optional<bool> value, bool enabled) {
        const char* icon = !value ? "indeterminate_check_box"
                           : *value ? "check_box"
                                    : "check_box_outline_blank";
        // No value stands for the mixed state, which is tinted like a checked box; an unchecked
        // one is paler. The disabled tint comes last and replaces either.
        Color tint = value.value_or(true) ? looks.primary : looks.onSurfaceVariant;
        if (!enabled)
            tint = look::withOpacity(looks.onSurface, look::kDisabledContentOpacity);
        check.setIcon(std::string(icon), qcolor(tint), kCheckIconSize, false);
        check.setAlignment(0);
        look::setAccessible(&check, QAccessible::CheckBox, QStringLiteral("Select"), value.value_or(false));
        look::setAccessibleMixed(&check, !value);
    };
    if (checkColumn) {
        if (!m_selectAll) {
            m_selectAll = std::make_unique<TableCellBox>();
            TableCellBox* cell = m_selectAll.get();
            cell->states()->onActivate = [this] { selectAll(); };
            cell->states()->onChanged = [this, cell] { refreshHeading(*cell); };
        }
        // Of three rows, none selected gives an empty box, three a checked one, and one or two the
        // mixed state.
        const std::optional<bool> all = selected == 0              ? std::optional(false)
                                        : selected == selectable ? std::optional(true)
                                                                 : std::nullopt;
        checkIcon(*m_selectAll, all, !looks.tableDisabled);
        m_selectAll->states()->setDisabled(looks.tableDisabled);
        refreshHeading(*m_selectAll);
        // This must come after checkIcon, which gives every check the plain name "Select".
        look::setAccessible(m_selectAll.get(), QAccessible::CheckBox, QStringLiteral("Select all"),
                            all.value_or(false));
        headingRow.check = m_selectAll.get();
    } else {
        m_selectAll.reset();
    }
    {
        // The heading's surface is kept in the map of rows under the empty id. It has no selection
        // or long press of its own, so its states are disabled and its flags cleared.
        RowParts& parts = rowParts(std::string());
        usedRows[std::string()] = true;
        parts.states->setDisabled(true);
        parts.selected = parts.selects = parts.longPress = false;
        // The heading is opaque, so that rows scrolling under a sticky heading stay hidden.
        std::optional<WidgetStateProperty<Color>> color = parseWidgetStateColor(&scheme, control, "headingRowColor");
        if (!color)
            color = themed.headingRowColor;
        const Color surface = decoration && decoration->color
                                  ? *decoration->color
                                  : token("header-container-color", scheme.surface.value_or(0xFFFEF7FF));
        // The heading's colour is set in every case, so refreshRow lets it decide and adds no
        // hover tint over the whole row.
        parts.color = color ? color->withFallback(surface) : WidgetStateProperty<Color>::all(surface);
        refreshRow(parts);
        look::setAccessible(parts.background, QAccessible::Row, QString());
        headingRow.background = parts.background;
        headingRow.layer = parts.layer;
    }
    boxes.push_back(std::move(headingRow));

    // The data rows.
    const std::optional<WidgetStateProperty<Color>> tableRowColor =
        parseWidgetStateColor(&scheme, control, "dataRowColor");
    for (const ControlViewModel& rowModel : rows) {
        const Control& row = *rowModel.control;
        usedRows[row.id] = true;
        RowParts& parts = rowParts(row.id);
        const bool rowDisabled = looks.tableDisabled || row.isDisabled();
        parts.selected = row.attrBool("selected", false);
        parts.selects = row.attrBool("onSelectChanged", false) && !rowDisabled;
        parts.longPress = row.attrBool("onLongPress", false) && !rowDisabled;
        parts.color = parseWidgetStateColor(&scheme, row, "color");
        // The row's own colour comes first, then the table's, then the theme's. If none is set,
        // refreshRow uses the selection and hover colours.
        if (!parts.color)
            parts.color = tableRowColor ? tableRowColor : themed.dataRowColor;
        parts.states->setDisabled(!parts.selects && !parts.longPress);
        parts.states->setSelected(parts.selected);
        parts.states->setLongPressEnabled(parts.longPress);
        parts.states->setClickCursor(parts.selects);
        // This follows the flags, the colour and the state setters, because it reads all of them.
        refreshRow(parts);
        look::setAccessible(parts.background, QAccessible::Row, QString());
        look::setAccessibleSelected(parts.background, parts.selected);

        DataTableBox::Row out;
        out.background = parts.background;
        out.layer = parts.layer;
        if (checkColumn) {
            if (!parts.check) {
                parts.check = std::make_unique<TableCellBox>();
                // The check of a data row only shows the state. Presses pass through it to the
                // row's surface, which does the toggling, so one press sends one event.
                input::setHitMode(parts.check.get(), input::HitMode::transparent);
            }
            checkIcon(*parts.check, parts.selected, parts.selects);
            out.check = parts.check.get();
        } else {
            parts.check.reset();
        }

        // Counts visible cells only, and matches them to visible columns by position. Hiding a
        // column therefore calls for hiding its cells as well, or the later cells move under the
        // wrong headings.
        std::size_t index = 0;
        for (const ControlPtr& cellRecord : rowModel.children) {
            if (!cellRecord->isVisible() || cellRecord->type != "datacell")
                continue;
            if (index >= columns.size()) {
                debugLog("DataTable ", controlId(), ": row ", row.id,
                         " has more cells than columns; the rest are left out");
                break;
            }
            const Control& cellControl = *cellRecord;
            usedCells[cellControl.id] = true;
            TableCellBox& cell = dataCell(cellControl.id);
            BuildContext cellContext = children;
            cellContext.parent = cellRecord;
            cellContext.parentDisabled = rowDisabled;
            // A disabled row wins over a placeholder, and its icons take the same colour as its
            // text.
            cellContext.defaultTextStyle = rowDisabled ? looks.disabledStyle
                                           : cellControl.attrBool("placeholder", false) ? looks.placeholderStyle
                                                                                         : looks.dataStyle;
            cellContext.defaultIconColor = cellContext.defaultTextStyle->color;
            const std::string contentId = firstChild(state, cellControl, nullptr);
            cell.setContent(contentId.empty() ? nullptr : childBox(contentId, cellContext));
            cell.setAlignment(numeric[index] ? 1 : -1);
            cell.setIcon(cellControl.attrBool("showEditIcon", false) ? std::optional<std::string>("edit")
                                                                      : std::nullopt,
                         qcolor(looks.onSurfaceVariant), kEditIconSize, false);
            setCellGestures(cell, cellControl, !rowDisabled);
            // The content speaks for the cell, and follows its own changes.
            look::setAccessible(&cell, QAccessible::Cell, QString());
            out.cells.push_back(&cell);
            ++index;
        }
        // A row short of cells is filled with empty ones.
        for (; index < columns.size(); ++index) {
            // The separator keeps row and number apart: without it, row "r1" with 12 and row "r11"
            // with 2 would share the key "r112". A row "r1" with one cell under three columns gets
            // fillers for 1 and 2.
            const std::string key = row.id + "\x1f" + std::to_string(index);
            usedCells[key] = true;
            TableCellBox& cell = dataCell(key);
            cell.setContent(nullptr);
            out.cells.push_back(&cell);
        }
        boxes.push_back(std::move(out));
    }
    look::setAccessible(m_box, QAccessible::Table, QString());

    // The box holds plain pointers, so it gets the new rows before the pruning below deletes the
    // parts of the old ones.
    m_box->setRows(std::move(boxes), metrics);
    // Parts no longer shown.
    auto prune = [](auto& map, const std::unordered_map<std::string, bool>& used) {
        for (auto it = map.begin(); it != map.end();)
            it = used.count(it->first) ? std::next(it) : map.erase(it);
    };
    // The cells are pruned before the rows, the same order as in the destructor, as they lie on
    // the rows' surfaces.
    prune(m_headings, usedHeadings);
    prune(m_cells, usedCells);
    prune(m_rows, usedRows);
}

} // namespace zarn
