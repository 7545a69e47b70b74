#pragma once
// The draggable: its "content" can be dragged onto drag targets. While it is dragged the
// "content_feedback" (or the content at half opacity) follows the pointer, keeping the offset at
// which it was grabbed, and "content_when_dragging" (or the content) stays in its place. It sends
// "dragStart" when a drag starts and "dragComplete" when a target accepts the drop.

#include <memory>
#include <optional>

#include <QtCore/QPointF>
#include <QtCore/QPointer>

#include "decode/named_choices.h"
#include "ui/controls/gestures/drag_target_control.h"
#include "ui/host/control_element.h"
#include "ui/layout/single_child_box.h"

class QQuickItem;

namespace zarn {

namespace input {
class PointerRegion;
class DragRecognizer;
struct PointerEvent;
} // namespace input

class DraggableControl : public ControlElement {
public:
    explicit DraggableControl(ControlHost& host);
    ~DraggableControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

    // The item following the pointer while a drag is on; null otherwise.
    QQuickItem* feedback() const { return m_layer; }

private:
    void start(const input::PointerEvent& event);
    void update(const input::PointerEvent& event);
    void end();
    void cancel();
    void finish();
    void showDragging(bool dragging);

    layout::SingleChildBox* m_box;
    std::unique_ptr<input::PointerRegion> m_region;
    input::DragRecognizer* m_drag = nullptr;
    std::optional<Axis> m_affinity;
    bool m_affinityKnown = false;
    std::optional<Axis> m_axis;
    long long m_maxDrags = -1;
    DragPayload m_payload;
    layout::RenderBox* m_content = nullptr;
    layout::RenderBox* m_whenDragging = nullptr;
    layout::RenderBox* m_feedbackBox = nullptr;
    // While dragging: the layer over the window holding the feedback, where the pointer grabbed
    // the content, the press position, and the target under the pointer.
    QPointer<QQuickItem> m_layer;
    QPointF m_grab;
    QPointF m_pressScene;
    QPointer<QQuickItem> m_targetBox;
    DragTargetControl* m_target = nullptr;
    bool m_dragging = false;
};

} // namespace zarn
