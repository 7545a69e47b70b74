// The menu bar with submenu and menu item buttons: submenus opening on click, on hover once a
// menu is open, nested submenus beside their entry, the gated events, choosing an item closing
// every menu, keyboard navigation along the bar and through the menus, the error element of an
// empty bar, and screenshots.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/controls/menus/menu_bar_control.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/controls/text/icon_box.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::RecordedEvent;
using testing::UiFixture;

using testing::control;
using testing::slotted;

ordered_json text(const std::string& id, const std::string& parent, const std::string& value,
                  const std::string& slot = "content")
{
    return {
        {"i", id},       {"t", "text"}, {"p", parent}, {"n", slot}, {"c", ordered_json::array()},
        {"value", value}};
}

const ordered_json kGated = {{"onopen", "true"}, {"onclose", "true"}, {"onhover", "true"}};

// File (New, Recent > r1, r2), Edit (Undo, a disabled Redo), and a Help item on the bar.
std::vector<ordered_json> barPage()
{
    return {
        control("mb", "menubar", "v", {}, {"file", "edit", "help"}),
        control("file", "submenubutton", "mb", kGated, {"tf", "new", "recent"}),
        text("tf", "file", "File"),
        slotted(control("new", "menuitembutton", "file", {{"onclick", "true"}}, {"tn", "ln"}),
                "controls"),
        text("tn", "new", "New"),
        slotted(control("ln", "icon", "new", {{"name", "add"}}), "leading"),
        slotted(control("recent", "submenubutton", "file", kGated, {"tr", "r1", "r2"}), "controls"),
        text("tr", "recent", "Recent"),
        slotted(control("r1", "menuitembutton", "recent", {{"onclick", "true"}}, {"t1"}),
                "controls"),
        text("t1", "r1", "notes.txt"),
        slotted(control("r2", "menuitembutton", "recent", {{"onclick", "true"}}, {"t2"}),
                "controls"),
        text("t2", "r2", "plan.txt"),
        control("edit", "submenubutton", "mb", kGated, {"te", "undo", "redo"}),
        text("te", "edit", "Edit"),
        slotted(control("undo", "menuitembutton", "edit", {{"onclick", "true"}}, {"tu"}),
                "controls"),
        text("tu", "undo", "Undo"),
        slotted(control("redo", "menuitembutton", "edit",
                        {{"onclick", "true"}, {"disabled", "true"}, {"onhover", "true"}}, {"tx"}),
                "controls"),
        text("tx", "redo", "Redo"),
        control("help", "menuitembutton", "mb", {{"onclick", "true"}}, {"th"}),
        text("th", "help", "Help"),
    };
}

MenuLayer* layerOf(UiFixture& ui)
{
    return MenuLayer::existing(ui.window.get());
}

int depth(UiFixture& ui)
{
    MenuLayer* layer = layerOf(ui);
    return layer ? layer->depth() : 0;
}

// The level whose menu the entry `id` opened, or -1.
int openLevel(UiFixture& ui, const std::string& id)
{
    MenuLayer* layer = layerOf(ui);
    return layer ? layer->levelOfAnchor(ui.box(id)) : -1;
}

bool focused(UiFixture& ui, const std::string& id)
{
    return ui.box(id) && ui.box(id)->hasActiveFocus();
}

std::vector<RecordedEvent> menuEvents(UiFixture& ui)
{
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& event : ui.backend.events)
        if (event.name != "focus" && event.name != "blur" && event.name != "hover")
            out.push_back(event);
    return out;
}

void click(UiFixture& ui, QPoint at)
{
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
    ui.settle();
}

void hover(UiFixture& ui, QPoint at)
{
    QTest::mouseMove(ui.window.get(), at);
    ui.settle();
}

void key(UiFixture& ui, Qt::Key k)
{
    QTest::keyClick(ui.window.get(), k);
    ui.settle();
}

// Lets every open or closing menu finish its motion.
void finishMotion(UiFixture& ui)
{
    ASSERT_TRUE(ui.waitUntil([&] { return !layerOf(ui) || !layerOf(ui)->isAnimating(); }));
}

