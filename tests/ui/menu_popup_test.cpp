// The pop-up menu button: opening by click and keyboard, the menu's surface and items from the
// tokens, choosing items (plain and checked), dividers and disabled items that cannot be chosen,
// dismissal by Escape and by a press outside that reaches nothing beneath, and screenshots.
#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "ui/controls/buttons/button_box.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/controls/menus/popup_menu_button_control.h"
#include "ui/controls/text/icon_box.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/paint/decorated_box_item.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::RecordedEvent;
using testing::UiFixture;

ordered_json control(const std::string& id, const std::string& type, const std::string& parent,
                     ordered_json attrs = ordered_json::object(),
                     std::vector<std::string> children = {})
{
    ordered_json out = {{"i", id}, {"t", type}, {"p", parent}, {"c", children}};
    for (auto it = attrs.begin(); it != attrs.end(); ++it)
        out[it.key()] = it.value();
    return out;
}

// A button "pm" with a plain item, a divider, a disabled item and a checked item, and an icon
// button "other" beside it.
std::vector<ordered_json> menuPage(ordered_json buttonAttrs = ordered_json::object())
{
    return {control("r", "row", "v", {}, {"pm", "other"}),
            control("pm", "popupmenubutton", "r", buttonAttrs, {"a", "b", "d", "c", "k"}),
            control("a", "popupmenuitem", "pm", {{"text", "Alpha"}, {"icon", "edit"}}),
            control("b", "popupmenuitem", "pm", {{"text", "Beta"}}),
            control("d", "popupmenuitem", "pm", {{"icon", "edit"}}),
            control("c", "popupmenuitem", "pm", {{"text", "Gamma"}, {"disabled", "true"}}),
            control("k", "popupmenuitem", "pm", {{"text", "Checked"}, {"checked", "true"}}),
            control("other", "iconbutton", "r", {{"icon", "add"}})};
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

MenuItemBox* item(UiFixture& ui, const std::string& id)
{
    return qobject_cast<MenuItemBox*>(ui.box(id));
}

std::vector<RecordedEvent> menuEvents(UiFixture& ui)
{
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& event : ui.backend.events)
        if (event.name != "focus" && event.name != "blur")
            out.push_back(event);
    return out;
}

void click(UiFixture& ui, QPoint at)
{
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
    ui.settle();
}

TEST(MenuPopup, OpensUnderTheTokensAndChoosesItems)
{
    const ColorScheme& s = defaultTheme(Brightness::light)->colorScheme;
    UiFixture ui({400, 400});
    ui.loadView(menuPage());
    EXPECT_EQ(ui.rectOf("pm").size(), QSizeF(40, 40));
    EXPECT_EQ(depth(ui), 0);
    EXPECT_EQ(ui.box("a")->window(), nullptr) << "closed menus keep their items out of the window";

    click(ui, ui.centerOf("pm"));
    ASSERT_EQ(depth(ui), 1);
    EXPECT_EQ(menuEvents(ui), (std::vector<RecordedEvent>{{"pm", "open", std::nullopt}}));
    MenuPanel* panel = layerOf(ui)->panel(0);
    const MenuSurfaceLook& look = panel->surface()->look();
    EXPECT_EQ(look.container, *s.surfaceContainer);
    EXPECT_EQ(look.radius, 10);
    EXPECT_EQ(look.elevation, 3);
    EXPECT_EQ(look.padding.top, 8);
    // Over the button ("over" is the default position), inside the window.
    EXPECT_EQ(panel->position(), ui.rectOf("pm").topLeft());
    // Items 48 high, the divider 16; every item as wide as the widest.
    EXPECT_EQ(ui.rectOf("a").height(), 48);
    EXPECT_EQ(ui.rectOf("d").height(), 16);
    EXPECT_TRUE(item(ui, "d")->isDivider());
    EXPECT_EQ(ui.rectOf("a").width(), ui.rectOf("k").width());
    EXPECT_EQ(ui.rectOf("b").top(), ui.rectOf("a").bottom());
    EXPECT_EQ(ui.rectOf("a").top(), panel->y() + 8);
    EXPECT_EQ(item(ui, "a")->look().content, *s.onSurface);
    EXPECT_EQ(item(ui, "c")->look().content, look::withOpacity(*s.onSurface, 0.3));
    EXPECT_TRUE(item(ui, "k")->checkBox()->isVisible());

    // The surface as painted: its container colour just inside the top edge.
    const QImage shot = ui.window->grabWindow();
    const QPoint inside = (panel->position() + QPointF(panel->width() / 2, 3)).toPoint();
    EXPECT_EQ(shot.pixel(inside), *s.surfaceContainer);
    EXPECT_EQ(item(ui, "b")->states().region()->cursor(), Qt::PointingHandCursor);
    EXPECT_FALSE(item(ui, "d")->states().region()->cursor().has_value());

    // Hover feedback on an item.
    QTest::mouseMove(ui.window.get(), ui.centerOf("b"));
    ui.settle();
    EXPECT_EQ(item(ui, "b")->look().stateLayer, look::withOpacity(*s.onSurface, 0.08));

    // Neither the divider nor the disabled item can be chosen; the menu stays.
    click(ui, ui.centerOf("d"));
    click(ui, ui.centerOf("c"));
    EXPECT_EQ(depth(ui), 1);
    EXPECT_EQ(menuEvents(ui).size(), 1u);

    // The second item: "click" on it, "select" on the button, the menu closes.
    click(ui, ui.centerOf("b"));
    EXPECT_EQ(depth(ui), 0);
    EXPECT_EQ(menuEvents(ui), (std::vector<RecordedEvent>{{"pm", "open", std::nullopt},
                                                          {"b", "click", std::nullopt},
                                                          {"pm", "select", "b"}}));

    // A checked item sends the opposite of its "checked".
    ui.backend.events.clear();
    click(ui, ui.centerOf("pm"));
    click(ui, ui.centerOf("k"));
    EXPECT_EQ(menuEvents(ui),
              (std::vector<RecordedEvent>{
                  {"pm", "open", std::nullopt}, {"k", "click", "false"}, {"pm", "select", "k"}}));
    ui.updateProps(ordered_json::array({{{"i", "k"}, {"checked", "false"}}}));
    ui.backend.events.clear();
    click(ui, ui.centerOf("pm"));
    EXPECT_FALSE(item(ui, "k")->checkBox()->icon().has_value()) << "unchecked keeps the room";
    EXPECT_TRUE(item(ui, "k")->checkBox()->isVisible());
    click(ui, ui.centerOf("k"));
    EXPECT_TRUE(ui.hasEvent("k", "click", "true"));
}

