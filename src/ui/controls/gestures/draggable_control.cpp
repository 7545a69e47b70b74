/*
 * Runs the drags of one piece of content from press to drop, with several possible at once. The
 * routed press comes through the recogniser callbacks as finger -1, further touch fingers through
 * touches(); both call start(), then update() for their moves, then end() or cancel(), which share
 * finish() for the clean-up. m_drags owns the running drags, and its size decides what stays in
 * the content's place and whether another drag may start. update() finds the target under the drag
 * and tells it of entering, moving and leaving.
 */
#include "ui/controls/gestures/draggable_control.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtQuick/QQuickPaintedItem>
#include <QtQuick/QQuickWindow>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "ui/input/pointer_routing.h"

namespace zarn {

namespace {

// A picture of the content taken at the start of a drag, for the default feedback.
class SnapshotItem : public QQuickPaintedItem {
public:
    SnapshotItem(QImage image, QQuickItem* parent) : QQuickPaintedItem(parent), m_image(image)
    {
        setSize(QSizeF(image.size()) / image.devicePixelRatio());
    }
    void paint(QPainter* painter) override { painter->drawImage(QRectF(QPointF(), size()), m_image); }

private:
    QImage m_image;
};

input::DragAxis dragAxisOf(std::optional<Axis> axis)
{
    if (!axis)
        return input::DragAxis::free;
    return *axis == Axis::horizontal ? input::DragAxis::horizontal : input::DragAxis::vertical;
}

} // namespace

DraggableControl::DraggableControl(ControlHost& host)
    : ControlElement(host), m_box(new layout::SingleChildBox()),
      m_region(std::make_unique<input::PointerRegion>(m_box))
{
    m_region->setBehavior(input::HitBehavior::opaque);
    m_region->setCursor(Qt::OpenHandCursor);
    m_region->onTouches = [this](const input::TouchFrame& frame) { touches(frame); };
}

DraggableControl::~DraggableControl()
{
    // cancel() takes the drag out of m_drags, so the loop ends. It also calls the target and puts
    // the content back into m_box, so it must run before the box is deleted.
    while (!m_drags.empty())
        cancel(m_drags.back().get());
    m_region.reset();
    delete m_box;
}

layout::RenderBox* DraggableControl::box() const
{
    return m_box;
}

QQuickItem* DraggableControl::feedback() const
{
    return m_drags.empty() ? nullptr : m_drags.front()->layer.data();
}

void DraggableControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const ControlPtr content = childInSlot(model, "content");
    if (!content)
        throw std::runtime_error("Draggable.content must be provided and visible");
    const ControlPtr feedback = childInSlot(model, "content_feedback");
    const ControlPtr whenDragging = childInSlot(model, "content_when_dragging");
    const BuildContext inner = childContext(model, context);
    // Running drags share this payload, so after a rebuild the next target they enter sees the new
    // group, while an answer already given stays as it was.
    m_payload = {controlId(), control.attrString("group", "")};
    m_axis = parseAxis(choiceText(control.findAttr("axis")));
    const std::optional<Axis> affinity = parseAxis(choiceText(control.findAttr("affinity")));
    m_maxDrags = control.attrInt("maxSimultaneousDrags", -1);

    m_content = childBox(content->id, inner);
    m_whenDragging = whenDragging ? childBox(whenDragging->id, inner) : nullptr;
    layout::RenderBox* feedbackBox = feedback ? childBox(feedback->id, inner) : nullptr;
    // A feedback box in use by a drag stays there; the others wait outside the tree.
    for (const auto& drag : m_drags)
        if (drag->ownsFeedbackBox && m_feedbackBox != feedbackBox) {
            if (m_feedbackBox && m_feedbackBox->parentItem() == drag->layer)
                m_feedbackBox->setParentItem(nullptr);
            drag->ownsFeedbackBox = false;
        }
    m_feedbackBox = feedbackBox;
    const bool feedbackInUse = std::any_of(m_drags.begin(), m_drags.end(),
                                           [](const auto& d) { return d->ownsFeedbackBox; });
    for (layout::RenderBox* spare : {m_whenDragging, feedbackInUse ? nullptr : m_feedbackBox})
        if (spare && spare->parentItem() == m_box)
            spare->setParentItem(nullptr);
    showDragging(!m_drags.empty());

