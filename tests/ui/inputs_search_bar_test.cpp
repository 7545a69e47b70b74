// The search bar and its view: opening and closing by tap and by method, one text in both,
// its events and its looks.

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>

#include "ui/controls/inputs/search_bar_control.h"
#include "ui/controls/inputs/text_editor_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/paint/decorated_box_item.h"
#include "ui_fixture.h"

namespace zarn::testing {
namespace {

using nlohmann::ordered_json;

// Drives a search bar with simulated clicks, key presses and property updates, then checks whether
// its view is open, the text in both editors, the recorded events and the drawn looks. A test
// builds a UiFixture, loads the tree from searchTree and reaches the control through searchOf,
// which gives null when the host is missing or its element has another type. The view opens and
// closes through an animated menu layer, so settleMenus has to run between such an action and the
// checks on its outcome. What the control sends back is read from the backend's record of states
// and events.
SearchBarControl* searchOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    return host ? dynamic_cast<SearchBarControl*>(host->element()) : nullptr;
}

// Settles before looking up the layer, so that one created by pending work is found. No layer
// counts as nothing left to animate.
void settleMenus(UiFixture& ui)
{
    ui.settle();
    MenuLayer* layer = MenuLayer::existing(ui.window.get());
    ui.waitUntil([&] { return !layer || !layer->isAnimating(); });
}

// The five attributes set here replace the same keys in `attrs`; all others pass through to the
// bar. The ids listed as children have to match the three controls that follow, and the slot name
// decides where each one goes.
std::vector<ordered_json> searchTree(ordered_json attrs = ordered_json::object())
{
    attrs["barhinttext"] = "Search fruit";
    attrs["onchange"] = "true";
    attrs["onsubmit"] = "true";
    attrs["ontap"] = "true";
    attrs["ontapoutsidebar"] = "true";
    return {control("s", "searchbar", "v", attrs, {"lead", "one", "two"}),
            slotted(control("lead", "icon", "s", {{"name", "search"}}), "barLeading"),
            slotted(control("one", "text", "s", {{"value", "Apple"}}), "controls"),
            slotted(control("two", "text", "s", {{"value", "Banana"}}), "controls")};
}

TEST(SearchBar, TapOpensTheViewAndTypingReachesBoth)
{
    UiFixture ui(QSize(480, 480));
    ui.loadView(searchTree());
    SearchBarControl* s = searchOf(ui, "s");
    ASSERT_NE(s, nullptr);
    // Qt Quick gives an item active focus only in an active window, and the key presses below go
    // to the item that has it.
    ui.window->requestActivate();
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, ui.centerOf("s"));
    settleMenus(ui);
    EXPECT_TRUE(ui.hasEvent("s", "tap", std::nullopt));
    // Stops the test if the view is closed, since the checks below need its content and its
    // editor.
    ASSERT_TRUE(s->isViewOpen());
    // The suggestions show in the view.
    EXPECT_TRUE(ui.box("one")->isVisible());
    EXPECT_GT(ui.rectOf("two").top(), ui.rectOf("one").top());
    // No click on the view's editor comes first: opening the view must already have put the focus
    // where typing works.
    QTest::keyClick(ui.window.get(), 'k');
    QTest::keyClick(ui.window.get(), 'i');
    ui.settle();
    EXPECT_EQ(s->viewEditor()->text(), "ki");
    EXPECT_EQ(s->barEditor()->text(), "ki");
    // The event carries the whole text after the edit, "ki", not just the last key.
    EXPECT_TRUE(ui.hasEvent("s", "change", "ki"));
    QTest::keyClick(ui.window.get(), Qt::Key_Return);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("s", "submit", "ki"));
    // A press outside the bar is reported (and closes the docked view).
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, QPoint(470, 470));
    settleMenus(ui);
    EXPECT_TRUE(ui.hasEvent("s", "tapOutsideBar", std::nullopt));
}

TEST(SearchBar, MethodsOpenAndCloseAfterTheFrameAndClearTheAttribute)
{
    UiFixture ui(QSize(480, 480));
    ui.loadView(searchTree());
    SearchBarControl* s = searchOf(ui, "s");
    ui.updateProps(ordered_json::array({{{"i", "s"}, {"method", R"({"n": "openView"})"}}}));
    settleMenus(ui);
    EXPECT_TRUE(s->isViewOpen());
    // Counts the states that wrote an empty "method" back. The record is not emptied in between,
    // so the count adds up: 1 after opening, 2 after closing.
    const auto cleared = [&] {
        int n = 0;
        for (const auto& [id, props] : ui.backend.states)
            if (auto it = props.find("method"); it != props.end() && it->second.empty())
                ++n;
        return n;
    };
    EXPECT_EQ(cleared(), 1);
    ui.updateProps(ordered_json::array(
        {{{"i", "s"}, {"method", R"({"n": "closeView", "p": {"text": "Cherry"}})"}}}));
    settleMenus(ui);
    EXPECT_FALSE(s->isViewOpen());
    EXPECT_EQ(s->barEditor()->text(), "Cherry");
    // The text passed to closeView is also written back as the value, and the last recorded state
    // has to be the one that holds it.
    EXPECT_EQ(ui.backend.states.back().second.find("value")->second, "Cherry");
    EXPECT_EQ(cleared(), 2);
    // Another name is ignored and left alone.
    ui.updateProps(ordered_json::array({{{"i", "s"}, {"method", R"({"n": "dance"})"}}}));
    settleMenus(ui);
    EXPECT_EQ(cleared(), 2);
}

