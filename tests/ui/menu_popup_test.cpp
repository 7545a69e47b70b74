// The pop-up menu button: opening by click and keyboard, the menu's surface and items from the
// tokens, choosing items (plain and checked), dividers and disabled items that cannot be chosen,
// dismissal by Escape and by a press outside that reaches nothing beneath, and screenshots.
#include <gtest/gtest.h>

#include <QtCore/QAnimationDriver>
#include <QtGui/QAccessible>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>

#include "ui/controls/buttons/button_box.h"
#include "ui/controls/layout/flex_control_base.h"
#include "ui/controls/layout/scrollable_control.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/controls/menus/popup_menu_button_control.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/text_box.h"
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

using testing::control;

// A button "pm" with a plain item, a divider, a disabled item and a checked item, and an icon
// button "other" beside it.
std::vector<ordered_json> menuPage(ordered_json buttonAttrs = ordered_json::object())
{
    // The ids in the last argument list a control's children and the third argument names its
    // parent, so each item appears in both places. An edit has to keep the two in step. "v" is the
    // parent the top row hangs from.
    return {control("r", "row", "v", {}, {"pm", "other"}),
            control("pm", "popupmenubutton", "r", buttonAttrs, {"a", "b", "d", "c", "k"}),
            control("a", "popupmenuitem", "pm", {{"text", "Alpha"}, {"icon", "edit"}}),
            control("b", "popupmenuitem", "pm", {{"text", "Beta"}}),
            control("d", "popupmenuitem", "pm", {{"icon", "edit"}}),
            control("c", "popupmenuitem", "pm", {{"text", "Gamma"}, {"disabled", "true"}}),
            control("k", "popupmenuitem", "pm", {{"text", "Checked"}, {"checked", "true"}}),
            control("other", "iconbutton", "r", {{"icon", "add"}})};
}

// May be null, so depth() and finishMotion() test the result first. The tests dereference it
// directly after asserting a depth of 1, or after a menu has been open earlier in the same test.
MenuLayer* layerOf(UiFixture& ui)
{
    return MenuLayer::existing(ui.window.get());
}

// Counts the open menus and gives 0 when there is no layer. A menu that is still playing its
// closing motion has already left this count, so 0 does not mean that its panel is gone.
int depth(UiFixture& ui)
{
    MenuLayer* layer = layerOf(ui);
    return layer ? layer->depth() : 0;
}

// The cast yields null when the id belongs to a box of another type. Callers dereference the
// result at once, so pass only the ids of menu items.
MenuItemBox* item(UiFixture& ui, const std::string& id)
{
    return qobject_cast<MenuItemBox*>(ui.box(id));
}

// Copies the events in the order they were sent, leaving out focus changes. The tests can then
// compare whole lists exactly, without depending on how often the focus moved on the way.
std::vector<RecordedEvent> menuEvents(UiFixture& ui)
{
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& event : ui.backend.events)
        if (event.name != "focus" && event.name != "blur")
            out.push_back(event);
    return out;
}

// The point is in window coordinates, as centerOf() gives it. Press and release both happen there,
// and settling afterwards lets the page react before the next check.
void click(UiFixture& ui, QPoint at)
{
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, at);
    ui.settle();
}

// Lets every open or closing menu finish its motion.
void finishMotion(UiFixture& ui)
{
    // A failed ASSERT in a helper leaves only the helper: the calling test is marked as failed but
    // goes on running. Having no layer at all counts as having no motion.
    ASSERT_TRUE(ui.waitUntil([&] { return !layerOf(ui) || !layerOf(ui)->isAnimating(); }));
}

// Drives Qt's animations by hand while it lives: their time moves only when the test says so.
class ManualClock : public QAnimationDriver {
public:
    // Installing replaces the driver behind all of Qt's animations, so keep one clock at a time.
    // Create it before the motion to be timed begins; the destructor hands time back to Qt's
    // default driver.
    ManualClock() { install(); }
    ~ManualClock() override { uninstall(); }
    // Qt reads the animation time from here, in milliseconds since the clock was made. It stands
    // still between calls of advanceBy(), however long the test really takes.
    qint64 elapsed() const override { return m_ms; }
    void advanceBy(UiFixture& ui, qint64 ms)
    {
        // The time has to move before advance(), because advance() makes the running animations
        // read elapsed(). Steps add up: 100 and then 1000 leaves the clock at 1100.
        m_ms += ms;
        advance();
        ui.settle();
    }

private:
    qint64 m_ms = 0;
};

