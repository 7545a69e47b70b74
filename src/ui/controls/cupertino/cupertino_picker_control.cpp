/*
 * Turns a control record into a wheel of child boxes and reports the wheel's choice to the
 * backend. Each build sets the wheel's shape, gathers the visible children into m_items, then sets
 * the overlay or band, the count and, the first time, the starting index. The wheel fetches boxes
 * back through a callback that reads m_items, so that list has to be current before the count is
 * set.
 */
#include "ui/controls/cupertino/cupertino_picker_control.h"

#include <algorithm>
#include <string>

#include "core/control.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "theme/theme.h"
#include "ui/controls/cupertino/cupertino_wheel_box.h"
#include "ui/look/interaction_states.h"
#include "ui/look/cupertino_look.h"

namespace zarn {

CupertinoPickerControl::CupertinoPickerControl(ControlHost& host)
    : ControlElement(host), m_wheel(new CupertinoWheelBox())
{
    // Gives null for an index outside the list: with 3 items, -1 and 3 both do. An item whose box
    // has been destroyed also reads as null, since m_items holds QPointers.
    m_wheel->setItemAt([this](int index) {
        return index >= 0 && std::size_t(index) < m_items.size() ? m_items[std::size_t(index)]
                                                                 : nullptr;
    });
    m_wheel->onSelectedChanged = [this](int index) {
        const std::string text = std::to_string(index);
        debugLog("CupertinoPicker ", controlId(), " selected: ", index);
        backend().updateControlState(controlId(), {{"selectedIndex", text}});
        backend().triggerControlEvent(controlId(), "change", text);
    };
}

CupertinoPickerControl::~CupertinoPickerControl()
{
    // The item boxes belong to their hosts.
    m_wheel->releaseItems();
    m_wheel->setOverlay(nullptr);
    // Items may have moved to another parent since the last build; those still on the wheel are
    // detached before it is deleted.
    for (layout::RenderBox* item : m_items)
        if (item && item->parentItem() == m_wheel)
            item->setParentItem(nullptr);
    delete m_wheel;
}

layout::RenderBox* CupertinoPickerControl::box() const { return m_wheel; }

void CupertinoPickerControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("CupertinoPicker build: ", controlId());
    const Theme& theme = themeOf(context);
    const ColorScheme& scheme = theme.colorScheme;

    BuildContext children = childContext(model, context);
    const TextStyle& pickerStyle = theme.cupertino.textTheme.pickerTextStyle;
    // The shared style is replaced just when its value changes, so equal builds hand the children
    // the same pointer.
    if (!m_itemStyle || !(*m_itemStyle == pickerStyle))
        m_itemStyle = std::make_shared<const TextStyle>(pickerStyle);
    children.defaultTextStyle = m_itemStyle;

    WheelShape shape;
    shape.itemExtent = control.attrDouble("itemExtent", 32.0);
    shape.diameterRatio = control.attrDouble("diameterRatio", 1.07);
    shape.magnification = control.attrDouble("magnification", 1.0);
    shape.squeeze = control.attrDouble("squeeze", 1.45);
    shape.offAxisFraction = control.attrDouble("offAxisFraction", 0.0);
    shape.useMagnifier = control.attrBool("useMagnifier", false);
    shape.looping = control.attrBool("looping", false);
    m_wheel->setShape(shape);

    std::vector<layout::RenderBox*> items;
    ControlPtr overlay;
    for (const ControlPtr& child : visibleChildren(model)) {
        if (child->name && *child->name == "selection_overlay") {
            if (!overlay)
                overlay = child;
            continue;
        }
        items.push_back(childBox(child->id, children));
    }
    // Compares the previous list with the new one, so it must run before m_items is overwritten.
    // Boxes that left the list but still sit on the wheel are hidden.
    for (layout::RenderBox* old : m_items)
        if (old && old->parentItem() == m_wheel &&
            std::find(items.begin(), items.end(), old) == items.end())
            old->setVisible(false);
    m_items.assign(items.begin(), items.end());
    m_wheel->setOverlay(overlay ? childBox(overlay->id, children) : nullptr);
    // A selection overlay of the picker's own takes the band's place.
    if (overlay)
        m_wheel->setBand(std::nullopt);
    else
        m_wheel->setBand(attrColor(control, "defaultSelectionOverlayBgcolor", &scheme)
                             .value_or(look::cupertinoPalette(context.brightness).tertiarySystemFill));
    m_wheel->setBackground(attrColor(control, "bgColor", &scheme));
    m_wheel->setCount(int(m_items.size()));
    // Comes after setCount, so the wheel knows its items before it jumps. Later builds leave the
    // wheel's position alone.
    if (!m_built) {
        m_built = true;
        m_wheel->jumpTo(int(control.attrInt("selectedIndex", 0)));
    }
    m_wheel->states().setDisabled(context.parentDisabled || control.isDisabled());
}

} // namespace zarn
