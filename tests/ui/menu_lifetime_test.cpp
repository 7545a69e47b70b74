// Open menus whose control goes away: removed, taken away by a route change, dropped by its
// parent's rebuild, turned into another type, or gone with a new registration; and closing in
// every order (the menu first, the control first, the window first). Nothing may crash, and no
// closing callback may reach a control that is gone.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/controls/menus/menu_popup.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::RecordedEvent;
using testing::UiFixture;

using testing::control;

ordered_json text(const std::string& id, const std::string& parent, const std::string& value,
                  const std::string& slot = "content")
{
    ordered_json record = control(id, "text", parent, {{"value", value}});
    record["n"] = slot;
    return record;
}

ordered_json inSlot(ordered_json record, const std::string& slot)
{
    record["n"] = slot;
    return record;
}

const ordered_json kGated = {{"onopen", "true"}, {"onclose", "true"}};

// A pop-up menu button "pm" in a row, and a menu bar "mb" with File (New, Recent > Old).
std::vector<ordered_json> menusPage()
{
    return {
        control("r", "row", "v", {}, {"pm", "other"}),
        control("pm", "popupmenubutton", "r", {}, {"a", "b"}),
        control("a", "popupmenuitem", "pm", {{"text", "Alpha"}}),
        control("b", "popupmenuitem", "pm", {{"text", "Beta"}}),
        control("other", "iconbutton", "r", {{"icon", "add"}}),
        control("mb", "menubar", "v", {}, {"file"}),
        control("file", "submenubutton", "mb", kGated, {"tf", "new", "recent"}),
        text("tf", "file", "File"),
        inSlot(control("new", "menuitembutton", "file", {}, {"tn"}), "controls"),
        text("tn", "new", "New"),
        inSlot(control("recent", "submenubutton", "file", kGated, {"tr", "old"}), "controls"),
        text("tr", "recent", "Recent"),
        inSlot(control("old", "menuitembutton", "recent", {}, {"to"}), "controls"),
        text("to", "old", "old.txt"),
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

void click(UiFixture& ui, QPoint at)
{
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
    ui.settle();
}

void send(UiFixture& ui, const ordered_json& message)
{
    ui.send(message.dump());
}

void addControls(UiFixture& ui, const std::vector<ordered_json>& records)
{
    send(ui, {{"action", "addPageControls"},
              {"payload", {{"controls", records}, {"trimIDs", ordered_json::array()}}}});
}

// The menus that are open, and which control's going away is tested.
struct MenuCase {
    const char* name;
    // The entries that open the menus, in order.
    std::vector<std::string> opens;
    // The control that goes away, and the menus still open once it has.
    std::string removed;
    int depthAfter;
};

void PrintTo(const MenuCase& menu, std::ostream* out)
{
    *out << menu.name;
}

const MenuCase kMenuCases[] = {
    {"popup", {"pm"}, "pm", 0},
    {"bar", {"file"}, "mb", 0},
    {"submenu", {"file", "recent"}, "recent", 1},
};

void openMenus(UiFixture& ui, const MenuCase& menu)
{
    // A click opens the first; a submenu inside a menu opens on hover (a click would toggle it
    // shut again).
    for (const std::string& id : menu.opens) {
        // Entries take the pointer once their menu has grown open.
        ASSERT_TRUE(ui.waitUntil([&] { return !layerOf(ui) || !layerOf(ui)->isAnimating(); }));
        if (depth(ui) == 0) {
            click(ui, ui.centerOf(id));
        } else {
            QTest::mouseMove(ui.window.get(), ui.centerOf(id));
            ui.settle();
        }
    }
    ASSERT_EQ(depth(ui), static_cast<int>(menu.opens.size()));
}

// Waits until the control's host is gone (a leaving view keeps its controls while it goes).
void waitGone(UiFixture& ui, const std::string& id)
{
    ASSERT_TRUE(ui.waitUntil([&] { return ui.host(id) == nullptr; })) << id << " stays";
}

ordered_json recordOf(const std::string& id)
{
    for (const ordered_json& record : menusPage())
        if (record["i"] == id)
            return record;
    return nullptr;
}

// Whether `id` lies below `ancestor` in the page of menusPage.
bool inside(const std::string& id, const std::string& ancestor)
{
    for (ordered_json record = recordOf(id); !record.is_null();
         record = recordOf(record["p"].get<std::string>()))
        if (record["p"] == ancestor)
            return true;
    return false;
}

// The records below `id` (the view "v" included), parents before their children.
std::vector<ordered_json> subtree(const std::string& id)
{
    std::vector<ordered_json> out;
    for (const ordered_json& record : menusPage())
        if (inside(record["i"], id))
            out.push_back(record);
    return out;
}

// How the control goes.
enum class Removal { removeControl, routeChange, parentRebuild, typeChange, reRegistration };

void removeControl(UiFixture& ui, const std::string& id, Removal removal)
{
    switch (removal) {
    case Removal::removeControl:
        send(ui, {{"action", "removeControl"}, {"payload", {{"ids", {id}}}}});
        break;
    case Removal::routeChange:
        // The Python side answers a new route with a new view in place of the old one.
        ui.updateProps(ordered_json::array({{{"i", "page"}, {"route", "/other"}}}));
        send(ui, {{"action", "addPageControls"},
                  {"payload",
                   {{"controls",
                     {control("page", "page", "", {{"route", "/other"}}, {"v2"}),
                      control("v2", "view", "page", {{"route", "/other"}}, {"t2"}),
                      text("t2", "v2", "Other page")}},
                    {"trimIDs", {"v"}}}}});
        break;
    case Removal::parentRebuild: {
        // The Python side rebuilds the parent: its children are replaced by those it keeps.
        const std::string parent = recordOf(id)["p"];
        ordered_json kept = ordered_json::array();
        for (const ordered_json& record : subtree(parent))
            if (record["i"] != id && !inside(record["i"], id))
                kept.push_back(record);
        send(ui, {{"action", "replacePageControls"},
                  {"payload", {{"ids", {parent}}, {"controls", kept}, {"remove", false}}}});
        break;
    }
    case Removal::typeChange: {
        ordered_json record = recordOf(id);
        record["t"] = "text";
        record["value"] = "no longer a menu";
        addControls(ui, {record});
        break;
    }
    case Removal::reRegistration:
        ui.loadView({text("t", "v", "A new session")});
        break;
    }
    // A type change keeps the control, with another element.
    if (removal != Removal::typeChange)
        waitGone(ui, id);
}

// What the test does after the control went.
enum class Then { escape, clickOutside, closeWindow };

void finish(UiFixture& ui, Then then)
{
    switch (then) {
    case Then::escape:
        QTest::keyClick(ui.window.get(), Qt::Key_Escape);
        ui.settle();
        QTest::keyClick(ui.window.get(), Qt::Key_Escape);
        ui.settle();
        break;
    case Then::clickOutside:
        click(ui, {390, 290});
        click(ui, {390, 290});
        break;
    case Then::closeWindow:
        // The window goes with the application still mounted in it.
        ui.window.reset();
        ui.main = nullptr;
        return;
    }
    EXPECT_EQ(depth(ui), 0);
}

// The closing events ("cancel", "close") sent since `from`: a menu whose control went closes
// without them.
std::vector<RecordedEvent> closingEvents(UiFixture& ui, std::size_t from)
{
    std::vector<RecordedEvent> out;
    for (std::size_t i = from; i < ui.backend.events.size(); ++i) {
        const RecordedEvent& event = ui.backend.events[i];
        if (event.name == "cancel" || event.name == "close")
            out.push_back(event);
    }
    return out;
}

struct LifetimeCase {
    MenuCase menu;
    Removal removal;
    Then then;
};

void PrintTo(const LifetimeCase& c, std::ostream* out)
{
    *out << c.menu.name << " " << int(c.removal) << " " << int(c.then);
}

std::string caseName(const ::testing::TestParamInfo<LifetimeCase>& info)
{
    static const char* removals[] = {"Removed", "RouteChange", "ParentRebuild", "TypeChange",
                                     "ReRegistration"};
    static const char* thens[] = {"ThenEscape", "ThenClickOutside", "ThenCloseWindow"};
    return std::string(info.param.menu.name) + removals[int(info.param.removal)] +
           thens[int(info.param.then)];
}

std::vector<LifetimeCase> lifetimeCases()
{
    std::vector<LifetimeCase> out;
    for (const MenuCase& menu : kMenuCases)
        for (Removal removal : {Removal::removeControl, Removal::routeChange,
                                Removal::parentRebuild, Removal::typeChange,
                                Removal::reRegistration})
            for (Then then : {Then::escape, Then::clickOutside, Then::closeWindow})
                out.push_back({menu, removal, then});
    return out;
}

class MenuControlGoesFirst : public ::testing::TestWithParam<LifetimeCase> {};

TEST_P(MenuControlGoesFirst, ClosesItsMenusAndNothingReachesIt)
{
    const LifetimeCase& c = GetParam();
    UiFixture ui({400, 300});
    ui.loadView(menusPage());
    openMenus(ui, c.menu);
    const std::size_t before = ui.backend.events.size();

    removeControl(ui, c.menu.removed, c.removal);
    // A route change or a new registration takes every menu of the old page with it.
    const bool wholePage = c.removal == Removal::routeChange ||
                           c.removal == Removal::reRegistration;
    EXPECT_EQ(depth(ui), wholePage ? 0 : c.menu.depthAfter);
    EXPECT_EQ(closingEvents(ui, before), std::vector<RecordedEvent>{});
    finish(ui, c.then);
}

INSTANTIATE_TEST_SUITE_P(Orders, MenuControlGoesFirst, ::testing::ValuesIn(lifetimeCases()),
                         caseName);

class MenuClosesFirst : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuClosesFirst, ThenTheControlThenTheWindow)
{
    const MenuCase& menu = GetParam();
    UiFixture ui({400, 300});
    ui.loadView(menusPage());
    openMenus(ui, menu);
    QTest::keyClick(ui.window.get(), Qt::Key_Escape);
    click(ui, {390, 290});
    ASSERT_EQ(depth(ui), 0);
    send(ui, {{"action", "removeControl"}, {"payload", {{"ids", {menu.removed}}}}});
    waitGone(ui, menu.removed);
    ui.window.reset();
    ui.main = nullptr;
}

TEST_P(MenuClosesFirst, WindowGoesWhileTheMenuIsOpen)
{
    const MenuCase& menu = GetParam();
    UiFixture ui({400, 300});
    ui.loadView(menusPage());
    openMenus(ui, menu);
    ui.window.reset();
    ui.main = nullptr;
    EXPECT_EQ(ui.host(menu.removed), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Orders, MenuClosesFirst, ::testing::ValuesIn(kMenuCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A pop-up menu's items that another element takes over once the button has changed type no
// longer choose through the button that is gone.
TEST(MenuLifetime, ItemsOutlivingTheirButtonChooseNothing)
{
    UiFixture ui({400, 300});
    ui.loadView({control("pm", "popupmenubutton", "v", {}, {"a"}),
                 control("a", "popupmenuitem", "pm", {{"text", "Alpha"}})});
    click(ui, ui.centerOf("pm"));
    ASSERT_EQ(depth(ui), 1);
    addControls(ui, {control("pm", "column", "v", {}, {"a"})});
    EXPECT_EQ(depth(ui), 0);
    ASSERT_NE(ui.box("a"), nullptr);
    const std::size_t before = ui.backend.events.size();
    click(ui, ui.centerOf("a"));
    QTest::keyClick(ui.window.get(), Qt::Key_Escape);
    ui.settle();
    for (std::size_t i = before; i < ui.backend.events.size(); ++i)
        EXPECT_NE(ui.backend.events[i].name, "select");
}

} // namespace
} // namespace zarn