// One menu is opened three times. The first round checks layout, colours, feedback and a plain
// choice; the next two choose the checked item with its "checked" on and then off. Each round
// starts from the closed menu the previous one left.
TEST(MenuPopup, OpensUnderTheTokensAndChoosesItems)
{
    // The expected colours come from the default light theme, the one the page is assumed to use,
    // so a change of the scheme does not break the test.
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
    // The first row starts below the surface's top padding of 8, the value checked on the look
    // above.
    EXPECT_EQ(ui.rectOf("a").top(), panel->y() + 8);
    EXPECT_EQ(item(ui, "a")->look().content, *s.onSurface);
    EXPECT_EQ(item(ui, "c")->look().content, look::withOpacity(*s.onSurface, 0.3));
    EXPECT_TRUE(item(ui, "k")->checkBox()->isVisible());

    // The surface as painted: its container colour just inside the top edge.
    finishMotion(ui);
    const QImage shot = ui.window->grabWindow();
    // Three pixels down lies within the top padding of 8, above the first row, and the horizontal
    // middle keeps clear of the rounded corners. Nothing but the container colour should be
    // painted there.
    const QPoint inside = (panel->position() + QPointF(panel->width() / 2, 3)).toPoint();
    EXPECT_EQ(shot.pixel(inside), *s.surfaceContainer);
    EXPECT_EQ(item(ui, "b")->states().region()->cursor(), Qt::PointingHandCursor);
    EXPECT_FALSE(item(ui, "d")->states().region()->cursor().has_value());

    // Hover feedback on an item.
    QTest::mouseMove(ui.window.get(), ui.centerOf("b"));
    // The move has to be processed before the look is read, or the state layer would still be the
    // resting one.
    ui.settle();
    EXPECT_EQ(item(ui, "b")->look().stateLayer, look::withOpacity(*s.onSurface, 0.08));

    // Neither the divider nor the disabled item can be chosen; the menu stays.
    click(ui, ui.centerOf("d"));
    click(ui, ui.centerOf("c"));
    EXPECT_EQ(depth(ui), 1);
    // The one event is the "open" from before. A choice would have added "click" and "select", and
    // a dismissal "cancel", so the count rules out all three.
    EXPECT_EQ(menuEvents(ui).size(), 1u);

    // The second item: "click" on it, "select" on the button, the menu closes.
    click(ui, ui.centerOf("b"));
    EXPECT_EQ(depth(ui), 0);
    // The order matters here: the item reports first and the button after it, and the button's
    // event carries the id of the chosen item as its data.
    EXPECT_EQ(menuEvents(ui), (std::vector<RecordedEvent>{{"pm", "open", std::nullopt},
                                                          {"b", "click", std::nullopt},
                                                          {"pm", "select", "b"}}));

    // A checked item sends the opposite of its "checked".
    ui.backend.events.clear();
    click(ui, ui.centerOf("pm"));
    // The menu grows from its top edge down and "k" is its last row, so the motion has to end
    // before a click at the row's final place can be relied on to hit it.
    finishMotion(ui);
    click(ui, ui.centerOf("k"));
    // "k" was built with "checked" set to "true", so its click carries "false". The plain item "b"
    // above carried no data.
    EXPECT_EQ(menuEvents(ui),
              (std::vector<RecordedEvent>{
                  {"pm", "open", std::nullopt}, {"k", "click", "false"}, {"pm", "select", "k"}}));
    // The test plays the program's part and sends the new value itself. With "checked" now
    // "false", the next click has to report "true".
    ui.updateProps(ordered_json::array({{{"i", "k"}, {"checked", "false"}}}));
    ui.backend.events.clear();
    click(ui, ui.centerOf("pm"));
    EXPECT_FALSE(item(ui, "k")->checkBox()->icon().has_value()) << "unchecked keeps the room";
    EXPECT_TRUE(item(ui, "k")->checkBox()->isVisible());
    finishMotion(ui);
    click(ui, ui.centerOf("k"));
    EXPECT_TRUE(ui.hasEvent("k", "click", "true"));
}

TEST(MenuPopup, EscapeAndOutsidePressesCancel)
{
    UiFixture ui({400, 400});
    ui.loadView(menuPage({{"menuposition", "under"}}));
    click(ui, ui.centerOf("pm"));
    ASSERT_EQ(depth(ui), 1);
    // With "under", the menu's top edge meets the button's bottom edge with no gap. Without the
    // attribute the menu covers the button instead.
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
    // A check of the test's own setup: if the panel covered "other", the click below would land in
    // the menu and prove nothing about presses outside it. The panel's local rectangle is mapped
    // to the scene because the point is in window coordinates.
    ASSERT_FALSE(layerOf(ui)
                     ->panel(0)
                     ->mapRectToScene(QRectF(0, 0, layerOf(ui)->panel(0)->width(),
                                             layerOf(ui)->panel(0)->height()))
                     .contains(outside));
    click(ui, outside);
    EXPECT_EQ(depth(ui), 0);
    // The exact list shows that "other" got no click: a press that went through the menu would
    // have added an entry for it.
    EXPECT_EQ(menuEvents(ui), (std::vector<RecordedEvent>{{"pm", "open", std::nullopt},
                                                          {"pm", "cancel", std::nullopt}}));
    // The next press reaches the page again.
    click(ui, outside);
    EXPECT_TRUE(ui.hasEvent("other", "click", std::nullopt));
}

