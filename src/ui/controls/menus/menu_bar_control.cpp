/*
 * Fills a horizontal menu surface with the boxes of the visible children. Each build checks that
 * there are children, then works out the look, reading direction and entries and hands them to the
 * one box that lives as long as the control.
 */
#include "ui/controls/menus/menu_bar_control.h"

#include <stdexcept>

#include "decode/named_choices.h"
#include "ui/controls/menus/menu_popup.h"

namespace zarn {

MenuBarControl::MenuBarControl(ControlHost& host)
    : ControlElement(host), m_box(new MenuSurfaceBox(MenuSurfaceBox::Axis::horizontal))
{
}

MenuBarControl::~MenuBarControl()
{
    delete m_box;
}

layout::RenderBox* MenuBarControl::box() const
{
    return m_box;
}

void MenuBarControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const std::vector<ControlPtr> children = visibleChildren(model);
    // Children that are all hidden count as none. The check comes before the box is touched, so a
    // failed build leaves the last look and entries in place.
    if (children.empty())
        throw std::runtime_error("MenuBar must have at minimum one visible child control");
    const Theme& theme = themeOf(context);
    const std::optional<MenuStyle> style = parseMenuStyle(&theme.colorScheme, control, "style");
    MenuSurfaceLook look = menuSurfaceLook(theme, style ? &*style : nullptr);
    // A bar has no room above and below its entries unless its style asks for some.
    if (!style || !style->padding)
        look.padding = EdgeInsets{};
    m_box->setLook(look);
    m_box->setRightToLeft(rightToLeft(control, context));
    const BuildContext inner = childContext(model, context);
    std::vector<layout::RenderBox*> entries;
    // A child without a box is skipped, so the bar can hold fewer entries than visible children.
    for (const ControlPtr& child : children)
        if (layout::RenderBox* box = childBox(child->id, inner))
            entries.push_back(box);
    m_box->setEntries(entries);
}

} // namespace zarn
