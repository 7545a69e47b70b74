// The drop-downs: options, opening by pointer and keyboard, choosing, values from the program,
// filtering an editable one, the classic form's events, and the looks.

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>

#include "ui/controls/inputs/dropdown_control.h"
#include "ui/controls/inputs/text_editor_box.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/controls/text/text_box.h"
#include "ui/look/interaction_states.h"
#include "ui_fixture.h"

namespace zarn::testing {
namespace {

using nlohmann::ordered_json;

DropdownControl* dropdownOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    return host ? dynamic_cast<DropdownControl*>(host->element()) : nullptr;
}

QString shownText(UiFixture& ui, const std::string& id)
{
    DropdownControl* d = dropdownOf(ui, id);
    return d && d->editorBox() ? d->editorBox()->text() : QString();
}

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
    MenuLayer* layer = MenuLayer::existing(ui.window.get());
    ui.waitUntil([&] { return !layer || !layer->isAnimating(); });
}

QPoint entryPoint(MenuItemBox* entry)
{
    return entry->mapToScene(QPointF(20, entry->height() / 2)).toPoint();
}

// A drop-down "d" of type `type` with three options (the second disabled) and `attrs`.
void loadDropdown(UiFixture& ui, ordered_json attrs, const std::string& type = "dropdown")
{
    const std::string option = type == "dropdown" ? "dropdownoption" : "text";
    ui.loadView({control("d", type, "v", std::move(attrs), {"a", "b", "c"}),
                 control("a", option, "d", {{"key", "apple"}, {"text", "Apple"}}),
                 control("b", option, "d", {{"text", "Banana"}, {"disabled", "true"}}),
                 control("c", option, "d", {{"key", "cherry"}})});
}

TEST(Dropdown, OptionsTakeTheirValuesAndLabels)
{
    UiFixture ui;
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
    EXPECT_TRUE(d->isOpen());
    EXPECT_TRUE(ui.backend.states.empty());
    click(ui, entryPoint(d->entries()[2]));
    EXPECT_FALSE(d->isOpen());
    ASSERT_EQ(ui.backend.states.size(), 1u);
    EXPECT_EQ(ui.backend.states[0].second.find("value")->second, "cherry");
    EXPECT_TRUE(ui.hasEvent("d", "change", "cherry"));
    EXPECT_EQ(shownText(ui, "d"), "cherry");
}

TEST(Dropdown, KeyboardOpensMovesAndChooses)
{
    UiFixture ui(QSize(400, 400));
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
    QTest::keyClick(ui.window.get(), Qt::Key_Return);
    ui.settle();
    ui.waitUntil([&] { return !d->isOpen(); }, 3000);
    EXPECT_TRUE(ui.hasEvent("d", "change", "cherry"));
    EXPECT_FALSE(ui.hasEvent("d", "blur", std::nullopt)) << "after the choice";
    // Escape closes without a choice.
    QTest::keyClick(ui.window.get(), Qt::Key_Down);
    ui.settle();
    EXPECT_TRUE(d->isOpen());
    QTest::keyClick(ui.window.get(), Qt::Key_Escape);
    ui.waitUntil([&] { return !d->isOpen(); }, 3000);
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
    QTest::keyClick(ui.window.get(), 'a');
    ui.settle();
    EXPECT_TRUE(d->isOpen());
    EXPECT_EQ(entryLabels(d), (std::vector<QString>{"Apple", "Banana"}));
    QTest::keyClick(ui.window.get(), 'p');
    ui.settle();
    EXPECT_EQ(entryLabels(d), std::vector<QString>{"Apple"});
    // The typing stayed in the field while the menu showed.
    EXPECT_EQ(shownText(ui, "d"), "ap");
    EXPECT_TRUE(d->editorBox()->editor()->hasActiveFocus());
}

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
        ui.screenshot(QStringLiteral("dropdown_closed_%1").arg(mode));
        click(ui, ui.centerOf("d"));
        const QImage open = ui.screenshot(QStringLiteral("dropdown_open_%1").arg(mode));
        EXPECT_FALSE(open.isNull());
        EXPECT_TRUE(dropdownOf(ui, "d")->isOpen());
    }
}

} // namespace
} // namespace zarn::testing