TEST(MenuPopup, TheWheelOutsideTheMenuDoesNotScrollThePageBeneath)
{
    // The column scrolls because its content, with a child 2000 high, far exceeds the window's
    // 300. Both halves of the test send the same wheel event to the same point, so the open menu
    // is the only difference between them.
    UiFixture ui({400, 300});
    std::vector<ordered_json> page = {
        control("col", "column", "v", {{"scroll", "always"}, {"expand", "1"}}, {"r", "tall"}),
        control("tall", "container", "col", {{"height", "2000"}, {"width", "100"}})};
    for (ordered_json& record : menuPage()) {
        // menuPage() hangs its row "r" from "v". Here it goes under the scrolling column, whose
        // child list already names it; the other records keep their parents.
        if (record["i"] == "r")
            record["p"] = "col";
        page.push_back(record);
    }
    ui.loadView(page);
    auto* column = dynamic_cast<FlexControlBase*>(ui.host("col")->element());
    // Both parts have to hold before the next line uses the view: the host is a flex control, and
    // its scrolling has really produced a scroll view.
    ASSERT_TRUE(column && column->scrollable().scrollView());
    ScrollViewBox* view = column->scrollable().scrollView();
    // Sends one notch down, an angle delta of -120, straight to the window. The pixel delta stays
    // empty, as with an ordinary mouse wheel.
    const auto wheel = [&](QPointF at) {
        QWheelEvent event(at, ui.window->mapToGlobal(at), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(ui.window.get(), &event);
        ui.settle();
    };
    const QPointF outside(300, 250);
    click(ui, ui.centerOf("pm"));
    ASSERT_EQ(depth(ui), 1);
    // contains() works in the panel's own coordinates, so the scene point is mapped first. The
    // check makes sure that the wheel really turns outside the menu.
    ASSERT_FALSE(layerOf(ui)->panel(0)->contains(layerOf(ui)->panel(0)->mapFromScene(outside)));
    wheel(outside);
    EXPECT_EQ(view->scrollOffset(), 0);
    // The wheel is swallowed without dismissing the menu, unlike a press at the same kind of
    // place.
    EXPECT_EQ(depth(ui), 1);

    // With the menu closed the same wheel scrolls the page.
    QTest::keyClick(ui.window.get(), Qt::Key_Escape);
    ui.settle();
    ASSERT_EQ(depth(ui), 0);
    wheel(outside);
    // This is the counterpart that gives the zero above its meaning: the point does lie over the
    // column, and the column can scroll.
    EXPECT_GT(view->scrollOffset(), 0);
}

TEST(MenuPopup, KeyboardOpensNavigatesAndChooses)
{
    UiFixture ui({400, 400});
    ui.loadView(menuPage());
    // Setting "focus" moves the keyboard focus to the button without a mouse, so the menu is then
    // opened purely by keys.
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
    // The steps end on "k", the checked item, so Return chooses it and its click carries "false".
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
    // The items' natural width is expected to be below the minimum, so the menu ends up at exactly
    // 220. The maximum of 240 is given but does not come into play.
    ui.loadView(menuPage({{"sizeconstraints", R"({"min_width": 220, "max_width": 240})"},
                          {"bgcolor", "#ffe0e0"},
                          {"shape", R"({"type": "roundedRectangle", "radius": 2})"}}));
    click(ui, ui.centerOf("pm"));
    ASSERT_EQ(depth(ui), 1);
    MenuPanel* panel = layerOf(ui)->panel(0);
    EXPECT_EQ(panel->width(), 220);
    // The rows are stretched to the full width of the menu; no side padding is taken off.
    EXPECT_EQ(ui.rectOf("a").width(), 220);
    // A colour written with six digits becomes fully opaque, so "#ffe0e0" turns into FF for alpha
    // followed by FFE0E0.
    EXPECT_EQ(panel->surface()->look().container, 0xFFFFE0E0u);
    EXPECT_EQ(panel->surface()->look().radius, 2);
}

// The item's attached Accessible object, read through its properties.
QObject* accessible(QQuickItem* item)
{
    // The attached type is private to Qt Quick, so the object is recognised by its class name
    // among the item's children and then read through property(). The result is null for an item
    // without such an object, hence the assertions at most callers.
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
    // The role arrives as an enum inside a variant, so both sides are compared as integers.
    EXPECT_EQ(button->property("role").toInt(), int(QAccessible::ButtonMenu));
    EXPECT_EQ(button->property("name").toString(), "Show menu") << "the button's own tooltip text";
    // The menu has to be open from here on, as the surface that carries the PopupMenu role is
    // reached through the panel.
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
    // "b" has no "checked" attribute at all. That is different from "checked" being "false", where
    // the item still keeps its check column.
    EXPECT_FALSE(accessible(item(ui, "b"))->property("checkable").toBool());
    EXPECT_EQ(accessible(item(ui, "d"))->property("role").toInt(), int(QAccessible::Separator));
}

TEST(MenuPopup, WithoutItemsNothingOpens)
{
    UiFixture ui({300, 200});
    // A button with no children. Its "tooltip" is set so that the test can also see it take the
    // place of the default "Show menu" as the accessible name.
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
    // Two buttons show the two ways of handling bad input. "pm" gets values that cannot be used
    // and is expected to behave as if they were absent; "bad" gets a shape that is not valid JSON
    // and is expected to show an error instead.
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
    // "abc" is no number, so the elevation stays at the default of 3, the same value the first
    // test finds without the attribute.
    EXPECT_EQ(panel->surface()->look().elevation, 3);
    EXPECT_EQ(panel->position(), ui.rectOf("pm").topLeft()) << "unknown position: over";
    // The height of -5 is ignored and the usual 48 is used.
    EXPECT_EQ(ui.rectOf("a").height(), 48);
    // The row is wider than the 40 of a plain button, so the negative minimum width and the
    // textual maximum height have not collapsed the menu.
    EXPECT_GT(ui.rectOf("a").width(), 40);
    finishMotion(ui);
    click(ui, ui.centerOf("a"));
    EXPECT_TRUE(ui.hasEvent("pm", "select", "a"));
}

TEST(MenuPopup, ContentFaceAndContentItems)
{
    UiFixture ui({400, 300});
    // "n" set to "content" marks a child as the content of its parent. Such a child sits in the
    // same child list as the menu items, so "face" has to end up on the button and not as a menu
    // row.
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
    // The press lands on the text control and still has to open the menu, so the content must not
    // keep the press for itself.
    click(ui, ui.centerOf("face"));
    ASSERT_EQ(depth(ui), 1);
    EXPECT_FALSE(item(ui, "a")->isDivider()) << "content makes an item, not a divider";
    EXPECT_TRUE(ui.rectOf("a").contains(ui.rectOf("ac")));
    finishMotion(ui);
    // The same holds inside the menu: a press on the custom text counts as choosing the item "a"
    // that contains it.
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
    // The list is empty, so a disabled button sends neither "open" nor "cancel" when it is
    // clicked.
    EXPECT_TRUE(menuEvents(ui).empty());
}

TEST(MenuPopup, KeptInsideTheWindow)
{
    UiFixture ui({300, 200});
    // The stack fills the 300 by 200 window and pins the button to its bottom right corner. A menu
    // placed "under" it would have to leave the window both downwards and to the right.
    ui.loadView({control("s", "stack", "v", {{"width", "300"}, {"height", "200"}}, {"pm"}),
                 control("pm", "popupmenubutton", "s",
                         {{"right", "0"}, {"bottom", "0"}, {"menuposition", "under"}}, {"a", "b"}),
                 control("a", "popupmenuitem", "pm", {{"text", "A long first item"}}),
                 control("b", "popupmenuitem", "pm", {{"text", "B"}})});
    // The button has to sit low for the case to make sense. Two rows of 48 and 16 of padding make
    // a menu 112 high, which does not fit below the button but needs to fit above it.
    ASSERT_GT(ui.rectOf("pm").top(), 100) << ui.rectOf("pm").top();
    // Held in an optional so that the clock can be removed halfway through the test, before the
    // window is resized. It is built in place because an animation driver, being a QObject, can be
    // neither copied nor moved.
    std::optional<ManualClock> clock(std::in_place);
    click(ui, ui.centerOf("pm"));
    ASSERT_EQ(depth(ui), 1);
    MenuPanel* panel = layerOf(ui)->panel(0);
    // Above the button, it grows upwards: its bottom part shows first.
    clock->advanceBy(ui, 100);
    ASSERT_TRUE(panel->isAnimating());
    const QQuickItem* surface = panel->surface()->surfaceItem();
    EXPECT_GT(surface->y(), 0);
    // The surface item is still shorter than its box and its bottom edge already sits at the box's
    // bottom. It therefore uncovers the entries from the button's side upwards.
    EXPECT_EQ(surface->y() + surface->height(), panel->surface()->height());
    // Far more than the rest of the opening motion, so it runs to its end whatever the default
    // duration is.
    clock->advanceBy(ui, 1000);
    // Removes the clock, so the steps that follow run on Qt's own time again.
    clock.reset();
    EXPECT_FALSE(panel->isAnimating());
    EXPECT_EQ(surface->y(), 0);
    // Once fully open, the last entry lies wholly inside the area that shows entries; nothing is
    // cut off by the change of side.
    EXPECT_TRUE(panel->surface()->viewport()->mapRectToScene(
                    QRectF(0, 0, panel->surface()->viewport()->width(),
                           panel->surface()->viewport()->height()))
                    .contains(ui.rectOf("b")));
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
        // The theme mode is set on the "page" control after loading, so the button and its menu
        // have to follow a change of the theme as well.
        ui.updateProps(ordered_json::array({{{"i", "page"}, {"thememode", mode}}}));
        click(ui, ui.centerOf("pm"));
        finishMotion(ui);
        // Puts the pointer on an item so that the picture includes the hover feedback. It comes
        // after the motion, when the row is at its final place.
        QTest::mouseMove(ui.window.get(), ui.centerOf("b"));
        ui.settle();
        EXPECT_FALSE(ui.screenshot(QString("menu_popup_") + mode).isNull());
    }
}

