#pragma once
// The data table: a heading row of its "datacolumn" children (labels, numeric columns aligned
// to the end, the sort arrow on the sorted column, "sort" on a tap) above its "datarow"
// children, whose "datacell" children show their first child (with an edit icon, or in the
// placeholder style). Rows show their selection in a check box column and report
// "select_changed" and "long_press"; the heading check box reports "select_all"; cells report
// "tap", "double_tap", "long_press", "tap_cancel" and "tap_down". Columns are as wide as their
// widest cell; rows are separated by dividers, and the table's inside lines, background and
// border come from its attributes. Inside a vertical scroll view the heading row stays at the
// top of the viewport while the rows scroll under it.
//
// Rows and cells are records the table reads itself (a connector on the rows wakes it when a
// row or one of its cells changes); only the cells' contents and the columns' labels are
// mounted as controls.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtGui/QColor>

#include "decode/borders.h"
#include "ui/host/control_element.h"
#include "ui/host/zarn_store_mixin.h"
#include "ui/layout/render_box.h"

namespace zarn {

class DividerBox;
class IconBox;
class TooltipBox;

namespace paint {
class DecoratedBoxItem;
}

namespace input {
class PointerRegion;
}

namespace look {
class InteractionStates;
}

namespace layout {
class ScrollBox;
}

// One cell of the table: its content, an optional icon before or after it, and a state layer
// for a heading that sorts. Lays its content out inside its horizontal padding.
class TableCellBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit TableCellBox(QQuickItem* parent = nullptr);
    ~TableCellBox() override;

    // The content belongs to its own host (or is the cell's own, for a placeholder).
    void setContent(layout::RenderBox* content);
    layout::RenderBox* content() const { return m_content; }
    // An icon beside the content: after it, or before it with `iconFirst`. With `reserve`, an
    // absent icon still takes its room (a heading that sorts keeps its width).
    void setIcon(const std::optional<std::string>& name, QColor color, qreal size, bool iconFirst,
                 bool reserve = false);
    IconBox* icon() const { return m_icon; }
    bool showsIcon() const;
    // -1: at the start, 1: at the end, 0: centred, inside the padding.
    void setAlignment(qreal alignX);
    void setPadding(qreal start, qreal end);
    // The state layer over the whole cell (transparent: none) and the focus ring around it.
    void setStateLayer(QColor color, std::optional<Color> ring = std::nullopt);

    // The cell's own pointer region (for its gestures), made on first use.
    input::PointerRegion* region();
    bool hasRegion() const { return m_region; }
    // The interaction states of a heading that sorts or a select-all box, made on first use.
    look::InteractionStates* states();
    bool hasStates() const { return m_states; }
    // Which gestures the region's recognisers were made for.
    unsigned gestures = 0;

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    QPointer<layout::RenderBox> m_content;
    IconBox* m_icon = nullptr;
    paint::DecoratedBoxItem* m_layer = nullptr;
    input::PointerRegion* m_region = nullptr;
    look::InteractionStates* m_states = nullptr;
    qreal m_alignX = -1;
    qreal m_padStart = 0, m_padEnd = 0;
    qreal m_iconSize = 0;
    bool m_iconFirst = false;
    bool m_reserve = false;
};

class DataTableBox : public layout::RenderBox {
    Q_OBJECT
public:
    struct Metrics {
        qreal headingHeight = 56;
        qreal rowMinHeight = 52;
        qreal rowMaxHeight = 52;
        qreal horizontalMargin = 24;
        qreal columnSpacing = 56;
        qreal checkboxMarginStart = 24;
        qreal checkboxMarginEnd = 12;
        qreal checkboxWidth = 40;
        qreal dividerThickness = 1;
        bool showBottomBorder = false;
        QColor dividerColor;
        // The table border's inside lines: between rows and between columns.
        std::optional<BorderSide> horizontalInside, verticalInside;
        bool operator==(const Metrics&) const = default;
    };
    struct Row {
        // The row's surface: its fill, under its cells (never null).
        paint::DecoratedBoxItem* background = nullptr;
        // The row's state layer and focus ring over its fill (may be null).
        paint::DecoratedBoxItem* layer = nullptr;
        // Null for a table without the check column.
        TableCellBox* check = nullptr;
        std::vector<TableCellBox*> cells;
    };

    explicit DataTableBox(QQuickItem* parent = nullptr);
    ~DataTableBox() override;

    // The first row is the heading.
    void setRows(std::vector<Row> rows, const Metrics& metrics);
    const std::vector<Row>& rows() const { return m_rows; }
    // The decoration behind the table.
    paint::DecoratedBoxItem* decoration() const { return m_decoration; }
    // Where the heading row is, in table coordinates (0 unless a scroll view moved the table
    // under the top of its viewport).
    qreal headingOffset() const { return m_headingOffset; }

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // The `index`th line of `lines`, made when missing, shown.
    DividerBox* line(std::vector<DividerBox*>& lines, std::size_t index, layout::Axis axis);
    // Follows the nearest vertical scroll view above the table.
    void followScrollView();
    void placeHeading();

    std::vector<Row> m_rows;
    std::vector<DividerBox*> m_lines, m_columnLines;
    paint::DecoratedBoxItem* m_decoration;
    Metrics m_metrics;
    QPointer<layout::ScrollBox> m_scrollView;
    QMetaObject::Connection m_scrolled;
    qreal m_headingOffset = 0;
};

class DataTableControl : public ControlElement {
public:
    explicit DataTableControl(ControlHost& host);
    ~DataTableControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    DataTableBox* tableBox() const { return m_box; }
    // The heading cell of column `columnId`, the cell box of cell `cellId`, a row's check box
    // (the heading's for ""), and a row's surface; null when there is none.
    TableCellBox* headingOf(const std::string& columnId) const;
    TableCellBox* cellOf(const std::string& cellId) const;
    TableCellBox* checkOf(const std::string& rowId) const;
    QQuickItem* rowOf(const std::string& rowId) const;

private:
    struct RowParts;
    struct Looks;
    RowParts& rowParts(const std::string& rowId);
    TableCellBox& headingCell(const std::string& columnId);
    TableCellBox& dataCell(const std::string& cellId);
    void refreshRow(RowParts& parts);
    void refreshHeading(TableCellBox& cell);
    void sort(const std::string& columnId);
    void selectAll();
    void toggleRow(const std::string& rowId);
    void setCellGestures(TableCellBox& cell, const Control& record, bool enabled);
    void send(const std::string& target, const char* name,
              std::optional<std::string> data = std::nullopt);

    DataTableBox* m_box;
    std::unique_ptr<Looks> m_looks;
    std::unordered_map<std::string, std::unique_ptr<RowParts>> m_rows;
    std::unordered_map<std::string, std::unique_ptr<TableCellBox>> m_headings;
    std::unordered_map<std::string, std::unique_ptr<TableCellBox>> m_cells;
    std::unique_ptr<TableCellBox> m_selectAll;
    // The visible column and row ids in order, as last built.
    std::vector<std::string> m_columnIds, m_rowIds;
    // The rows with their cells; wakes the table when one of them changes.
    StoreConnectorPtr<ControlsViewModel> m_rowRecords;
};

} // namespace zarn