    // The recogniser follows the affinity: the direction in which a drag starts.
    if (!m_drag || !m_affinityKnown || affinity != m_affinity) {
        if (m_drag) {
            // The drag of the routed press is cancelled before its recogniser goes, because that
            // recogniser's callbacks are what would otherwise end it.
            if (Drag* routed = dragOf(-1))
                cancel(routed);
            m_region->removeRecognizer(m_drag);
        }
        m_affinity = affinity;
        m_affinityKnown = true;
        m_drag = m_region->addDrag(dragAxisOf(affinity));
        m_drag->onStart = [this](const input::PointerEvent& e) {
            if (canStart())
                start(e.scene, -1);
        };
        // The drag is looked up on each call instead of being captured, since build() may have
        // cancelled it in the meantime; end() and cancel() accept the null that dragOf() then
        // gives.
        m_drag->onUpdate = [this](const input::PointerEvent& e) {
            if (Drag* drag = dragOf(-1))
                update(*drag, e.scene);
        };
        m_drag->onEnd = [this](QPointF) { end(dragOf(-1)); };
        m_drag->onCancel = [this] { cancel(dragOf(-1)); };
    }
    m_drag->setEnabled(m_maxDrags != 0);
    // Fewer drags allowed than are on: the last ones end.
    while (m_maxDrags >= 0 && int(m_drags.size()) > m_maxDrags)
        cancel(m_drags.back().get());
}

void DraggableControl::showDragging(bool dragging)
{
    // Without a while-dragging box the content is shown in both states. The box that goes is
    // unparented before the other is set, and a box parented outside m_box is left alone.
    layout::RenderBox* shown = dragging && m_whenDragging ? m_whenDragging : m_content;
    if (shown == m_content && m_whenDragging && m_whenDragging->parentItem() == m_box)
        m_whenDragging->setParentItem(nullptr);
    if (shown != m_content && m_content && m_content->parentItem() == m_box)
        m_content->setParentItem(nullptr);
    m_box->setChild(shown);
}

bool DraggableControl::canStart() const
{
    return m_maxDrags != 0 && (m_maxDrags < 0 || int(m_drags.size()) < m_maxDrags);
}

DraggableControl::Drag* DraggableControl::dragOf(int finger)
{
    for (const auto& drag : m_drags)
        if (drag->finger == finger)
            return drag.get();
    return nullptr;
}

DraggableControl::Drag* DraggableControl::start(QPointF scene, int finger)
{
    QQuickWindow* window = m_box->window();
    if (!window || !m_content)
        return nullptr;
    debugLog("Draggable.onDragStarted ", controlId());
    auto drag = std::make_unique<Drag>();
    drag->finger = finger;
    drag->pressScene = scene;
    // With the content's corner at (100, 50) and a press at (110, 65) the grab is (10, 15), and
    // scene minus grab puts the layer back on the content's corner.
    drag->grab = m_content->mapFromScene(scene);

    // The feedback lies above everything and takes no pointer.
    drag->layer = new QQuickItem(window->contentItem());
    drag->layer->setZ(1e6);
    // Left out of hit tests, so DragTargetControl::at() finds what lies under the feedback instead
    // of the feedback itself.
    input::setHitMode(drag->layer, input::HitMode::ignoreSubtree);
    const bool feedbackFree = std::none_of(m_drags.begin(), m_drags.end(),
                                           [](const auto& d) { return d->ownsFeedbackBox; });
    if (m_feedbackBox && feedbackFree) {
        m_feedbackBox->setParentItem(drag->layer);
        m_feedbackBox->layout(layout::BoxConstraints::loose(window->contentItem()->size()));
        m_feedbackBox->setVisible(true);
        drag->ownsFeedbackBox = true;
    } else {
        // A picture of the content, or of the feedback another drag shows.
        const QQuickItem* pictured = m_content;
        QPointF origin = m_content->mapToScene(QPointF(0, 0));
        for (const auto& other : m_drags)
            if (other->ownsFeedbackBox && other->layer) {
                pictured = m_feedbackBox;
                origin = m_feedbackBox->mapToScene(QPointF(0, 0));
            }
        const QRectF rect(origin, pictured->size());
        QImage shot = window->grabWindow();
        const qreal dpr = shot.devicePixelRatio();
        // The grab is in device pixels: at a ratio of 2, a rect at (10, 20) of 50 by 30 is cut out
        // at (20, 40) as 100 by 60.
        QImage part = shot.copy(QRectF(rect.topLeft() * dpr, rect.size() * dpr).toRect());
        part.setDevicePixelRatio(dpr);
        auto* snapshot = new SnapshotItem(part, drag->layer);
        snapshot->setOpacity(pictured == m_content ? 0.5 : 1.0);
    }
    drag->layer->setPosition(scene - drag->grab);
    // The vector holds pointers, so the Drag itself stays where it is as the vector grows, and the
    // returned pointer is good until finish() erases the drag.
    m_drags.push_back(std::move(drag));
    showDragging(true);
    // Qt keeps override cursors on a stack; a drag pushes one here and finish() pops one, so the
    // two calls must stay paired.
    QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
    backend().triggerControlEvent(controlId(), "dragStart");
    return m_drags.back().get();
}

