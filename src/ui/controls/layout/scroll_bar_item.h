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

#include <QtGui/QColor>
#include <QtQuick/QQuickPaintedItem>

class QTimer;
class QVariantAnimation;

namespace zarn {

struct ScrollBarStyle {
    bool thumbAlwaysVisible = false;
    bool trackVisible = true;
    qreal thickness = 8; // 0 hides the bar
    QColor onSurface = QColor(0x1d, 0x1b, 0x20);
    QColor outline = QColor(0x79, 0x74, 0x7e);
    bool operator==(const ScrollBarStyle&) const = default;
};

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

private:
    bool vertical() const { return m_orientation == Qt::Vertical; }
    void endPress();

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
