// The context menu of the text-entry controls: which entries are enabled, opening at the pointer
// or from the keyboard, choosing by pointer and by keyboard, the focus staying the field's, the
// menu over a search view, and its looks.

#include <set>

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>

#include "ui/controls/inputs/search_bar_control.h"
#include "ui/controls/inputs/text_context_menu.h"
#include "ui/controls/inputs/text_editor_box.h"
#include "ui/controls/inputs/text_field_control.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/controls/text/text_box.h"
#include "ui/look/interaction_states.h"
#include "ui_fixture.h"

namespace zarn::testing {
namespace {

using nlohmann::ordered_json;
using Action = TextContextMenu::Action;

// The tests walk this list to ask each entry for its state; an action missing here would be
// neither collected as enabled nor checked for its focus.
const std::vector<Action> kActions = {Action::undo,  Action::redo,   Action::cut,
                                      Action::copy,  Action::paste,  Action::remove,
                                      Action::selectAll};

// Finds the box through TextFieldControl only, so it gives null for a search bar; the test that
// needs the search view's editor asks that control for it.
TextEditorBox* editorBoxOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    auto* field = host ? dynamic_cast<TextFieldControl*>(host->element()) : nullptr;
    return field ? field->editorBox() : nullptr;
}

// Does not check for null: `id` has to name a text field that is already loaded.
QString textOf(UiFixture& ui, const std::string& id)
{
    return editorBoxOf(ui, id)->text();
}

// Looks the layer up after settling, so that a layer which came with the menu just opened is seen
// too. With no layer the wait ends at once.
void settleMenus(UiFixture& ui)
{
    ui.settle();
    MenuLayer* layer = MenuLayer::existing(ui.window.get());
    ui.waitUntil([&] { return !layer || !layer->isAnimating(); });
}

// No layer reads as depth 0, so a test can expect 0 whether no menu was ever opened or the last
// one has closed.
int menuDepth(UiFixture& ui)
{
    MenuLayer* layer = MenuLayer::existing(ui.window.get());
    return layer ? layer->depth() : 0;
}

// Right-clicks `at` (window coordinates) and lets the menu open.
void rightClick(UiFixture& ui, QPoint at)
{
    QTest::mouseClick(ui.window.get(), Qt::RightButton, {}, at);
    settleMenus(ui);
}

// Waits for the menus after the key, so the caller's next check sees a menu that has finished
// opening or closing.
void key(UiFixture& ui, int key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(ui.window.get(), Qt::Key(key), modifiers);
    settleMenus(ui);
}

// Gives null while the editor box has no context menu, so callers open one first. The box itself
// is not checked, so `id` must name a loaded text field.
MenuItemBox* entryOf(UiFixture& ui, const std::string& id, Action action)
{
    TextContextMenu* menu = editorBoxOf(ui, id)->contextMenu();
    return menu ? menu->entry(action) : nullptr;
}

// An action without an entry is left out just like one whose entry is disabled, so the result
// holds only what can be chosen now.
std::set<Action> enabledEntries(UiFixture& ui, const std::string& id)
{
    std::set<Action> out;
    for (Action action : kActions)
        if (MenuItemBox* entry = entryOf(ui, id, action);
            entry && !entry->states().has(WidgetState::disabled))
            out.insert(action);
    return out;
}

// Needs an open menu at rest, since the click goes to where the entry is at this moment. The fatal
// assertion ends only this helper; the calling test runs on to its own next check.
void clickEntry(UiFixture& ui, const std::string& id, Action action)
{
    MenuItemBox* entry = entryOf(ui, id, action);
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {},
                      entry->mapToScene(QPointF(30, entry->height() / 2)).toPoint());
    settleMenus(ui);
}

// Writes an event as its name, followed by a space and the data if it carries any. A change to
// "Hello" reads "change Hello", a change to an empty text reads "change " with the space kept, and
// an event without data is the bare name.
std::vector<std::string> eventNames(UiFixture& ui, const std::string& id)
{
    std::vector<std::string> out;
    for (const RecordedEvent& e : ui.backend.events)
        if (e.target == id)
            out.push_back(e.name + (e.data ? " " + *e.data : ""));
    return out;
}

// A field "t" with `attrs`, focused, the caret at the end.
QQuickItem* loadFocusedField(UiFixture& ui, ordered_json attrs)
{
    ui.loadView({control("t", "textfield", "v", std::move(attrs))});
    QQuickItem* editor = editorBoxOf(ui, "t")->editor();
    // The window has to be the active one before an item in it can hold the active focus, and the
    // key click below goes to the item that holds it.
    ui.window->requestActivate();
    editor->forceActiveFocus();
    ui.settle();
    // The End key sets the caret behind the value, wherever taking the focus left it, so typing
    // appends and nothing is selected.
    QTest::keyClick(ui.window.get(), Qt::Key_End);
    return editor;
}

