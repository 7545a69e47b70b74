// The autocomplete box and the autofill group.

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>

#include "ui/controls/inputs/autocomplete_control.h"
#include "ui/controls/inputs/autofill_group_control.h"
#include "ui/controls/inputs/text_editor_box.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/controls/text/text_box.h"
#include "ui_fixture.h"

namespace zarn::testing {
namespace {

using nlohmann::ordered_json;

// Gives null both when no control has the id and when its element is of another type, so a test
// can stop at an ASSERT_NE before it uses the pointer.
AutocompleteControl* autocompleteOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    return host ? dynamic_cast<AutocompleteControl*>(host->element()) : nullptr;
}

// The tests name suggestions by their index in this list: 0 Apple, 1 Cherry, 2 Pineapple. "app"
// occurs in the first and the last key, so one input can match two entries that are not
// neighbours.
const char* kSuggestions =
    R"([{"key": "Apple", "value": "1"}, {"key": "Cherry", "value": "2"},
        {"key": "Pineapple", "value": "3"}])";

// Sends key clicks to the window rather than setting the text, so the editor must have the active
// focus first. Each character goes out as its Latin-1 byte, so `text` has to stay within Latin-1.
void typeInto(UiFixture& ui, AutocompleteControl* a, const QString& text)
{
    ui.window->requestActivate();
    a->editorBox()->editor()->forceActiveFocus();
    for (QChar c : text)
        QTest::keyClick(ui.window.get(), c.toLatin1());
    ui.settle();
}

TEST(Autocomplete, OffersTheSuggestionsWhoseKeyContainsTheInput)
{
    struct Case {
        const char* typed;
        std::vector<int> offered;
    };
    // Each case starts from a new fixture, so no text is left over from the one before. "app"
    // occurs in "Apple" and inside "Pineapple", which gives {0, 2}; "CHE" finds "Cherry", so the
    // case of the letters does not count.
    for (const Case& c : std::vector<Case>{{"app", {0, 2}}, {"CHE", {1}}, {"x", {}}, {"", {}}}) {
        UiFixture ui(QSize(400, 400));
        ui.loadView({control("a", "autocomplete", "v", {{"suggestions", kSuggestions}})});
        AutocompleteControl* a = autocompleteOf(ui, "a");
        ASSERT_NE(a, nullptr);
        typeInto(ui, a, c.typed);
        EXPECT_EQ(a->offered(), c.offered) << c.typed;
        // The list shows exactly when there is something to offer: "x" must leave it closed, not
        // open without entries.
        EXPECT_EQ(a->isOpen(), !c.offered.empty()) << c.typed;
        // Typing goes on in the field while the suggestions show.
        EXPECT_TRUE(a->editorBox()->editor()->hasActiveFocus());
    }
}

TEST(Autocomplete, ChoosingWritesTheIndexAndSendsSelect)
{
    UiFixture ui(QSize(400, 400));
    ui.loadView({control("a", "autocomplete", "v", {{"suggestions", kSuggestions}})});
    AutocompleteControl* a = autocompleteOf(ui, "a");
    typeInto(ui, a, "apple");
    // "apple" also occurs in "Pineapple", so two entries remain. The second one shown has index 2
    // in the full list, which is what lets the index check below tell the two ways of counting
    // apart.
    ASSERT_EQ(a->offered(), (std::vector<int>{0, 2}));
    // By keyboard: Down into the list, Down again, Enter.
    QTest::keyClick(ui.window.get(), Qt::Key_Down);
    // The first Down put the focus on Apple, this one moves it to Pineapple.
    QTest::keyClick(ui.window.get(), Qt::Key_Down);
    QTest::keyClick(ui.window.get(), Qt::Key_Return);
    ui.settle();
    ASSERT_EQ(ui.backend.states.size(), 1u);
    // The index counts in the full list, not in the offered one: Pineapple is the second entry
    // shown but is written as 2. It is sent as a string.
    EXPECT_EQ(ui.backend.states[0].second.find("selectedIndex")->second, "2");
    EXPECT_TRUE(ui.hasEvent("a", "select", R"({"key":"Pineapple","value":"3"})"));
    EXPECT_EQ(a->editorBox()->text(), "Pineapple");
    MenuLayer* layer = MenuLayer::existing(ui.window.get());
    // The closing motion has to end before isOpen() is asked. A null layer counts as finished, so
    // the condition never calls through it.
    ui.waitUntil([&] { return !layer || !layer->isAnimating(); });
    EXPECT_FALSE(a->isOpen());
}

// The autocomplete box with its suggestions open under it, light and dark.
TEST(Autocomplete, Screenshots)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui(QSize(400, 320));
        ui.loadView({control("a", "autocomplete", "v",
                             {{"suggestions", kSuggestions}, {"label", "Fruit"}})},
                    {{"thememode", mode}});
        AutocompleteControl* a = autocompleteOf(ui, "a");
        ASSERT_NE(a, nullptr);
        typeInto(ui, a, "app");
        MenuLayer* layer = MenuLayer::existing(ui.window.get());
        // Waits out the opening motion, so that the picture and the positions measured below are
        // those of the menu at rest.
        ui.waitUntil([&] { return !layer || !layer->isAnimating(); });
        ASSERT_TRUE(a->isOpen());
        const QImage shot = ui.screenshot(QStringLiteral("autocomplete_open_%1").arg(mode));
        // The suggestions sit right under the field, on the menu's container.
        const std::vector<MenuItemBox*> shown = a->entries();
        ASSERT_EQ(shown.size(), 2u);
        const QRectF field = ui.rectOf("a");
        // The entry's corner is taken in scene coordinates, so that it can be compared with the
        // field's rectangle and used to pick pixels from the screenshot.
        const QPointF first = shown[0]->mapToScene(QPointF(0, 0));
        EXPECT_NEAR(first.x(), field.left(), 1);
        EXPECT_GE(first.y(), field.bottom() - 1);
        // Compares a pixel just inside the first entry with one at the same height, 20 to the
        // right of the field. Were the two equal, the entries would show no container of their own
        // against what lies beside them.
        EXPECT_NE(shot.pixelColor(shown[0]->mapToScene(QPointF(4, 4)).toPoint()),
                  shot.pixelColor(QPoint(int(field.right()) + 20, int(first.y()) + 4)));
    }
}

TEST(AutofillGroup, BuildsItsContentOrShowsTheError)
{
    UiFixture ui;
    // "g" holds the field "t", while "e" is given no children and stands for the error case. The
    // action is passed in capitals and must still be read as the enum's cancel.
    ui.loadView({control("g", "autofillgroup", "v", {{"disposeaction", "CANCEL"}}, {"t"}),
                 slotted(control("t", "textfield", "g")),
                 control("e", "autofillgroup", "v")});
    ControlHost* host = ui.host("g");
    auto* group = host ? dynamic_cast<AutofillGroupControl*>(host->element()) : nullptr;
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->disposeAction(), AutofillContextAction::cancel);
    EXPECT_NE(ui.host("t"), nullptr);
    // The group adds no height of its own around its content.
    EXPECT_DOUBLE_EQ(ui.rectOf("g").height(), ui.rectOf("t").height());
    EXPECT_EQ(ui.shownError("e").first, "AutofillGroup control has no content.");
}

} // namespace
} // namespace zarn::testing
