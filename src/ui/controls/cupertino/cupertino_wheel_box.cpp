/*
 * Shows a list of boxes as a cylinder that turns by drag, tap, mouse wheel, keys or accessibility
 * actions. Everything hangs on m_offset, the turn in pixels: slot i is in the middle at i *
 * itemExtent, and place() lays out the visible items from it. User input ends in
 * animateToOffset(), whose frames go through setOffset(), which reports each newly selected item,
 * and then settle(), which aligns the wheel and calls onSettled once. jumpTo(), setCount() and
 * setShape() move the offset without calling either callback.
 */
#include "ui/controls/cupertino/cupertino_wheel_box.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <QtCore/QVariantAnimation>
#include <QtGui/QAccessible>
#include <QtGui/QKeyEvent>
#include <QtGui/QMatrix4x4>
#include <QtGui/QWheelEvent>

#include "decode/box_decoration.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

// The opacity of the items above and below the selection band on iOS.
constexpr double kOffCentreOpacity = 0.447;
// Rows fade out as their lean (the cosine of their angle) goes from the first to the second.
constexpr double kRimFadeStart = 0.6;
constexpr double kRimFadeEnd = 0.25;
// The perspective of the wheel: how much farther parts of the cylinder shrink per pixel of depth.
constexpr double kPerspective = 0.003;
// How far a fling carries, in seconds of its release velocity.
constexpr double kFlingSeconds = 0.25;
// A drag whose pointer rested this long before its release does not fling.
constexpr int kRestMs = 100;
// Page Up/Down turn this many items.
constexpr int kPageItems = 5;
// One notch of a mouse wheel.
constexpr double kNotch = 120;
// The iOS selection band: rounded by 8, its rounded ends 9 in from the sides.
constexpr double kBandRadius = 8;
constexpr double kBandCapInset = 9;

bool finitePositive(double v) { return std::isfinite(v) && v > 0; }

// Scales an item about its centre: the lean and the depth of its place on the wheel.
class WheelItemTransform : public QQuickTransform {
public:
    // The transform of `item`, made on first use.
    static WheelItemTransform* of(QQuickItem* item)
    {
        // The object name marks the transform, and the cast relies on it: no other transform on an
        // item may carry this name.
        if (auto* found = item->findChild<QQuickTransform*>(kName, Qt::FindDirectChildrenOnly))
            return static_cast<WheelItemTransform*>(found);
        // The item is the parent of its transform, so the two go together.
        return new WheelItemTransform(item);
    }

    void setScale(double sx, double sy)
    {
        // place() sets the scale of each shown item on every frame, so unchanged values are
        // dropped here to spare the update.
        if (sx == m_sx && sy == m_sy)
            return;
        m_sx = sx;
        m_sy = sy;
        update();
    }
    void applyTo(QMatrix4x4* matrix) const override
    {
        if (m_sx == 1 && m_sy == 1)
            return;
        const float cx = float(m_item->width() / 2), cy = float(m_item->height() / 2);
        // The calls apply to a point in reverse order: the centre moves to the origin, the scale
        // acts there, and the centre moves back.
        matrix->translate(cx, cy);
        matrix->scale(float(m_sx), float(m_sy));
        matrix->translate(-cx, -cy);
    }

private:
    static constexpr const char* kName = "zarnWheelItemTransform";
    explicit WheelItemTransform(QQuickItem* item) : QQuickTransform(item), m_item(item)
    {
        setObjectName(kName);
        appendToItem(item);
    }

    QQuickItem* m_item;
    double m_sx = 1, m_sy = 1;
};

} // namespace

