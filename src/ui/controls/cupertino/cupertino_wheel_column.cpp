/*
 * Fills wheels with rows of text made on demand, and sets several such wheels side by side. A
 * wheel asks its column for the box of an index; the column answers from its map of rows, building
 * a missing row and dropping hidden ones far from the middle. New items repaint the cached rows in
 * place, then make the wheel ask again. The row of columns sits in a width limit inside a
 * container that carries the background. Its column count has to be set before widths and band,
 * which reach just the columns that exist.
 */
#include "ui/controls/cupertino/cupertino_wheel_column.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QtGui/QFontMetricsF>

#include "ui/controls/cupertino/cupertino_wheel_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/text/text_format.h"
#include "ui/controls/layout/container_box.h"
#include "ui/layout/align_box.h"
#include "ui/layout/constrained_box.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/padding_box.h"

namespace zarn {

namespace {

// Texts this many items beyond the middle stay made; farther ones go.
constexpr int kKeepAround = 40;

} // namespace

CupertinoWheelColumn::CupertinoWheelColumn() : m_wheel(new CupertinoWheelBox())
{
    // The callback holds a bare `this`, which stays good because the column owns the wheel and
    // deletes it in its own destructor.
    m_wheel->setItemAt([this](int index) { return itemAt(index); });
}

CupertinoWheelColumn::~CupertinoWheelColumn()
{
    m_wheel->releaseItems();
    delete m_wheel; // the rows are its child items
}

void CupertinoWheelColumn::setItems(Items items)
{
    // Stored before the wheel hears of the count, since the wheel may ask for boxes again and
    // itemAt checks the index against m_items.count.
    m_items = std::move(items);
    m_wheel->setCount(m_items.count);
    refresh();
}

// Rows past the new count go, the rest keep their boxes and get new text and colour. Going from 31
// items to 28 drops rows 28, 29 and 30 if they were made.
void CupertinoWheelColumn::refresh()
{
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (it->first >= m_items.count) {
            it->second.align->setVisible(false);
            it->second.align->deleteLater();
            it = m_rows.erase(it);
        } else {
            paint(it->first, it->second.align);
            ++it;
        }
    }
    m_wheel->setItemAt([this](int index) { return itemAt(index); });
}

double CupertinoWheelColumn::widthFor(const std::vector<QString>& samples) const
{
    const QFontMetricsF metrics(textFont(m_items.style));
    double widest = 0;
    for (const QString& sample : samples)
        widest = std::max(widest, metrics.horizontalAdvance(sample));
    // Rounded up so the text keeps its last fraction of a pixel: 41.2 with padding 8 and 8 gives
    // 42 + 16 = 58.
    return std::ceil(widest) + m_items.padStart + m_items.padEnd;
}

void CupertinoWheelColumn::paint(int index, layout::AlignBox* align)
{
    auto it = m_rows.find(index);
    if (it == m_rows.end())
        return;
    const bool enabled = !m_items.enabled || m_items.enabled(index);
    it->second.text->setText(m_items.label ? m_items.label(index) : QString(), m_items.style,
                             TextParagraph{.softWrap = false, .maxLines = 1},
                             QColor::fromRgba(enabled ? m_items.color : m_items.dimmed));
    align->setAlignment({m_items.alignX, 0});
    it->second.pad->setPadding(QMarginsF(m_items.padStart, 0, m_items.padEnd, 0));
}

layout::RenderBox* CupertinoWheelColumn::itemAt(int index)
{
    if (index < 0 || index >= m_items.count)
        return nullptr;
    auto it = m_rows.find(index);
    if (it == m_rows.end()) {
        // Texts far from the middle are not needed again soon.
        const int middle = m_wheel->selectedIndex();
        for (auto far = m_rows.begin(); far != m_rows.end();) {
            // With item 100 in the middle, rows 60 to 140 stay and row 59 goes, unless it is still
            // visible. This sweep runs just when a row is missing.
            if (std::abs(far->first - middle) > kKeepAround && !far->second.align->isVisible()) {
                far->second.align->deleteLater();
                far = m_rows.erase(far);
            } else {
                ++far;
            }
        }
        auto* align = new layout::AlignBox();
        auto* pad = new layout::PaddingBox(align);
        auto* text = new TextBox(pad);
        align->setChild(pad);
        pad->setChild(text);
        it = m_rows.emplace(index, Row{align, pad, text}).first;
        // The row must be in the map by now: paint looks it up by index and returns without
        // setting a text when it finds none.
        paint(index, align);
    }
    return it->second.align;
}

} // namespace zarn

namespace zarn {

CupertinoWheelRow::CupertinoWheelRow()
    : m_root(new ContainerBox()), m_limit(new layout::ConstrainedBox()),
      m_row(new layout::FlexBox())
{
    m_row->setDirection(layout::Axis::Horizontal);
    m_row->setMainAxisSize(layout::MainAxisSize::Max);
    m_row->setCrossAxisAlignment(layout::CrossAxisAlignment::Center);
    m_limit->setChild(m_row);
    m_root->setChild(m_limit);
}

CupertinoWheelRow::~CupertinoWheelRow()
{
    // The wheels leave the flex box before the columns delete them, and each box leaves its parent
    // before its own delete, so no parent is left holding a dead child.
    m_row->setChildren({});
    m_columns.clear();
    m_limit->setChild(nullptr);
    m_root->setChild(nullptr);
    delete m_row;
    delete m_limit;
    delete m_root;
}

layout::RenderBox* CupertinoWheelRow::box() const { return m_root; }

std::vector<CupertinoWheelColumn*> CupertinoWheelRow::setColumnCount(int count)
{
    // A different count destroys the old columns, so pointers from an earlier call die and the new
    // columns need their items, widths and band set afresh.
    if (int(m_columns.size()) != count) {
        m_row->setChildren({});
        m_columns.clear();
        std::vector<layout::RenderBox*> wheels;
        for (int i = 0; i < count; ++i) {
            m_columns.push_back(std::make_unique<CupertinoWheelColumn>());
            wheels.push_back(m_columns.back()->wheel());
        }
        m_row->setChildren(wheels);
    }
    std::vector<CupertinoWheelColumn*> out;
    for (const auto& column : m_columns)
        out.push_back(column.get());
    return out;
}

void CupertinoWheelRow::setWidths(const std::vector<double>& widths)
{
    // Widths become whole flex shares: 80.4 and 120.6 turn into 80 and 121. A width that rounds to
    // 0 still gets a share of 1.
    for (std::size_t i = 0; i < m_columns.size() && i < widths.size(); ++i)
        m_columns[i]->wheel()->setFlex(std::max(1, int(std::lround(widths[i]))));
}

void CupertinoWheelRow::setLook(std::optional<Color> background, double alignX, double alignY,
                                double maxWidth)
{
    ContainerLook look;
    look.alignment = layout::Alignment{alignX, alignY};
    if (background) {
        BoxDecoration decoration;
        decoration.color = *background;
        look.decoration = decoration;
    }
    m_root->setLook(look);
    m_limit->setAdditionalConstraints(layout::BoxConstraints{0, maxWidth, 0, layout::kInfinity});
}

void CupertinoWheelRow::setBand(Color color)
{
    const std::size_t n = m_columns.size();
    for (std::size_t i = 0; i < n; ++i)
        m_columns[i]->wheel()->setBand(color, i == 0, i + 1 == n);
}

} // namespace zarn
