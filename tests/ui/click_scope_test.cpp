// The list-tile click scope: which item under a tile a tap on the tile operates.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <QtQuick/QQuickItem>

#include "ui/host/click_scope.h"

namespace zarn {
namespace {

// An item that is also a target, with a name that tells the cases below which one was found.
class TargetItem : public QQuickItem, public ClickScopeTarget {
public:
    TargetItem(QQuickItem* parent, std::string name) : QQuickItem(parent), name(std::move(name)) {}
    void activateFromScope() override { ++activations; }
    std::string name;
    int activations = 0;
};

std::string nameOf(ClickScopeTarget* target)
{
    // The target interface is not itself an item, so the cast goes across to the class that has
    // both. A null target casts to null and reads as "none".
    auto* item = dynamic_cast<TargetItem*>(target);
    return item ? item->name : std::string("none");
}

// The order is parent first, then its children in the order they were added, each branch to its
// end before the next. That is why a target three levels down beats a direct child of the root
// that was added later.
TEST(ClickScope, FindsTheFirstVisibleTargetDepthFirstBelowTheRoot)
{
    struct Case {
        const char* what;
        // Builds the tree under `root`; returns the expected target's name.
        std::function<std::string(QQuickItem* root)> build;
    };
    const Case cases[] = {
        {"none under the root", [](QQuickItem* root) {
             new QQuickItem(new QQuickItem(root));
             return std::string("none");
         }},
        {"a deep target before a later shallow one", [](QQuickItem* root) {
             new TargetItem(new QQuickItem(new QQuickItem(root)), "deep");
             new TargetItem(root, "shallow");
             return std::string("deep");
         }},
        {"a hidden target and a hidden subtree are passed over", [](QQuickItem* root) {
             (new TargetItem(root, "hidden"))->setVisible(false);
             auto* hiddenBranch = new QQuickItem(root);
             // Only the branch is hidden; the target inside is left as it is and must be skipped
             // along with its parent.
             hiddenBranch->setVisible(false);
             new TargetItem(hiddenBranch, "under hidden");
             new TargetItem(root, "shown");
             return std::string("shown");
         }},
        {"a target's own descendants come after it", [](QQuickItem* root) {
             new TargetItem(new TargetItem(root, "outer"), "inner");
             return std::string("outer");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Items built with a parent are owned by it, so dropping the root frees the whole tree.
        auto root = std::make_unique<QQuickItem>();
        const std::string expected = c.build(root.get());
        EXPECT_EQ(nameOf(findClickScopeTarget(root.get())), expected);
    }
}

TEST(ClickScope, TheRootItselfIsNotItsOwnTarget)
{
    auto root = std::make_unique<TargetItem>(nullptr, "root");
    // The search starts below the item it is given, so a root that is a target is not returned. A
    // null root gives null.
    EXPECT_EQ(findClickScopeTarget(root.get()), nullptr);
    EXPECT_EQ(findClickScopeTarget(nullptr), nullptr);
}

} // namespace
} // namespace zarn