// Replaces each unusable field on its own and keeps the others. Extent, diameter and squeeze end
// up as divisors or factors of divisors in place(), so zero, negative and non-finite values must
// not get through.
WheelShape saneWheelShape(WheelShape shape)
{
    const WheelShape defaults;
    if (!finitePositive(shape.itemExtent))
        shape.itemExtent = defaults.itemExtent;
    if (!finitePositive(shape.diameterRatio))
        shape.diameterRatio = defaults.diameterRatio;
    if (!finitePositive(shape.squeeze))
        shape.squeeze = defaults.squeeze;
    // With the magnifier off the factor is set to 1, so two shapes that differ only in an unused
    // magnification compare as equal in setShape().
    if (!std::isfinite(shape.magnification) || shape.magnification < 1 || !shape.useMagnifier)
        shape.magnification = 1;
    if (!std::isfinite(shape.offAxisFraction))
        shape.offAxisFraction = 0;
    return shape;
}

CupertinoWheelBox::CupertinoWheelBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_states(new look::InteractionStates(this)),
      m_background(new paint::DecoratedBoxItem(this)), m_band(new paint::DecoratedBoxItem(this))
{
    // The items get 1 in place() and the background -1, so the band is drawn over the items and
    // the background under them.
    m_band->setZ(2);
    m_band->setVisible(false);
    input::setHitMode(this, input::HitMode::solid);
    m_background->setZ(-1);
    m_background->setVisible(false);
    // Items are kept until they are half a row past the rim, so some reach beyond the wheel's
    // edges.
    setClip(true);
    m_states->setClickCursor(false);
    m_states->region()->setCursor(Qt::OpenHandCursor);
    m_states->region()->onPress = [this](const input::PointerEvent& event) {
        // The activation below carries no position, so the point of the press is kept for it.
        m_press = event.local;
    };
    // A press on an item away from the middle brings it there.
    m_states->onActivate = [this] {
        const std::optional<QPointF> at = m_press;
        m_press.reset();
        if (!at || m_count <= 0 || m_states->has(WidgetState::disabled))
            return;
        for (const auto& [index, box] : m_shown)
            if (box && box->isVisible() && itemRect(index).contains(*at)) {
                if (index != selectedIndex())
                    animateTo(index);
                return;
            }
    };
    input::DragRecognizer* drag = m_states->region()->addDrag(input::DragAxis::vertical);
    drag->onStart = [this](const input::PointerEvent&) {
        // Once it becomes a drag, the press must no longer count as a tap on an item.
        m_press.reset();
        if (m_states->has(WidgetState::disabled) || m_count <= 0)
            return;
        stop();
        m_dragging = true;
        m_lastMove.start();
        // Marks the turn as the user's; settle() calls onSettled only when this is set.
        m_userMoved = true;
    };
    drag->onUpdate = [this](const input::PointerEvent& event) {
        if (!m_dragging)
            return;
        m_lastMove.start();
        // Moving the pointer down lowers the offset and so brings earlier items to the middle.
        // Clamping makes a wheel that does not loop stop dead at its ends.
        setOffset(clampOffset(m_offset - event.delta.y()), true);
    };
    drag->onEnd = [this](QPointF velocity) {
        if (!m_dragging)
            return;
        m_dragging = false;
        // A pointer that rested before it let go does not fling.
        const bool rested = m_lastMove.isValid() && m_lastMove.elapsed() > kRestMs;
        const double v = std::isfinite(velocity.y()) && !rested ? velocity.y() : 0;
        const double to = clampOffset(m_offset - v * kFlingSeconds);
        // The fling's end is rounded to a whole item. With an extent of 32 at offset 64, a release
        // at -800 pixels a second aims for 264, which is slot 8 or 256; that is 6 items, turned in
        // 180 + 6 * 40 = 420 ms.
        const double target = clampOffset(double(nearestSlot(to)) * m_shape.itemExtent);
        const double items = std::abs(target - m_offset) / m_shape.itemExtent;
        animateToOffset(target, int(std::clamp(180 + items * 40, 180.0, 900.0)));
    };
    drag->onCancel = [this] {
        if (!m_dragging)
            return;
        m_dragging = false;
        // A cancelled drag may leave the wheel between two items; it still goes to the nearest one
        // and reports it.
        settle();
    };
}

CupertinoWheelBox::~CupertinoWheelBox()
{
    stop();
    releaseItems();
    // Goes here, while the members that its callbacks use still exist.
    delete m_states;
}

