// What a screen reader sees of the pressable controls through Qt's accessibility interfaces: the
// name of each kind, and a press action that does what a click does (through the same gates),
// and nothing on a disabled control; a chip's delete button only where there is a handler.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "ui/controls/buttons/button_box.h"
#include "ui/controls/buttons/chip_control.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/controls/menus/popup_menu_button_control.h"
#include "ui/controls/page/page_control.h"
#include "ui/page/semantics_debugger.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::control;
using testing::slotted;
using testing::UiFixture;

// Passes null through, so a lookup that found no item can be handed straight on and fails at the
// caller's check instead of crashing. Qt keeps ownership of the returned interface; callers must
// not delete it.
QAccessibleInterface* accessibleOf(QQuickItem* item)
{
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

// The first item at or under `item` that screen readers see as a button or a menu item.
QQuickItem* firstButton(QQuickItem* item)
{
    if (!item)
        return nullptr;
    // The item is tested before its children, so the outermost match wins: for a chip this gives
    // the chip's own button, not the delete button. ButtonMenu is accepted beside Button so that
    // buttons which open a menu are found too.
    if (QAccessibleInterface* a = accessibleOf(item);
        a && (a->role() == QAccessible::Button || a->role() == QAccessible::ButtonMenu ||
              a->role() == QAccessible::MenuItem))
        return item;
    // Walks the visual children depth first and stops at the first hit, since the accessible
    // button may lie below the box a control is looked up by.
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = firstButton(child))
            return found;
    return nullptr;
}

