/*
 * Gathers the accessible names found below a box into one name on the box itself, then hides the
 * descendants from screen readers. The control's build() attaches the content and merges; each
 * layout of the box merges again, so the result follows content that has changed since.
 */
#include "ui/controls/images/merge_semantics_control.h"

#include <QtGui/QAccessible>
#include <QtQuick/private/qquickaccessibleattached_p.h>

#include "core/debug_log.h"
#include "ui/controls/images/semantics_control.h"
#include "ui/look/accessibility.h"

namespace zarn {

namespace {

struct Merged {
    QStringList names;
    QAccessible::Role role = QAccessible::NoRole;
    bool checkable = false, checked = false;
};

// Everything the items under `item` say, in tree order; an ignored node keeps its name (the
// merge itself ignores them).
void collect(QQuickItem* item, Merged& merged)
{
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible())
            continue;
        auto* properties =
            static_cast<QQuickAccessibleAttached*>(look::accessibleProperties(child, false));
        // A named item speaks for its whole subtree, so the walk does not go below it; unnamed
        // items are only passed through.
        if (properties && !properties->name().isEmpty()) {
            merged.names.append(properties->name());
            // Plain text never sets the role, so a label before a check box does not hide it: a
            // text "Accept" followed by a check box "Terms" gives "Accept Terms" as a check box.
            if (merged.role == QAccessible::NoRole && properties->role() != QAccessible::StaticText &&
                properties->role() != QAccessible::NoRole)
                merged.role = properties->role();
            // The first checkable item decides the checked state; later ones add only their names.
            if (properties->checkable() && !merged.checkable) {
                merged.checkable = true;
                merged.checked = properties->checked();
            }
            continue;
        }
        collect(child, merged);
    }
}

} // namespace

MergeSemanticsBox::MergeSemanticsBox(QQuickItem* parent) : SingleChildBox(parent) {}

void MergeSemanticsBox::merge()
{
    Merged merged;
    collect(this, merged);
    auto* properties =
        static_cast<QQuickAccessibleAttached*>(look::accessibleProperties(this, true));
    // With no role but text found, the merged node is static text.
    properties->setRole(merged.role == QAccessible::NoRole ? QAccessible::StaticText : merged.role);
    properties->setName(merged.names.join(u' '));
    properties->set_checkable(merged.checkable);
    properties->set_checked(merged.checked);
    hideAccessibleDescendants(this, true);
}

QSizeF MergeSemanticsBox::performLayout(const layout::BoxConstraints& constraints)
{
    // The child is laid out first, so the merge sees the items as that layout leaves them.
    const QSizeF size = SingleChildBox::performLayout(constraints);
    merge();
    return size;
}

MergeSemanticsControl::MergeSemanticsControl(ControlHost& host)
    : ControlElement(host), m_box(new MergeSemanticsBox)
{
}

MergeSemanticsControl::~MergeSemanticsControl()
{
    delete m_box;
}

layout::RenderBox* MergeSemanticsControl::box() const
{
    return m_box;
}

void MergeSemanticsControl::build(const ControlViewModel& model, const BuildContext& context)
{
    debugLog("MergeSemantics build: ", controlId());
    const ControlPtr content = childInSlot(model, "content");
    m_box->setChild(content ? childBox(content->id, childContext(model, context)) : nullptr);
    // Merging here as well means the new content's names do not wait for the next layout.
    m_box->merge();
}

} // namespace zarn