TEST(TextContextMenu, EntriesAreEnabledWhereTheirActionWorks)
{
    using S = std::set<Action>;
    // The steps run in the order of the fields: type, then select all, then undo. Each is skipped
    // when its field is empty or false.
    struct Case {
        const char* name;
        ordered_json attrs;
        const char* typed;   // typed after the caret went to the end
        bool selectAll;      // then Ctrl+A
        bool undo;           // then Ctrl+Z
        const char* clipboard;
        S expected;
    };
    // Paste follows the clipboard; Cut, Copy and Delete follow the selection; Undo and Redo follow
    // the edits made. Read-only leaves only Copy, and a hidden password loses Cut and Copy even
    // with everything selected. Select all is off when all is selected already or there is no
    // text: in "undone" one Ctrl+Z takes back both letters of "ab", which leaves Redo and Paste.
    const std::vector<Case> cases = {
        {"caret only", {{"value", "Hello"}}, "", false, false, "x", S{Action::paste, Action::selectAll}},
        {"all selected", {{"value", "Hello"}}, "", true, false, "x",
         S{Action::cut, Action::copy, Action::paste, Action::remove}},
        {"typed", {}, "a", false, false, "", S{Action::undo, Action::selectAll}},
        {"undone", {{"multiline", "true"}}, "ab", false, true, "x", S{Action::redo, Action::paste}},
        {"read-only", {{"value", "Hello"}, {"readonly", "true"}}, "", true, false, "x",
         S{Action::copy}},
        {"hidden password", {{"value", "secret"}, {"password", "true"}}, "", true, false, "x",
         S{Action::paste, Action::remove}},
        {"empty", {}, "", false, false, "", S{}},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        // The clipboard belongs to the application and outlives the fixture, so each case sets or
        // clears it. Otherwise the "x" of one case would enable Paste in the next.
        if (*c.clipboard)
            QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        else
            QGuiApplication::clipboard()->clear();
        loadFocusedField(ui, c.attrs);
        for (const char* ch = c.typed; *ch; ++ch)
            QTest::keyClick(ui.window.get(), *ch);
        if (c.selectAll)
            QTest::keyClick(ui.window.get(), Qt::Key_A, Qt::ControlModifier);
        if (c.undo)
            QTest::keyClick(ui.window.get(), Qt::Key_Z, Qt::ControlModifier);
        ui.settle();
        rightClick(ui, ui.centerOf("t"));
        // The menu opens in every case, even in "empty", where none of its entries is enabled.
        ASSERT_EQ(menuDepth(ui), 1) << c.name;
        EXPECT_EQ(enabledEntries(ui, "t"), c.expected) << c.name;
        // Disabled entries take no keyboard focus; the enabled ones are reached in order.
        for (Action action : kActions)
            EXPECT_EQ(entryOf(ui, "t", action)->activeFocusOnTab(), c.expected.count(action) > 0)
                << c.name;
    }
}

