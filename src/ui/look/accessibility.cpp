/*
 * Reads and writes the Accessible properties that Qt Quick attaches to an item. Every access goes
 * through attachedTo, whose create flag decides whether a missing attached object is made or
 * reported as null. Setters with something to say create it; queries, and setters that only clear
 * a flag, leave an untouched item as it is. When no object can be had, the setters do nothing and
 * the queries return empty text or null.
 */
#include "ui/look/accessibility.h"

#include <QtGui/QAccessible>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/private/qquickaccessibleattached_p.h>

#include "ui/look/interaction_states.h"

namespace zarn::look {

namespace {

// The accessible properties of `item`, made when `create` is set and absent otherwise.
QQuickAccessibleAttached* attachedTo(const QQuickItem* constItem, bool create)
{
    auto* item = const_cast<QQuickItem*>(constItem);
    // The attached type exists once some engine has imported QtQuick. Look the attaching
    // function up on every call (the templated helper keeps its first answer for good, even a
    // null one from before the import, which would silence every item after it), and import
    // QtQuick once when nothing has yet.
    QQmlAttachedPropertiesFunc attach =
        qmlAttachedPropertiesFunction(item, &QQuickAccessibleAttached::staticMetaObject);
    // Only a caller that wants the object made pays for the temporary engine. The type
    // registration outlives that engine, so the second lookup can succeed where the first returned
    // null.
    if (!attach && create) {
        static bool imported = false;
        if (!imported) {
            imported = true;
            QQmlEngine engine;
            QQmlComponent quick(&engine);
            quick.setData("import QtQuick\nQtObject {}", QUrl());
            delete quick.create();
        }
        attach = qmlAttachedPropertiesFunction(item, &QQuickAccessibleAttached::staticMetaObject);
    }
    return attach ? qobject_cast<QQuickAccessibleAttached*>(
                        qmlAttachedPropertiesObject(item, attach, create))
                  : nullptr;
}

void appendText(const QQuickItem* item, QStringList& parts)
{
    if (const QQuickAccessibleAttached* attached = attachedTo(item, false)) {
        // A name ends the descent, so a button named "Save" hides the name of its label. An
        // ignored item adds no name of its own, but the items under it are still visited.
        if (!attached->ignored() && !attached->name().isEmpty()) {
            parts.append(attached->name());
            return;
        }
    }
    for (const QQuickItem* child : item->childItems())
        appendText(child, parts);
}

} // namespace

void setAccessible(QQuickItem* item, int role, const QString& name, std::optional<bool> checked,
                   bool create)
{
    QQuickAccessibleAttached* attached = attachedTo(item, create);
    if (!attached)
        return;
    attached->setRole(static_cast<QAccessible::Role>(role));
    attached->setName(name);
    // Written on every call, so calling again without a check state makes the item uncheckable and
    // unchecked.
    attached->set_checkable(checked.has_value());
    attached->set_checked(checked.value_or(false));
}

void setAccessibleMixed(QQuickItem* item, bool mixed)
{
    // Passing the flag as create means that clearing a state never set makes no object.
    QQuickAccessibleAttached* attached = attachedTo(item, mixed);
    if (attached && attached->checkStateMixed() != mixed)
        attached->set_checkStateMixed(mixed);
}

QObject* accessibleProperties(QQuickItem* item, bool create)
{
    return attachedTo(item, create);
}

void setAccessibleSelected(QQuickItem* item, bool selected)
{
    // Created even when not selected, because being selectable is itself something to report.
    if (QQuickAccessibleAttached* attached = attachedTo(item, true)) {
        attached->set_selectable(true);
        attached->set_selected(selected);
    }
}

void setAccessibleIgnored(QQuickItem* item, bool ignored)
{
    QQuickAccessibleAttached* attached = attachedTo(item, ignored);
    if (attached && attached->ignored() != ignored)
        attached->setIgnored(ignored);
}

void setAccessiblePress(QQuickItem* item, const QObject* context, std::function<void()> press)
{
    // Each call adds a connection and replaces none, so a second call would run both handlers on
    // one press.
    if (QQuickAccessibleAttached* attached = attachedTo(item, true))
        QObject::connect(attached, &QQuickAccessibleAttached::pressAction, context,
                         std::move(press));
}

void pressForScreenReader(InteractionStates& states)
{
    // The handler is called directly here, so the disabled state has to be tested first.
    if (!states.has(WidgetState::disabled) && states.onActivate)
        states.onActivate();
}

QString spokenIconName(const std::string& name)
{
    // Trimmed after the replacement, so that underscores at either end vanish too: "_home_work"
    // becomes "home work".
    return QString::fromStdString(name).replace(u'_', u' ').trimmed();
}

QString accessibleName(const QQuickItem* item)
{
    // Asking does not create the object. Unlike accessibleText, this returns the name of an
    // ignored item as well.
    const QQuickAccessibleAttached* attached = attachedTo(item, false);
    return attached ? attached->name() : QString();
}

QString accessibleText(const QQuickItem* root)
{
    QStringList parts;
    // A null root gives an empty string.
    if (root)
        appendText(root, parts);
    return parts.join(u' ');
}

} // namespace zarn::look