TEST(MenuPopup, EscapeAndOutsidePressesCancel)
{
    UiFixture ui({400, 400});
    ui.loadView(menuPage({{"menuposition", "under"}}));
    click(ui, ui.centerOf("pm"));
    ASSERT_EQ(depth(ui), 1);
    EXPECT_EQ(layerOf(ui)->panel(0)->y(), ui.rectOf("pm").bottom());
    QTest::keyClick(ui.window.get(), Qt::Key_Escape);
    ui.settle();
    EXPECT_EQ(depth(ui), 0);
    EXPECT_TRUE(ui.hasEvent("pm", "cancel", std::nullopt));

    // A press outside closes the menu and does not reach the button beneath.
    ui.backend.events.clear();
    click(ui, ui.centerOf("pm"));
    ASSERT_EQ(depth(ui), 1);
    const QPoint outside = ui.centerOf("other");
    ASSERT_FALSE(layerOf(ui)
                     ->panel(0)
                     ->mapRectToScene(QRectF(0, 0, layerOf(ui)->panel(0)->width(),
                                             layerOf(ui)->panel(0)->height()))
                     .contains(outside));
    click(ui, outside);
    EXPECT_EQ(depth(ui), 0);
    EXPECT_EQ(menuEvents(ui), (std::vector<RecordedEvent>{{"pm", "open", std::nullopt},
                                                          {"pm", "cancel", std::nullopt}}));
    // The next press reaches the page again.
    click(ui, outside);
    EXPECT_TRUE(ui.hasEvent("other", "click", std::nullopt));
}

TEST(MenuPopup, KeyboardOpensNavigatesAndChooses)
{
    UiFixture ui({400, 400});
    ui.loadView(menuPage());
    ui.updateProps(ordered_json::array({{{"i", "pm"}, {"focus", "1"}}}));
    auto* element = dynamic_cast<PopupMenuButtonControl*>(ui.host("pm")->element());
    ASSERT_TRUE(element);
    EXPECT_TRUE(element->buttonBox()->hasActiveFocus());
    QTest::keyClick(ui.window.get(), Qt::Key_Space);
    ui.settle();
    ASSERT_EQ(depth(ui), 1);
    EXPECT_TRUE(item(ui, "a")->hasActiveFocus()) << "opened from the keyboard: first item";
    EXPECT_TRUE(item(ui, "a")->look().focusRing.has_value());
    // Down skips the divider and the disabled item, and wraps.
    const std::vector<std::pair<Qt::Key, std::string>> steps = {
        {Qt::Key_Down, "b"}, {Qt::Key_Down, "k"}, {Qt::Key_Down, "a"},
        {Qt::Key_Up, "k"},   {Qt::Key_Up, "b"},   {Qt::Key_End, "k"}};
    for (const auto& [key, expected] : steps) {
        QTest::keyClick(ui.window.get(), key);
        ui.settle();
        EXPECT_TRUE(item(ui, expected)->hasActiveFocus()) << expected;
    }
    QTest::keyClick(ui.window.get(), Qt::Key_Return);
    ui.settle();
    EXPECT_EQ(depth(ui), 0);
    EXPECT_EQ(menuEvents(ui),
              (std::vector<RecordedEvent>{
                  {"pm", "open", std::nullopt}, {"k", "click", "false"}, {"pm", "select", "k"}}));
    EXPECT_TRUE(element->buttonBox()->hasActiveFocus()) << "focus returns to the button";

    // Tab closes an open menu as a dismissal.
    QTest::keyClick(ui.window.get(), Qt::Key_Return);
    ui.settle();
    ASSERT_EQ(depth(ui), 1);
    QTest::keyClick(ui.window.get(), Qt::Key_Tab);
    ui.settle();
    EXPECT_EQ(depth(ui), 0);
    EXPECT_TRUE(ui.hasEvent("pm", "cancel", std::nullopt));
}

