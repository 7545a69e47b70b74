/*
 * Keeps a list of live drag targets, finds the innermost one under a window point, and turns a
 * drag's visit to it into control events. A drag calls at() to find the target, then enter(), any
 * number of move() calls, and finally leave() or drop(). The answer from enter() must come back
 * unchanged in that last call, because it picks which of the two counters goes down.
 */
#include "ui/controls/gestures/drag_target_control.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include <QtQuick/QQuickWindow>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "ui/input/pointer_routing.h"

namespace zarn {

namespace {

// Every live target (everything runs on the UI thread).
std::vector<DragTargetControl*>& targets()
{
    // Never freed, so a target destroyed while the program shuts down still finds the list to
    // erase itself from.
    static auto* all = new std::vector<DragTargetControl*>;
    return *all;
}

} // namespace

std::string DragPayload::json() const
{
    return nlohmann::ordered_json{{"id", id}, {"group", group}}.dump();
}

DragTargetControl::DragTargetControl(ControlHost& host)
    : ControlElement(host), m_box(new layout::SingleChildBox())
{
    targets().push_back(this);
}

DragTargetControl::~DragTargetControl()
{
    // Out of the list before the box goes, so at() cannot compare against a deleted box.
    std::erase(targets(), this);
    delete m_box;
}

layout::RenderBox* DragTargetControl::box() const
{
    return m_box;
}

void DragTargetControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const ControlPtr content = childInSlot(model, "content");
    if (!content)
        throw std::runtime_error("DragTarget.content must be provided and visible");
    m_group = control.attrString("group", "");
    debugLog("DragTarget.builder ", controlId(), ": accepted=", m_accepted,
             ", rejected=", m_rejected);
    m_box->setChild(childBox(content->id, childContext(model, context)));
}

DragTargetControl* DragTargetControl::at(QQuickWindow* window, QPointF scene)
{
    if (!window || targets().empty())
        return nullptr;
    // The hit path, innermost first: the first item that is, or lies inside, a target's box.
    for (const input::HitEntry& entry : input::PointerRouter::of(window)->hitTest(scene)) {
        // The entry may be an item deep in a target's content, so the walk climbs its parents;
        // with one target nested in another it meets the inner box first.
        for (QQuickItem* item = entry.item; item; item = item->parentItem()) {
            auto it = std::find_if(targets().begin(), targets().end(),
                                   [item](DragTargetControl* t) { return t->m_box == item; });
            if (it != targets().end())
                return *it;
        }
    }
    return nullptr;
}

bool DragTargetControl::enter(const DragPayload& payload)
{
    const bool accepting = payload.group == m_group;
    ++(accepting ? m_accepted : m_rejected);
    backend().triggerControlEvent(controlId(), "will_accept", accepting ? "true" : "false");
    return accepting;
}

void DragTargetControl::sendPosition(const char* name, const DragPayload& payload, QPointF topLeft)
{
    const nlohmann::ordered_json data = {
        {"src_id", payload.id}, {"x", topLeft.x()}, {"y", topLeft.y()}};
    backend().triggerControlEvent(controlId(), name, data.dump());
}

void DragTargetControl::move(const DragPayload& payload, QPointF topLeft)
{
    sendPosition("move", payload, topLeft);
}

void DragTargetControl::leave(const DragPayload& payload, bool accepted)
{
    --(accepted ? m_accepted : m_rejected);
    backend().triggerControlEvent(controlId(), "leave", payload.id);
}

bool DragTargetControl::drop(const DragPayload& payload, QPointF topLeft, bool accepted)
{
    // A refused drag let go here counts as a leave, and the false result keeps the draggable from
    // reporting completion.
    if (!accepted) {
        leave(payload, false);
        return false;
    }
    --m_accepted;
    sendPosition("accept", payload, topLeft);
    return true;
}

} // namespace zarn
