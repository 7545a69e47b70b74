/*
 * Makes a menu entry open a further menu through the window's menu layer, one level below the menu
 * that contains it, or at the first level from a bar. Clicks, keys, hovering and steps from a
 * neighbouring bar entry all lead to openSubmenu, which builds its request from what the last
 * build stored. The open state is asked of the layer by the entry's box, so it needs no flag of
 * its own. Closing comes back through the request's callback, which refreshes the look and sends
 * the event.
 */
#include "ui/controls/menus/submenu_button_control.h"

#include <QtGui/QAccessible>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickWindow>

#include "core/zarn_control_backend.h"
#include "decode/transforms.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/look/interaction_states.h"

namespace zarn {

SubmenuButtonControl::SubmenuButtonControl(ControlHost& host) : MenuButtonBase(host)
{
    m_box->setSubmenu(true);
    m_box->states().onActivate = [this] {
        if (isDisabled())
            return;
        if (isOpen())
            closeSubmenu();
        else
            openSubmenu(m_box->states().focusVisible());
    };
    // Set on the box because barStep sees only the boxes of its neighbours. A box without this
    // callback counts there as a plain entry.
    m_box->openSubmenu = [this](bool focusFirst) { openSubmenu(focusFirst); };
    m_box->onKey = [this](QKeyEvent* event) {
        if (isDisabled())
            return false;
        // The opening key points to where the submenu appears: beside an entry in a menu, below an
        // entry in a bar.
        const bool inMenu = menuLevel() >= 0;
        if ((inMenu && event->key() == Qt::Key_Right) ||
            (!inMenu && event->key() == Qt::Key_Down)) {
            openSubmenu(true);
            return true;
        }
        return false;
    };
}

SubmenuButtonControl::~SubmenuButtonControl()
{
    // Found without the window: a removed entry's box may have left it already.
    MenuLayer::forgetAnchor(m_box);
    // The box is a member of the base class, whose part is destroyed later, so callbacks into this
    // class are cleared here.
    m_box->openSubmenu = nullptr;
    m_box->onKey = nullptr;
}

void SubmenuButtonControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const BuildContext inner = buildEntry(model, context);
    m_rightToLeft = rightToLeft(control, context);
    const ColorScheme& scheme = m_theme->colorScheme;
    m_menuStyle = parseMenuStyle(&scheme, control, "menuStyle");
    const std::optional<Offset> offset = parseOffset(control, "alignmentOffset");
    // Both coordinates must be finite, or the whole offset is dropped: 4 and infinity give 0 and
    // 0, not 4 and 0.
    m_offset = offset && std::isfinite(offset->x) && std::isfinite(offset->y) ? *offset : Offset{};
    m_onOpen = control.attrBool("onOpen", false);
    m_onClose = control.attrBool("onClose", false);

    m_entries.clear();
    for (const ControlPtr& child : model.children)
        if (child && child->isVisible() && child->name == "controls")
            if (layout::RenderBox* box = childBox(child->id, inner))
                m_entries.push_back(box);
    const bool open = isOpen();
    // Entries of a closed submenu are kept out of the window, as they are mounted before they are
    // shown.
    if (!open)
        for (layout::RenderBox* box : m_entries)
            box->setParentItem(nullptr);
    refreshLook();

    if (open) {
        // An open submenu implies a layer and a level of at least 0, so neither is tested again.
        MenuLayer* menus = layer();
        const int level = menus->levelOfAnchor(m_box);
        if (isDisabled()) {
            menus->closeFrom(level, false);
        } else {
            MenuPanel* panel = menus->panel(level);
            panel->surface()->setEntries(m_entries);
            panel->surface()->setLook(
                menuSurfaceLook(*m_theme, m_menuStyle ? &*m_menuStyle : nullptr));
        }
    }
}

bool SubmenuButtonControl::isOpen() const
{
    const MenuLayer* menus = layer();
    return menus && menus->levelOfAnchor(m_box) >= 0;
}

// The nearest surface decides. An entry inside a vertical menu gets null, even if that menu hangs
// from a bar further up.
MenuSurfaceBox* SubmenuButtonControl::bar() const
{
    for (QQuickItem* item = m_box->parentItem(); item; item = item->parentItem())
        if (auto* surface = qobject_cast<MenuSurfaceBox*>(item))
            return surface->axis() == MenuSurfaceBox::Axis::horizontal ? surface : nullptr;
    return nullptr;
}