TEST(MenuPopup, SizeConstraintsLimitTheMenu)
{
    UiFixture ui({400, 400});
    ui.loadView(menuPage({{"sizeconstraints", R"({"min_width": 220, "max_width": 240})"},
                          {"bgcolor", "#ffe0e0"},
                          {"shape", R"({"type": "roundedRectangle", "radius": 2})"}}));
    click(ui, ui.centerOf("pm"));
    ASSERT_EQ(depth(ui), 1);
    MenuPanel* panel = layerOf(ui)->panel(0);
    EXPECT_EQ(panel->width(), 220);
    EXPECT_EQ(ui.rectOf("a").width(), 220);
    EXPECT_EQ(panel->surface()->look().container, 0xFFFFE0E0u);
    EXPECT_EQ(panel->surface()->look().radius, 2);
}

// The item's attached Accessible object, read through its properties.
QObject* accessible(QQuickItem* item)
{
    for (QObject* child : item->children())
        if (QByteArrayView(child->metaObject()->className()) == "QQuickAccessibleAttached")
            return child;
    return nullptr;
}

TEST(MenuPopup, AccessibleRolesNamesAndCheckState)
{
    UiFixture ui({400, 400});
    ui.loadView(menuPage());
    auto* element = dynamic_cast<PopupMenuButtonControl*>(ui.host("pm")->element());
    ASSERT_TRUE(element);
    QObject* button = accessible(element->buttonBox());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->property("role").toInt(), int(QAccessible::ButtonMenu));
    EXPECT_EQ(button->property("name").toString(), "Show menu") << "the button's own tooltip text";
    click(ui, ui.centerOf("pm"));
    ASSERT_EQ(depth(ui), 1);
    QObject* menu = accessible(layerOf(ui)->panel(0)->surface());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->property("role").toInt(), int(QAccessible::PopupMenu));
    QObject* checked = accessible(item(ui, "k"));
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->property("role").toInt(), int(QAccessible::MenuItem));
    EXPECT_EQ(checked->property("name").toString(), "Checked");
    EXPECT_TRUE(checked->property("checkable").toBool());
    EXPECT_TRUE(checked->property("checked").toBool());
    EXPECT_FALSE(accessible(item(ui, "b"))->property("checkable").toBool());
    EXPECT_EQ(accessible(item(ui, "d"))->property("role").toInt(), int(QAccessible::Separator));
}

TEST(MenuPopup, WithoutItemsNothingOpens)
{
    UiFixture ui({300, 200});
    ui.loadView({control("pm", "popupmenubutton", "v", {{"tooltip", "More"}})});
    click(ui, ui.centerOf("pm"));
    EXPECT_EQ(depth(ui), 0);
    EXPECT_FALSE(ui.hasEvent("pm", "open", std::nullopt));
    auto* element = dynamic_cast<PopupMenuButtonControl*>(ui.host("pm")->element());
    ASSERT_TRUE(element);
    ASSERT_TRUE(accessible(element->buttonBox()));
    EXPECT_EQ(accessible(element->buttonBox())->property("name").toString(), "More");
}

