#pragma once
// The menu a text-entry control opens under its field (a drop-down's options, an autocomplete
// box's suggestions), found in the window's menu layer by the item it was opened from.

#include <vector>

class QQuickItem;

namespace zarn {

class MenuItemBox;

// Shows `entries` in the open menu opened from `anchor`, if there is one.
void setFieldMenuEntries(QQuickItem* anchor, const std::vector<MenuItemBox*>& entries);
// Closes the open menu opened from `anchor` (and its submenus), as a dismissal.
void closeFieldMenu(QQuickItem* anchor);

} // namespace zarn
