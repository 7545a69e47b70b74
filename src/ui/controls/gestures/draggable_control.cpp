#include "ui/controls/gestures/draggable_control.h"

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
}

DraggableControl::~DraggableControl()
{
    if (m_dragging)
        cancel();
    m_region.reset();
    delete m_box;
}

layout::RenderBox* DraggableControl::box() const
{
    return m_box;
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
    m_payload = {controlId(), control.attrString("group", "")};
    m_axis = parseAxis(choiceText(control.findAttr("axis")));
    const std::optional<Axis> affinity = parseAxis(choiceText(control.findAttr("affinity")));
    m_maxDrags = control.attrInt("maxSimultaneousDrags", -1);

    m_content = childBox(content->id, inner);
    m_whenDragging = whenDragging ? childBox(whenDragging->id, inner) : nullptr;
    m_feedbackBox = feedback ? childBox(feedback->id, inner) : nullptr;
    // The boxes not shown wait outside the tree.
    for (layout::RenderBox* spare : {m_whenDragging, m_feedbackBox})
        if (spare && spare->parentItem() == m_box)
            spare->setParentItem(nullptr);
    showDragging(m_dragging);

    // The recogniser follows the affinity: the direction in which a drag starts.
    if (!m_drag || !m_affinityKnown || affinity != m_affinity) {
        if (m_drag) {
            if (m_dragging)
                cancel();
            m_region->removeRecognizer(m_drag);
        }
        m_affinity = affinity;
        m_affinityKnown = true;
        m_drag = m_region->addDrag(dragAxisOf(affinity));
        m_drag->onStart = [this](const input::PointerEvent& e) { start(e); };
        m_drag->onUpdate = [this](const input::PointerEvent& e) { update(e); };
        m_drag->onEnd = [this](QPointF) { end(); };
        m_drag->onCancel = [this] { cancel(); };
    }
    m_drag->setEnabled(m_maxDrags != 0);
}

void DraggableControl::showDragging(bool dragging)
{
    layout::RenderBox* shown = dragging && m_whenDragging ? m_whenDragging : m_content;
    if (shown == m_content && m_whenDragging && m_whenDragging->parentItem() == m_box)
        m_whenDragging->setParentItem(nullptr);
    if (shown != m_content && m_content && m_content->parentItem() == m_box)
        m_content->setParentItem(nullptr);
    m_box->setChild(shown);
}

void DraggableControl::start(const input::PointerEvent& event)
{
    QQuickWindow* window = m_box->window();
    if (!window || !m_content)
        return;
    debugLog("Draggable.onDragStarted ", controlId());
    m_dragging = true;
    m_pressScene = event.scene;
    m_grab = m_content->mapFromScene(event.scene);

    // The feedback lies above everything and takes no pointer.
    m_layer = new QQuickItem(window->contentItem());
    m_layer->setZ(1e6);
    input::setHitMode(m_layer, input::HitMode::ignoreSubtree);
    if (m_feedbackBox) {
        m_feedbackBox->setParentItem(m_layer);
        m_feedbackBox->layout(layout::BoxConstraints::loose(window->contentItem()->size()));
        m_feedbackBox->setVisible(true);
    } else {
        const QRectF rect(m_content->mapToScene(QPointF(0, 0)), m_content->size());
        QImage shot = window->grabWindow();
        const qreal dpr = shot.devicePixelRatio();
        QImage part = shot.copy(QRectF(rect.topLeft() * dpr, rect.size() * dpr).toRect());
        part.setDevicePixelRatio(dpr);
        auto* snapshot = new SnapshotItem(part, m_layer);
        snapshot->setOpacity(0.5);
    }
    m_layer->setPosition(event.scene - m_grab);
    showDragging(true);
    QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
    backend().triggerControlEvent(controlId(), "dragStart");
}

void DraggableControl::update(const input::PointerEvent& event)
{
    if (!m_dragging || !m_layer)
        return;
    QPointF at = event.scene;
    // The axis keeps the feedback on its line through the press.
    if (m_axis == Axis::horizontal)
        at.setY(m_pressScene.y());
    else if (m_axis == Axis::vertical)
        at.setX(m_pressScene.x());
    m_layer->setPosition(at - m_grab);
    const QPointF topLeft = m_layer->position();

    DragTargetControl* target = DragTargetControl::at(m_box->window(), at);
    if (m_target && (target != m_target || !m_targetBox)) {
        if (m_targetBox)
            m_target->leave(m_payload);
        m_target = nullptr;
    }
    if (target && target != m_target) {
        m_target = target;
        m_targetBox = target->box();
        target->enter(m_payload);
    }
    if (m_target)
        m_target->move(m_payload, topLeft);
}

void DraggableControl::end()
{
    if (!m_dragging)
        return;
    const QPointF topLeft = m_layer ? m_layer->position() : QPointF();
    DragTargetControl* target = m_targetBox ? m_target : nullptr;
    finish();
    if (target && target->drop(m_payload, topLeft)) {
        debugLog("Draggable.onDragCompleted ", controlId());
        backend().triggerControlEvent(controlId(), "dragComplete");
    }
}

void DraggableControl::cancel()
{
    if (!m_dragging)
        return;
    DragTargetControl* target = m_targetBox ? m_target : nullptr;
    finish();
    if (target)
        target->leave(m_payload);
}

void DraggableControl::finish()
{
    m_dragging = false;
    m_target = nullptr;
    m_targetBox = nullptr;
    if (m_feedbackBox && m_feedbackBox->parentItem() == m_layer)
        m_feedbackBox->setParentItem(nullptr);
    delete m_layer.data();
    showDragging(false);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace zarn