TEST(MenuPopup, BadAttributesFallBackOrShowTheError)
{
    UiFixture ui({400, 400});
    ui.loadView({control("r", "row", "v", {}, {"pm", "bad"}),
                 control("pm", "popupmenubutton", "r",
                         {{"elevation", "abc"},
                          {"menuposition", "sideways"},
                          {"sizeconstraints", R"({"min_width": -5, "max_height": "x"})"}},
                         {"a"}),
                 control("a", "popupmenuitem", "pm", {{"text", "A"}, {"height", "-5"}}),
                 control("bad", "popupmenubutton", "r", {{"shape", "{not json"}}, {"b"}),
                 control("b", "popupmenuitem", "bad", {{"text", "B"}})});
    EXPECT_FALSE(ui.shownError("bad").first.isEmpty()) << "a malformed shape shows the error";
    click(ui, ui.centerOf("pm"));
    ASSERT_EQ(depth(ui), 1);
    MenuPanel* panel = layerOf(ui)->panel(0);
    EXPECT_EQ(panel->surface()->look().elevation, 3);
    EXPECT_EQ(panel->position(), ui.rectOf("pm").topLeft()) << "unknown position: over";
    EXPECT_EQ(ui.rectOf("a").height(), 48);
    EXPECT_GT(ui.rectOf("a").width(), 40);
    click(ui, ui.centerOf("a"));
    EXPECT_TRUE(ui.hasEvent("pm", "select", "a"));
}

TEST(MenuPopup, ContentFaceAndContentItems)
{
    UiFixture ui({400, 300});
    ui.loadView(
        {control("pm", "popupmenubutton", "v", {{"menuposition", "under"}}, {"face", "a", "b"}),
         {{"i", "face"},
          {"t", "text"},
          {"p", "pm"},
          {"n", "content"},
          {"c", ordered_json::array()},
          {"value", "Options"}},
         control("a", "popupmenuitem", "pm", {}, {"ac"}),
         {{"i", "ac"},
          {"t", "text"},
          {"p", "a"},
          {"n", "content"},
          {"c", ordered_json::array()},
          {"value", "Custom row"}},
         control("b", "popupmenuitem", "pm", {{"text", "Plain"}})});
    // The face is the content child, not an icon.
    EXPECT_TRUE(ui.rectOf("face").isValid());
    EXPECT_TRUE(ui.rectOf("pm").contains(ui.rectOf("face")));
    click(ui, ui.centerOf("face"));
    ASSERT_EQ(depth(ui), 1);
    EXPECT_FALSE(item(ui, "a")->isDivider()) << "content makes an item, not a divider";
    EXPECT_TRUE(ui.rectOf("a").contains(ui.rectOf("ac")));
    click(ui, ui.centerOf("ac"));
    EXPECT_TRUE(ui.hasEvent("a", "click", std::nullopt));
    EXPECT_TRUE(ui.hasEvent("pm", "select", "a"));
    EXPECT_EQ(depth(ui), 0);
}

TEST(MenuPopup, DisabledButtonDoesNotOpen)
{
    UiFixture ui({400, 400});
    ui.loadView(menuPage({{"disabled", "true"}}));
    click(ui, ui.centerOf("pm"));
    EXPECT_EQ(depth(ui), 0);
    EXPECT_TRUE(menuEvents(ui).empty());
}

TEST(MenuPopup, KeptInsideTheWindow)
{
    UiFixture ui({300, 200});
    ui.loadView({control("s", "stack", "v", {{"width", "300"}, {"height", "200"}}, {"pm"}),
                 control("pm", "popupmenubutton", "s",
                         {{"right", "0"}, {"bottom", "0"}, {"menuposition", "under"}}, {"a", "b"}),
                 control("a", "popupmenuitem", "pm", {{"text", "A long first item"}}),
                 control("b", "popupmenuitem", "pm", {{"text", "B"}})});
    ASSERT_GT(ui.rectOf("pm").top(), 100) << ui.rectOf("pm").top();
    click(ui, ui.centerOf("pm"));
    ASSERT_EQ(depth(ui), 1);
    MenuPanel* panel = layerOf(ui)->panel(0);
    const QRectF rect(panel->position(), QSizeF(panel->width(), panel->height()));
    EXPECT_TRUE(QRectF(0, 0, 300, 200).contains(rect)) << rect.x() << "," << rect.y();
    // It did not fit under the button, so it goes above it.
    EXPECT_EQ(rect.bottom(), ui.rectOf("pm").top());
    // A narrower window moves the open menu back inside.
    ui.window->resize(150, 200);
    ui.settle();
    EXPECT_LE(panel->x() + panel->width(), 150);
    EXPECT_GE(panel->x(), 0);
}

TEST(MenuPopup, ScreenshotOpenMenu)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({320, 360});
        ui.loadView(menuPage({{"menuposition", "under"}}));
        ui.updateProps(ordered_json::array({{{"i", "page"}, {"thememode", mode}}}));
        click(ui, ui.centerOf("pm"));
        QTest::mouseMove(ui.window.get(), ui.centerOf("b"));
        ui.settle();
        EXPECT_FALSE(ui.screenshot(QString("menu_popup_") + mode).isNull());
    }
}

} // namespace
} // namespace zarn