TEST(MenuBar, SubmenusOpenOnClickAndHoverAndClose)
{
    UiFixture ui({500, 400});
    ui.loadView(barPage());
    // Entries side by side, equally tall.
    EXPECT_EQ(ui.rectOf("file").top(), ui.rectOf("edit").top());
    EXPECT_EQ(ui.rectOf("file").right(), ui.rectOf("edit").left());
    EXPECT_EQ(ui.rectOf("file").height(), 48);
    EXPECT_FALSE(qobject_cast<MenuItemBox*>(ui.box("file"))->arrowBox()->isVisible());

    // Hover alone opens nothing while no menu is open.
    hover(ui, ui.centerOf("edit"));
    EXPECT_EQ(depth(ui), 0);
    EXPECT_TRUE(ui.hasEvent("edit", "hover", "true"));

    click(ui, ui.centerOf("file"));
    ASSERT_EQ(openLevel(ui, "file"), 0);
    EXPECT_EQ(ui.rectOf("new").top(), ui.rectOf("file").bottom() + 8);
    EXPECT_EQ(ui.rectOf("new").left(), ui.rectOf("file").left());
    // A submenu entry inside a menu shows its arrow.
    EXPECT_TRUE(qobject_cast<MenuItemBox*>(ui.box("recent"))->arrowBox()->isVisible());

    // The entry whose menu is open stays highlighted with the pointer elsewhere.
    hover(ui, ui.centerOf("new"));
    const ColorScheme& s = defaultTheme(Brightness::light)->colorScheme;
    EXPECT_EQ(qobject_cast<MenuItemBox*>(ui.box("file"))->look().stateLayer,
              look::withOpacity(*s.onSurface, 0.08));

    // Once a menu is open, hovering another bar entry switches to its menu.
    hover(ui, ui.centerOf("edit"));
    EXPECT_EQ(openLevel(ui, "file"), -1);
    EXPECT_EQ(openLevel(ui, "edit"), 0);
    // Clicking the open entry closes its menu.
    click(ui, ui.centerOf("edit"));
    EXPECT_EQ(depth(ui), 0);
    EXPECT_EQ(menuEvents(ui), (std::vector<RecordedEvent>{{"file", "open", std::nullopt},
                                                          {"file", "close", std::nullopt},
                                                          {"edit", "open", std::nullopt},
                                                          {"edit", "close", std::nullopt}}));

    // A nested submenu opens beside its entry on hover; choosing an item closes everything.
    ui.backend.events.clear();
    click(ui, ui.centerOf("file"));
    finishMotion(ui);
    hover(ui, ui.centerOf("recent"));
    ASSERT_EQ(openLevel(ui, "recent"), 1);
    EXPECT_EQ(ui.rectOf("r1").left(), ui.rectOf("recent").right());
    EXPECT_EQ(ui.rectOf("r1").top(), ui.rectOf("recent").top());
    // Hovering a plain item of the outer menu closes the nested one.
    hover(ui, ui.centerOf("new"));
    EXPECT_EQ(openLevel(ui, "recent"), -1);
    EXPECT_EQ(openLevel(ui, "file"), 0);
    EXPECT_TRUE(focused(ui, "new")) << "focusOnHover";
    hover(ui, ui.centerOf("recent"));
    finishMotion(ui);
    click(ui, ui.centerOf("r2"));
    EXPECT_EQ(depth(ui), 0);
    EXPECT_EQ(menuEvents(ui), (std::vector<RecordedEvent>{{"file", "open", std::nullopt},
                                                          {"recent", "open", std::nullopt},
                                                          {"recent", "close", std::nullopt},
                                                          {"recent", "open", std::nullopt},
                                                          {"recent", "close", std::nullopt},
                                                          {"file", "close", std::nullopt},
                                                          {"r2", "click", std::nullopt}}));
}

