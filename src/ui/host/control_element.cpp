/*
 * Helpers elements use while building: some reach the app's services through the host, others
 * derive the context for children and pick them from the model, and childBox mounts a picked child
 * through the host.
 */
#include "ui/host/control_element.h"

#include "ui/host/control_host.h"
#include "ui/app/zarn_app_services.h"

namespace zarn {

ZarnAppServices& ControlElement::services() const { return m_host.services(); }

ZarnControlBackend& ControlElement::backend() const { return m_host.services().backend(); }

QQmlEngine* ControlElement::qmlEngine() const { return m_host.services().qmlEngine(); }

const std::string& ControlElement::controlId() const { return m_host.id(); }

BuildContext ControlElement::childContext(const ControlViewModel& model,
                                          const BuildContext& context)
{
    BuildContext out = context;
    out.parent = model.control;
    // Once true, this stays true for the whole subtree.
    out.parentDisabled = context.parentDisabled || model.control->isDisabled();
    if (auto adaptive = model.control->isAdaptive())
        out.parentAdaptive = adaptive;
    out.rightToLeft = rightToLeft(*model.control, context);
    return out;
}

bool ControlElement::rightToLeft(const Control& control, const BuildContext& context)
{
    // An explicit "rtl" of false cannot undo an ancestor's true.
    return context.rightToLeft || control.attrBool("rtl", false);
}

std::vector<ControlPtr> ControlElement::visibleChildren(const ControlViewModel& model)
{
    std::vector<ControlPtr> out;
    out.reserve(model.children.size());
    for (const ControlPtr& child : model.children)
        if (child->isVisible())
            out.push_back(child);
    return out;
}

ControlPtr ControlElement::childInSlot(const ControlViewModel& model, std::string_view name)
{
    // A hidden child does not hold the slot: a later visible one with the same name is returned.
    for (const ControlPtr& child : model.children)
        if (child->name && *child->name == name && child->isVisible())
            return child;
    return nullptr;
}

layout::RenderBox* ControlElement::childBox(const std::string& childId,
                                            const BuildContext& childContext)
{
    // Mounting also marks the child as used by the current build; the host drops children left
    // unmarked when that build ends.
    return m_host.mountChild(childId, childContext).box();
}

} // namespace zarn
