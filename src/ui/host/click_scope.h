#pragma once
// The click scope of a list tile: a tap on the tile operates the first toggle inside it (a
// checkbox, switch or radio), once per tap, as a tap on the toggle itself would. The toggles'
// boxes implement ClickScopeTarget; the tile looks for one among the items under its own box
// when it is tapped.
//
//   void onTileTapped() {
//       if (ClickScopeTarget* target = findClickScopeTarget(m_box))
//           target->activateFromScope();
//   }

class QQuickItem;

namespace zarn {

class ClickScopeTarget {
public:
    virtual ~ClickScopeTarget() = default;
    // Toggles or selects the control as a tap on it does; nothing while it is disabled.
    virtual void activateFromScope() = 0;
};

// The first target among the items under `root` (not `root` itself), depth first in child
// order, skipping hidden items and everything under them; null when there is none.
ClickScopeTarget* findClickScopeTarget(const QQuickItem* root);

} // namespace zarn