// One long sequence in which each step builds on the one before: the text goes from Hello to
// empty, to HelloHello, back to Hello, to HelloHello and to Hello again. The clipboard filled by
// Cut feeds both pastes, so the steps cannot be reordered.
TEST(TextContextMenu, PointerChoicesActOnTheFieldAndTheFocusStaysItsOwn)
{
    UiFixture ui(QSize(500, 600));
    QQuickItem* editor = loadFocusedField(ui, {{"value", "Hello"}, {"onchange", "true"}});
    // Drops whatever loading and focusing recorded, so that the complete list compared at the end
    // holds only what the menu choices cause.
    ui.backend.events.clear();
    const QPoint at = ui.centerOf("t");
    rightClick(ui, at);
    ASSERT_EQ(menuDepth(ui), 1);
    // The menu's corner is at the pointer.
    MenuPanel* panel = MenuLayer::existing(ui.window.get())->panel(0);
    EXPECT_NEAR(panel->mapToScene(QPointF(0, 0)).x(), at.x(), 1);
    EXPECT_NEAR(panel->mapToScene(QPointF(0, 0)).y(), at.y(), 1);

    clickEntry(ui, "t", Action::selectAll);
    EXPECT_EQ(menuDepth(ui), 0);
    EXPECT_TRUE(editor->hasActiveFocus());
    // The selection is read from the editor item by property name, since it is held here as a
    // plain QQuickItem.
    EXPECT_EQ(editor->property("selectedText").toString(), "Hello");

    // The selection survives the menu taking the focus; Cut empties the field, reported as
    // any edit.
    rightClick(ui, at);
    clickEntry(ui, "t", Action::cut);
    EXPECT_EQ(textOf(ui, "t"), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Hello");
    ASSERT_FALSE(ui.backend.states.empty());
    EXPECT_EQ(ui.backend.states.back().second.at("value"), "");

    rightClick(ui, at);
    clickEntry(ui, "t", Action::paste);
    // The second paste lands behind the first, as the caret stays at the end of what was inserted.
    // Undo below then takes back just this one, so each paste is an undo step of its own.
    rightClick(ui, at);
    clickEntry(ui, "t", Action::paste);
    EXPECT_EQ(textOf(ui, "t"), "HelloHello");
    rightClick(ui, at);
    clickEntry(ui, "t", Action::undo);
    EXPECT_EQ(textOf(ui, "t"), "Hello");
    rightClick(ui, at);
    clickEntry(ui, "t", Action::redo);
    EXPECT_EQ(textOf(ui, "t"), "HelloHello");
    // Delete takes the selection away without touching the clipboard.
    editor->setProperty("cursorPosition", 0);
    // Positions 0 to 5 cover the first "Hello" of "HelloHello", so removing them leaves the
    // second.
    QMetaObject::invokeMethod(editor, "select", Q_ARG(int, 0), Q_ARG(int, 5));
    rightClick(ui, at);
    clickEntry(ui, "t", Action::remove);
    EXPECT_EQ(textOf(ui, "t"), "Hello");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Hello");

    // Neither opening nor closing the menu was a blur: only the edits were reported.
    EXPECT_EQ(eventNames(ui, "t"),
              (std::vector<std::string>{"change ", "change Hello", "change HelloHello",
                                        "change Hello", "change HelloHello", "change Hello"}));
    EXPECT_TRUE(editor->hasActiveFocus());
}

TEST(TextContextMenu, KeyboardOpensAtTheCaretAndChoosesWithTheArrows)
{
    // Both ways of opening by keyboard must behave alike: the Menu key alone, and F10 together
    // with Shift.
    for (int opener : {int(Qt::Key_Menu), int(Qt::Key_F10)}) {
        UiFixture ui(QSize(500, 400));
        QQuickItem* editor = loadFocusedField(ui, {{"value", "Hello world"}});
        // With text on the clipboard Paste is enabled, and with no selection and no edits it is
        // the first entry that is, so the focus is expected there.
        QGuiApplication::clipboard()->setText(QStringLiteral("!"));
        const Qt::KeyboardModifiers modifiers =
            opener == Qt::Key_F10 ? Qt::ShiftModifier : Qt::NoModifier;
        key(ui, opener, modifiers);
        ASSERT_EQ(menuDepth(ui), 1);
        // Under the caret, the first enabled entry focused: Paste (nothing to undo, nothing
        // selected).
        const QRectF caret = editor->property("cursorRectangle").toRectF();
        MenuPanel* panel = MenuLayer::existing(ui.window.get())->panel(0);
        // The cursor rectangle is in the editor's coordinates, so it is mapped to the scene before
        // it is compared with the panel's corner.
        EXPECT_NEAR(panel->mapToScene(QPointF(0, 0)).x(),
                    editor->mapToScene(caret.bottomLeft()).x(), 1);
        EXPECT_TRUE(entryOf(ui, "t", Action::paste)->hasActiveFocus());
        // Down skips the disabled Delete to Select all; Enter chooses it.
        key(ui, Qt::Key_Down);
        EXPECT_TRUE(entryOf(ui, "t", Action::selectAll)->hasActiveFocus());
        key(ui, Qt::Key_Return);
        EXPECT_EQ(menuDepth(ui), 0);
        EXPECT_EQ(editor->property("selectedText").toString(), "Hello world");
        // Escape closes without a choice, the focus and selection back in the field.
        key(ui, opener, modifiers);
        // Everything is selected now, so Select all is disabled and the enabled entries are Cut,
        // Copy, Paste and Delete. The focus starts on Cut, and Up wraps round from there to the
        // last enabled one, Delete.
        key(ui, Qt::Key_Up);
        EXPECT_TRUE(entryOf(ui, "t", Action::remove)->hasActiveFocus());
        key(ui, Qt::Key_Escape);
        EXPECT_EQ(menuDepth(ui), 0);
        EXPECT_TRUE(editor->hasActiveFocus());
        EXPECT_EQ(textOf(ui, "t"), "Hello world");
        EXPECT_EQ(editor->property("selectedText").toString(), "Hello world");
        // Covers both rounds: the focus went to the menu and back twice, and neither time was it
        // reported as leaving the field.
        EXPECT_FALSE(ui.hasEvent("t", "blur", std::nullopt));
    }
}

TEST(TextContextMenu, FlipsWhereItWouldLeaveTheWindow)
{
    UiFixture ui(QSize(400, 300));
    ui.loadView({control("t", "textfield", "v", {{"value", "Hello"}})});
    // The field's place is measured after loading, since the point to click is derived from its
    // right edge.
    const QRectF field = ui.rectOf("t");
    // Near the right edge of the window: the menu opens to the left of the pointer.
    const QPoint at(int(field.right()) - 10, int(field.center().y()));
    rightClick(ui, at);
    ASSERT_EQ(menuDepth(ui), 1);
    MenuPanel* panel = MenuLayer::existing(ui.window.get())->panel(0);
    const QRectF menu(panel->mapToScene(QPointF(0, 0)), panel->size());
    // Turned to the left, the menu has its right edge at the pointer, where its left edge would be
    // if there were room.
    EXPECT_NEAR(menu.right(), at.x(), 1);
    // The whole height has to fit as well, so the lower edge may not pass that of the window.
    EXPECT_LE(menu.bottom(), ui.window->height());
}

TEST(TextContextMenu, OffOnlyWhereSelectionIsNotInteractive)
{
    UiFixture ui;
    ui.loadView({control("t", "textfield", "v",
                         {{"value", "Hello"}, {"enableinteractiveselection", "false"}})});
    rightClick(ui, ui.centerOf("t"));
    // Depth 0 also holds when the right click created no menu layer at all.
    EXPECT_EQ(menuDepth(ui), 0);
}

TEST(TextContextMenu, OpensOverASearchViewAndClosesAlone)
{
    UiFixture ui(QSize(480, 480));
    // The bar gets one suggestion, "Apple", in its "controls" slot, so that the view has content
    // to show.
    ui.loadView({control("s", "searchbar", "v", {{"value", "kiwi"}}, {"one"}),
                 slotted(control("one", "text", "s", {{"value", "Apple"}}), "controls")});
    auto* s = dynamic_cast<SearchBarControl*>(ui.host("s")->element());
    ASSERT_NE(s, nullptr);
    ui.window->requestActivate();
    s->openView();
    settleMenus(ui);
    // The search view lies on the menu layer itself and counts as one level, so the context menu
    // above it makes two.
    ASSERT_EQ(menuDepth(ui), 1);
    QQuickItem* view = s->viewEditor()->editor();
    // The point lies 10 inside the left edge of the view's own editor, at half its height, and is
    // mapped to the window for the click.
    rightClick(ui, view->mapToScene(QPointF(10, view->height() / 2)).toPoint());
    ASSERT_EQ(menuDepth(ui), 2);
    key(ui, Qt::Key_Escape);
    // Escape takes away only the topmost level: the view stays open and its editor has the focus
    // again. If both closed on one key, the depth would be 0 here.
    EXPECT_EQ(menuDepth(ui), 1);
    EXPECT_TRUE(s->isViewOpen());
    EXPECT_TRUE(view->hasActiveFocus());
}

TEST(TextContextMenu, Screenshots)
{
    for (const char* theme : {"light", "dark"}) {
        UiFixture ui(QSize(420, 480));
        ui.loadView({control("t", "textfield", "v", {{"value", "Hello world"}, {"label", "Name"}})},
                    {{"thememode", theme}});
        QQuickItem* editor = editorBoxOf(ui, "t")->editor();
        ui.window->requestActivate();
        editor->forceActiveFocus();
        // Positions 6 to 11 of "Hello world" are "world". A partial selection leaves Select all
        // something to do, while Cut, Copy and Delete have something to act on.
        QMetaObject::invokeMethod(editor, "select", Q_ARG(int, 6), Q_ARG(int, 11));
        rightClick(ui, ui.centerOf("t"));
        // Hover on Copy shows its state layer.
        MenuItemBox* copy = entryOf(ui, "t", Action::copy);
        QTest::mouseMove(ui.window.get(), copy->mapToScene(QPointF(40, 20)).toPoint());
        // Lets the pointer move take effect before the hovered state is read and the picture is
        // taken.
        settleMenus(ui);
        EXPECT_TRUE(copy->states().has(WidgetState::hovered));
        ui.screenshot(QStringLiteral("inputs_context_menu_%1").arg(theme));
    }
}

} // namespace
} // namespace zarn::testing
