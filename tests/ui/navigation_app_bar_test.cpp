// The app bar: leading, title and actions in place, the implied back button that pops the top
// view and the menu button that opens the drawer, the scrolled-under colour, many actions, and
// screenshots in light and dark.
#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "ui/controls/buttons/button_box.h"
#include "ui/controls/layout/card_control.h"
#include "ui/controls/layout/scrollable_control.h"
#include "ui/controls/navigation/app_bar_control.h"
#include "ui/look/accessibility.h"
#include "ui/look/material_tokens.h"
#include "ui/page/navigator_box.h"
#include "button_fixture.h"
#include "page_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::PageFixture;
using testing::UiFixture;
using testing::control;
using testing::slotted;
using testing::wire;

// Gives null both when no host has this id and when the host's element is another kind of control,
// so a test that needs the bar should assert on the result before using it. A PageFixture can be
// passed here as well.
AppBarControl* appBarOf(UiFixture& ui, const std::string& id)
{
    ControlHost* h = ui.host(id);
    return h ? dynamic_cast<AppBarControl*>(h->element()) : nullptr;
}

// The parent id ties the text to its bar, while the slot decides which place the bar gives it. The
// bar's own child list has to name the same id.
ordered_json textRecord(const std::string& id, const std::string& parent, const std::string& value,
                        const std::string& slot)
{
    return slotted(control(id, "text", parent, {{"value", value}}), slot);
}

TEST(AppBar, LeadingTitleAndActionsTakeTheirPlaces)
{
    // A titleLeft of -1 stands for a centred title, for which the test checks the middle instead
    // of the left edge.
    struct Case {
        ordered_json attrs;
        bool rtl;
        qreal titleLeft;
    };
    // The leading area is 56 wide, the title 16 after it; a centred title sits in the middle.
    const Case cases[] = {
        {ordered_json::object(), false, 56 + 16},
        {{{"leadingwidth", "72"}, {"titlespacing", "8"}}, false, 72 + 8},
        {{{"centertitle", "true"}}, false, -1},
    };
    // Each case builds its own fixture, so no layout or selection carries over from the case
    // before.
    for (const Case& c : cases) {
        UiFixture ui({400, 300});
        ordered_json attrs = c.attrs;
        // The bar's child list gives the order and the slot on each record gives the role, which
        // is why both actions can share the slot "action". The body belongs to the view, not to
        // the bar.
        ui.loadView({control("bar", "appbar", "v", attrs, {"lead", "title", "a1", "a2"}),
                     slotted(control("lead", "iconbutton", "bar", {{"icon", "menu"}}), "leading"),
                     textRecord("title", "bar", "Inbox", "title"),
                     slotted(control("a1", "iconbutton", "bar", {{"icon", "search"}}), "action"),
                     slotted(control("a2", "iconbutton", "bar", {{"icon", "more_vert"}}), "action"),
                     control("body", "text", "v", {{"value", "Body"}})});
        const QRectF bar = ui.rectOf("bar");
        EXPECT_EQ(bar.height(), 56) << c.attrs.dump();
        EXPECT_EQ(bar.width(), 400);
        // The button is centred in the leading area, so its middle follows the width: 56 / 2 = 28
        // by default and 72 / 2 = 36 with "leadingwidth" 72.
        EXPECT_EQ(ui.rectOf("lead").center().x(), c.attrs.contains("leadingwidth") ? 36 : 28);
        EXPECT_EQ(ui.rectOf("lead").center().y(), 28);
        // Where the left edge of a centred title falls depends on the width of its text, so only
        // the middle is compared: 400 / 2 = 200, with 1 of tolerance for rounding.
        if (c.titleLeft >= 0)
            EXPECT_EQ(ui.rectOf("title").left(), c.titleLeft) << c.attrs.dump();
        else
            EXPECT_NEAR(ui.rectOf("title").center().x(), 200, 1);
        // The last action ends 4 before the edge of the bar and the one before it touches it
        // without a gap, so the actions are packed towards the end in the order of the child list.
        EXPECT_EQ(ui.rectOf("a2").right(), 400 - 4);
        EXPECT_EQ(ui.rectOf("a1").right(), ui.rectOf("a2").left());
        // The body starts below the bar.
        EXPECT_EQ(ui.rectOf("body").top(), 56 + 10);
    }
}