void CupertinoWheelBox::releaseItems()
{
    // The boxes come from m_itemAt and are only hidden, not deleted. One that has since moved to
    // another parent is left alone.
    for (auto& [index, box] : m_shown)
        if (box && box->parentItem() == this)
            box->setVisible(false);
    m_shown.clear();
}

void CupertinoWheelBox::setShape(const WheelShape& shape)
{
    const WheelShape sane = saneWheelShape(shape);
    if (sane == m_shape)
        return;
    const int selected = selectedIndex();
    m_shape = sane;
    if (selected >= 0) {
        // The offset is in pixels, so it has to follow the extent: item 3 sits at 96 with an
        // extent of 32 but at 144 with 48. A looping wheel comes back to its first turn here.
        m_offset = double(selected) * m_shape.itemExtent;
        m_reportedSlot = selected;
    }
    markNeedsLayout();
}

void CupertinoWheelBox::setItemAt(std::function<layout::RenderBox*(int)> itemAt)
{
    m_itemAt = std::move(itemAt);
    place();
}

void CupertinoWheelBox::setCount(int count)
{
    count = std::max(0, count);
    if (count == m_count) {
        // The count may be the same while the boxes behind it have changed, so m_itemAt is asked
        // again.
        place();
        return;
    }
    const int selected = selectedIndex();
    m_count = count;
    // A running motion may be heading for an item that no longer exists.
    stop();
    // Keeps the selection where it can: item 9 of 10 becomes item 3 when 4 are left, and an empty
    // wheel's -1 becomes 0.
    const int keep = count > 0 ? std::clamp(selected, 0, count - 1) : 0;
    m_offset = double(keep) * m_shape.itemExtent;
    m_reportedSlot = keep;
    place();
    updateAccessible();
}

void CupertinoWheelBox::setOverlay(layout::RenderBox* overlay)
{
    if (overlay == m_overlay)
        return;
    // The old overlay is detached but not deleted, and only if it still sits in this wheel.
    if (m_overlay && m_overlay->parentItem() == this)
        m_overlay->setParentItem(nullptr);
    m_overlay = overlay;
    if (overlay) {
        overlay->setParentItem(this);
        overlay->setZ(2);
        // The overlay lies over the items, so presses and drags have to pass through it to the
        // wheel.
        input::setHitMode(overlay, input::HitMode::ignoreSubtree);
    }
    placeBand();
    markNeedsLayout();
}

// A capped end is rounded and drawn in from the side, while an uncapped one is square and runs to
// the wheel's edge, so that the bands of neighbouring wheels can join.
void CupertinoWheelBox::setBand(std::optional<Color> bandColor, bool capStart, bool capEnd)
{
    m_bandColor = bandColor;
    m_capStart = capStart;
    m_capEnd = capEnd;
    placeBand();
}

void CupertinoWheelBox::placeBand()
{
    m_band->setVisible(m_bandColor.has_value());
    if (!m_band->isVisible())
        return;
    const double start = m_capStart ? kBandCapInset : 0, end = m_capEnd ? kBandCapInset : 0;
    BoxDecoration decoration;
    decoration.color = *m_bandColor;
    const double startRadius = m_capStart ? kBandRadius : 0, endRadius = m_capEnd ? kBandRadius : 0;
    decoration.borderRadius = BorderRadius{startRadius, endRadius, startRadius, endRadius};
    m_band->setDecoration(decoration);
    m_band->setPosition({start, (height() - m_shape.itemExtent) / 2});
    // With both caps a 100-pixel wheel gets a band of 100 - 9 - 9 = 82; a wheel narrower than the
    // two insets gets 0 instead of a negative width.
    m_band->setSize({std::max(0.0, width() - start - end), m_shape.itemExtent});
}

void CupertinoWheelBox::setBackground(std::optional<Color> color)
{
    if (!color) {
        m_background->setVisible(false);
        return;
    }
    BoxDecoration decoration;
    decoration.color = *color;
    m_background->setDecoration(decoration);
    m_background->setVisible(true);
}

