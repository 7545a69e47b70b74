#pragma once
// The drag target: a place where draggables are dropped. It tells the Python side whether it
// will accept a draggable that comes over it (its group is the draggable's), where the draggable
// moves over it, and whether it was dropped here or left.

#include <string>

#include <QtCore/QPointF>

#include "ui/host/control_element.h"
#include "ui/layout/single_child_box.h"

class QQuickWindow;

namespace zarn {

// What a draggable carries: its control id and group.
struct DragPayload {
    std::string id;
    std::string group;
    // The JSON text the drag carries: {"id": ..., "group": ...}.
    std::string json() const;
};

class DragTargetControl : public ControlElement {
public:
    explicit DragTargetControl(ControlHost& host);
    ~DragTargetControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

    // The innermost target under a window position, or null.
    static DragTargetControl* at(QQuickWindow* window, QPointF scene);

    // A drag comes over the target: sends "will_accept" and returns the answer, which the drag
    // hands back when it leaves or drops (several drags may be over the target at once).
    bool enter(const DragPayload& payload);
    // It moves over the target; `topLeft` is the dragged feedback's corner in the window.
    void move(const DragPayload& payload, QPointF topLeft);
    // It leaves without being dropped here.
    void leave(const DragPayload& payload, bool accepted);
    // It is dropped here: sends "accept" when the target accepted it on entering.
    bool drop(const DragPayload& payload, QPointF topLeft, bool accepted);

private:
    void sendPosition(const char* name, const DragPayload& payload, QPointF topLeft);

    layout::SingleChildBox* m_box;
    std::string m_group;
    // The drags over the target that it accepts and refuses.
    int m_accepted = 0;
    int m_rejected = 0;
};

} // namespace zarn