TEST(AppBar, RightToLeftMirrorsTheBar)
{
    UiFixture ui({400, 300});
    // Direction is set on the bar itself. The expected places are those of the left-to-right test
    // measured from the other edge.
    ui.loadView({control("bar", "appbar", "v", {{"rtl", "true"}}, {"lead", "title", "a1"}),
                 slotted(control("lead", "iconbutton", "bar", {{"icon", "menu"}}), "leading"),
                 textRecord("title", "bar", "Inbox", "title"),
                 slotted(control("a1", "iconbutton", "bar", {{"icon", "search"}}), "action")});
    EXPECT_EQ(ui.rectOf("lead").center().x(), 400 - 28);
    // The right edge is now the start of the title: 400 - 56 - 16 = 328.
    EXPECT_EQ(ui.rectOf("title").right(), 400 - 56 - 16);
    EXPECT_EQ(ui.rectOf("a1").left(), 4);
}

TEST(AppBar, TitleTakesTheTitleStyleAndForeground)
{
    UiFixture ui({400, 300});
    ui.loadView({control("bar", "appbar", "v", {{"color", "#ff0000"}}, {"title"}),
                 textRecord("title", "bar", "Inbox", "title")});
    // The bar hands colour and size down through the build context, so the test reads what the
    // title inherits instead of looking at painted pixels. The style is optional and has to be
    // asserted before it is dereferenced.
    const BuildContext& context = ui.host("title")->context();
    ASSERT_TRUE(context.defaultTextStyle);
    // "#ff0000" has no alpha part and comes out fully opaque, with alpha in the top byte.
    EXPECT_EQ(context.defaultTextStyle->color, Color(0xFFFF0000));
    EXPECT_EQ(context.defaultTextStyle->fontSize, defaultTheme(Brightness::light)->textTheme.titleLarge.fontSize);
}

// Fifty actions: those that find no room are hidden; the bar keeps its size and nothing
// overlaps the leading area.
TEST(AppBar, ManyActionsHideThoseWithoutRoom)
{
    UiFixture ui({400, 300});
    std::vector<ordered_json> records;
    std::vector<std::string> children{"lead"};
    records.push_back(slotted(control("lead", "iconbutton", "bar", {{"icon", "menu"}}), "leading"));
    for (int i = 0; i < 50; ++i) {
        const std::string id = "a" + std::to_string(i);
        children.push_back(id);
        records.push_back(slotted(control(id, "iconbutton", "bar", {{"icon", "star"}}), "action"));
    }
    // The bar's record needs the finished child list, so it is built after the loop and then put
    // in front of its children.
    records.insert(records.begin(), control("bar", "appbar", "v", {}, children));
    ui.loadView(records);
    AppBarControl* bar = appBarOf(ui, "bar");
    ASSERT_TRUE(bar);
    // 400 - 56 leading - 4 end padding leaves room for 8 buttons of 40.
    EXPECT_EQ(bar->barBox()->hiddenActions(), 42);
    // Actions give way from the start of the list: a0 to a41 are hidden and a42 to a49 stay.
    EXPECT_TRUE(ui.box("a49")->isVisible());
    EXPECT_FALSE(ui.box("a0")->isVisible());
    // Eight buttons of 40 before the end padding put a42 at 400 - 4 - 320 = 76, which is clear of
    // the leading area that ends at 56.
    for (int i = 42; i < 50; ++i)
        EXPECT_GE(ui.rectOf("a" + std::to_string(i)).left(), 56);
    EXPECT_EQ(ui.rectOf("bar").height(), 56);
}