// These sizes count only along an axis where the layout sets no upper bound; see performLayout().
void CupertinoWheelBox::setPreferredSize(double width, double height)
{
    m_preferredWidth = width;
    m_preferredHeight = height;
    markNeedsLayout();
}

double CupertinoWheelBox::radius() const { return m_shape.diameterRatio * height() / 2; }

double CupertinoWheelBox::maxOffset() const
{
    return double(std::max(0, m_count - 1)) * m_shape.itemExtent;
}

// A looping wheel has no ends, so its offset may grow without limit or go negative. A non-finite
// offset leaves the wheel where it is.
double CupertinoWheelBox::clampOffset(double offset) const
{
    if (!std::isfinite(offset))
        return m_offset;
    return m_shape.looping ? offset : std::clamp(offset, 0.0, maxOffset());
}

// A slot is an unwrapped position: on a looping wheel it can lie outside 0 .. count - 1, and
// wrap() turns it into an item index. Halves round away from zero, so 80 at an extent of 32 (2.5)
// is slot 3.
long long CupertinoWheelBox::nearestSlot(double offset) const
{
    return std::llround(offset / m_shape.itemExtent);
}

int CupertinoWheelBox::wrap(long long slot) const
{
    if (m_count <= 0)
        return -1;
    const long long n = m_count;
    // The remainder of a negative number is negative in C++, hence the second step: slot -1 of 7
    // items gives (-1 + 7) % 7 = 6.
    return int(((slot % n) + n) % n);
}

int CupertinoWheelBox::selectedIndex() const
{
    if (m_count <= 0)
        return -1;
    const long long slot = nearestSlot(m_offset);
    return m_shape.looping ? wrap(slot) : int(std::clamp<long long>(slot, 0, m_count - 1));
}

bool CupertinoWheelBox::isMoving() const
{
    return m_dragging || (m_motion && m_motion->state() == QAbstractAnimation::Running);
}

void CupertinoWheelBox::jumpTo(int index)
{
    stop();
    if (m_count <= 0)
        return;
    index = std::clamp(index, 0, m_count - 1);
    m_offset = double(index) * m_shape.itemExtent;
    // Recorded as already reported, and with the user flag cleared, so a jump from code calls
    // neither onSelectedChanged nor onSettled.
    m_reportedSlot = index;
    m_userMoved = false;
    place();
    updateAccessible();
}

void CupertinoWheelBox::animateTo(int index)
{
    if (m_count <= 0)
        return;
    index = std::clamp(index, 0, m_count - 1);
    const long long from = nearestSlot(isMoving() && !m_dragging ? m_target : m_offset);
    long long slot = index;
    if (m_shape.looping) {
        // The forward distance round the loop, 0 .. count - 1. Of 12 items, going from 11 to 1
        // gives 2, so the wheel turns two on instead of ten back.
        long long diff = ((index - wrap(from)) % m_count + m_count) % m_count;
        // More than half way round is shorter backwards: from 1 to 11 of 12 the distance is 10,
        // which becomes -2.
        if (diff > m_count / 2)
            diff -= m_count;
        slot = from + diff;
    }
    m_userMoved = true;
    const double target = double(slot) * m_shape.itemExtent;
    const double items = std::abs(target - m_offset) / m_shape.itemExtent;
    // Four items take 200 + 4 * 25 = 300 ms; from 16 items on the time stays at 600.
    animateToOffset(target, int(std::clamp(200 + items * 25, 200.0, 600.0)));
}

void CupertinoWheelBox::step(long long items)
{
    if (m_count <= 0 || m_states->has(WidgetState::disabled))
        return;
    // While an animation runs, the step counts from its target and not from the place it is
    // passing, so quick key presses or notches add up.
    const long long from = nearestSlot(isMoving() && !m_dragging ? m_target : m_offset);
    long long slot = from + items;
    if (!m_shape.looping)
        slot = std::clamp<long long>(slot, 0, m_count - 1);
    // At rest at the end of the list there is nowhere to go, and onSettled is not called for a
    // step without effect.
    if (slot == from && !isMoving())
        return;
    m_userMoved = true;
    animateToOffset(double(slot) * m_shape.itemExtent, 200);
}

