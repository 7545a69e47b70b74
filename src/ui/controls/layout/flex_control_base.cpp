/*
 * Builds the visible children of a row or column into a FlexBox, or into a WrapBox when "wrap" is
 * set, and passes that box through the scrollable. At most one of the two boxes is kept; it is
 * reused between builds and replaced when "wrap" changes. The axis given to the constructor
 * decides the direction, the cross-axis default and the scroll direction.
 */
#include "ui/controls/layout/flex_control_base.h"

#include "core/debug_log.h"
#include "decode/named_choices.h"
#include "ui/host/layout_conversions.h"
#include "ui/controls/layout/scrollable_control.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/wrap_box.h"

namespace zarn {

FlexControlBase::FlexControlBase(ControlHost& host, layout::Axis axis, const char* displayName,
                                 const char* crossAttr)
    : ControlElement(host), m_axis(axis), m_displayName(displayName), m_crossAttr(crossAttr),
      m_scrollable(std::make_unique<ScrollableControl>(host))
{
}

FlexControlBase::~FlexControlBase()
{
    // Goes first because apply() was given the flex or wrap box. Of the two deletes below at least
    // one gets null, which is harmless.
    m_scrollable.reset();
    delete m_flex;
    delete m_wrap;
}

void FlexControlBase::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog(m_displayName, " build: ", controlId());
    const bool horizontal = m_axis == layout::Axis::Horizontal;
    const double spacing = control.attrDouble("spacing", 10);
    const ChoiceText alignment = choiceText(control.findAttr("alignment"));
    const ChoiceText cross = choiceText(control.findAttr(m_crossAttr));
    const bool tight = control.attrBool("tight", false);
    const bool wrap = control.attrBool("wrap", false);

    const BuildContext children = childContext(model, context);
    // Keeps the order of the visible children, which is the order they are laid out in.
    std::vector<layout::RenderBox*> boxes;
    for (const ControlPtr& child : visibleChildren(model))
        boxes.push_back(childBox(child->id, children));

    layout::RenderBox* inner = nullptr;
    if (!wrap) {
        if (!m_flex)
            m_flex = new layout::FlexBox();
        m_flex->setDirection(m_axis);
        m_flex->setSpacing(spacing);
        m_flex->setMainAxisAlignment(
            toLayout(*parseMainAxisAlignment(alignment, MainAxisAlignment::start)));
        // Without a cross alignment a row centres its children and a column puts them at the
        // start.
        m_flex->setCrossAxisAlignment(toLayout(*parseCrossAxisAlignment(
            cross, horizontal ? CrossAxisAlignment::center : CrossAxisAlignment::start)));
        m_flex->setMainAxisSize(tight ? layout::MainAxisSize::Min : layout::MainAxisSize::Max);
        m_flex->setRightToLeft(rightToLeft(control, context));
        m_flex->setChildren(boxes);
        // Runs after the children have been given to the new box, so they have left the old one's
        // list of use before it is deleted; clearing the pointer lets a later switch make a fresh
        // box.
        delete m_wrap;
        m_wrap = nullptr;
        inner = m_flex;
    } else {
        if (!m_wrap)
            m_wrap = new layout::WrapBox();
        m_wrap->setDirection(m_axis);
        m_wrap->setSpacing(spacing);
        // "spacing" separates children within a run, this one the runs; both default to 10.
        // "tight" has no effect when wrapping.
        m_wrap->setRunSpacing(control.attrDouble("runSpacing", 10));
        m_wrap->setAlignment(toLayout(parseWrapAlignment(alignment)));
        m_wrap->setRunAlignment(
            toLayout(parseWrapAlignment(choiceText(control.findAttr("runAlignment")))));
        m_wrap->setCrossAlignment(toLayout(*parseWrapCrossAlignment(
            cross, horizontal ? WrapCrossAlignment::center : WrapCrossAlignment::start)));
        m_wrap->setRightToLeft(rightToLeft(control, context));
        m_wrap->setChildren(boxes);
        delete m_flex;
        m_flex = nullptr;
        inner = m_wrap;
    }

    // A wrapping row scrolls vertically, a wrapping column horizontally.
    const layout::Axis scrollAxis =
        wrap ? (horizontal ? layout::Axis::Vertical : layout::Axis::Horizontal) : m_axis;
    // Applied on each build, since the inner box and the scroll axis both change with "wrap".
    m_outer = m_scrollable->apply(inner, control, scrollAxis, context);
}

} // namespace zarn