// Builds a whole session, keyed by control id, with "v2" as the last and so the topmost view. Both
// parameters reach only the second view and its bar; the first view stays plain.
ordered_json pageWithTwoViews(ordered_json secondViewAttrs = ordered_json::object(),
                              ordered_json barAttrs = ordered_json::object())
{
    ordered_json secondView = {{"route", "/second"}};
    // Merging lets a caller add attributes and keep the route, which the pop event later reports.
    // A "route" in the argument would replace "/second".
    secondView.update(secondViewAttrs);
    return {{"page", wire("page", "", "page", {"v1", "v2"})},
            {"v1", wire("v1", "page", "view", {"bar1"})},
            {"bar1", wire("bar1", "v1", "appbar", {"t1"})},
            {"t1", slotted(control("t1", "text", "bar1", {{"value", "First"}}), "title")},
            {"v2", wire("v2", "page", "view", {"bar2"}, secondView)},
            {"bar2", wire("bar2", "v2", "appbar", {"t2"}, barAttrs)},
            {"t2", slotted(control("t2", "text", "bar2", {{"value", "Second"}}), "title")}};
}

TEST(AppBar, ImpliedBackButtonPopsTheTopView)
{
    PageFixture ui;
    ui.startRouting();
    ui.registerSession(pageWithTwoViews());
    AppBarControl* first = appBarOf(ui, "bar1");
    AppBarControl* second = appBarOf(ui, "bar2");
    ASSERT_TRUE(first && second);
    // The first view cannot go back.
    EXPECT_EQ(first->impliedButton(), nullptr);
    // No record describes this button. The bar makes it because a view lies below its own.
    ButtonBox* back = second->impliedButton();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(look::accessibleName(back), "Back");
    // The title's place and the click point are both taken in scene coordinates, so they are read
    // only once the navigator has come to rest.
    ASSERT_TRUE(ui.waitUntil([&] { return !ui.page()->navigator()->isAnimating(); }));
    ui.settle();
    // The implied button takes up the same 56 wide leading area as one given by a record, so the
    // title starts at 72.
    EXPECT_EQ(ui.rectOf("t2").left(), 56 + 16);
    // The click goes to the window, so the middle of the button has to be mapped out of the
    // button's own coordinates first.
    const QPointF center = back->mapToScene(QPointF(back->width() / 2, back->height() / 2));
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, center.toPoint());
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("page", "view_pop", "/second"));
    // The view stays until the Python side removes it.
    EXPECT_EQ(ui.page()->navigator()->pages().size(), 2u);

    // The keyboard presses it too.
    back->forceActiveFocus(Qt::TabFocusReason);
    // The first click removed nothing, so the same button is still there to take the key press,
    // and the count of pop events goes from one to two.
    QTest::keyClick(ui.window.get(), Qt::Key_Return);
    ui.settle();
    EXPECT_EQ(ui.session.count("page", "view_pop"), 2);
}

TEST(AppBar, NoImpliedButtonWhenLeadingOrTurnedOffOrFullscreenCloses)
{
    // The name is compared only when a button is expected, so it stays empty for the case without
    // one.
    struct Case {
        ordered_json viewAttrs, barAttrs;
        bool implied;
        const char* name;
    };
    // Turning the implied leading off leaves no button at all, while a fullscreen dialog keeps the
    // button and only changes its name from "Back" to "Close".
    const Case cases[] = {
        {ordered_json::object(), {{"automaticallyimplyleading", "false"}}, false, ""},
        {{{"fullscreendialog", "true"}}, ordered_json::object(), true, "Close"},
    };
    for (const Case& c : cases) {
        PageFixture ui;
        ui.startRouting();
        ui.registerSession(pageWithTwoViews(c.viewAttrs, c.barAttrs));
        ButtonBox* implied = appBarOf(ui, "bar2")->impliedButton();
        EXPECT_EQ(implied != nullptr, c.implied) << c.barAttrs.dump();
        if (implied)
            EXPECT_EQ(look::accessibleName(implied), c.name);
    }
}

TEST(AppBar, MenuButtonOpensTheDrawer)
{
    UiFixture ui({400, 300});
    // There is one view and no leading control, so nothing can be popped, and the drawer in slot
    // "drawer_start" is what makes the bar offer a button.
    ui.loadView({control("bar", "appbar", "v", {}, {"title"}),
                 textRecord("title", "bar", "Mail", "title"),
                 slotted(control("drawer", "navigationdrawer", "v", {}, {}), "drawer_start")});
    ButtonBox* menu = appBarOf(ui, "bar")->impliedButton();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(look::accessibleName(menu), "Open navigation menu");
    const QPointF center = menu->mapToScene(QPointF(menu->width() / 2, menu->height() / 2));
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, center.toPoint());
    ui.settle();
    // Whether the drawer is open is asked of the view's scaffold, which shows that the press went
    // beyond the bar itself.
    auto* view = dynamic_cast<ViewControl*>(ui.host("v")->element());
    EXPECT_TRUE(view->scaffold()->isDrawerOpen());
}