void SubmenuButtonControl::openSubmenu(bool focusFirst)
{
    if (isDisabled() || !m_box->window() || !m_theme)
        return;
    MenuLayer* menus = MenuLayer::of(m_box->window());
    if (const int level = menus->levelOfAnchor(m_box); level >= 0) {
        // Already open: only the focus moves in.
        if (focusFirst) {
            const auto entries = menus->panel(level)->focusableEntries();
            if (!entries.empty())
                entries.front()->forceActiveFocus(Qt::TabFocusReason);
        }
        return;
    }
    // Negative when the entry sits in no menu. A bar entry at -1 thus opens level 0 below itself,
    // and an entry in the level 0 menu opens level 1 beside itself.
    const int parentLevel = menus->levelContaining(m_box);
    MenuRequest request;
    request.anchor = m_box;
    request.entries = m_entries;
    request.look = menuSurfaceLook(*m_theme, m_menuStyle ? &*m_menuStyle : nullptr);
    request.placement = parentLevel >= 0 ? MenuPlacement::beside : MenuPlacement::below;
    request.offset = QPointF(m_offset.x, m_offset.y);
    request.rightToLeft = m_rightToLeft;
    request.focusFirst = focusFirst;
    if (parentLevel < 0) {
        if (MenuSurfaceBox* menuBar = bar()) {
            // hovered() compares this pointer to find out whether the open menu belongs to its own
            // bar.
            request.passThrough = menuBar;
            request.onBarStep = [this](int step) { barStep(step); };
        }
    }
    // Runs for every closing the layer reports. An entry that has been disabled meanwhile sends no
    // "close".
    request.onClosed = [this] {
        refreshLook();
        if (m_onClose && !isDisabled())
            backend().triggerControlEvent(controlId(), "close");
    };
    menus->open(parentLevel + 1, std::move(request));
    // highlighted() follows isOpen(), so its answer has changed with the opening.
    refreshLook();
    if (m_onOpen)
        backend().triggerControlEvent(controlId(), "open");
}

void SubmenuButtonControl::closeSubmenu()
{
    if (MenuLayer* menus = layer())
        if (const int level = menus->levelOfAnchor(m_box); level >= 0)
            menus->closeFrom(level, false);
}

void SubmenuButtonControl::hovered(bool inside)
{
    if (!inside || isOpen())
        return;
    // Without a layer there is no open menu to follow, and hovering alone does not start one in a
    // bar.
    MenuLayer* menus = layer();
    if (!menus)
        return;
    if (menuLevel() >= 0) {
        // Inside a menu a submenu opens on hover.
        openSubmenu(false);
        return;
    }
    // In a bar: only while the menu of another entry of the same bar is open.
    MenuSurfaceBox* menuBar = bar();
    if (menuBar && menus->depth() > 0 && menus->panel(0)->request().passThrough == menuBar)
        openSubmenu(false);
}

// Moves from this entry to a neighbour in the bar, wrapping at both ends and skipping entries that
// have nothing to focus.
void SubmenuButtonControl::barStep(int step)
{
    MenuSurfaceBox* menuBar = bar();
    if (!menuBar)
        return;
    std::vector<QQuickItem*> items;
    int current = -1;
    for (layout::RenderBox* entry : menuBar->entries()) {
        if (QQuickItem* item = focusItemIn(entry)) {
            // The index is taken before the push, so it is the position this entry's own item is
            // about to get.
            if (isInside(m_box, entry))
                current = static_cast<int>(items.size());
            items.push_back(item);
        }
    }
    const int count = static_cast<int>(items.size());
    if (count == 0 || current < 0)
        return;
    // Steps count in reading direction, so a right-to-left bar reverses them.
    if (menuBar->isRightToLeft())
        step = -step;
    // Adding the count keeps the index from going negative: with 3 entries, a step of -1 from 0
    // gives (0 - 1 + 3) % 3 = 2, the last one.
    QQuickItem* target = items[(current + step + count) % count];
    if (auto* entry = qobject_cast<MenuItemBox*>(target); entry && entry->openSubmenu) {
        entry->openSubmenu(true);
        return;
    }
    // A plain entry has no menu to replace the open one, so the menus are closed before the focus
    // moves to it.
    if (MenuLayer* menus = layer())
        menus->closeAll();
    target->forceActiveFocus(Qt::TabFocusReason);
}

} // namespace zarn
