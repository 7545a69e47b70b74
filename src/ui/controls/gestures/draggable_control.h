#pragma once
// The draggable: its "content" can be dragged onto drag targets. While it is dragged the
// "content_feedback" (or the content at half opacity) follows the pointer, keeping the offset at
// which it was grabbed, and "content_when_dragging" (or the content) stays in its place. It sends
// "dragStart" when a drag starts and "dragComplete" when a target accepts the drop. Fingers of a
// touch screen drag at once, up to "maxSimultaneousDrags" (any number when absent, none at 0);
// each drag beyond the first shows a picture of the first one's feedback.

#include <memory>
#include <optional>
#include <vector>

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
struct TouchFrame;
} // namespace input

class DraggableControl : public ControlElement {
public:
    explicit DraggableControl(ControlHost& host);
    ~DraggableControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

    // The item following the pointer of the first drag on; null while none is.
    QQuickItem* feedback() const;
    int dragCount() const { return int(m_drags.size()); }

private:
    // One drag: the layer over the window holding its feedback, where the pointer grabbed the
    // content, the press position, and the target under the pointer.
    struct Drag {
        int finger = -1; // a finger beyond the routed press; -1: the routed press
        QPointer<QQuickItem> layer;
        QPointF grab;
        QPointF pressScene;
        QPointer<QQuickItem> targetBox;
        DragTargetControl* target = nullptr;
        bool accepted = false; // the target's answer when the drag came over it
        bool ownsFeedbackBox = false;
    };
    // A finger beyond the routed press, down on the content and not yet dragging.
    struct Finger {
        int id;
        QPointF pressScene;
    };

    bool canStart() const;
    Drag* start(QPointF scene, int finger);
    void update(Drag& drag, QPointF scene);
    void end(Drag* drag);
    void cancel(Drag* drag);
    void finish(Drag& drag);
    Drag* dragOf(int finger);
    void touches(const input::TouchFrame& frame);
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
    std::vector<std::unique_ptr<Drag>> m_drags;
    std::vector<Finger> m_fingers;
};

} // namespace zarn