std::vector<ordered_json> scrolledView(ordered_json barAttrs)
{
    std::vector<ordered_json> records{control("bar", "appbar", "v", barAttrs, {"title"}),
                                      textRecord("title", "bar", "Scrolled", "title")};
    // Thirty rows of 40 give at least 1200 of content in a window 300 high, so there is room to
    // scroll by 100.
    for (int i = 0; i < 30; ++i)
        records.push_back(control("c" + std::to_string(i), "container", "v",
                                  {{"height", "40"}, {"bgcolor", i % 2 ? "#90caf9" : "#e3f2fd"}}));
    return records;
}

// Reads the colour from the rendered window, so it covers what is really painted and not just a
// stored value. In a bar 400 wide the sample lies at (250, 5), close to the top edge and away from
// the start where the title sits. The scene point is used directly as a pixel position, which fits
// a device pixel ratio of 1.
QColor surfaceColor(AppBarControl* bar)
{
    const QImage image = bar->barBox()->window()->grabWindow();
    const QPointF at = bar->barBox()->mapToScene(QPointF(bar->barBox()->width() - 150, 5));
    return image.pixelColor(at.toPoint());
}

TEST(AppBar, ContentScrolledUnderChangesTheColour)
{
    UiFixture ui({400, 300});
    ui.loadView(scrolledView(ordered_json::object()));
    // Scrolling is switched on by an update after loading, so the bar also has to follow a view
    // that becomes scrollable later.
    ui.updateProps(ordered_json::array({{{"i", "v"}, {"scroll", "auto"}}}));
    auto* view = dynamic_cast<ViewControl*>(ui.host("v")->element());
    AppBarControl* bar = appBarOf(ui, "bar");
    ASSERT_TRUE(view->scrollable().scrollView());
    const ColorScheme& scheme = defaultTheme(Brightness::light)->colorScheme;
    // The expected colours come from the same tokens and light scheme as the theme, so the test
    // follows a change of the palette. Dereferencing needs both tokens to exist.
    const Color rest = *look::tokenColor(scheme, "top-app-bar-small", "container-color");
    const Color under = *look::tokenColor(scheme, "top-app-bar-small", "on-scroll-container-color");
    EXPECT_FALSE(bar->isScrolledUnder());
    EXPECT_EQ(surfaceColor(bar).rgba(), rest);
    view->scrollable().scrollView()->scrollTo(100, 0, Curve::linear);
    ui.settle();
    EXPECT_TRUE(bar->isScrolledUnder());
    EXPECT_EQ(surfaceColor(bar).rgba(), under);
    ui.screenshot("appbar-scrolled-light");
    // Going back to the top checks the other direction: the state and the painted colour both have
    // to return to rest.
    view->scrollable().scrollView()->scrollTo(0, 0, Curve::linear);
    ui.settle();
    EXPECT_FALSE(bar->isScrolledUnder());
    EXPECT_EQ(surfaceColor(bar).rgba(), rest);

    // A colour of the bar's own stays; a shadow colour shows the elevation on scroll.
    ui.updateProps(ordered_json::array(
        {{{"i", "bar"}, {"bgcolor", "#ff00ff"}, {"shadowcolor", "#000000"}, {"elevationonscroll", "4"}}}));
    // The view was back at the top, so this scroll puts content under the bar once more, now with
    // the bar's own colour set.
    view->scrollable().scrollView()->scrollTo(100, 0, Curve::linear);
    ui.settle();
    EXPECT_EQ(surfaceColor(bar).rgba(), 0xFFFF00FF);
}

