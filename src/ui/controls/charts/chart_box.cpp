/*
 * Joins a chart's pointer input, its transition clock and the layout of its child controls.
 * Recognizer callbacks are funnelled into one touch callback. A 0-to-1 animation drives step,
 * which stores the curved progress, asks for a repaint and calls onStep; the box uses onStep to
 * lay its children out again, so they move along with the drawing. In a layout pass the item gets
 * its size and lays itself out before a child is measured, because the room and place of the
 * children come from the item. Painting to the screen and to an image both end in paintChart.
 */
#include "ui/controls/charts/chart_box.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QAccessible>
#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>

#include "ui/input/pointer_routing.h"
#include "ui/look/accessibility.h"

namespace zarn {

ChartItem::ChartItem(QQuickItem* parent)
    : QQuickPaintedItem(parent), m_region(new input::PointerRegion(this))
{
    setAntialiasing(true);
    m_motion.setStartValue(0.0);
    m_motion.setEndValue(1.0);
    connect(&m_motion, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { step(value.toDouble()); });
    // The last animated value may already have run step(1.0) through valueChanged, so
    // finishTransition can be called twice for one transition and an override must bear that.
    connect(&m_motion, &QVariantAnimation::finished, this, [this] { step(1.0); });

    // Each handler below holds its own copy of this lambda. onTouch is looked up when an event
    // arrives, so it may be set or replaced after construction.
    const auto touch = [this](ChartTouchKind kind, std::optional<QPointF> at) {
        if (onTouch)
            onTouch(kind, at);
    };
    m_region->setBehavior(input::HitBehavior::opaque);
    m_region->onEnter = [touch](const input::PointerEvent& e) {
        touch(ChartTouchKind::pointerEnter, e.local);
    };
    m_region->onHover = [touch](const input::PointerEvent& e) {
        touch(ChartTouchKind::pointerHover, e.local);
    };
    m_region->onExit = [touch](const input::PointerEvent&) {
        touch(ChartTouchKind::pointerExit, std::nullopt);
    };
    // panDown comes from the raw press and not from the drag recognizer, so it can be reported
    // without a panStart following it. Other buttons are ignored.
    m_region->onPress = [touch](const input::PointerEvent& e) {
        if (e.button == Qt::LeftButton)
            touch(ChartTouchKind::panDown, e.local);
    };
    input::TapRecognizer* tap = m_region->addTap();
    tap->onTapDown = [touch](const input::PointerEvent& e) {
        touch(ChartTouchKind::tapDown, e.local);
    };
    tap->onTapUp = [touch](const input::PointerEvent& e) { touch(ChartTouchKind::tapUp, e.local); };
    tap->onTapCancel = [touch] { touch(ChartTouchKind::tapCancel, std::nullopt); };
    input::LongPressRecognizer* hold = m_region->addLongPress();
    hold->onLongPressStart = [touch](const input::PointerEvent& e) {
        touch(ChartTouchKind::longPressStart, e.local);
    };
    hold->onLongPressMove = [touch](const input::PointerEvent& e) {
        touch(ChartTouchKind::longPressMoveUpdate, e.local);
    };
    hold->onLongPressEnd = [touch](const input::PointerEvent& e) {
        touch(ChartTouchKind::longPressEnd, e.local);
    };
    input::DragRecognizer* pan = m_region->addDrag(input::DragAxis::free);
    pan->onStart = [touch](const input::PointerEvent& e) { touch(ChartTouchKind::panStart, e.local); };
    pan->onUpdate = [touch](const input::PointerEvent& e) {
        touch(ChartTouchKind::panUpdate, e.local);
    };
    // The point handed over here is dropped, so panEnd reaches onTouch without a position.
    pan->onEnd = [touch](QPointF) { touch(ChartTouchKind::panEnd, std::nullopt); };
    pan->onCancel = [touch] { touch(ChartTouchKind::panCancel, std::nullopt); };
}

ChartItem::~ChartItem() = default;

void ChartItem::startTransition(const ImplicitAnimationDetails& animation)
{
    // Stopping a transition midway emits no finished signal, so finishTransition does not run for
    // the one that is cut short.
    m_motion.stop();
    // The cast truncates: 900 microseconds become 0 ms and take the jump below.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(animation.duration);
    if (ms.count() <= 0) {
        step(1.0);
        return;
    }
    m_curve = animation.curve;
    // The cap of one hour keeps the count well inside the range of int.
    m_motion.setDuration(int(std::min<long long>(ms.count(), 3'600'000)));
    m_progress = 0.0;
    m_motion.start();
    update();
}

bool ChartItem::transitioning() const
{
    return m_motion.state() == QAbstractAnimation::Running;
}

// At t = 1 the curve is bypassed, so the progress at rest is exactly 1.0 whatever the curve
// returns. finishTransition runs before onStep, so the layout that follows already sees the data
// at rest.
void ChartItem::step(double t)
{
    m_progress = t >= 1.0 ? 1.0 : transformCurve(m_curve, t);
    if (t >= 1.0)
        finishTransition();
    update();
    if (onStep)
        onStep();
}

void ChartItem::setAccessibleText(const QString& name, const QString& description)
{
    look::setAccessible(this, QAccessible::Chart, name);
    if (QObject* properties = look::accessibleProperties(this))
        properties->setProperty("description", description);
}

QImage ChartItem::render(qreal devicePixelRatio) const
{
    const QSizeF size(width(), height());
    // The image is sized in device pixels: an item of 300 by 200 at ratio 2 gives 600 by 400.
    // Setting the ratio on the image afterwards lets paintChart keep drawing in item coordinates.
    QImage image((size * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    // An item without area gives a null image, on which a painter could not begin.
    if (image.isNull())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintChart(painter);
    return image;
}

void ChartItem::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    paintChart(*painter);
}

ChartBox::ChartBox(ChartItem* item, QQuickItem* parent) : layout::MultiChildBox(parent), m_item(item)
{
    m_item->setParentItem(this);
    m_item->setZ(-1);
    // A box without children skips the layout, since the item's own repaint is enough. onStep
    // holds a single callback: assigning another one would cut the children off from the
    // transition.
    m_item->onStep = [this] {
        if (!m_children.empty())
            markNeedsLayout();
    };
}

// The box pointers are collected before the list is moved away. None may be null, as performLayout
// calls each one unchecked.
void ChartBox::setChartChildren(std::vector<ChartChild> children)
{
    std::vector<layout::RenderBox*> boxes;
    boxes.reserve(children.size());
    for (const ChartChild& child : children)
        boxes.push_back(child.box);
    m_children = std::move(children);
    setChildren(boxes);
    markNeedsLayout();
}

QSizeF ChartBox::performLayout(const layout::BoxConstraints& constraints)
{
    // An unbounded side falls back to 300 unless the minimum is larger: a minimum width of 400
    // gives 400, while a bounded maximum of 640 is taken whole.
    const qreal width = constraints.maxW < layout::kInfinity ? constraints.maxW
                                                             : std::max(constraints.minW, kUnboundedWidth);
    const qreal height = constraints.hasBoundedHeight() ? constraints.maxH
                                                        : std::max(constraints.minH, kUnboundedHeight);
    const QSizeF size = constraints.constrain(QSizeF(width, height));
    // The size must be set first, because the default childRoom reads the item's width and height.
    m_item->setSize(size);
    m_item->layoutChart(size);

    // Labels of one side that would overlap an earlier one are left out.
    std::vector<QRectF> placed[4];
    for (const ChartChild& child : m_children) {
        const QSizeF room = m_item->childRoom(child);
        const QSizeF childSize = child.box->layout(
            layout::BoxConstraints::loose(QSizeF(std::max<qreal>(room.width(), 0),
                                                 std::max<qreal>(room.height(), 0))));
        std::optional<QPointF> at = m_item->placeChild(child, childSize);
        // Only labels that are kept are recorded, so child order decides which survive. With
        // labels 40 wide at x = 0, 30 and 60 in one row, the second hits the first and is hidden,
        // and the third is compared with the first alone and stays. Rectangles that merely share
        // an edge do not intersect.
        if (at && child.kind == ChartChild::Kind::label) {
            const QRectF rect(*at, childSize);
            // The side's enum value is the index, so the array needs one list for each ChartSide.
            auto& others = placed[int(child.side)];
            if (std::any_of(others.begin(), others.end(),
                            [&](const QRectF& r) { return r.intersects(rect); }))
                at.reset();
            else
                others.push_back(rect);
        }
        // Titles of the left and right axes read upwards and downwards.
        qreal rotation = 0;
        if (child.kind == ChartChild::Kind::title && child.side == ChartSide::left)
            rotation = -90;
        else if (child.kind == ChartChild::Kind::title && child.side == ChartSide::right)
            rotation = 90;
        // Set for every child, also when it is 0, so a box that was turned before is straightened
        // once it serves another purpose. The size given to placeChild is the unturned one.
        child.box->setRotation(rotation);
        child.box->setVisible(at.has_value());
        if (at)
            child.box->setPosition(*at);
    }
    return size;
}

} // namespace zarn