TEST(MenuBar, OutsidePressClosesAndDisabledEntriesStayQuiet)
{
    UiFixture ui({500, 400});
    ui.loadView(barPage());
    click(ui, ui.centerOf("edit"));
    ASSERT_EQ(depth(ui), 1);
    // The disabled item: no click, no hover, the menu stays.
    ui.backend.events.clear();
    hover(ui, ui.centerOf("redo"));
    click(ui, ui.centerOf("redo"));
    EXPECT_EQ(depth(ui), 1);
    EXPECT_TRUE(ui.backend.events.empty() ||
                std::none_of(ui.backend.events.begin(), ui.backend.events.end(),
                             [](const RecordedEvent& e) { return e.target == "redo"; }));
    click(ui, QPoint(450, 350));
    EXPECT_EQ(depth(ui), 0);
    EXPECT_TRUE(ui.hasEvent("edit", "close", std::nullopt));

    // A disabled submenu button opens nothing and sends nothing.
    ui.updateProps(ordered_json::array({{{"i", "file"}, {"disabled", "true"}}}));
    ui.backend.events.clear();
    click(ui, ui.centerOf("file"));
    EXPECT_EQ(depth(ui), 0);
    EXPECT_TRUE(menuEvents(ui).empty());
    // The bar's plain item still works and "closeOnClick" does not matter outside a menu.
    click(ui, ui.centerOf("help"));
    EXPECT_TRUE(ui.hasEvent("help", "click", std::nullopt));
}

TEST(MenuBar, KeyboardWalksTheBarAndTheMenus)
{
    UiFixture ui({500, 400});
    ui.loadView(barPage());
    ui.updateProps(ordered_json::array({{{"i", "file"}, {"focus", "1"}}}));
    ASSERT_TRUE(focused(ui, "file"));
    // Tab goes through the bar's entries, not into the closed menus.
    key(ui, Qt::Key_Tab);
    EXPECT_TRUE(focused(ui, "edit"));
    key(ui, Qt::Key_Tab);
    EXPECT_TRUE(focused(ui, "help"));
    QTest::keyClick(ui.window.get(), Qt::Key_Tab, Qt::ShiftModifier);
    ui.settle();
    EXPECT_TRUE(focused(ui, "edit"));
    key(ui, Qt::Key_Left);
    EXPECT_TRUE(focused(ui, "file"));
    // Along the bar without a menu.
    key(ui, Qt::Key_Right);
    EXPECT_TRUE(focused(ui, "edit"));
    key(ui, Qt::Key_Left);
    EXPECT_TRUE(focused(ui, "file"));
    // Down opens the menu with its first entry focused.
    key(ui, Qt::Key_Down);
    ASSERT_EQ(openLevel(ui, "file"), 0);
    EXPECT_TRUE(focused(ui, "new"));
    // Right on a plain entry steps to the next bar entry's menu; Left comes back.
    key(ui, Qt::Key_Right);
    EXPECT_EQ(openLevel(ui, "edit"), 0);
    EXPECT_TRUE(focused(ui, "undo"));
    key(ui, Qt::Key_Down);
    EXPECT_TRUE(focused(ui, "undo")) << "the disabled entry is skipped";
    key(ui, Qt::Key_Left);
    EXPECT_EQ(openLevel(ui, "file"), 0);
    key(ui, Qt::Key_Down);
    EXPECT_TRUE(focused(ui, "recent"));
    // Right opens the submenu, Escape closes one level at a time.
    key(ui, Qt::Key_Right);
    ASSERT_EQ(openLevel(ui, "recent"), 1);
    EXPECT_TRUE(focused(ui, "r1"));
    key(ui, Qt::Key_Escape);
    EXPECT_EQ(depth(ui), 1);
    EXPECT_TRUE(focused(ui, "recent"));
    key(ui, Qt::Key_Right);
    key(ui, Qt::Key_Left);
    EXPECT_EQ(depth(ui), 1) << "Left closes a submenu";
    key(ui, Qt::Key_Escape);
    EXPECT_EQ(depth(ui), 0);
    EXPECT_TRUE(focused(ui, "file"));
    // Enter on a menu item chooses it.
    key(ui, Qt::Key_Down);
    ui.backend.events.clear();
    key(ui, Qt::Key_Return);
    EXPECT_EQ(depth(ui), 0);
    EXPECT_TRUE(ui.hasEvent("new", "click", std::nullopt));
}

