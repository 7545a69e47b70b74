/*
 * Shows the group's single content control in a box of its own and stops the build with an error
 * when there is none; a radio's selection is not handled here.
 */
#include "ui/controls/toggles/radio_group_control.h"

#include <stdexcept>

#include "core/debug_log.h"
#include "ui/layout/single_child_box.h"

namespace zarn {

RadioGroupControl::RadioGroupControl(ControlHost& host)
    : ControlElement(host), m_box(new layout::SingleChildBox())
{
}

RadioGroupControl::~RadioGroupControl()
{
    delete m_box;
}

layout::RenderBox* RadioGroupControl::box() const
{
    return m_box;
}

void RadioGroupControl::build(const ControlViewModel& model, const BuildContext& context)
{
    debugLog("RadioGroup build: ", controlId());
    const ControlPtr content = childInSlot(model, "content");
    if (!content)
        throw std::runtime_error("RadioGroup.content must be provided and visible");
    // The content is built in a context derived from the one this build received.
    m_box->setChild(childBox(content->id, childContext(model, context)));
}

} // namespace zarn
