/*
 * Finds the open menu that belongs to a field, and refills or closes it. The item it was opened
 * from is the key that panelOf() looks up in the window's menu layer. Without an open menu both
 * operations do nothing.
 */
#include "ui/controls/inputs/field_menu.h"

#include <QtQuick/QQuickWindow>

#include "theme/theme.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {

// A missing anchor, window or layer gives null, with the level set to -1.
MenuPanel* panelOf(QQuickItem* anchor, int* level = nullptr)
{
    MenuLayer* layer = anchor && anchor->window() ? MenuLayer::existing(anchor->window()) : nullptr;
    const int at = layer ? layer->levelOfAnchor(anchor) : -1;
    if (level)
        *level = at;
    return at >= 0 ? layer->panel(at) : nullptr;
}

} // namespace

TextStyle fieldMenuLabelStyle(const Theme& theme)
{
    const TextStyle* style =
        theme.textTheme.byName(look::tokenRole("list", "list-item-label-text-font"));
    return style ? *style : theme.textTheme.bodyLarge;
}

void setFieldMenuEntries(QQuickItem* anchor, const std::vector<MenuItemBox*>& entries)
{
    if (MenuPanel* panel = panelOf(anchor))
        panel->surface()->setEntries(std::vector<layout::RenderBox*>(entries.begin(), entries.end()));
}

void closeFieldMenu(QQuickItem* anchor)
{
    // The level is needed because closing starts there.
    int level = -1;
    if (panelOf(anchor, &level))
        MenuLayer::existing(anchor->window())->closeFrom(level, true);
}

} // namespace zarn