void CupertinoWheelBox::setOffset(double offset, bool report)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    // The items are placed before the callback runs, so it finds the wheel in its new position.
    place();
    const long long slot =
        m_shape.looping ? nearestSlot(offset)
                        : std::clamp<long long>(nearestSlot(offset), 0, std::max(0, m_count - 1));
    // Only a change of slot is reported, not each pixel. A frame that passes several items reports
    // just the one it lands on.
    if (slot != m_reportedSlot) {
        m_reportedSlot = slot;
        updateAccessible();
        if (report && onSelectedChanged)
            onSelectedChanged(wrap(slot));
    }
}

void CupertinoWheelBox::animateToOffset(double target, int ms)
{
    // At most one motion drives the offset at a time.
    stop();
    m_target = target;
    // There is nothing to animate, but a user's turn still has to end in settle(), or onSettled
    // would be missed.
    if (target == m_offset) {
        settle();
        return;
    }
    m_motion = new QVariantAnimation(this);
    m_motion->setStartValue(m_offset);
    m_motion->setEndValue(target);
    m_motion->setDuration(std::max(1, ms));
    m_motion->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_motion, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setOffset(value.toDouble(), true); });
    QVariantAnimation* motion = m_motion;
    connect(motion, &QVariantAnimation::finished, this, [this, motion] {
        // Stopping or replacing a motion changes m_motion first, so a late signal from an old one
        // is ignored here.
        if (motion != m_motion)
            return;
        m_motion = nullptr;
        motion->deleteLater();
        // Ends exactly on the target, whatever value the last frame had.
        setOffset(m_target, true);
        settle();
    });
    m_motion->start();
}

void CupertinoWheelBox::stop()
{
    if (!m_motion)
        return;
    QVariantAnimation* motion = m_motion;
    // Cleared before stop(), so that a finished signal sent from inside it no longer matches.
    m_motion = nullptr;
    motion->stop();
    motion->deleteLater();
}

void CupertinoWheelBox::settle()
{
    if (m_count <= 0)
        return;
    const double rest = clampOffset(double(nearestSlot(m_offset)) * m_shape.itemExtent);
    // The tolerance absorbs rounding errors. A real gap, such as offset 70 with an extent of 32,
    // first glides to 64, and the end of that motion calls settle() again with the user flag still
    // set.
    if (std::abs(rest - m_offset) > 1e-6) {
        animateToOffset(rest, 150);
        return;
    }
    setOffset(rest, true);
    if (m_userMoved) {
        // Cleared before the callback, which may itself start a new turn and set the flag again.
        m_userMoved = false;
        if (onSettled)
            onSettled(selectedIndex());
    }
}

void CupertinoWheelBox::setAccessibleValue(double value)
{
    // Takes the value as an item index, clamping it while still a double because a huge one would
    // not fit the cast to int.
    if (std::isfinite(value) && !m_states->has(WidgetState::disabled))
        animateTo(int(std::clamp(std::round(value), 0.0, double(std::max(0, m_count - 1)))));
}

void CupertinoWheelBox::accessibleIncreaseAction() { step(1); }

void CupertinoWheelBox::accessibleDecreaseAction() { step(-1); }

