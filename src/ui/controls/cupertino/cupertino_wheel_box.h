#pragma once
// The iOS wheel: items on a turning cylinder seen from the front, the item under the selection
// band in the middle. Items away from the middle lean back (drawn shorter by the cosine of their
// angle), fade to the iOS off-centre opacity and, with an off-axis fraction, slide sideways as
// the wheel would when seen off its axis; the middle band can be magnified. The wheel turns by a
// drag (with a fling), the mouse wheel (one item a notch), the arrow keys, Page Up/Down,
// Home/End, a press on an item (it comes to the middle) and a screen reader's increase and
// decrease; it always comes to rest with an item in the middle, through a short animation.
//
// Items come from `itemAt`, asked only for the indexes in view: a picker hands out its
// children's boxes, a date column its own texts. The box belongs to whoever made it; the wheel
// parents it while it shows and hides it when it turns out of view. A looping wheel goes round
// for ever; each item still shows once, at its place nearest the middle.
//
//   auto* wheel = new CupertinoWheelBox();
//   wheel->setItemAt([&](int i) { return boxes[i]; });
//   wheel->setCount(int(boxes.size()));
//   wheel->jumpTo(selected);
//   wheel->onSelectedChanged = [](int i) { ... };   // while it turns, each new middle item
//   wheel->onSettled = [](int i) { ... };           // once it rests

#include <functional>
#include <optional>
#include <unordered_map>

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>

#include "core/colors.h"
#include "ui/layout/render_box.h"

class QVariantAnimation;

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn::look {
class InteractionStates;
}

namespace zarn {

struct WheelShape {
    double itemExtent = 32;
    double diameterRatio = 1.07;
    double magnification = 1;
    double squeeze = 1.45;
    double offAxisFraction = 0;
    bool useMagnifier = false;
    bool looping = false;
    bool operator==(const WheelShape&) const = default;
};

// The shape's numbers made safe: extent, ratio and squeeze positive and finite, magnification at
// least 1 (1 without the magnifier), the off-axis fraction finite.
WheelShape saneWheelShape(WheelShape shape);

class CupertinoWheelBox : public layout::RenderBox {
    Q_OBJECT
    // What screen readers read through Qt's value interface: the index in the middle.
    Q_PROPERTY(double value READ accessibleValue WRITE setAccessibleValue)
    Q_PROPERTY(double minimumValue READ accessibleMinimum)
    Q_PROPERTY(double maximumValue READ accessibleMaximum)
    Q_PROPERTY(double stepSize READ accessibleStep)
public:
    explicit CupertinoWheelBox(QQuickItem* parent = nullptr);
    ~CupertinoWheelBox() override;

    look::InteractionStates& states() const { return *m_states; }

    void setShape(const WheelShape& shape);
    const WheelShape& shape() const { return m_shape; }
    // The box of item `index` (0 .. count-1); asked again after each setItemAt or setCount.
    void setItemAt(std::function<layout::RenderBox*(int index)> itemAt);
    // The number of items. The middle item stays where it is when it still exists.
    void setCount(int count);
    int count() const { return m_count; }
    // What lies over the selection band (a label beside it, a picker's own overlay); it belongs
    // to the caller. The band itself is the iOS one: a rounded bar of `bandColor` with its ends
    // inset where `capStart` / `capEnd` say (the outer columns of a row of wheels round their
    // outer end only); no band without a colour.
    void setOverlay(layout::RenderBox* overlay);
    void setBand(std::optional<Color> bandColor, bool capStart = true, bool capEnd = true);
    // What lies under the items (absent: nothing).
    void setBackground(std::optional<Color> color);
    // The size the wheel takes when its parent leaves it open.
    void setPreferredSize(double width, double height);
    // Forget the boxes that are out of view (a caller about to delete them).
    void releaseItems();

    // The item in the middle (0 .. count-1; -1 without items).
    int selectedIndex() const;
    // Puts item `index` in the middle at once; nothing is reported.
    void jumpTo(int index);
    // Turns to item `index` (the nearest way round for a looping wheel).
    void animateTo(int index);
    // The wheel's turn in pixels: the middle item's index times the extent while it rests.
    double offset() const { return m_offset; }
    bool isMoving() const;
    // Where item `index` shows, in box coordinates; empty when it is out of view.
    QRectF itemRect(int index) const;

    // Each new item in the middle while the wheel turns (not for jumpTo).
    std::function<void(int index)> onSelectedChanged;
    // The wheel came to rest after the user turned it; the item in the middle.
    std::function<void(int index)> onSettled;

    double accessibleValue() const { return selectedIndex(); }
    void setAccessibleValue(double value);
    double accessibleMinimum() const { return 0; }
    double accessibleMaximum() const { return std::max(0, m_count - 1); }
    double accessibleStep() const { return 1; }
    Q_INVOKABLE void accessibleIncreaseAction();
    Q_INVOKABLE void accessibleDecreaseAction();

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double radius() const;
    double maxOffset() const;
    double clampOffset(double offset) const;
    // Index (not wrapped) whose place is nearest `offset`.
    long long nearestSlot(double offset) const;
    int wrap(long long slot) const;
    void setOffset(double offset, bool report);
    void animateToOffset(double target, int ms);
    void stop();
    void settle();
    void step(long long items);
    void place();
    void placeBand();
    void updateAccessible();

    look::InteractionStates* m_states;
    paint::DecoratedBoxItem* m_background;
    paint::DecoratedBoxItem* m_band;
    std::optional<Color> m_bandColor;
    bool m_capStart = true, m_capEnd = true;
    std::function<layout::RenderBox*(int)> m_itemAt;
    QPointer<layout::RenderBox> m_overlay;
    // Boxes shown by the last place, by index, with their transforms.
    std::unordered_map<int, QPointer<layout::RenderBox>> m_shown;
    WheelShape m_shape;
    int m_count = 0;
    double m_offset = 0;
    long long m_reportedSlot = 0;
    double m_preferredWidth = 320, m_preferredHeight = 216;
    QVariantAnimation* m_motion = nullptr;
    double m_target = 0;
    bool m_dragging = false;
    QElapsedTimer m_lastMove;
    bool m_userMoved = false;
    std::optional<QPointF> m_press;
    double m_wheelRemainder = 0;
};

} // namespace zarn
