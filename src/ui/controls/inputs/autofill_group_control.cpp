/*
 * Places a required content child in a plain layout box and keeps the parsed dispose action.
 */
#include "ui/controls/inputs/autofill_group_control.h"

#include "core/debug_log.h"
#include "ui/layout/single_child_box.h"

namespace zarn {

AutofillGroupControl::AutofillGroupControl(ControlHost& host)
    : ControlElement(host), m_box(new layout::SingleChildBox())
{
}

AutofillGroupControl::~AutofillGroupControl()
{
    delete m_box;
}

layout::RenderBox* AutofillGroupControl::box() const
{
    return m_box;
}

void AutofillGroupControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const ControlPtr content = childInSlot(model, "content");
    // Thrown before anything is changed, so a failed rebuild keeps the earlier action and child.
    if (!content)
        throw ControlBuildError("AutofillGroup control has no content.", "");
    m_disposeAction =
        parseAutofillContextAction(choiceText(model.control->findAttr("disposeAction")));
    // Shared by all groups in the process, so the message appears once, with the id of the first
    // group built.
    static bool logged = false;
    if (!logged)
        debugLog("AutofillGroup ", controlId(),
                 ": this platform has no autofill service; the fields fill in by hand");
    logged = true;
    m_box->setChild(childBox(content->id, childContext(model, context)));
}

} // namespace zarn
