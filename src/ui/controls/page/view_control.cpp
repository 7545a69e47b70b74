#include "ui/controls/page/view_control.h"

#include "core/debug_log.h"
#include "decode/edge_insets.h"
#include "ui/app/layout_conversions.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/padding_box.h"

namespace zarn {

ViewControl::ViewControl(ControlHost& host)
    : ControlElement(host), m_box(new layout::PaddingBox()), m_column(new layout::FlexBox())
{
    m_column->setDirection(layout::Axis::Vertical);
    m_box->setChild(m_column);
}

ViewControl::~ViewControl()
{
    // Deleting an item only detaches its child items.
    delete m_box;
    delete m_column;
}

void ViewControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& view = *model.control;
    debugLog("Route view build: ", controlId());
    const auto mainAlignment =
        parseMainAxisAlignment(choiceText(view.findAttr("verticalAlignment")),
                               MainAxisAlignment::start);
    const auto crossAlignment =
        parseCrossAxisAlignment(choiceText(view.findAttr("horizontalAlignment")),
                                CrossAxisAlignment::start);
    m_box->setPadding(toMargins(*parseEdgeInsets(view, "padding", EdgeInsets::all(10))));
    m_column->setSpacing(view.attrDouble("spacing", 10));
    m_column->setMainAxisAlignment(toLayout(*mainAlignment));
    m_column->setCrossAxisAlignment(toLayout(*crossAlignment));
    m_column->setMainAxisSize(layout::MainAxisSize::Max);

    const BuildContext children = childContext(model, context);
    std::vector<layout::RenderBox*> boxes;
    for (const ControlPtr& child : visibleChildren(model))
        boxes.push_back(childBox(child->id, children));
    m_column->setChildren(boxes);
}

layout::RenderBox* ViewControl::box() const { return m_box; }

} // namespace zarn
