#pragma once
// The Material 3 scroll bar, painted over the trailing edge of whatever scrolls: a thumb sized by
// the share of the content the viewport shows and placed by the offset, a track that shows while
// a thumb that is always visible is hovered, hover and drag feedback, and a fade after scrolling
// for a thumb that only shows while scrolling.
//
// The bar knows nothing of what it scrolls. Its owner sizes it over the scrolled area, tells it
// the extents and the offset whenever they change, and moves the content when the bar asks:
//
//   class MyView : public QQuickItem, public ScrollBarTarget {
//       void scrollBarDragTo(qreal offset) override { setOffset(offset); }
//       void scrollBarPage(int direction) override { setOffset(offset() + direction * page); }
//   };
//   auto* bar = new ScrollBarItem(*view, view);  // a child of the view, above its content
//   bar->setStyle(style);
//   bar->setMetrics({contentExtent, viewportExtent, offset});
//   bar->showForAWhile();                        // after a scroll (fades unless always shown)
//
// A theme's "scrollbar_theme" goes into the style: each value it sets replaces the Material one,
// those that depend on the state resolved for the bar's (hovered while the pointer is over it,
// dragged while its thumb is dragged).

#include <QtGui/QColor>
#include <QtQuick/QQuickPaintedItem>

#include "decode/widget_state.h"
#include "theme/component_themes.h"

class QTimer;
class QVariantAnimation;

namespace zarn {

struct ScrollBarStyle {
    // The bar's own look, where the theme sets nothing.
    bool thumbAlwaysVisible = false;
    // False: never a track (the theme's "track_visibility" included). True: the track shows
    // while an always visible thumb is hovered.
    bool trackVisible = true;
    qreal thickness = 8; // 0 hides the bar, whatever the theme's thickness
    QColor onSurface = QColor(0x1d, 0x1b, 0x20);
    QColor outline = QColor(0x79, 0x74, 0x7e);
    // The theme's values, over the look above. An owner whose control decides a value itself
    // (a scroll mode that always shows the thumb) clears that value here.
    ScrollbarTheme theme;
    bool operator==(const ScrollBarStyle&) const = default;
};

// The bar's look in one set of states: the style with the theme's values resolved.
struct ScrollBarLook {
    bool thumbAlwaysVisible = false;
    bool trackShown = false;
    qreal thickness = 0;
    QColor thumbColor;
    QColor trackColor;
    QColor trackBorderColor;
    qreal radius = 0;          // of the thumb's corners
    qreal crossAxisMargin = 0; // between the bar and the edge it runs along
    qreal mainAxisMargin = 0;  // at both ends of the track
    qreal minThumbLength = 0;
    bool interactive = true; // false: the pointer goes through the bar to the content
    bool operator==(const ScrollBarLook&) const = default;
};

ScrollBarLook scrollBarLook(const ScrollBarStyle& style, WidgetStates states);

// What the bar shows, along its axis: the content's length, the viewport's length and how far
// the content is scrolled (0 up to content - viewport).
struct ScrollBarMetrics {
    qreal contentExtent = 0;
    qreal viewportExtent = 0;
    qreal offset = 0;
    qreal maxOffset() const
    {
        return contentExtent > viewportExtent ? contentExtent - viewportExtent : 0;
    }
    bool operator==(const ScrollBarMetrics&) const = default;
};

// What a scroll bar moves. The bar calls these while the user works it; the owner scrolls and
// hands the bar its new metrics.
class ScrollBarTarget {
public:
    // A press on the bar begins (thumb or track); scrollBarReleased follows at its release.
    virtual void scrollBarPressed() {}
    virtual void scrollBarReleased() {}
    // The dragged thumb asks for this offset (not clamped).
    virtual void scrollBarDragTo(qreal offset) = 0;
    // A press on the track before (-1) or after (+1) the thumb: one page that way.
    virtual void scrollBarPage(int direction) = 0;

protected:
    ~ScrollBarTarget() = default;
};

class ScrollBarItem : public QQuickPaintedItem {
    Q_OBJECT
public:
    // The share of the viewport one page moves (a press on the track, the page keys).
    static constexpr qreal kPageShare = 0.8;
    // How long a bar that shows while scrolling stays after the scroll, and how long its fade is.
    static constexpr int kTimeToFadeMs = 600;
    static constexpr int kFadeMs = 300;

    ScrollBarItem(ScrollBarTarget& target, QQuickItem* parent);

    void setStyle(const ScrollBarStyle& style);
    const ScrollBarStyle& style() const { return m_style; }
    void setMetrics(const ScrollBarMetrics& metrics);
    const ScrollBarMetrics& metrics() const { return m_metrics; }
    // Along which axis the content scrolls; a vertical bar runs down the right edge, a
    // horizontal one along the bottom.
    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const { return m_orientation; }
    // A vertical bar on the left edge instead (right-to-left content).
    void setOnLeadingEdge(bool leading);

    // Shows the thumb at once, or fades it out (an always-visible thumb stays).
    void setShown(bool shown);
    // Shows the thumb, and fades it after a while unless it is always visible, hovered or held.
    void showForAWhile();

    bool hovered() const { return m_hovered; }
    bool dragging() const { return m_dragging; }
    // The bar's states (hovered, dragged) and its look in them.
    WidgetStates states() const;
    ScrollBarLook look() const { return scrollBarLook(m_style, states()); }
    qreal shownOpacity() const { return m_opacity; }
    // The thumb in bar coordinates; empty when nothing scrolls or the bar has no thickness.
    QRectF thumbRect() const;
    qreal thickness() const;

    void paint(QPainter* painter) override;

protected:
    // Only the strip along the bar's edge takes the pointer, and only while a thumb shows.
    bool contains(const QPointF& point) const override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    bool vertical() const { return m_orientation == Qt::Vertical; }
    // Repaints, with contents only while there is something to draw.
    void refresh();
    void endPress();
    // The hover or drag changed: a thumb that is always visible in some states only shows or
    // fades accordingly.
    void statesChanged(bool wasAlwaysVisible);
    // The track's extent along the bar, inside the main-axis margins.
    qreal trackStart(const ScrollBarLook& look) const;
    qreal trackLength(const ScrollBarLook& look) const;
    QRectF thumbRect(const ScrollBarLook& look) const;

    ScrollBarTarget& m_target;
    ScrollBarStyle m_style;
    ScrollBarMetrics m_metrics;
    Qt::Orientation m_orientation = Qt::Vertical;
    bool m_leading = false;
    QVariantAnimation* m_fade = nullptr;
    QTimer* m_fadeTimer = nullptr;
    qreal m_opacity = 0;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_dragging = false;
    qreal m_dragStart = 0;
    qreal m_offsetStart = 0;
};

} // namespace zarn
