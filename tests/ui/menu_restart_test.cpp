// Open menus when the application registers again and sends a fresh tree (the app restarted):
// a menu whose control is gone or replaced by another control closes, and one whose control
// stays shows the items of the fresh tree, never the old ones.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/controls/menus/menu_popup.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::control;
using testing::slotted;
using testing::UiFixture;

ordered_json label(const std::string& id, const std::string& parent, const std::string& value)
{
    return slotted(control(id, "text", parent, {{"value", value}}), "content");
}

// A pop-up menu button "pm" with the items `items`.
std::vector<ordered_json> popupPage(const std::vector<std::string>& items)
{
    std::vector<ordered_json> out = {control("pm", "popupmenubutton", "v", {}, items)};
    for (const std::string& id : items)
        out.push_back(control(id, "popupmenuitem", "pm", {{"text", id}}));
    return out;
}

// A menu bar "mb" whose entry "file" opens a menu of `items` (menu item buttons) and a submenu
// "more" with one item "deep".
std::vector<ordered_json> barPage(const std::vector<std::string>& items)
{
    std::vector<std::string> entries = {"tf"};
    entries.insert(entries.end(), items.begin(), items.end());
    entries.push_back("more");
    std::vector<ordered_json> out = {control("mb", "menubar", "v", {}, {"file"}),
                                     control("file", "submenubutton", "mb", {}, entries),
                                     label("tf", "file", "File")};
    for (const std::string& id : items) {
        out.push_back(slotted(control(id, "menuitembutton", "file", {}, {"t" + id}), "controls"));
        out.push_back(label("t" + id, id, id));
    }
    out.push_back(slotted(control("more", "submenubutton", "file", {}, {"tm", "deep"}), "controls"));
    out.push_back(label("tm", "more", "More"));
    out.push_back(slotted(control("deep", "menuitembutton", "more", {}, {"td"}), "controls"));
    out.push_back(label("td", "deep", "Deep"));
    return out;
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

// Opens the menu of `id`: a click on the bar or the button, the pointer resting on an entry of
// an open menu.
void openMenuOf(UiFixture& ui, const std::string& id)
{
    if (depth(ui) == 0)
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf(id));
    else
        QTest::mouseMove(ui.window.get(), ui.centerOf(id));
    ui.settle();
    ASSERT_TRUE(ui.waitUntil([&] { return !layerOf(ui) || !layerOf(ui)->isAnimating(); }));
}

// The boxes of the controls `ids` as they are now.
std::vector<layout::RenderBox*> boxes(UiFixture& ui, const std::vector<std::string>& ids)
{
    std::vector<layout::RenderBox*> out;
    for (const std::string& id : ids)
        out.push_back(ui.box(id));
    return out;
}

struct RestartCase {
    const char* name;
    std::vector<ordered_json> before;
    std::vector<std::string> open;  // whose menus are opened in turn
    std::vector<ordered_json> after; // the fresh tree
    // The menus still open afterwards, by level: the ids of their entries in the fresh tree.
    std::vector<std::vector<std::string>> shown;
};

TEST(MenuRestart, AFreshTreeClosesMenusOfGoneOrReplacedControls)
{
    std::vector<ordered_json> replacedButton = {control("pm", "text", "v", {{"value", "pm"}})};
    std::vector<ordered_json> replacedEntry = barPage({"new"});
    replacedEntry[1] = control("file", "menuitembutton", "mb", {}, {"tf"});
    replacedEntry.resize(3);
    const std::vector<RestartCase> cases = {
        {"pop-up button gone", popupPage({"a", "b"}), {"pm"}, {control("x", "text", "v")}, {}},
        {"pop-up button replaced", popupPage({"a", "b"}), {"pm"}, replacedButton, {}},
        {"pop-up button stays", popupPage({"a", "b"}), {"pm"}, popupPage({"c"}), {{"c"}}},
        {"menu bar gone", barPage({"new"}), {"file", "more"}, {control("x", "text", "v")}, {}},
        {"bar entry replaced", barPage({"new"}), {"file", "more"}, replacedEntry, {}},
        {"bar entries stay", barPage({"new", "open"}), {"file"}, barPage({"save"}),
         {{"save", "more"}}},
    };
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui({500, 400});
        ui.loadView(c.before);
        for (const std::string& id : c.open)
            openMenuOf(ui, id);
        ASSERT_EQ(depth(ui), int(c.open.size()));

        ui.loadView(c.after);
        ASSERT_TRUE(ui.waitUntil([&] { return !layerOf(ui)->isAnimating(); }));
        ASSERT_EQ(depth(ui), int(c.shown.size()));
        for (size_t level = 0; level < c.shown.size(); ++level)
            EXPECT_EQ(layerOf(ui)->panel(int(level))->surface()->entries(), boxes(ui, c.shown[level]));
    }
}

} // namespace
} // namespace zarn
