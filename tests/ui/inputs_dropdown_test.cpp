// The drop-downs: options, opening by pointer and keyboard, choosing, values from the program,
// filtering an editable one, the classic form's events, and the looks.

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>

#include "ui/controls/inputs/dropdown_control.h"
#include "ui/controls/inputs/text_editor_box.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/controls/text/text_box.h"
#include "ui/look/interaction_states.h"
#include "ui_fixture.h"

namespace zarn::testing {
namespace {

using nlohmann::ordered_json;

// Serves both forms, "dropdown" and "dropdownm2", as both are DropdownControl elements. Null means
// that the id is unknown or that the element is of another type.
DropdownControl* dropdownOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    return host ? dynamic_cast<DropdownControl*>(host->element()) : nullptr;
}

// Without a control or an editor box the result is a null QString, which compares equal to an
// empty one.
QString shownText(UiFixture& ui, const std::string& id)
{
    DropdownControl* d = dropdownOf(ui, id);
    return d && d->editorBox() ? d->editorBox()->text() : QString();
}

// Reads the entries the control has at this moment, in their order: they exist before the menu is
// opened, and filtering makes the list shorter. An option with its own content gives an empty
// label.
std::vector<QString> entryLabels(DropdownControl* d)
{
    std::vector<QString> out;
    for (MenuItemBox* entry : d->entries())
        out.push_back(entry->labelBox()->fullText());
    return out;
}

// Clicks `at` and lets a menu that opens or closes finish its motion.
void click(UiFixture& ui, QPoint at)
{
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
    ui.settle();
    // The layer is looked up after the click has settled, because the menu this click opens may be
    // the first one in the window.
    MenuLayer* layer = MenuLayer::existing(ui.window.get());
    ui.waitUntil([&] { return !layer || !layer->isAnimating(); });
}

// The point is where the entry is now, so the menu must have come to rest first; click() sees to
// that before it returns.
QPoint entryPoint(MenuItemBox* entry)
{
    return entry->mapToScene(QPointF(20, entry->height() / 2)).toPoint();
}

// A drop-down "d" of type `type` with three options (the second disabled) and `attrs`.
void loadDropdown(UiFixture& ui, ordered_json attrs, const std::string& type = "dropdown",
                  const ordered_json& pageAttrs = ordered_json::object())
{
    // The classic form takes plain text controls as its options, the other form takes
    // "dropdownoption" controls.
    const std::string option = type == "dropdown" ? "dropdownoption" : "text";
    // The three options differ in what they give: "a" has a key and a text, "b" only a text, "c"
    // only a key. Whichever is given then serves for both, so "b" has the value "Banana" and "c"
    // the label "cherry".
    ui.loadView({control("d", type, "v", std::move(attrs), {"a", "b", "c"}),
                 control("a", option, "d", {{"key", "apple"}, {"text", "Apple"}}),
                 control("b", option, "d", {{"text", "Banana"}, {"disabled", "true"}}),
                 control("c", option, "d", {{"key", "cherry"}})},
                pageAttrs);
}

TEST(Dropdown, OptionsTakeTheirValuesAndLabels)
{
    UiFixture ui;
    // "Banana" finds the option without a key by its text. The option is disabled, which keeps the
    // user from choosing it but not the program from setting it.
    loadDropdown(ui, {{"value", "Banana"}, {"label", "Fruit"}});
    DropdownControl* d = dropdownOf(ui, "d");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(entryLabels(d), (std::vector<QString>{"Apple", "Banana", "cherry"}));
    EXPECT_EQ(d->value(), "Banana");
    EXPECT_EQ(shownText(ui, "d"), "Banana");
    // A value that names no option shows no selection.
    ui.updateProps(ordered_json::array({{{"i", "d"}, {"value", "durian"}}}));
    EXPECT_EQ(d->value(), std::nullopt);
    EXPECT_EQ(shownText(ui, "d"), "");
}

TEST(Dropdown, ClickOpensAndChoosingWritesBackThenSendsChange)
{
    UiFixture ui(QSize(400, 400));
    loadDropdown(ui, {});
    DropdownControl* d = dropdownOf(ui, "d");
    click(ui, ui.centerOf("d"));
    ASSERT_TRUE(d->isOpen());
    // The disabled option takes no click.
    click(ui, entryPoint(d->entries()[1]));
    // The menu stays open after the click on the disabled option, so the next click can still
    // reach the third entry.
    EXPECT_TRUE(d->isOpen());
    EXPECT_TRUE(ui.backend.states.empty());
    click(ui, entryPoint(d->entries()[2]));
    EXPECT_FALSE(d->isOpen());
    // Exactly one write in all: opening the menu and the refused click added none.
    ASSERT_EQ(ui.backend.states.size(), 1u);
    // What is written is the option's key, the same string that the change event carries.
    EXPECT_EQ(ui.backend.states[0].second.find("value")->second, "cherry");
    EXPECT_TRUE(ui.hasEvent("d", "change", "cherry"));
    EXPECT_EQ(shownText(ui, "d"), "cherry");
}

TEST(Dropdown, KeyboardOpensMovesAndChooses)
{
    UiFixture ui(QSize(400, 400));
    // The focus comes from the attribute and not from a click, which would open the menu. The
    // window is then activated so that the field can really get it.
    loadDropdown(ui, {{"autofocus", "true"}});
    ui.window->requestActivate();
    ui.settle();
    DropdownControl* d = dropdownOf(ui, "d");
    EXPECT_TRUE(ui.hasEvent("d", "focus", std::nullopt));
    QTest::keyClick(ui.window.get(), Qt::Key_Down);
    ui.settle();
    ASSERT_TRUE(d->isOpen());
    // The first entry has the focus; Down skips the disabled one.
    QTest::keyClick(ui.window.get(), Qt::Key_Down);
    // The focus went from "apple" past the disabled "Banana" to "cherry", which Return chooses.
    QTest::keyClick(ui.window.get(), Qt::Key_Return);
    ui.settle();
    ui.waitUntil([&] { return !d->isOpen(); }, 3000);
    EXPECT_TRUE(ui.hasEvent("d", "change", "cherry"));
    // While the menu is open its entries hold the focus, yet that must not be reported as leaving
    // the drop-down.
    EXPECT_FALSE(ui.hasEvent("d", "blur", std::nullopt)) << "after the choice";
    // Escape closes without a choice.
    QTest::keyClick(ui.window.get(), Qt::Key_Down);
    ui.settle();
    // The Down key works a second time without a click on the field, so the focus has come back to
    // it after the choice.
    EXPECT_TRUE(d->isOpen());
    QTest::keyClick(ui.window.get(), Qt::Key_Escape);
    ui.waitUntil([&] { return !d->isOpen(); }, 3000);
    // Still the single write from the first choice: Escape added none.
    EXPECT_EQ(ui.backend.states.size(), 1u);
    EXPECT_FALSE(ui.hasEvent("d", "blur", std::nullopt));

}

TEST(Dropdown, EditableFiltersTheOptionsAsTheUserTypes)
{
    UiFixture ui(QSize(400, 400));
    loadDropdown(ui, {{"editable", "true"}, {"enablefilter", "true"}});
    DropdownControl* d = dropdownOf(ui, "d");
    ui.window->requestActivate();
    d->editorBox()->editor()->forceActiveFocus();
    ui.settle();
    // Typing alone opens the menu, without a click on the field first.
    QTest::keyClick(ui.window.get(), 'a');
    ui.settle();
    EXPECT_TRUE(d->isOpen());
    // "a" occurs in "Apple" and inside "Banana" but not in "cherry", so the match may lie anywhere
    // in the label and ignores case. The disabled option is still listed. The next letter makes it
    // "ap", which only "Apple" contains.
    EXPECT_EQ(entryLabels(d), (std::vector<QString>{"Apple", "Banana"}));
    QTest::keyClick(ui.window.get(), 'p');
    ui.settle();
    EXPECT_EQ(entryLabels(d), std::vector<QString>{"Apple"});
    // The typing stayed in the field while the menu showed.
    EXPECT_EQ(shownText(ui, "d"), "ap");
    EXPECT_TRUE(d->editorBox()->editor()->hasActiveFocus());
}

// In this form a click is an event of its own, on the drop-down when it is opened and on the
// option when it is chosen. The change event follows as in the other form, with the option's key
// as its data.
TEST(Dropdown, ClassicFormSendsClicks)
{
    UiFixture ui(QSize(400, 400));
    loadDropdown(ui, {}, "dropdownm2");
    DropdownControl* d = dropdownOf(ui, "d");
    ASSERT_NE(d, nullptr);
    click(ui, ui.centerOf("d"));
    EXPECT_TRUE(ui.hasEvent("d", "click", std::nullopt));
    ASSERT_TRUE(d->isOpen());
    click(ui, entryPoint(d->entries()[0]));
    EXPECT_TRUE(ui.hasEvent("a", "click", std::nullopt));
    EXPECT_TRUE(ui.hasEvent("d", "change", "apple"));
}

// An option shows its own children in place of its label and icons, and its "style" over the
// entry's look; an option whose style cannot be read keeps the menu's look.
TEST(Dropdown, OptionsShowTheirOwnChildrenAndStyle)
{
    UiFixture ui(QSize(420, 400));
    // Each option tries another way to look different: "a" has a child in its "content" slot, "b"
    // a style that can be read, and "c" a style that is not JSON next to a child in its
    // "leadingIcon" slot.
    ui.loadView({control("d", "dropdown", "v", {{"width", "240"}}, {"a", "b", "c"}),
                 control("a", "dropdownoption", "d", {{"key", "apple"}}, {"face"}),
                 slotted(control("face", "text", "a", {{"value", "Custom apple"}}), "content"),
                 control("b", "dropdownoption", "d",
                         {{"text", "Banana"}, {"style", R"({"bgcolor": "#ff0000"})"}}),
                 control("c", "dropdownoption", "d",
                         {{"text", "Cherry"}, {"style", "{not json"}}, {"lead"}),
                 slotted(control("lead", "icon", "c", {{"name", "eco"}}), "leadingIcon")});
    DropdownControl* d = dropdownOf(ui, "d");
    ASSERT_NE(d, nullptr);
    click(ui, ui.centerOf("d"));
    ASSERT_TRUE(d->isOpen());
    const std::vector<MenuItemBox*> shown = d->entries();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(isInside(ui.box("face"), shown[0]));
    // The child replaces the label, so the entry's own label box stays empty and the option's key
    // is not shown.
    EXPECT_EQ(shown[0]->labelBox()->fullText(), "");
    // "#ff0000" names no alpha and is read as opaque, hence the leading FF in 0xFFFF0000.
    EXPECT_EQ(shown[1]->look().container, std::optional<Color>(0xFFFF0000));
    EXPECT_TRUE(isInside(ui.box("lead"), shown[2]));
    EXPECT_EQ(shown[2]->labelBox()->fullText(), "Cherry");
    // The red of "b" must not carry over to "c", whose own style gives no colour.
    EXPECT_NE(shown[2]->look().container, std::optional<Color>(0xFFFF0000));
    // Choosing the option with its own face still gives its value.
    click(ui, entryPoint(shown[0]));
    // The value comes from the option's key; the child's text "Custom apple" is only what is
    // shown.
    EXPECT_EQ(d->value(), "apple");
}

TEST(Dropdown, ClassicSizesItsMenuAndArrow)
{
    UiFixture ui(QSize(420, 400));
    loadDropdown(ui,
                 {{"itemheight", "60"}, {"selecticonsize", "32"}, {"maxmenuheight", "120"},
                  {"borderradius", "12"}, {"selecticonenabledcolor", "#00ff00"}},
                 "dropdownm2");
    DropdownControl* d = dropdownOf(ui, "d");
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->arrowBox(), nullptr);
    // The attributes arrive as strings, and the arrow must hold them as a number and a colour.
    EXPECT_EQ(d->arrowBox()->iconSize(), 32);
    EXPECT_EQ(d->arrowBox()->color(), QColor(0, 255, 0));
    click(ui, ui.centerOf("d"));
    ASSERT_TRUE(d->isOpen());
    MenuPanel* panel = MenuLayer::existing(ui.window.get())->panel(0);
    // No attribute here asks for an elevation, so the 8 comes from the classic form itself. The
    // radius is the "borderradius" given above, applied to the menu's surface.
    EXPECT_EQ(panel->surface()->look().elevation, 8);
    EXPECT_EQ(panel->surface()->look().radius, 12);
    // Three entries of 60 would need 180, so the limit of 120 takes effect. The half pixel is
    // slack for rounding.
    EXPECT_LE(panel->height(), 120.5);
    // The limit shortens the panel and not its entries, which keep their full 60 each.
    for (MenuItemBox* entry : d->entries())
        EXPECT_NEAR(entry->height(), 60, 0.5);
}

TEST(Dropdown, Screenshots)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui(QSize(420, 360));
        ui.loadView({control("d", "dropdown", "v", {{"label", "Fruit"}, {"value", "apple"},
                                                    {"width", "240"}, {"leadingicon", "eco"}},
                             {"a", "b", "c"}),
                     control("a", "dropdownoption", "d", {{"key", "apple"}, {"text", "Apple"}}),
                     control("b", "dropdownoption", "d", {{"text", "Banana"}, {"disabled", "true"}}),
                     control("c", "dropdownoption", "d", {{"text", "Cherry"}})},
                    {{"thememode", mode}});
        // Taken before the click, as the same fixture is then used for the open picture.
        ui.screenshot(QStringLiteral("dropdown_closed_%1").arg(mode));
        click(ui, ui.centerOf("d"));
        // click() has already waited for the menu's motion, so the picture shows it fully open.
        const QImage open = ui.screenshot(QStringLiteral("dropdown_open_%1").arg(mode));
        EXPECT_FALSE(open.isNull());
        EXPECT_TRUE(dropdownOf(ui, "d")->isOpen());
    }
}

// The classic drop-down closed and open (its menu over the button, the chosen item in place),
// light and dark.
TEST(Dropdown, ClassicScreenshots)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui(QSize(420, 360));
        // Room above the field for the items before the chosen one.
        ui.loadView({control("spacer", "container", "v", {{"height", "120"}}),
                     control("d", "dropdownm2", "v",
                             {{"label", "Fruit"}, {"value", "cherry"}, {"width", "240"}},
                             {"a", "b", "c"}),
                     control("a", "text", "d", {{"key", "apple"}, {"text", "Apple"}}),
                     control("b", "text", "d", {{"text", "Banana"}, {"disabled", "true"}}),
                     control("c", "text", "d", {{"key", "cherry"}})},
                    {{"thememode", mode}});
        ui.screenshot(QStringLiteral("dropdownm2_closed_%1").arg(mode));
        click(ui, ui.centerOf("d"));
        DropdownControl* d = dropdownOf(ui, "d");
        ASSERT_TRUE(d->isOpen());
        ui.screenshot(QStringLiteral("dropdownm2_open_%1").arg(mode));
        // The menu opens over the field with the chosen item (the third) in its place.
        const std::vector<MenuItemBox*> shown = d->entries();
        // Checked before shown[2] is used below, since a shorter list would be read past its end.
        ASSERT_EQ(shown.size(), 3u);
        const QQuickItem* frame = d->decorationBox()->frame();
        // Compares the middle of the third entry with the middle of the field's frame, so the two
        // may differ in height and still line up. One pixel is allowed for rounding.
        EXPECT_NEAR(shown[2]->mapToScene(QPointF(0, shown[2]->height() / 2)).y(),
                    frame->mapToScene(QPointF(0, frame->height() / 2)).y(), 1);
    }
}

} // namespace
} // namespace zarn::testing