// Invokes the press action as a screen reader would, with no mouse event. True means only that the
// action was offered and invoked; a disabled control can return true as well, so callers check the
// events to learn whether anything happened.
bool press(QQuickItem* item)
{
    QAccessibleInterface* a = accessibleOf(item);
    // Interfaces without actions return null from actionInterface(), and the action may be missing
    // from the list; both give false, so a missing press action is told apart from a press without
    // effect.
    if (!a || !a->actionInterface() ||
        !a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

// A text record for use as another control's child. Where the child belongs in a chip's label, the
// tests wrap the record in slotted(..., "label").
ordered_json text(const std::string& id, const std::string& parent, const std::string& value)
{
    return {{"i", id}, {"t", "text"}, {"p", parent}, {"n", "content"}, {"value", value}};
}

// Runs every row of the table in a window of its own, so events and focus from one kind can't leak
// into the next. Each row finds the button, compares its name, presses it and looks for the
// expected event.
TEST(Accessibility, EveryPressableKindIsNamedAndPressedLikeAClick)
{
    struct Case {
        const char* what;
        std::vector<ordered_json> records; // the control "b" and its children
        QString name;
        std::string event; // sent by the press; empty: nothing
        std::optional<std::string> data;
    };
    // The rows fix which source wins for the name. A visible text or content beats the tooltip
    // ("Save" over "Saves"), an icon button uses its tooltip, and without one the icon's name is
    // read with spaces, so "favorite_border" becomes "favorite border". An icon given as content
    // supplies its semantics label.
    const std::vector<Case> cases = {
        {"filled button", {control("b", "filledbutton", "v", {{"text", "Save"}, {"tooltip", "Saves"}})},
         "Save", "click", std::nullopt},
        {"button with a content face",
         {control("b", "outlinedbutton", "v", {{"tooltip", "Opens"}}, {"t"}), text("t", "b", "Open file")},
         "Open file", "click", std::nullopt},
        {"button with an icon and no text", {control("b", "textbutton", "v", {{"icon", "add"}})},
         "add", "click", std::nullopt},
        {"disabled button", {control("b", "elevatedbutton", "v", {{"text", "Off"}, {"disabled", "true"}})},
         "Off", "", std::nullopt},
        {"icon button with a tooltip",
         {control("b", "iconbutton", "v", {{"icon", "favorite_border"}, {"tooltip", "Like"}})},
         "Like", "click", std::nullopt},
        {"icon button without a tooltip", {control("b", "iconbutton", "v", {{"icon", "favorite_border"}})},
         "favorite border", "click", std::nullopt},
        {"icon button with a content icon",
         {control("b", "iconbutton", "v", {}, {"i"}),
          slotted(control("i", "icon", "b", {{"name", "star"}, {"semanticslabel", "Star it"}}), "content")},
         "Star it", "click", std::nullopt},
        {"floating action button with a tooltip",
         {control("b", "floatingactionbutton", "v", {{"icon", "add"}, {"tooltip", "New note"}})},
         "New note", "click", std::nullopt},
        {"floating action button with an icon only",
         {control("b", "floatingactionbutton", "v", {{"icon", "edit_note"}})},
         "edit note", "click", std::nullopt},
        {"extended floating action button",
         {control("b", "floatingactionbutton", "v", {{"icon", "add"}, {"text", "Compose"}})},
         "Compose", "click", std::nullopt},
        {"chip that clicks",
         {control("b", "chip", "v", {{"onclick", "true"}}, {"l"}), slotted(text("l", "b", "Tag"), "label")},
         "Tag", "click", std::nullopt},
        {"chip that selects",
         {control("b", "chip", "v", {{"onselect", "true"}}, {"l"}), slotted(text("l", "b", "Pick"), "label")},
         "Pick", "select", "true"},
        {"menu item button",
         {control("b", "menuitembutton", "v", {{"onclick", "true"}}, {"t"}), text("t", "b", "New")},
         "New", "click", std::nullopt},
        {"popup menu button",
         {control("b", "popupmenubutton", "v", {{"tooltip", "More"}}, {"a"}),
          control("a", "popupmenuitem", "b", {{"text", "Alpha"}})},
         "More", "open", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture ui({400, 300});
        ui.loadView(c.records);
        QQuickItem* button = firstButton(ui.box("b"));
        QAccessibleInterface* a = accessibleOf(button);
        // Also catches a button that was not found, as accessibleOf returns null for it. A failed
        // ASSERT leaves the whole test, so the rows after it do not run.
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(QAccessible::Name), c.name);
        // Asserted for the disabled row too: its action must be offered and then do nothing.
        ASSERT_TRUE(press(button)) << "no press action";
        ui.settle();
        if (c.event.empty())
            EXPECT_FALSE(ui.hasEvent("b", "click", std::nullopt));
        else
            EXPECT_TRUE(ui.hasEvent("b", c.event, c.data));
    }
}

// Only the child text's record is updated, never the button's, so a name stored when the button
// was built would still read "Draft" at the end.
TEST(Accessibility, ANameFromTheContentFollowsTheContent)
{
    UiFixture ui({400, 300});
    ui.loadView({control("b", "filledbutton", "v", {}, {"t"}), text("t", "b", "Draft")});
    QQuickItem* button = firstButton(ui.box("b"));
    ASSERT_TRUE(button);
    EXPECT_EQ(accessibleOf(button)->text(QAccessible::Name), "Draft");
    ui.updateProps(ordered_json::array({{{"i", "t"}, {"value", "Published version"}}}));
    ui.settle();
    EXPECT_EQ(accessibleOf(button)->text(QAccessible::Name), "Published version");
}

// Opens the menu through the button's press action, then presses the items by the same route. The
// disabled item goes first because choosing an enabled one closes the menu.
TEST(Accessibility, PopupMenuItemsArePressedLikeAClick)
{
    UiFixture ui({400, 400});
    ui.loadView({control("pm", "popupmenubutton", "v", {}, {"a", "b"}),
                 control("a", "popupmenuitem", "pm", {{"text", "Alpha"}}),
                 control("b", "popupmenuitem", "pm", {{"text", "Beta"}, {"disabled", "true"}})});
    auto* element = dynamic_cast<PopupMenuButtonControl*>(ui.host("pm")->element());
    ASSERT_TRUE(element);
    ASSERT_TRUE(press(element->buttonBox()));
    ui.settle();
    // The layer is looked up without creating it and may be null, so the pointer is checked before
    // its depth; depth 1 means exactly one menu is open.
    ASSERT_TRUE(MenuLayer::existing(ui.window.get()) &&
                MenuLayer::existing(ui.window.get())->depth() == 1);
    ASSERT_TRUE(press(ui.box("b")));
    ui.settle();
    EXPECT_FALSE(ui.hasEvent("b", "click", std::nullopt)) << "disabled";
    ASSERT_TRUE(press(ui.box("a")));
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("a", "click", std::nullopt));
    EXPECT_EQ(MenuLayer::existing(ui.window.get())->depth(), 0) << "chosen: the menu closes";
}

TEST(Accessibility, AChipShowsItsDeleteButtonOnlyWithAHandler)
{
    UiFixture ui({400, 100});
    // Gives the chip and its label child, whose id is derived from the chip's: "del" gets "del.l".
    const auto chip = [](const std::string& id, ordered_json attrs) {
        return std::vector<ordered_json>{control(id, "chip", "r", attrs, {id + ".l"}),
                                         slotted(text(id + ".l", id, "Label"), "label")};
    };
    std::vector<ordered_json> records = {control("r", "row", "v", {}, {"plain", "del"})};
    // Flattens both chips behind the row's record, five records in all: the row, then a chip and
    // its label twice.
    for (const auto& part : {chip("plain", {{"onclick", "true"}}),
                             chip("del", {{"ondelete", "true"}, {"deletebuttontooltip", "Remove"}})})
        records.insert(records.end(), part.begin(), part.end());
    ui.loadView(records);

    // The buttons of each chip in the window's tree, as a screen reader lists them.
    const auto buttons = [&](const std::string& id) {
        QQuickItem* chip = ui.box(id);
        QStringList names;
        // A std::function rather than auto, because the lambda has to call itself by name.
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* a) {
            for (int i = 0; i < a->childCount(); ++i) {
                QAccessibleInterface* child = a->child(i);
                auto* item = qobject_cast<QQuickItem*>(child->object());
                // The walk covers the whole window, so buttons are kept only if they lie below
                // this chip's box. Objects that are not QQuickItems cast to null and are skipped,
                // though their children are still visited.
                if (child->role() == QAccessible::Button && item && chip->isAncestorOf(item))
                    names.append(child->text(QAccessible::Name));
                walk(child);
            }
        };
        // Starting at the window proves the buttons can be reached through the tree; querying the
        // items directly would not show that.
        walk(QAccessible::queryAccessibleInterface(ui.window.get()));
        return names;
    };
    EXPECT_EQ(buttons("plain"), QStringList{"Label"});
    EXPECT_EQ(buttons("del"), (QStringList{"Label", "Remove"}));

    auto* del = dynamic_cast<ChipControl*>(ui.host("del")->element());
    ASSERT_TRUE(del);
    // Pressed through deleteBox() because firstButton would stop at the chip's own button.
    ASSERT_TRUE(press(del->chipBox()->deleteBox()));
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("del", "delete", std::nullopt));

    // The handler gone, the delete button goes for screen readers too.
    ui.updateProps(ordered_json::array({{{"i", "del"}, {"ondelete", "false"}}}));
    ui.settle();
    // The chip stays listed under its label although it has neither a click nor a delete handler
    // now.
    EXPECT_EQ(buttons("del"), QStringList{"Label"});
}

