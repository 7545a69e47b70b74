#include "ui/controls/page/page_control.h"

#include "core/debug_log.h"
#include "decode/named_choices.h"
#include "ui/app/zarn_app_context.h"
#include "ui/app/zarn_app_services.h"
#include "ui/layout/stack_box.h"
#include "ui/page/window_controller.h"

namespace zarn {

PageControl::PageControl(ControlHost& host) : ControlElement(host), m_box(new layout::StackBox())
{
    m_box->setFit(layout::StackFit::Expand);
}

PageControl::~PageControl()
{
    m_window.reset();
    delete m_box;
}

void PageControl::build(const ControlViewModel& model, const BuildContext& context)
{
    debugLog("Page build: ", controlId());
    // The window follows the page's window attributes on every build.
    if (!m_window)
        m_window = std::make_unique<WindowController>(m_box, services());
    m_window->update(model.control);
    m_themeMode = parseThemeMode(choiceText(model.control->findAttr("themeMode")));
    if (!m_themeMode) {
        if (const ZarnAppContext* enclosing = ZarnAppContext::maybeOf(services()))
            m_themeMode = enclosing->themeMode();
    }
    // Applications nested in this page follow its mode.
    services().appContext().setThemeMode(m_themeMode);
    const BuildContext children = childContext(model, context);
    // The navigator shows the last visible view on top; views below it stay out of the tree.
    ControlPtr top;
    for (const ControlPtr& child : model.children)
        if (child->type != "offstage" && child->isVisible())
            top = child;
    std::vector<layout::RenderBox*> boxes;
    if (top)
        boxes.push_back(childBox(top->id, children));
    m_box->setChildren(boxes);
}

layout::RenderBox* PageControl::box() const { return m_box; }

} // namespace zarn