TEST(MenuPopup, MotionFollowsPopupAnimationStyle)
{
    struct Case {
        const char* name;
        std::optional<std::string> style; // "popupAnimationStyle"
        int openMs, closeMs;
    };
    // No style means the attribute is left out. Durations can be a plain number of milliseconds or
    // an object such as {"milliseconds": 80}. A style that sets just one direction keeps the
    // default for the other, which is why the third case still expects the default closing time.
    const std::vector<Case> cases = {
        {"Material default", std::nullopt, look::durationMs(look::Duration::medium2),
         look::durationMs(look::Duration::short3)},
        {"own durations", R"({"duration": 120, "reverse_duration": 40})", 120, 40},
        {"only the opening set", R"({"duration": {"milliseconds": 80}})", 80,
         look::durationMs(look::Duration::short3)},
        {"no animation", R"({"duration": 0, "reverse_duration": 0})", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui({400, 400});
        ordered_json attrs = {{"menuposition", "under"}};
        // Added only when the case has a style, so that the first case really runs without the
        // attribute and not with an empty one.
        if (c.style)
            attrs["popupanimationstyle"] = *c.style;
        ui.loadView(menuPage(attrs));
        // Made before the click so that the opening runs on it from its first moment. Being
        // declared after the fixture, it is also destroyed first.
        ManualClock clock;
        click(ui, ui.centerOf("pm"));
        ASSERT_EQ(depth(ui), 1);
        MenuPanel* panel = layerOf(ui)->panel(0);
        EXPECT_EQ(panel->request().motion.openMs, c.openMs);
        EXPECT_EQ(panel->request().motion.closeMs, c.closeMs);
        if (c.openMs > 0) {
            // Growing open: only the top of the surface shows yet.
            EXPECT_TRUE(panel->isAnimating());
            // Exactly 0 can be expected because the clock has not moved since the click, however
            // long the settling took.
            EXPECT_EQ(panel->openness(), 0);
            // Half of the opening time, for example 60 of 120, so the openness has to lie strictly
            // between 0 and 1.
            clock.advanceBy(ui, c.openMs / 2);
            EXPECT_GT(panel->openness(), 0);
            EXPECT_LT(panel->openness(), 1);
            // The surface's box has its full height from the start, and the painted item inside it
            // grows towards that height. The layout of the entries can therefore be read during
            // the motion.
            EXPECT_LT(panel->surface()->surfaceItem()->height(), panel->surface()->height());
            // Another full opening time on top of the half, for example 60 + 120 = 180 of 120,
            // which is sure to pass the end.
            clock.advanceBy(ui, c.openMs);
        }
        // A duration of 0 comes straight to these checks: the menu has to be fully open without
        // any move of the clock.
        EXPECT_FALSE(panel->isAnimating());
        EXPECT_EQ(panel->openness(), 1);
        EXPECT_EQ(panel->opacity(), 1);
        EXPECT_EQ(panel->surface()->surfaceItem()->height(), panel->surface()->height());

        // Closing: out of the stack (and the page takes input) at once, shown until it is shut.
        QPointer<MenuPanel> closing = panel;
        QTest::keyClick(ui.window.get(), Qt::Key_Escape);
        ui.settle();
        EXPECT_EQ(depth(ui), 0);
        EXPECT_TRUE(ui.hasEvent("pm", "cancel", std::nullopt));
        if (c.closeMs > 0) {
            ASSERT_TRUE(closing);
            EXPECT_TRUE(closing->isVisible());
            EXPECT_FALSE(closing->isEnabled()) << "a closing menu takes no input";
            // Half of the closing time, for example 20 of 40, so the panel has to be still there
            // and partly open.
            clock.advanceBy(ui, c.closeMs / 2);
            ASSERT_TRUE(closing);
            EXPECT_LT(closing->openness(), 1);
            EXPECT_GT(closing->openness(), 0);
            clock.advanceBy(ui, c.closeMs);
        }
        // Deletion may come a little after the motion has ended, so the test waits for it. The
        // result is not used because the next line checks the same condition.
        ui.waitUntil([&] { return !closing; });
        EXPECT_FALSE(closing);
        EXPECT_FALSE(layerOf(ui)->isVisible());
        // The items outlive the panel: they go back out of the window and can be shown again by a
        // later menu.
        EXPECT_EQ(ui.box("a")->window(), nullptr);
    }
}

TEST(MenuPopup, ReopeningWhileClosingTakesTheItemsBack)
{
    UiFixture ui({400, 400});
    ui.loadView(menuPage({{"menuposition", "under"}}));
    click(ui, ui.centerOf("pm"));
    finishMotion(ui);
    QTest::keyClick(ui.window.get(), Qt::Key_Escape);
    ui.settle();
    // There is deliberately no wait for the closing motion before this click, so the old panel may
    // still be on screen and holding the item boxes when the button opens its menu again.
    click(ui, ui.centerOf("pm"));
    ASSERT_EQ(depth(ui), 1);
    finishMotion(ui);
    MenuPanel* panel = layerOf(ui)->panel(0);
    // An item has one box, which can sit in just one panel. It has to be in the new panel, or the
    // click on "b" below would reach nothing.
    EXPECT_TRUE(panel->surface()->isAncestorOf(ui.box("a")));
    // All five children count as entries: three that can be chosen, the divider and the disabled
    // item.
    EXPECT_EQ(panel->surface()->entries().size(), 5u);
    click(ui, ui.centerOf("b"));
    EXPECT_TRUE(ui.hasEvent("pm", "select", "b"));
}

// A button with `count` items "i0".."i<count-1>".
std::vector<ordered_json> longMenu(int count, ordered_json buttonAttrs = ordered_json::object())
{
    std::vector<std::string> ids;
    std::vector<ordered_json> out;
    for (int i = 0; i < count; ++i) {
        ids.push_back("i" + std::to_string(i));
        out.push_back(control(ids.back(), "popupmenuitem", "pm",
                              {{"text", "Entry number " + std::to_string(i)}}));
    }
    // The button goes in last, since its child list needs all the ids, but to the front of the
    // page. openLongMenu() relies on finding it as the first record.
    out.insert(out.begin(), control("pm", "popupmenubutton", "v", buttonAttrs, ids));
    return out;
}

bool shownWhole(UiFixture& ui, MenuPanel* panel, const std::string& id)
{
    // Compares the whole row with the area that shows entries, both in scene coordinates. A row
    // cut off at an edge by even a fraction counts as not shown.
    const QRectF shown = panel->surface()->viewport()->mapRectToScene(
        QRectF(0, 0, panel->surface()->viewport()->width(),
               panel->surface()->viewport()->height()));
    return shown.contains(ui.rectOf(id));
}

TEST(MenuPopup, TallMenuScrollsByWheelAndKeyboard)
{
    UiFixture ui({320, 300});
    ui.loadView(longMenu(20, {{"menuposition", "under"}}));
    QTest::keyClick(ui.window.get(), Qt::Key_Tab);
    click(ui, ui.centerOf("pm"));
    ASSERT_EQ(depth(ui), 1);
    finishMotion(ui);
    MenuPanel* panel = layerOf(ui)->panel(0);
    MenuSurfaceBox* surface = panel->surface();
    // Kept inside the window; the entries that do not fit scroll.
    EXPECT_LE(panel->height(), 300);
    EXPECT_GE(panel->y(), 0);
    // The entries take 20 * 48 = 960 and the padding 16, together 976. What exceeds the panel's
    // height can be scrolled: with a panel 300 high that would be 676.
    EXPECT_EQ(surface->maxScrollOffset(), 20 * 48 + 16 - panel->height());
    EXPECT_EQ(surface->scrollOffset(), 0);
    EXPECT_TRUE(shownWhole(ui, panel, "i0"));
    EXPECT_FALSE(shownWhole(ui, panel, "i19"));

    // The wheel: one notch down moves one entry, and never past either end.
    const auto wheel = [&](int notches) {
        const QPointF at = panel->mapToScene(QPointF(panel->width() / 2, panel->height() / 2));
        QWheelEvent event(at, ui.window->mapToGlobal(at), QPoint(), QPoint(0, notches * 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(ui.window.get(), &event);
        ui.settle();
    };
    wheel(-1);
    EXPECT_EQ(surface->scrollOffset(), 48);
    // After one notch the second entry stands where the first one stood, just below the top
    // padding.
    EXPECT_EQ(ui.rectOf("i1").top(), panel->y() + 8);
    // A hundred notches would be 4800 pixels, far beyond the entries, so the offset has to stop at
    // its maximum. The 100 back up test the stop at 0 in the same way.
    wheel(-100);
    EXPECT_EQ(surface->scrollOffset(), surface->maxScrollOffset());
    EXPECT_TRUE(shownWhole(ui, panel, "i19"));
    wheel(100);
    EXPECT_EQ(surface->scrollOffset(), 0);

    // Keyboard focus keeps the focused entry in view.
    const std::vector<std::pair<Qt::Key, std::string>> steps = {
        {Qt::Key_End, "i19"}, {Qt::Key_Home, "i0"}, {Qt::Key_Up, "i19"}, {Qt::Key_Down, "i0"}};
    for (const auto& [key, id] : steps) {
        QTest::keyClick(ui.window.get(), key);
        ui.settle();
        EXPECT_TRUE(item(ui, id)->hasActiveFocus()) << id;
        EXPECT_TRUE(shownWhole(ui, panel, id)) << id;
    }
    // The steps left the focus on "i0", so eight presses lead to "i8". That row starts 8 * 48 =
    // 384 below the first, beyond the 300 of the window, so the offset cannot have stayed at 0.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(ui.window.get(), Qt::Key_Down);
    ui.settle();
    EXPECT_TRUE(item(ui, "i8")->hasActiveFocus());
    EXPECT_TRUE(shownWhole(ui, panel, "i8"));
    EXPECT_GT(surface->scrollOffset(), 0);

    // A press on a scrolled entry chooses that entry.
    click(ui, ui.centerOf("i8"));
    EXPECT_TRUE(ui.hasEvent("pm", "select", "i8"));
}

// Opens the menu of `count` entries in a 320x300 window, its motion finished.
MenuPanel* openLongMenu(UiFixture& ui, int count, bool rtl = false)
{
    // Returns null on failure instead of asserting, as an ASSERT can only be used in a function
    // that returns nothing. Callers have to check the pointer.
    std::vector<ordered_json> controls = longMenu(count, {{"menuposition", "under"}});
    if (rtl) {
        // The button, first in the list, moves under a row that is set to right to left and takes
        // its reading direction from there.
        controls.front()["p"] = "r";
        controls.insert(controls.begin(), control("r", "row", "v", {{"rtl", "true"}}, {"pm"}));
    }
    ui.loadView(controls);
    click(ui, ui.centerOf("pm"));
    if (depth(ui) != 1)
        return nullptr;
    if (layerOf(ui)->isAnimating() &&
        !ui.waitUntil([&] { return !layerOf(ui)->isAnimating(); }))
        return nullptr;
    return layerOf(ui)->panel(0);
}

QRectF thumbInScene(const ScrollBarItem* bar)
{
    // thumbRect() is in the bar's own coordinates; the tests need it in the scene, to compare it
    // with rows and to aim the mouse.
    return bar->mapRectToScene(bar->thumbRect());
}

TEST(MenuPopup, TallMenuScrollBarShowsOnlyWhileItScrollsAndFollowsTheOffset)
{
    struct Case {
        int count;
        bool rtl;
        bool scrolls;
    };
    // Three entries need 3 * 48 + 16 = 160 and fit into the window of 300; twenty need 976 and do
    // not. The tall menu runs in both reading directions because the bar changes sides.
    for (const Case c : {Case{3, false, false}, Case{20, false, true}, Case{20, true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.count << (c.rtl ? " right to left" : ""));
        UiFixture ui({320, 300});
        MenuPanel* panel = openLongMenu(ui, c.count, c.rtl);
        ASSERT_NE(panel, nullptr);
        MenuSurfaceBox* surface = panel->surface();
        ScrollBarItem* bar = surface->scrollBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->isVisible(), c.scrolls);
        EXPECT_EQ(bar->thumbRect().isEmpty(), !c.scrolls);

        // Right at the trailing edge of an entry: a menu that fits leaves the press to the
        // entry; the bar of a scrolling menu takes it, and nothing is chosen or closed.
        const QRectF row = ui.rectOf("i1");
        // Six pixels in from the trailing edge: the right edge normally, the left one from right
        // to left. It is the strip where the bar of a scrolling menu lies.
        const QPoint edge(c.rtl ? int(row.left()) + 6 : int(row.right()) - 6,
                          int(row.center().y()));
        click(ui, edge);
        EXPECT_EQ(ui.hasEvent("pm", "select", "i1"), !c.scrolls);
        EXPECT_EQ(depth(ui), c.scrolls ? 1 : 0);
        // In the short menu the press has chosen "i1" and closed the menu, so there is no bar left
        // to measure.
        if (!c.scrolls)
            continue;
        EXPECT_FALSE(ui.hasEvent("pm", "cancel", std::nullopt));

        // The thumb: as long as the viewport's share of the entries, placed by the offset, inside
        // the rounded surface on its trailing side, and beside the entries' labels.
        surface->setScrollOffset(0);
        // The bar counts without the padding: 8 above and 8 below come off the surface's height,
        // and the content is the bare rows, 20 * 48 = 960.
        const double viewport = surface->height() - 16;
        const double content = c.count * 48.0;
        EXPECT_EQ(bar->metrics().viewportExtent, viewport);
        EXPECT_EQ(bar->metrics().contentExtent, content);
        const QRectF track = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
        QRectF thumb = thumbInScene(bar);
        // If 240 of the 960 were visible, the thumb would take a quarter of its track.
        EXPECT_NEAR(thumb.height(), track.height() * viewport / content, 0.01);
        EXPECT_EQ(thumb.top(), track.top());
        const QRectF menu =
            surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()));
        const double radius = surface->look().radius;
        // Taking the corner radius off the top and bottom keeps the thumb beside the straight part
        // of the edge, where the rounding cannot cut it.
        EXPECT_TRUE(menu.adjusted(0, radius, 0, -radius).contains(thumb));
        if (c.rtl)
            EXPECT_EQ(thumb.left(), menu.left() + 2);
        else
            EXPECT_EQ(thumb.right(), menu.right() - 2);
        for (const std::string id : {"i0", "i1", "i2"}) {
            TextBox* label = item(ui, id)->labelBox();
            const QRectF text =
                label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
            if (c.rtl)
                EXPECT_GT(text.left(), thumb.right()) << id;
            else
                EXPECT_LT(text.right(), thumb.left()) << id;
        }
        for (const double share : {0.5, 1.0}) {
            surface->setScrollOffset(surface->maxScrollOffset() * share);
            ui.settle();
            thumb = thumbInScene(bar);
            // The thumb's top can move by the track's height less the thumb's own. Half of the
            // maximum offset puts it halfway along that distance and the full offset at its end.
            EXPECT_NEAR(thumb.top(), track.top() + (track.height() - thumb.height()) * share, 0.01)
                << share;
        }
        EXPECT_EQ(thumb.bottom(), track.bottom());
    }
}

TEST(MenuPopup, TallMenuScrollsByDraggingTheThumbAndPressingTheTrack)
{
    UiFixture ui({320, 300});
    MenuPanel* panel = openLongMenu(ui, 20);
    ASSERT_NE(panel, nullptr);
    MenuSurfaceBox* surface = panel->surface();
    ScrollBarItem* bar = surface->scrollBar();
    ASSERT_TRUE(bar->isVisible());
    // Fixed for the rest of the test, like the track: scrolling moves the entries and the thumb,
    // not these two.
    const double max = surface->maxScrollOffset();
    const QRectF track = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));

    // Hovering the bar: the hover feedback, and the arrow instead of the entries' hand.
    QTest::mouseMove(ui.window.get(), ui.centerOf("i2"));
    ui.settle();
    EXPECT_EQ(ui.window->cursor().shape(), Qt::PointingHandCursor);
    QRectF thumb = thumbInScene(bar);
    QTest::mouseMove(ui.window.get(), thumb.center().toPoint());
    ui.settle();
    EXPECT_TRUE(bar->hovered());
    EXPECT_EQ(ui.window->cursor().shape(), Qt::ArrowCursor);
    // At offset 0 the thumb lies beside the first entry. That row must not light up while the
    // pointer is on the bar.
    EXPECT_FALSE(item(ui, "i0")->states().states().contains(WidgetState::hovered));

    // Dragging the thumb moves the entries by the thumb's share of the track.
    thumb = thumbInScene(bar);
    const QPoint grab = thumb.center().toPoint();
    const int by = 60;
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, grab);
    EXPECT_TRUE(bar->dragging());
    // Two moves make one drag. The offset follows the total distance from the grab point, 60, and
    // must not count the first 30 twice.
    QTest::mouseMove(ui.window.get(), grab + QPoint(0, by / 2));
    QTest::mouseMove(ui.window.get(), grab + QPoint(0, by));
    ui.settle();
    // The whole offset range is spread over the thumb's free travel. With a range of 600 and 200
    // of free travel, 60 pixels would scroll by 180.
    EXPECT_NEAR(surface->scrollOffset(), by * max / (track.height() - thumb.height()), 0.01);
    // Beyond the track's end: the last entries, no further.
    const QPoint beyond(grab.x(), ui.window->height() - 1);
    // Makes sure that the pointer really goes further than the thumb can, or the check for the
    // stop at the end would prove nothing.
    ASSERT_GT(beyond.y() - grab.y(), track.height() - thumb.height());
    QTest::mouseMove(ui.window.get(), beyond);
    EXPECT_EQ(surface->scrollOffset(), max);
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, beyond);
    ui.settle();
    EXPECT_FALSE(bar->dragging());
    EXPECT_TRUE(shownWhole(ui, panel, "i19"));

    // A press on the track above the thumb pages up, below it pages down.
    const double page = (surface->height() - 16) * ScrollBarItem::kPageShare;
    // The drag has left the thumb at the bottom, so a point 4 below the track's top lies above the
    // thumb, on the bare track.
    const QPoint trackTop(int(thumbInScene(bar).center().x()), int(track.top()) + 4);
    click(ui, trackTop);
    EXPECT_NEAR(surface->scrollOffset(), max - page, 0.01);
    click(ui, trackTop);
    // Two pages may exceed the whole range, in which case the offset stops at 0; the expected
    // value allows for both outcomes.
    EXPECT_NEAR(surface->scrollOffset(), std::max(0.0, max - 2 * page), 0.01);
    const QPoint trackBottom(trackTop.x(), int(track.bottom()) - 4);
    click(ui, trackBottom);
    // Starts from the offset the second press left, goes down one page and is held at the maximum.
    EXPECT_NEAR(surface->scrollOffset(), std::min(max, std::max(0.0, max - 2 * page) + page), 0.01);

    // The wheel over the bar still scrolls the menu.
    const double before = surface->scrollOffset();
    const QPointF at = thumbInScene(bar).center();
    QWheelEvent wheel(at, ui.window->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(ui.window.get(), &wheel);
    ui.settle();
    // One notch up takes off one row of 48, just as over the entries, and the offset stops at 0.
    EXPECT_EQ(surface->scrollOffset(), std::max(0.0, before - 48));

    // Working the bar chooses nothing and keeps the menu open.
    EXPECT_EQ(depth(ui), 1);
    // The exact list shows that dragging, paging and the wheel sent no "click", "select" or
    // "cancel".
    EXPECT_EQ(menuEvents(ui), (std::vector<RecordedEvent>{{"pm", "open", std::nullopt}}));
}