TEST(SearchBar, ValueFromTheProgramAndFocusTokens)
{
    UiFixture ui(QSize(480, 480));
    ui.loadView(searchTree({{"value", "pear"}}));
    SearchBarControl* s = searchOf(ui, "s");
    ui.settle();
    EXPECT_EQ(s->barEditor()->text(), "pear");
    ui.window->requestActivate();
    ui.updateProps(ordered_json::array({{{"i", "s"}, {"focus", "1"}}}));
    EXPECT_TRUE(s->barEditor()->editor()->hasActiveFocus());
    EXPECT_TRUE(ui.hasEvent("s", "focus", std::nullopt));
    ui.updateProps(ordered_json::array({{{"i", "s"}, {"blur", "1"}}}));
    EXPECT_FALSE(s->barEditor()->editor()->hasActiveFocus());
    EXPECT_TRUE(ui.hasEvent("s", "blur", std::nullopt));
}

// The bar's colour, elevation, border, shape and padding follow its state; the view takes its
// own elevation, shape and side.
TEST(SearchBar, BarLooksFollowItsStateAndTheViewItsOwn)
{
    UiFixture ui(QSize(480, 480));
    // The bar's attributes map a state name to a value, with "default" for states that have no
    // entry; the view's attributes are plain values.
    ui.loadView(searchTree({
        {"barbgcolor", R"({"focused": "#ff0000", "default": "#00ff00"})"},
        {"barelevation", R"({"focused": 0, "default": 2})"},
        {"barborderside", R"({"default": {"c": "#0000ff", "w": 2}})"},
        {"barshape", R"({"default": {"type": "roundedRectangle", "radius": 4}})"},
        {"barpadding", R"({"default": {"l": 30, "t": 0, "r": 30, "b": 0}})"},
        {"viewelevation", "1"},
        {"viewshape", R"({"type": "roundedRectangle", "radius": 6})"},
        {"viewside", R"({"c": "#ff00ff", "w": 3})"},
    }));
    SearchBarControl* s = searchOf(ui, "s");
    ASSERT_NE(s, nullptr);
    // Reads the decoration anew on each call, because it changes with the focus.
    const auto decoration = [&] { return s->barSurface()->decoration().value_or(BoxDecoration{}); };
    EXPECT_EQ(decoration().color, std::optional<Color>(0xFF00FF00));
    // Elevation is seen through the shadows: the default 2 draws some, the focused 0 none.
    EXPECT_FALSE(decoration().shadows.empty());
    ASSERT_TRUE(decoration().border);
    EXPECT_EQ(decoration().border->top.color, 0xFF0000FFu);
    EXPECT_EQ(decoration().border->top.width, 2);
    EXPECT_EQ(decoration().borderRadius, BorderRadius::circular(4));
    // The leading control sits after the padding.
    EXPECT_NEAR(ui.rectOf("lead").left() - ui.rectOf("s").left(), 30, 1);

    ui.window->requestActivate();
    s->barEditor()->editor()->forceActiveFocus();
    ui.settle();
    EXPECT_EQ(decoration().color, std::optional<Color>(0xFFFF0000));
    EXPECT_TRUE(decoration().shadows.empty());

    s->openView();
    settleMenus(ui);
    // The bar has elevation 2 and radius 4, so 1 and 6 can only come from the view's own
    // attributes.
    const MenuSurfaceLook& view = MenuLayer::existing(ui.window.get())->panel(0)->surface()->look();
    EXPECT_EQ(view.elevation, 1);
    EXPECT_EQ(view.radius, 6);
    ASSERT_TRUE(view.side);
    EXPECT_EQ(view.side->color, 0xFFFF00FFu);

    // One colour for every state is a plain colour.
    UiFixture plain(QSize(480, 480));
    plain.loadView(searchTree({{"barbgcolor", "#123456"}}));
    EXPECT_EQ(searchOf(plain, "s")->barSurface()->decoration().value_or(BoxDecoration{}).color,
              std::optional<Color>(0xFF123456));
}

TEST(SearchBar, Screenshots)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui(QSize(480, 400));
        ui.loadView(searchTree({{"width", "400"}}), {{"thememode", mode}});
        ui.screenshot(QStringLiteral("searchbar_%1").arg(mode));
        searchOf(ui, "s")->openView();
        settleMenus(ui);
        const QImage open = ui.screenshot(QStringLiteral("searchview_%1").arg(mode));
        EXPECT_FALSE(open.isNull());
    }
}

} // namespace
} // namespace zarn::testing
