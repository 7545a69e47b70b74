#pragma once
// What screen readers learn of an item: its role, name, check state and press action.

#include <functional>
#include <optional>
#include <string>

#include <QtCore/QString>

class QObject;
class QQuickItem;

namespace zarn::look {

class InteractionStates;

// Sets the accessible role (a QAccessible::Role) and name of `item` and, when `checked` is given,
// makes it checkable with that state. With `create` false, an item that has no accessible
// properties yet is left without (for an empty name that has nothing to say).
void setAccessible(QQuickItem* item, int role, const QString& name,
                   std::optional<bool> checked = std::nullopt, bool create = true);

// Marks a checkable `item` as showing the mixed state (a tristate box that is neither checked
// nor unchecked), or not. Nothing for an item without accessible properties when `mixed` is
// false.
void setAccessibleMixed(QQuickItem* item, bool mixed);

// Marks `item` as selectable, selected or not (a tab of a tab list, a destination).
void setAccessibleSelected(QQuickItem* item, bool selected);

// The accessible properties of `item` (Qt Quick's attached Accessible object, a
// QQuickAccessibleAttached), made when `create` is set; null otherwise when it has none.
QObject* accessibleProperties(QQuickItem* item, bool create = true);

// Leaves `item` out of what screen readers see (`ignored`), or lets it back in.
void setAccessibleIgnored(QQuickItem* item, bool ignored);

// A screen reader's press action: Qt's accessibility offers "Press" by itself on a button and
// runs the item's invokable accessiblePressAction() for it; an item of another role (a menu
// item, a menu button) offers it once this connects `press` (run while `context` lives). Connect
// once per item, and only for such roles: on a button the action would be listed twice.
void setAccessiblePress(QQuickItem* item, const QObject* context, std::function<void()> press);

// What a screen reader's press does to a control: activates it as a click does, through the
// same handler (nothing while it is disabled).
void pressForScreenReader(InteractionStates& states);

// An icon's name as a screen reader says it: "favorite_border" as "favorite border".
QString spokenIconName(const std::string& name);

// The accessible name of `item`, empty when it has none.
QString accessibleName(const QQuickItem* item);

// What `root` says to a screen reader as text: the accessible names of it and the items under
// it, in tree order, joined by spaces. A named item speaks for the items under it.
QString accessibleText(const QQuickItem* root);

} // namespace zarn::look
