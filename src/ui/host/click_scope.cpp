/*
 * Depth-first search of a Qt Quick item tree, ending at the first match.
 */
#include "ui/host/click_scope.h"

#include <QtQuick/QQuickItem>

namespace zarn {

ClickScopeTarget* findClickScopeTarget(const QQuickItem* root)
{
    if (!root)
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        // isVisible() is also false under a hidden ancestor, so a hidden root yields null.
        if (!child->isVisible())
            continue;
        if (auto* target = dynamic_cast<ClickScopeTarget*>(child))
            return target;
        if (ClickScopeTarget* target = findClickScopeTarget(child))
            return target;
    }
    return nullptr;
}

} // namespace zarn