// "showSemanticsDebugger" outlines what screen readers see and writes the names over the page.
TEST(Accessibility, TheSemanticsDebuggerDrawsTheTreesBoxesAndNames)
{
    UiFixture ui({400, 200});
    ui.loadView({control("r", "row", "v", {{"spacing", "40"}}, {"save", "like"}),
                 control("save", "filledbutton", "r", {{"text", "Save"}}),
                 control("like", "iconbutton", "r", {{"icon", "favorite_border"}, {"tooltip", "Like"}})});
    auto* page = dynamic_cast<PageControl*>(ui.host("page")->element());
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->semanticsDebugger());
    // The baseline for both later comparisons: the outline must differ from it, and the page must
    // return to it once the debugger is off.
    const QImage before = ui.window->grabWindow();
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"showsemanticsdebugger", "true"}}}));
    SemanticsDebugger* debugger = page->semanticsDebugger();
    ASSERT_TRUE(debugger);
    ui.window->grabWindow();
    ui.settle();
    const QImage shown = ui.screenshot("semantics_debugger");

    for (const char* id : {"save", "like"}) {
        SCOPED_TRACE(id);
        const QRectF rect = ui.rectOf(id);
        const QString name = accessibleOf(firstButton(ui.box(id)))->text(QAccessible::Name);
        const auto& nodes = debugger->nodes();
        // Both the name and the rectangle must match, each of x, y, width and height within one
        // pixel: 10.4 against 10 passes, 11 against 10 does not. The control's scene rectangle is
        // first mapped into the debugger's coordinates.
        const bool listed = std::any_of(nodes.begin(), nodes.end(), [&](const auto& node) {
            // Screen readers see whole pixels.
            const QRectF local = debugger->mapRectFromScene(rect);
            return node.label == name && std::abs(node.rect.x() - local.x()) < 1 &&
                   std::abs(node.rect.y() - local.y()) < 1 &&
                   std::abs(node.rect.width() - local.width()) < 1 &&
                   std::abs(node.rect.height() - local.height()) < 1;
        });
        EXPECT_TRUE(listed) << name.toStdString();
        // Counts by name alone, wherever the node lies, so a button's inner text listed as a
        // second "Save" would make this 2.
        EXPECT_EQ(std::count_if(nodes.begin(), nodes.end(),
                                [&](const auto& node) { return node.label == name; }),
                  1)
            << "the button's parts under its name are not drawn again";
        // The box's outline on the left edge, and the name's label over the top left.
        const QPoint edge(int(rect.left()), int(rect.center().y()));
        EXPECT_NE(shown.pixelColor(edge), before.pixelColor(edge));
        // Asks only for more blue than red, which leaves the exact shade of the outline open.
        EXPECT_GT(shown.pixelColor(edge).blue(), shown.pixelColor(edge).red());
    }

    ui.updateProps(ordered_json::array({{{"i", "page"}, {"showsemanticsdebugger", "false"}}}));
    EXPECT_FALSE(page->semanticsDebugger());
    ui.window->grabWindow();
    ui.settle();
    // Compares whole images, so a single leftover pixel of an outline or label fails the test.
    EXPECT_EQ(ui.window->grabWindow(), before);
}

} // namespace
} // namespace zarn