TEST(MenuPopup, ScreenshotScrolledTallMenu)
{
    UiFixture ui({320, 300});
    ui.loadView(longMenu(20, {{"menuposition", "under"}}));
    click(ui, ui.centerOf("pm"));
    finishMotion(ui);
    MenuSurfaceBox* surface = layerOf(ui)->panel(0)->surface();
    // 3 * 48 + 20 = 164 scrolls three entries away and cuts 20 off the fourth, so the picture
    // shows a row clipped at the edge.
    surface->setScrollOffset(3 * 48 + 20);
    ui.settle();
    // The thumb shows in the surface, beside the entries; hovered, it widens over its track.
    const ScrollBarItem* bar = surface->scrollBar();
    // The resting state has to come first: the second pass leaves the pointer on the bar, and
    // "thumb" is the size before that move.
    for (const bool hovered : {false, true}) {
        const QRectF thumb = thumbInScene(bar);
        if (hovered) {
            QTest::mouseMove(ui.window.get(), thumb.center().toPoint());
            ui.settle();
            ASSERT_TRUE(bar->hovered());
        }
        const QImage image = ui.screenshot(hovered ? "menu_scrolled_bar_hovered" : "menu_scrolled");
        ASSERT_FALSE(image.isNull());
        const QRectF shown = thumbInScene(bar);
        // At rest the thumb just has to have some width. Hovered, it has to be wider than it was
        // before the pointer came.
        EXPECT_GT(shown.width(), hovered ? thumb.width() : 0);
        const QColor container = QColor::fromRgba(surface->look().container);
        // The grabbed image is in device pixels while the item's geometry is in logical ones, so
        // the point is scaled by the image's ratio.
        const QPoint middle = shown.center().toPoint() * image.devicePixelRatio();
        EXPECT_NE(image.pixelColor(middle), container) << hovered;
        // The thumb rests 2 inside the menu's right edge, so 3 beyond its right side the surface
        // has ended. The colour there has to differ from the thumb's.
        const QPoint outside(int((shown.right() + 3) * image.devicePixelRatio()), middle.y());
        EXPECT_NE(image.pixelColor(outside), image.pixelColor(middle)) << hovered;
    }
}

