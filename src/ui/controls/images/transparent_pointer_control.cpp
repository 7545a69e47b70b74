/*
 * Wraps one child in a layout box whose hit mode is set to pass-through once, at construction, so
 * each build only has to set the child.
 */
#include "ui/controls/images/transparent_pointer_control.h"

#include "core/debug_log.h"
#include "ui/input/pointer_routing.h"

namespace zarn {

TransparentPointerControl::TransparentPointerControl(ControlHost& host)
    : ControlElement(host), m_box(new layout::SingleChildBox)
{
    input::setHitMode(m_box, input::HitMode::passThrough);
}

TransparentPointerControl::~TransparentPointerControl()
{
    delete m_box;
}

layout::RenderBox* TransparentPointerControl::box() const
{
    return m_box;
}

void TransparentPointerControl::build(const ControlViewModel& model, const BuildContext& context)
{
    debugLog("TransparentPointer build: ", controlId());
    const ControlPtr content = childInSlot(model, "content");
    // An empty slot sets a null child, so content from an earlier build does not linger.
    m_box->setChild(content ? childBox(content->id, childContext(model, context)) : nullptr);
}

} // namespace zarn