// Screen readers find the title as a heading named by its text, unless the bar excludes it.
TEST(AppBar, TitleIsAHeadingUnlessExcluded)
{
    UiFixture ui({400, 300});
    ui.loadView({control("bar", "appbar", "v", {}, {"title"}), textRecord("title", "bar", "Inbox", "title")});
    QQuickItem* heading = appBarOf(ui, "bar")->barBox()->titleHeading();
    // This object is kept and read again after the updates below, so a change has to show up on it
    // and not on a new one.
    QObject* properties = look::accessibleProperties(heading, false);
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->property("role").toInt(), int(QAccessible::Heading));
    EXPECT_FALSE(properties->property("ignored").toBool());
    EXPECT_EQ(look::accessibleName(heading), "Inbox");
    // The heading is an item around the title's box, not the title itself, and so it can be
    // ignored while the text stays readable.
    EXPECT_TRUE(heading->isAncestorOf(ui.box("title")));
    ui.updateProps(ordered_json::array({{{"i", "title"}, {"value", "Sent mail"}}}));
    EXPECT_EQ(look::accessibleName(heading), "Sent mail");
    ui.updateProps(ordered_json::array({{{"i", "bar"}, {"excludeheadersemantics", "true"}}}));
    EXPECT_TRUE(properties->property("ignored").toBool());
    // The title stays where it was, readable as text.
    EXPECT_EQ(ui.rectOf("title").left(), 16);
}

// A tint colour lays itself over the surface by the elevation; the bar clips its content as
// "clipBehavior" says, and by itself only while it casts no shadow.
TEST(AppBar, SurfaceTintAndClip)
{
    const ColorScheme& scheme = defaultTheme(Brightness::light)->colorScheme;
    const Color container = *look::tokenColor(scheme, "top-app-bar-small", "container-color");
    struct Case {
        ordered_json attrs;
        Color color;
        bool clips;
    };
    // The pairs show what decides. Elevation 3 alone casts no shadow, so the bar still clips;
    // adding a shadow colour stops that. A "clipbehavior" that is given wins either way:
    // "hardEdge" clips despite the shadow and "none" leaves clipping off without one.
    const Case cases[] = {
        {ordered_json::object(), container, true},
        {{{"elevation", "3"}, {"surfacetintcolor", "#ff0000"}}, tintedSurface(container, 0xFFFF0000, 3), true},
        {{{"elevation", "3"}, {"shadowcolor", "#000000"}}, container, false},
        {{{"elevation", "3"}, {"shadowcolor", "#000000"}, {"clipbehavior", "hardEdge"}}, container, true},
        {{{"clipbehavior", "none"}}, container, false},
    };
    for (const Case& c : cases) {
        UiFixture ui({400, 300});
        ui.loadView(scrolledView(c.attrs));
        AppBarControl* bar = appBarOf(ui, "bar");
        // The view is not scrolled here, so the colour is that of the bar at rest, tinted only
        // where a tint colour is given.
        EXPECT_EQ(surfaceColor(bar).rgba(), c.color) << c.attrs.dump();
        EXPECT_EQ(bar->barBox()->clip(), c.clips) << c.attrs.dump();
    }
}

TEST(AppBar, Screenshots)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({400, 240});
        // The second bar sits in a column in the body, so one picture shows a bar at the top of a
        // view beside one laid out as ordinary content.
        std::vector<ordered_json> records{
            control("bar", "appbar", "v", {}, {"lead", "title", "a1", "a2"}),
            slotted(control("lead", "iconbutton", "bar", {{"icon", "menu"}}), "leading"),
            textRecord("title", "bar", "Inbox", "title"),
            slotted(control("a1", "iconbutton", "bar", {{"icon", "search"}}), "action"),
            slotted(control("a2", "iconbutton", "bar", {{"icon", "more_vert"}}), "action"),
            control("centered", "appbar", "col", {{"centertitle", "true"}}, {"ct", "ca"}),
            textRecord("ct", "centered", "Centred", "title"),
            slotted(control("ca", "iconbutton", "centered", {{"icon", "account_circle"}}), "action"),
            control("col", "column", "v", {}, {"centered"})};
        ui.loadView(records, {{"thememode", mode}});
        // The theme mode is an attribute of the page, so the picture has to wait until the page's
        // theme is in place.
        ui.waitForPageTheme();
        ui.screenshot(QString("appbar-%1").arg(mode));
    }
}

} // namespace
} // namespace zarn
