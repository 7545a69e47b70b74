#include "ui/controls/layout/stack_control.h"

#include "core/debug_log.h"
#include "decode/alignment.h"
#include "decode/named_choices.h"
#include "ui/host/layout_conversions.h"
#include "ui/layout/stack_box.h"

namespace zarn {

StackControl::StackControl(ControlHost& host) : ControlElement(host), m_box(new layout::StackBox())
{
}

StackControl::~StackControl()
{
    delete m_box;
}

layout::RenderBox* StackControl::box() const
{
    return m_box;
}

void StackControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("Stack build: ", controlId());
    const Clip clip = *parseClip(choiceText(control.findAttr("clipBehavior")), Clip::hardEdge);
    const StackFit fit = parseStackFit(choiceText(control.findAttr("fit")));
    // Top start: the top right corner when the text runs right to left.
    const Alignment topStart{rightToLeft(control, context) ? 1.0 : -1.0, -1.0};
    const Alignment alignment = *parseAlignment(control, "alignment", topStart);

    const BuildContext children = childContext(model, context);
    std::vector<layout::RenderBox*> boxes;
    for (const ControlPtr& child : visibleChildren(model))
        boxes.push_back(childBox(child->id, children));

    // A rectangle needs no anti-aliasing: every clip mode but none is the item clip.
    m_box->setClip(clip != Clip::none);
    m_box->setFit(toLayout(fit));
    m_box->setAlignment(toLayout(alignment));
    m_box->setChildren(boxes);
}

} // namespace zarn
