#pragma once
// One column of texts on a wheel, for the date and timer pickers: the column makes the text of
// an item only when the wheel shows it and drops texts that have turned far out of view, so a
// column of every day since the year 1 costs what its visible rows cost.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QtCore/QString>

#include "core/colors.h"
#include "decode/text_style.h"

namespace zarn {

namespace layout {
class AlignBox;
class PaddingBox;
class RenderBox;
}

class CupertinoWheelBox;
class TextBox;

class CupertinoWheelColumn {
public:
    CupertinoWheelColumn();
    ~CupertinoWheelColumn();
    CupertinoWheelColumn(const CupertinoWheelColumn&) = delete;
    CupertinoWheelColumn& operator=(const CupertinoWheelColumn&) = delete;

    // The column's wheel; it belongs to the column.
    CupertinoWheelBox* wheel() const { return m_wheel; }

    // The items: `count` texts from `label`, in `style` and `color` (`dimmed` for the items
    // `enabled` refuses), placed across the column at `alignX` (-1 start, 0 centre, 1 end) and
    // kept `padStart` and `padEnd` in from its sides. Texts already shown are made again.
    struct Items {
        int count = 0;
        std::function<QString(int index)> label;
        std::function<bool(int index)> enabled;
        TextStyle style;
        Color color = 0xFF000000;
        Color dimmed = 0xFF999999;
        double alignX = 0;
        double padStart = 0, padEnd = 0;
    };
    void setItems(Items items);
    // Draws the items again, for instance after what `enabled` says changed.
    void refresh();
    // The width the widest of `samples` needs in the column's style, with its padding.
    double widthFor(const std::vector<QString>& samples) const;

private:
    layout::RenderBox* itemAt(int index);
    void paint(int index, layout::AlignBox* align);

    CupertinoWheelBox* m_wheel;
    Items m_items;
    struct Row {
        layout::AlignBox* align;
        layout::PaddingBox* pad;
        TextBox* text;
    };
    std::map<int, Row> m_rows;
};

} // namespace zarn

namespace zarn {

class ContainerBox;

namespace layout {
class ConstrainedBox;
class FlexBox;
}

// A row of wheel columns, as the date and timer pickers show them: the columns share the row's
// width in proportion to what each needs, the row is at most `maxWidth` wide and sits in its box
// at `alignment` over the background colour.
class CupertinoWheelRow {
public:
    CupertinoWheelRow();
    ~CupertinoWheelRow();
    CupertinoWheelRow(const CupertinoWheelRow&) = delete;
    CupertinoWheelRow& operator=(const CupertinoWheelRow&) = delete;

    layout::RenderBox* box() const;
    // Makes `count` columns (kept when the count stays) and returns them.
    std::vector<CupertinoWheelColumn*> setColumnCount(int count);
    const std::vector<std::unique_ptr<CupertinoWheelColumn>>& columns() const { return m_columns; }
    // The share of the row's width of each column, in the order of the columns.
    void setWidths(const std::vector<double>& widths);
    void setLook(std::optional<Color> background, double alignX, double alignY, double maxWidth);
    // The iOS band across every column, rounded at the row's two ends only.
    void setBand(Color color);

private:
    ContainerBox* m_root;
    layout::ConstrainedBox* m_limit;
    layout::FlexBox* m_row;
    std::vector<std::unique_ptr<CupertinoWheelColumn>> m_columns;
};

} // namespace zarn
