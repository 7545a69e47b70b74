#pragma once
// The reorderable list view: a lazily built list (a header above its items and a footer below)
// whose items are dragged by the handle at their end, or anywhere after a long press, with the
// list scrolling by itself while the pointer is near an edge of its viewport. A line shows where
// the item will land. Ctrl+Up and Ctrl+Down move the item whose handle has keyboard focus by one
// place. Each move reports "reorder_start" with the old index, "reorder_end" with the index the
// toolkit dropped at and "reorder" with the old and the corrected new index, and keeps the new
// order until the children are next updated from the store.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include "ui/controls/lists/lazy_list_control.h"

namespace zarn {

class IconBox;

namespace paint {
class DecoratedBoxItem;
}

namespace look {
class InteractionStates;
}

// One item of the list: its control's box with the drag handle at the end. While dragged, the
// body (content, handle and a raised surface) follows the pointer along the axis.
class ReorderItemBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit ReorderItemBox(layout::Axis axis, QQuickItem* parent = nullptr);
    ~ReorderItemBox() override;

    void setContent(layout::RenderBox* content);
    layout::RenderBox* content() const { return m_content; }
    IconBox* handle() const { return m_handle; }
    look::InteractionStates& handleStates() const { return *m_handleStates; }
    // Shifts the body along the axis and raises it (`lifted`).
    void setDragOffset(qreal offset, bool lifted, std::optional<Color> surface = std::nullopt);
    qreal dragOffset() const { return m_offset; }

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    layout::Axis m_axis;
    QQuickItem* m_body;
    paint::DecoratedBoxItem* m_surface;
    QPointer<layout::RenderBox> m_content;
    IconBox* m_handle;
    look::InteractionStates* m_handleStates;
    qreal m_offset = 0;
};

class ReorderableListViewControl : public LazyListControl {
public:
    explicit ReorderableListViewControl(ControlHost& host);
    ~ReorderableListViewControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;

    // The item box of `id` while it is mounted, else null.
    ReorderItemBox* itemBox(const std::string& id) const;
    // The items in the order shown (the local order after a drop).
    const std::vector<std::string>& itemOrder() const { return m_items; }
    bool isDragging() const { return m_drag.has_value(); }
    // The drop line, shown while dragging.
    QQuickItem* dropLine() const;

protected:
    LazyListBox::Settings settingsFor(const Control& control,
                                      const BuildContext& context) const override;
    std::vector<std::string> itemKeys(const ControlViewModel& model) const override;
    layout::RenderBox* mountItem(const std::string& key) override;
    void releaseItem(const std::string& key) override;

private:
    struct Drag {
        std::string key;
        int oldIndex = 0;
        QPointF startInList;
        QPointF scene;
        int gap = 0; // where the toolkit would drop: an index among the items before removal
    };
    void startDrag(const std::string& key, QPointF scene);
    void moveDrag(QPointF scene);
    void endDrag(bool drop);
    void autoScroll();
    // Moves item `from` so that the toolkit index is `to` and reports it.
    void reorder(int from, int to);
    int indexOf(const std::string& key) const;
    bool vertical() const;
    qreal along(QPointF point) const;

    std::unordered_map<std::string, std::unique_ptr<ReorderItemBox>> m_boxes;
    std::string m_header, m_footer;
    std::vector<std::string> m_items;
    // The order of the last drop and the child list it was made from; dropped when the record's
    // children change.
    std::vector<std::string> m_localOrder;
    std::vector<std::string> m_localBase;
    std::optional<Drag> m_drag;
    paint::DecoratedBoxItem* m_dropLine = nullptr;
    QTimer m_scrollTimer;
    ThemePtr m_theme;
    double m_velocityScalar = 7;
    bool m_disabled = false;
    bool m_reversed = false;
    layout::Axis m_axis = layout::Axis::Vertical;
};

} // namespace zarn