void DraggableControl::update(Drag& drag, QPointF scene)
{
    if (!drag.layer)
        return;
    // With a horizontal axis, a press at (100, 50) and a pointer now at (140, 70), the point used
    // is (140, 50); the target is looked up there too, not under the pointer.
    QPointF at = scene;
    // The axis keeps the feedback on its line through the press.
    if (m_axis == Axis::horizontal)
        at.setY(drag.pressScene.y());
    else if (m_axis == Axis::vertical)
        at.setX(drag.pressScene.x());
    drag.layer->setPosition(at - drag.grab);
    const QPointF topLeft = drag.layer->position();

    DragTargetControl* target = DragTargetControl::at(m_box->window(), at);
    // targetBox turns null when the target's box is deleted; drag.target must then not be touched,
    // so it is dropped without a leave(). Otherwise the old target hears leave() before the new
    // one hears enter().
    if (drag.target && (target != drag.target || !drag.targetBox)) {
        if (drag.targetBox)
            drag.target->leave(m_payload, drag.accepted);
        drag.target = nullptr;
    }
    if (target && target != drag.target) {
        drag.target = target;
        drag.targetBox = target->box();
        drag.accepted = target->enter(m_payload);
    }
    if (drag.target)
        drag.target->move(m_payload, topLeft);
}

void DraggableControl::end(Drag* drag)
{
    if (!drag)
        return;
    // What is needed later is copied out first, because finish() destroys the drag. The target is
    // told afterwards, and dragComplete follows only if its drop() returns true.
    const QPointF topLeft = drag->layer ? drag->layer->position() : QPointF();
    DragTargetControl* target = drag->targetBox ? drag->target : nullptr;
    const bool accepted = drag->accepted;
    finish(*drag);
    if (target && target->drop(m_payload, topLeft, accepted)) {
        debugLog("Draggable.onDragCompleted ", controlId());
        backend().triggerControlEvent(controlId(), "dragComplete");
    }
}

void DraggableControl::cancel(Drag* drag)
{
    if (!drag)
        return;
    DragTargetControl* target = drag->targetBox ? drag->target : nullptr;
    const bool accepted = drag->accepted;
    finish(*drag);
    if (target)
        target->leave(m_payload, accepted);
}

void DraggableControl::finish(Drag& drag)
{
    if (drag.ownsFeedbackBox && m_feedbackBox && m_feedbackBox->parentItem() == drag.layer)
        m_feedbackBox->setParentItem(nullptr);
    delete drag.layer.data();
    // This frees the drag, so neither the reference nor a pointer to it may be used from here on.
    std::erase_if(m_drags, [&](const auto& d) { return d.get() == &drag; });
    showDragging(!m_drags.empty());
    QGuiApplication::restoreOverrideCursor();
}

void DraggableControl::touches(const input::TouchFrame& frame)
{
    for (const input::TouchPoint& p : frame.points) {
        // The routed finger drags through the recogniser.
        if (!p.own || p.routed)
            continue;
        auto finger = std::find_if(m_fingers.begin(), m_fingers.end(),
                                   [&](const Finger& f) { return f.id == p.id; });
        Drag* drag = dragOf(p.id);
        if (frame.cancelled) {
            cancel(drag);
            continue;
        }
        switch (p.state) {
        case input::TouchPoint::State::pressed:
            if (finger == m_fingers.end())
                m_fingers.push_back({p.id, p.scene});
            break;
        case input::TouchPoint::State::moved:
            if (drag) {
                update(*drag, p.scene);
            } else if (finger != m_fingers.end()) {
                // A drag starts past the touch slop, along the affinity when there is one.
                const QPointF moved = p.scene - finger->pressScene;
                // A finger that moved by (30, 40) has gone 30 with a horizontal affinity, 40 with
                // a vertical one and 50 with none.
                const double distance = m_affinity == Axis::horizontal ? std::abs(moved.x())
                                        : m_affinity == Axis::vertical
                                            ? std::abs(moved.y())
                                            : std::hypot(moved.x(), moved.y());
                // A finger past the slop while the limit is reached stays in m_fingers, so a later
                // move can still start its drag once another has ended.
                if (distance > input::kTouchDragSlop && canStart()) {
                    // Copied before the erase, which invalidates the iterator. The drag starts at
                    // the press point, so the grab is where the finger landed, and update() then
                    // brings it to the present position.
                    const QPointF press = finger->pressScene;
                    m_fingers.erase(finger);
                    if (Drag* started = start(press, p.id))
                        update(*started, p.scene);
                }
            }
            break;
        case input::TouchPoint::State::released:
            end(drag);
            break;
        case input::TouchPoint::State::stationary:
            break;
        }
    }
    // Fingers lifted before they dragged are forgotten here, and after a cancelled frame none is
    // left waiting.
    std::erase_if(m_fingers, [&](const Finger& f) {
        return frame.cancelled ||
               std::any_of(frame.points.begin(), frame.points.end(), [&](const input::TouchPoint& p) {
                   return p.id == f.id && p.state == input::TouchPoint::State::released;
               });
    });
}

} // namespace zarn