TEST(MenuPopup, MinimumWidth)
{
    struct Case {
        const char* name;
        ordered_json attrs;
        double width;
    };
    // The single short entry "X" needs little room, so the limits alone decide the width. A
    // maximum of the button's own wins over the built-in minimum, as the third case shows.
    const std::vector<Case> cases = {
        {"Material minimum", ordered_json::object(), kMenuMinWidth},
        {"own larger minimum", {{"sizeconstraints", R"({"min_width": 160})"}}, 160},
        {"own smaller maximum", {{"sizeconstraints", R"({"max_width": 90})"}}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui({400, 400});
        ui.loadView({control("pm", "popupmenubutton", "v", c.attrs, {"x"}),
                     control("x", "popupmenuitem", "pm", {{"text", "X"}})});
        click(ui, ui.centerOf("pm"));
        ASSERT_EQ(depth(ui), 1);
        EXPECT_EQ(layerOf(ui)->panel(0)->width(), c.width);
        EXPECT_EQ(ui.rectOf("x").width(), c.width);
    }
}

TEST(MenuPopup, RightToLeftRowsAreMirrored)
{
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        UiFixture ui({400, 300});
        // The direction is set on the row around the button. The menu is shown in a layer outside
        // that row and still has to take it over.
        ui.loadView({control("r", "row", "v", {{"rtl", rtl ? "true" : "false"}}, {"pm"}),
                     control("pm", "popupmenubutton", "r", {{"menuposition", "under"}},
                             {"a", "k", "t"}),
                     control("a", "popupmenuitem", "pm", {{"text", "Alpha"}, {"icon", "edit"}}),
                     control("k", "popupmenuitem", "pm",
                             {{"text", "Checked"}, {"icon", "add"}, {"checked", "true"}}),
                     control("t", "popupmenuitem", "pm", {{"text", "Third"}})});
        click(ui, ui.centerOf("pm"));
        ASSERT_EQ(depth(ui), 1);
        finishMotion(ui);
        MenuItemBox* k = item(ui, "k");
        EXPECT_EQ(k->isRightToLeft(), rtl);
        const QRectF row(0, 0, k->width(), k->height());
        // These positions are relative to the item, so they can be compared with each other and
        // with the row's own width. "k" is used because it has all three parts.
        const double check = k->checkBox()->x();
        const double icon = k->iconBox()->x();
        const double label = k->labelBox()->x();
        // Reading order: check column, icon, label; the leading padding on the reading side.
        if (rtl) {
            EXPECT_GT(check, icon);
            EXPECT_GT(icon, label);
            // Mirrored, the leading padding lies between the check column and the right edge. Left
            // to right, the same padding is simply the column's x.
            EXPECT_EQ(check + k->checkBox()->width(), row.width() - k->look().leading);
        } else {
            EXPECT_LT(check, icon);
            EXPECT_LT(icon, label);
            EXPECT_EQ(check, k->look().leading);
        }
        // The menu lines up with the button's reading edge.
        MenuPanel* panel = layerOf(ui)->panel(0);
        if (rtl)
            EXPECT_EQ(panel->x() + panel->width(), ui.rectOf("pm").right());
        else
            EXPECT_EQ(panel->x(), ui.rectOf("pm").left());
        if (rtl)
            EXPECT_FALSE(ui.screenshot("menu_rtl").isNull());
    }
}

} // namespace
} // namespace zarn