void CupertinoWheelBox::keyPressEvent(QKeyEvent* event)
{
    if (m_states->has(WidgetState::disabled) || m_count <= 0) {
        // A disabled or empty wheel passes the key on to the base class instead of using it up.
        layout::RenderBox::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        step(-1);
        break;
    case Qt::Key_Down:
        step(1);
        break;
    case Qt::Key_PageUp:
        step(-kPageItems);
        break;
    case Qt::Key_PageDown:
        step(kPageItems);
        break;
    case Qt::Key_Home:
        animateTo(0);
        break;
    case Qt::Key_End:
        // On a looping wheel this takes the shorter way, so from the first item it goes one back.
        animateTo(m_count - 1);
        break;
    default:
        layout::RenderBox::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CupertinoWheelBox::wheelEvent(QWheelEvent* event)
{
    if (m_states->has(WidgetState::disabled) || m_count <= 0) {
        // Left unaccepted, the event can go on to an item behind or around the wheel, such as a
        // scrolling list.
        event->ignore();
        return;
    }
    // Notches of a mouse wheel, or a trackpad's pixels gathered into items.
    double delta = event->pixelDelta().isNull() ? event->angleDelta().y()
                                                : event->pixelDelta().y() / m_shape.itemExtent *
                                                      kNotch;
    m_wheelRemainder += delta;
    // Truncation keeps a part of a notch for the next event. With an extent of 32, a trackpad move
    // of 20 pixels counts 75; a second one makes 150, which turns one item and leaves 30.
    const long long items = std::llround(std::trunc(m_wheelRemainder / kNotch));
    if (items != 0) {
        m_wheelRemainder -= double(items) * kNotch;
        // A positive delta scrolls up, which means towards earlier items.
        step(-items);
    }
    event->accept();
}

QSizeF CupertinoWheelBox::performLayout(const layout::BoxConstraints& constraints)
{
    // Fills a bounded axis completely and uses the preferred size only on an unbounded one.
    const double w = constraints.hasBoundedWidth() ? constraints.maxW
                                                   : std::max(constraints.minW, m_preferredWidth);
    const double h = constraints.hasBoundedHeight()
                         ? constraints.maxH
                         : std::max(constraints.minH, m_preferredHeight);
    const QSizeF size = constraints.constrain({w, h});
    setSize(size);
    m_background->setSize(size);
    if (m_overlay) {
        // The overlay gets exactly the middle row: the wheel's full width and one item's height.
        const QSizeF band = m_overlay->layout(
            layout::BoxConstraints::tight({size.width(), m_shape.itemExtent}));
        m_overlay->setPosition({0, (size.height() - band.height()) / 2});
    }
    placeBand();
    // Follows setSize(), as the radius and the number of visible rows depend on the height.
    place();
    return size;
}

void CupertinoWheelBox::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    layout::RenderBox::geometryChange(newGeometry, oldGeometry);
    // Keeps the background filling the wheel when its size is set from outside performLayout()
    // too.
    m_background->setSize(newGeometry.size());
}

QRectF CupertinoWheelBox::itemRect(int index) const
{
    auto it = m_shown.find(index);
    if (it == m_shown.end() || !it->second || !it->second->isVisible())
        return {};
    layout::RenderBox* box = it->second;
    // The mapping includes the item's transform, so the rectangle matches the leaned and shrunk
    // row the user sees and taps. An item that is not shown gives an empty one.
    return box->mapRectToItem(this, QRectF(0, 0, box->width(), box->height()));
}

// Rebuilds the set of visible boxes from m_offset: it picks the slots near the middle, turns each
// one's distance into an angle on the cylinder, and derives position, scale and opacity from that.
// Without a size, a count or an item source, all boxes are hidden.
void CupertinoWheelBox::place()
{
    std::unordered_map<int, QPointer<layout::RenderBox>> shown;
    const double w = width(), h = height();
    if (m_itemAt && m_count > 0 && w > 0 && h > 0) {
        const double extent = m_shape.itemExtent;
        const double r = radius();
        // The angle from the middle to the edge of the view: the whole half cylinder when it is
        // lower than the view, else as much of it as the view shows.
        const double maxAngle = m_shape.diameterRatio < 1 ? std::numbers::pi / 2
                                                          : std::asin(1 / m_shape.diameterRatio);
        // Pixels of turn per radian: the view shows `squeeze` times its height of items.
        const double perRadian = h * m_shape.squeeze / (2 * maxAngle);
        const long long middle = nearestSlot(m_offset);
        // How many slots to try on each side. A height of 200 with squeeze 1 and an extent of 32
        // gives ceil(3.125) + 1 = 5; the angle test below drops those that are too far.
        const long long reach = (long long)(std::ceil(h * m_shape.squeeze / 2 / extent)) + 1;
        std::vector<bool> used(std::size_t(m_count), false);
        for (long long k = 0; k <= 2 * reach; ++k) {
            // The middle first, then outwards, so that a looping wheel with few items shows each
            // at its nearest place.
            const long long slot = middle + ((k % 2) ? (k + 1) / 2 : -(k / 2));
            if (!m_shape.looping && (slot < 0 || slot >= m_count))
                continue;
            const int index = wrap(slot);
            // A box can be in only one place, so a looping wheel does not repeat an item even when
            // there is room for it.
            if (used[std::size_t(index)])
                continue;
            const double along = double(slot) * extent - m_offset;
            // With a height of 200, squeeze 1 and diameter ratio 1, a radian is about 63.7 pixels,
            // so a row 32 from the middle stands at about 0.5 radians.
            const double angle = along / perRadian;
            // Half a row of slack lets an item move past the rim before it disappears, instead of
            // vanishing when its centre gets there.
            if (std::abs(angle) >= maxAngle + extent / perRadian / 2)
                continue;
            layout::RenderBox* box = m_itemAt(index);
            if (!box)
                continue;
            used[std::size_t(index)] = true;
            if (box->parentItem() != this)
                box->setParentItem(this);
            const QSizeF size =
                box->layout(layout::BoxConstraints{0, w, extent, extent});
            box->setSize(size);
            // Past a quarter turn the cosine is negative and would mirror the row, so it stops at
            // 0.
            const double lean = std::max(0.0, std::cos(angle));
            // How far the row lies behind the front of the cylinder. At 0.5 radians and a radius
            // of 100 this is about 12, which makes the scale below about 0.96.
            const double depth = r * (1 - std::cos(angle));
            const double near = 1 / (1 + kPerspective * depth);
            const double y = r * std::sin(angle) * near;
            // The magnifier works fully in the middle and fades out one row away: a magnification
            // of 1.2 at 16 pixels from the middle with an extent of 32 gives 1.1.
            double magnify = 1;
            if (m_shape.useMagnifier)
                magnify += (m_shape.magnification - 1) * std::max(0.0, 1 - std::abs(y) / extent);
            // Zero for the middle row, where the scale is 1, and larger towards the rim, so the
            // column seems to bend to one side.
            const double shift = m_shape.offAxisFraction * w * (1 - near);
            box->setPosition({(w - size.width()) / 2 + shift, h / 2 + y - size.height() / 2});
            box->setZ(1);
            // Off the band the iOS fade; towards the rim the rows, leaning ever more, fade out.
            const double rim = std::clamp((lean - kRimFadeEnd) / (kRimFadeStart - kRimFadeEnd),
                                          0.0, 1.0);
            // The two fades multiply. The iOS one reaches its full effect at three quarters of a
            // row, 24 pixels for an extent of 32; the rim fade is at one half when the lean is
            // 0.425.
            box->setOpacity(rim * (1 - (1 - kOffCentreOpacity) *
                                           std::clamp(std::abs(y) / (extent * 0.75), 0.0, 1.0)));
            // The lean flattens only the height, while depth and magnifier scale both directions.
            WheelItemTransform::of(box)->setScale(near * magnify, lean * near * magnify);
            box->setVisible(true);
            shown[index] = box;
        }
    }
    // Hides what was shown before and is no longer in view, which needs the old map, so it is
    // replaced only afterwards.
    for (auto& [index, box] : m_shown)
        if (box && box->parentItem() == this && !shown.count(index))
            box->setVisible(false);
    m_shown = std::move(shown);
}

// Names the wheel after the text of its selected item, so that a screen reader speaks the choice;
// without a box for it the name is empty.
void CupertinoWheelBox::updateAccessible()
{
    const int index = selectedIndex();
    QString name;
    if (index >= 0 && m_itemAt)
        if (layout::RenderBox* box = m_itemAt(index))
            name = look::accessibleText(box);
    look::setAccessible(this, QAccessible::SpinBox, name);
}

} // namespace zarn