TEST(MenuBar, EmptyBarShowsTheError)
{
    UiFixture ui({300, 200});
    ui.loadView({control("mb", "menubar", "v", {}, {"x"}),
                 control("x", "submenubutton", "mb", {{"visible", "false"}})});
    EXPECT_EQ(ui.shownError("mb").first.toStdString(),
              "MenuBar must have at minimum one visible child control");
}

TEST(MenuBar, MenuStyleAndOffset)
{
    UiFixture ui({500, 400});
    std::vector<ordered_json> page = barPage();
    for (ordered_json& record : page)
        if (record["i"] == "file") {
            record["menustyle"] =
                R"({"bgcolor": "#ffeeee", "shape": {"": {"type": "roundedRectangle", "radius": 12}}})";
            record["alignmentoffset"] = "[10, 4]";
        }
    ui.loadView(page);
    EXPECT_EQ(ui.shownError("file").second.toStdString(), "");
    ASSERT_TRUE(qobject_cast<MenuItemBox*>(ui.box("file")));
    click(ui, ui.centerOf("file"));
    ASSERT_EQ(depth(ui), 1);
    MenuPanel* panel = layerOf(ui)->panel(0);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->surface()->look().container, 0xFFFFEEEEu);
    EXPECT_EQ(panel->surface()->look().radius, 12);
    EXPECT_EQ(panel->position(), ui.rectOf("file").bottomLeft() + QPointF(10, 4));
}

TEST(MenuBar, ScreenshotOpenSubmenu)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({520, 320});
        ui.loadView(barPage());
        ui.updateProps(ordered_json::array({{{"i", "page"}, {"thememode", mode}}}));
        click(ui, ui.centerOf("file"));
        hover(ui, ui.centerOf("recent"));
        hover(ui, ui.centerOf("r1"));
        finishMotion(ui);
        EXPECT_FALSE(ui.screenshot(QString("menu_bar_") + mode).isNull());
    }
}

TEST(MenuBar, RightToLeftBarAndSubmenus)
{
    UiFixture ui({520, 320});
    // The bar sits in a right-to-left row, at the window's right edge, and takes its direction.
    std::vector<ordered_json> page = barPage();
    page.front()["p"] = "rr";
    page.insert(page.begin(), control("rr", "row", "v", {{"rtl", "true"}}, {"mb"}));
    ui.loadView(page);
    EXPECT_GE(ui.rectOf("file").right(), 500);
    // The bar lists its entries from the right edge.
    EXPECT_GT(ui.rectOf("file").left(), ui.rectOf("edit").left());
    EXPECT_GT(ui.rectOf("edit").left(), ui.rectOf("help").left());
    click(ui, ui.centerOf("file"));
    ASSERT_EQ(depth(ui), 1);
    finishMotion(ui);
    // The menu lines up with its entry's right edge; rows mirrored, the arrow at the left.
    MenuPanel* panel = layerOf(ui)->panel(0);
    EXPECT_EQ(panel->x() + panel->width(), ui.rectOf("file").right());
    auto* recent = qobject_cast<MenuItemBox*>(ui.box("recent"));
    ASSERT_TRUE(recent);
    EXPECT_TRUE(recent->isRightToLeft());
    EXPECT_LT(recent->arrowBox()->x(), recent->width() / 2);
    EXPECT_GT(ui.rectOf("ln").left(), ui.rectOf("tn").left()) << "leading icon on the right";
    // The submenu opens to the left.
    hover(ui, ui.centerOf("recent"));
    ASSERT_EQ(depth(ui), 2);
    finishMotion(ui);
    EXPECT_LE(layerOf(ui)->panel(1)->x() + layerOf(ui)->panel(1)->width(), panel->x() + 1);
    EXPECT_FALSE(ui.screenshot("menu_bar_rtl").isNull());
}

} // namespace
} // namespace zarn
