#pragma once
// What screen readers learn of an item: its role, name and check state.

#include <optional>

#include <QtCore/QString>

class QQuickItem;

namespace zarn::look {

// Sets the accessible role (a QAccessible::Role) and name of `item` and, when `checked` is given,
// makes it checkable with that state. With `create` false, an item that has no accessible
// properties yet is left without (for an empty name that has nothing to say).
void setAccessible(QQuickItem* item, int role, const QString& name,
                   std::optional<bool> checked = std::nullopt, bool create = true);

} // namespace zarn::look
