#include "ui/look/accessibility.h"

#include <QtGui/QAccessible>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/private/qquickaccessibleattached_p.h>

namespace zarn::look {

void setAccessible(QQuickItem* item, int role, const QString& name, std::optional<bool> checked,
                   bool create)
{
    // The attached type exists once some engine has imported QtQuick. Look the attaching
    // function up on every call (the templated helper keeps its first answer for good, even a
    // null one from before the import, which would silence every item after it), and import
    // QtQuick once when nothing has yet.
    QQmlAttachedPropertiesFunc attach =
        qmlAttachedPropertiesFunction(item, &QQuickAccessibleAttached::staticMetaObject);
    if (!attach) {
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
    auto* attached = attach ? qobject_cast<QQuickAccessibleAttached*>(
                                  qmlAttachedPropertiesObject(item, attach, create))
                            : nullptr;
    if (!attached)
        return;
    attached->setRole(static_cast<QAccessible::Role>(role));
    attached->setName(name);
    attached->set_checkable(checked.has_value());
    attached->set_checked(checked.value_or(false));
}

} // namespace zarn::look
