#pragma once
// The menu a text-entry control opens under its field (a drop-down's options, an autocomplete
// box's suggestions, a text's context menu), found in the window's menu layer by the item it was
// opened from.

#include <vector>

#include "decode/text_style.h"

class QQuickItem;

namespace zarn {

class MenuItemBox;
struct Theme;

// The text style of an entry's label in these menus (the list item's label token).
TextStyle fieldMenuLabelStyle(const Theme& theme);

// Shows `entries` in the open menu opened from `anchor`, if there is one.
void setFieldMenuEntries(QQuickItem* anchor, const std::vector<MenuItemBox*>& entries);
// Closes the open menu opened from `anchor` (and its submenus), as a dismissal.
void closeFieldMenu(QQuickItem* anchor);

} // namespace zarn
