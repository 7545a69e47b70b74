#pragma once
// The layout of list views, grid views and reorderable lists: a line of items along the scroll
// axis (a grid: lines of several items across it) that mounts only the items in and near the
// viewport of the scroll view it sits in, and releases the rest. Items never laid out take the
// extent of those laid out so far (their average), unless a fixed item extent, a prototype item
// or a grid's aspect ratio fixes every extent; the scroll offset is corrected as estimates turn
// into measurements, so the content in view does not jump and a list scrolled to its end stays at
// its very end.
//
// The box does not own its items: the delegate mounts them (a control host each) and releases
// them; the box only places their boxes.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QtCore/QPointer>
#include <QtGui/QColor>

#include "ui/layout/render_box.h"

namespace zarn {

class DividerBox;

namespace layout {
class ScrollBox;
}

class LazyListBox : public layout::RenderBox {
    Q_OBJECT
public:
    class Delegate {
    public:
        virtual ~Delegate() = default;
        // Mounts (or keeps) the item `key` and returns its box.
        virtual layout::RenderBox* mountItem(const std::string& key) = 0;
        virtual void releaseItem(const std::string& key) = 0;
    };

    struct Settings {
        layout::Axis axis = layout::Axis::Vertical;
        // Gap between lines along the axis; dividers are drawn in it when `dividerThickness` is
        // above 0.
        qreal spacing = 0;
        qreal dividerThickness = 0;
        QColor dividerColor;
        // Fixes every line's extent (above 0 only).
        std::optional<qreal> itemExtent;
        // The first item's extent fixes every line's.
        bool prototype = false;
        // Room built beyond each end of the viewport; absent: one viewport.
        std::optional<qreal> cacheExtent;
        // False: every item is mounted.
        bool lazy = true;
        qreal padLeft = 0, padTop = 0, padRight = 0, padBottom = 0;
        // A grid: `crossCount` items across the axis, or as many as fit at most `maxCrossExtent`
        // wide; `runSpacing` between them; a tile's extent across over its extent along is
        // `aspectRatio`.
        bool grid = false;
        int crossCount = 1;
        std::optional<qreal> maxCrossExtent;
        qreal runSpacing = 0;
        qreal aspectRatio = 1;
        // Start scrolled to the end (a reversed list shows its first item at the bottom).
        bool startAtEnd = false;
        bool operator==(const Settings&) const = default;
    };

    explicit LazyListBox(Delegate& delegate, QQuickItem* parent = nullptr);
    ~LazyListBox() override;

    void setSettings(const Settings& settings);
    const Settings& settings() const { return m_settings; }

    // The items in order, by key. Measured extents follow their keys.
    void setItems(std::vector<std::string> keys);
    const std::vector<std::string>& items() const { return m_keys; }

    // Asks the delegate again for every mounted item (after the owner rebuilt: it keeps them
    // mounted and takes boxes that were replaced).
    void remountAll();

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // Measured line extents with prefix sums (a Fenwick tree of sums and counts).
    class Extents {
    public:
        void reset(std::size_t lines);
        void resetFrom(const std::vector<double>& measured);
        std::size_t size() const { return m_measured.size(); }
        double measured(std::size_t line) const { return m_measured[line]; }
        void set(std::size_t line, double extent);
        // The extent of lines never measured: the average of those measured, else `fallback`.
        double estimate(double fallback) const;
        // Sum of the extents (estimates for unmeasured lines) before `line`.
        double before(std::size_t line, double estimate) const;
        const std::vector<double>& all() const { return m_measured; }

    private:
        void add(std::size_t line, double sum, int count);
        std::vector<double> m_measured; // -1: never measured
        std::vector<double> m_sum;
        std::vector<int> m_count;
        double m_total = 0;
        int m_totalCount = 0;
    };

    struct Frame; // the geometry of one layout pass

    layout::ScrollBox* viewport() const;
    void watchViewport();
    void onViewportMoved();
    std::size_t lineCount(int perLine) const;
    std::optional<qreal> fixedLineExtent(const Frame& frame) const;
    qreal lineStart(const Frame& frame, std::size_t line) const;
    qreal contentEnd(const Frame& frame) const;
    std::size_t lineAt(const Frame& frame, qreal position) const;
    // Mounts and lays out the items of `line`; returns the line's extent.
    qreal layoutLine(const Frame& frame, std::size_t line);
    void place(const Frame& frame, std::size_t first, std::size_t last);
    void placeDividers(const Frame& frame, std::size_t first, std::size_t last);
    void releaseOutside(int firstItem, int lastItem);
    layout::RenderBox* mount(const std::string& key);

    Delegate& m_delegate;
    Settings m_settings;
    std::vector<std::string> m_keys;
    Extents m_extents;
    std::unordered_map<std::string, QPointer<layout::RenderBox>> m_mounted;
    std::vector<DividerBox*> m_dividers;
    std::optional<qreal> m_prototypeExtent;
    layout::ScrollBox* m_watched = nullptr;
    int m_firstItem = -1;
    int m_lastItem = -1;
    // The laid-out range in content coordinates; infinite at an end of the list.
    qreal m_builtStart = 0;
    qreal m_builtEnd = 0;
    qreal m_cache = 0;
    int m_perLine = 1;
    std::size_t m_lastLineCount = 0;
    bool m_inLayout = false;
    bool m_laidOut = false;
    bool m_wasAtEnd = false;
};

} // namespace zarn
