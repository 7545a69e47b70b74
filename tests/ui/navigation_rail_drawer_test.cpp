// The navigation rail (label types, extended, group alignment, leading and trailing, the
// unbounded-height error, selection by pointer and keys) and the navigation drawer (destinations
// numbered among other controls, selection, opened by the Python side and dismissed by the
// user), with screenshots in light and dark.
#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "core/debug_log.h"
#include "ui/controls/navigation/destination_box.h"
#include "ui/controls/navigation/destination_group.h"
#include "ui/controls/navigation/navigation_drawer_control.h"
#include "ui/controls/navigation/navigation_rail_control.h"
#include "ui/layout/item_box.h"
#include "ui/look/interaction_states.h"
#include "ui/wrappers/error_control.h"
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

// Looks up a control's built element as the type a test expects. Null comes back both when there
// is no host for the id and when the element is of another type, so a test can tell a real drawer
// from the ErrorControl that takes its place.
template <typename Element>
Element* elementOf(UiFixture& ui, const std::string& id)
{
    ControlHost* h = ui.host(id);
    return h ? dynamic_cast<Element*>(h->element()) : nullptr;
}

// Index i counts destinations in the group, not children of the rail. It needs a loaded view whose
// rail has the id "rail", and looks the box up anew on each call instead of keeping a pointer
// across updates.
DestinationBox* railDestination(UiFixture& ui, int i)
{
    return elementOf<NavigationRailControl>(ui, "rail")->group().boxes().at(i);
}

// The point is in scene coordinates, which is what the QTest mouse calls on the window take. It is
// worked out from the current geometry, so call it after layout and again after anything that
// moves the box.
QPoint centerOf(DestinationBox* box)
{
    return box->mapToScene(QPointF(box->width() / 2, box->height() / 2)).toPoint();
}

// A rail of three destinations in a row that fills the view's height.
std::vector<ordered_json> rail(ordered_json attrs = ordered_json::object(),
                               std::vector<std::string> extra = {})
{
    std::vector<std::string> children{"d0", "d1", "d2"};
    children.insert(children.end(), extra.begin(), extra.end());
    return {control("row", "row", "v", {{"expand", "1"}}, {"rail", "body"}),
            control("rail", "navigationrail", "row", attrs, children),
            control("d0", "navigationraildestination", "rail",
                    {{"icon", "favorite_border"}, {"selectedicon", "favorite"}, {"label", "First"}}),
            control("d1", "navigationraildestination", "rail",
                    {{"icon", "bookmark_border"}, {"selectedicon", "bookmark"}, {"label", "Second"}}),
            control("d2", "navigationraildestination", "rail",
                    {{"icon", "star_border"}, {"selectedicon", "star"}, {"label", "Third"}}),
            control("body", "text", "row", {{"value", "Body"}})};
}

// Follows one choice through its effects: the log, the "change" event, the state sent to the
// backend and the selected look. The keyboard part then starts from the focus that the click left
// on destination 1.
TEST(NavigationRail, NoSelectionUntilChosenThenWritesAndSends)
{
    UiFixture ui({400, 400});
    ui.loadView(rail());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(railDestination(ui, i)->isSelected());
    EXPECT_EQ(ui.rectOf("rail").width(), 80);
    // Logging and the capture start after the view has loaded, so both messages looked for below
    // must come from the click and what it sets off, not from the first layout.
    setDebugLogging(true);
    ::testing::internal::CaptureStderr();
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, centerOf(railDestination(ui, 1)));
    ui.settle();
    const std::string log = ::testing::internal::GetCapturedStderr();
    setDebugLogging(false);
    EXPECT_NE(log.find("NavigationRail selectedIndex: 1"), std::string::npos);
    EXPECT_NE(log.find("NavigationRail constraints.maxHeight: "), std::string::npos);
    EXPECT_TRUE(ui.hasEvent("rail", "change", "1"));
    // The index travels as text, and this must be the last state sent, so any further state
    // written after the choice would fail here.
    EXPECT_EQ(ui.backend.states.back().second, AttrMap({{"selectedIndex", "1"}}));
    EXPECT_TRUE(railDestination(ui, 1)->isSelected());
    // Down moves the focus to the next destination; Space chooses it.
    QTest::keyClick(ui.window.get(), Qt::Key_Down);
    EXPECT_TRUE(railDestination(ui, 2)->hasActiveFocus());
    QTest::keyClick(ui.window.get(), Qt::Key_Space);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("rail", "change", "2"));
}

// Destination 0 is selected in each case, so it shows the selected look while destination 1 stands
// for the others. With "SELECTED", for example, 0 keeps its label, 1 loses it and the rail stays
// 80 wide.
TEST(NavigationRail, LabelTypesAndExtended)
{
    struct Case {
        ordered_json attrs;
        bool selectedLabel, otherLabel, beside;
        double width;
    };
    // The upper-case "SELECTED" checks that the label type is read without regard to case. An
    // unknown type gives the same result as leaving it out: all labels shown. Extended rails are
    // 256 wide unless minextendedwidth says otherwise, as with 200 in the last case.
    const Case cases[] = {
        {{{"selectedindex", "0"}}, true, true, false, 80},
        {{{"selectedindex", "0"}, {"labeltype", "SELECTED"}}, true, false, false, 80},
        {{{"selectedindex", "0"}, {"labeltype", "none"}}, false, false, false, 80},
        {{{"selectedindex", "0"}, {"labeltype", "bogus"}}, true, true, false, 80},
        // Extended: labels beside the icons, never below them.
        {{{"selectedindex", "0"}, {"labeltype", "all"}, {"extended", "true"}}, true, true, true, 256},
        {{{"selectedindex", "0"}, {"extended", "true"}, {"minextendedwidth", "200"}}, true, true, true, 200},
    };
    for (const Case& c : cases) {
        UiFixture ui({400, 400});
        ui.loadView(rail(c.attrs));
        EXPECT_EQ(railDestination(ui, 0)->look().showLabel, c.selectedLabel) << c.attrs.dump();
        EXPECT_EQ(railDestination(ui, 1)->look().showLabel, c.otherLabel) << c.attrs.dump();
        EXPECT_EQ(railDestination(ui, 1)->look().iconBesideLabel, c.beside) << c.attrs.dump();
        EXPECT_EQ(ui.rectOf("rail").width(), c.width) << c.attrs.dump();
    }
}

// The leading button stays above the destinations and the trailing one follows them, so the
// alignment shares out the free height before the first destination and after the trailing button.
// With 100 free, -1 would give 0 and 100, 0 would give 50 and 50, and 1 would give 100 and 0.
TEST(NavigationRail, GroupAlignmentLeadingAndTrailing)
{
    for (const char* alignment : {"-1", "0", "1"}) {
        UiFixture ui({400, 400});
        std::vector<ordered_json> records = rail({{"groupalignment", alignment}}, {"lead", "trail"});
        records.push_back(slotted(control("lead", "floatingactionbutton", "rail", {{"icon", "add"}}), "leading"));
        records.push_back(slotted(control("trail", "iconbutton", "rail", {{"icon", "settings"}}), "trailing"));
        ui.loadView(records);
        const QRectF railRect = ui.rectOf("rail");
        const QRectF lead = ui.rectOf("lead");
        const QRectF trail = ui.rectOf("trail");
        // Destinations are reached through the group here, so the scene rectangle is built by hand
        // to compare with those from rectOf.
        const QRectF first(railDestination(ui, 0)->mapToScene(QPointF()), railDestination(ui, 0)->size());
        EXPECT_NEAR(lead.center().x(), railRect.center().x(), 0.5);
        EXPECT_LT(lead.bottom(), first.top());
        EXPECT_GT(trail.top(), first.bottom());
        // The 8 is the space kept under the trailing button at the rail's bottom, and
        // kDestinationGap is the fixed gap under the leading one. Taking both off leaves just the
        // height that the alignment distributes.
        const double room = railRect.bottom() - 8 - trail.bottom();
        const double above = first.top() - lead.bottom() - NavigationRailBox::kDestinationGap;
        // The alignment is a C string, so it is wrapped in std::string to compare the text and not
        // the pointers.
        if (std::string(alignment) == "-1")
            EXPECT_NEAR(above, 0, 0.5);
        else if (std::string(alignment) == "1")
            EXPECT_NEAR(room, 0, 0.5);
        else
            EXPECT_NEAR(above, room, 0.5);
    }
}

// A column gives its children no height limit, unlike the expanded row that the other rail tests
// use, and the rail cannot place its destinations without one.
TEST(NavigationRail, UnboundedHeightShowsTheError)
{
    UiFixture ui({400, 400});
    ui.loadView({control("col", "column", "v", {}, {"rail"}),
                 control("rail", "navigationrail", "col", {}, {"d0"}),
                 control("d0", "navigationraildestination", "rail", {{"icon", "home"}, {"label", "Home"}})});
    NavigationRailControl* rail = elementOf<NavigationRailControl>(ui, "rail");
    ASSERT_TRUE(rail);
    EXPECT_TRUE(rail->railBox()->showsError());
    // The error is drawn by an item inside one of the rail's own child boxes, so it has no control
    // id to look up. The search goes through the visible item boxes and reads the texts as QML
    // properties.
    bool shown = false;
    for (QQuickItem* child : rail->railBox()->childItems())
        if (auto* box = qobject_cast<layout::ItemBox*>(child); box && box->isVisible() && box->item())
            shown = box->item()->property("message").toString() == NavigationRailControl::kUnboundedError &&
                    box->item()->property("details").toString() == NavigationRailControl::kUnboundedDetails;
    EXPECT_TRUE(shown);
    // The destination is still built and in the group while the error shows; it is just hidden,
    // which lets the same box come back below.
    EXPECT_FALSE(rail->group().boxes().at(0)->isVisible());
    // A fixed height cures it.
    ui.updateProps(ordered_json::array({{{"i", "rail"}, {"height", "300"}}}));
    // The pointer taken before the update is used again: the same rail control recovers, without
    // loading the view again.
    EXPECT_FALSE(rail->railBox()->showsError());
    EXPECT_TRUE(rail->group().boxes().at(0)->isVisible());
}

TEST(NavigationRail, Screenshots)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({480, 320});
        std::vector<ordered_json> records = rail({{"selectedindex", "1"}}, {"lead"});
        records.push_back(slotted(control("lead", "floatingactionbutton", "rail", {{"icon", "create"}}), "leading"));
        // Puts the extended rail between the first rail and the body. At their default widths the
        // two take 80 + 256 = 336 of the 480, leaving 144 for the text.
        records[0]["c"] = {"rail", "ext", "body"};
        records.push_back(control("ext", "navigationrail", "row", {{"selectedindex", "0"}, {"extended", "true"}},
                                  {"e0", "e1"}));
        records.push_back(control("e0", "navigationraildestination", "ext", {{"icon", "inbox"}, {"label", "Inbox"}, {"badge", "24"}}));
        records.push_back(control("e1", "navigationraildestination", "ext", {{"icon", "send"}, {"label", "Outbox"}}));
        ui.loadView(records, {{"thememode", mode}});
        ui.waitForPageTheme();
        // The selection is animated, so the picture waits for its end; an earlier grab could
        // differ from run to run.
        ui.waitUntil([&] { return railDestination(ui, 1)->selectionProgress() == 1.0; });
        ui.screenshot(QString("navigationrail-%1").arg(mode));
    }
}

// A drawer with a heading, two destinations around a divider, and a third.
ordered_json drawerPage(const std::string& name = "drawer_start",
                        ordered_json attrs = ordered_json::object())
{
    // The name put in "n" picks the drawer's place in the view: "drawer_start" and "drawer_end"
    // are the two slots, and another name leaves it as ordinary content, which ends in an error.
    // Records are keyed by id so that a test can change one before registering the page.
    ordered_json drawer = wire("dr", "v", "navigationdrawer", {"head", "a", "div", "b", "c"}, attrs);
    drawer["n"] = name;
    return {{"page", wire("page", "", "page", {"v"})},
            {"v", wire("v", "page", "view", {"body", "dr"})},
            {"body", control("body", "text", "v", {{"value", "Body"}})},
            {"dr", drawer},
            {"head", control("head", "text", "dr", {{"value", "Mail"}})},
            {"a", control("a", "navigationdrawerdestination", "dr", {{"icon", "inbox"}, {"label", "Inbox"}})},
            {"div", control("div", "divider", "dr")},
            {"b", control("b", "navigationdrawerdestination", "dr", {{"icon", "send"}, {"label", "Outbox"}})},
            {"c", control("c", "navigationdrawerdestination", "dr",
                          {{"icon", "delete"}, {"label", "Trash"}, {"disabled", "true"}})}};
}

// Runs a drawer through its whole life on one page: opened by a property update, chosen from by
// pointer and keys, then closed by the user. Each step depends on the state the one before it
// left.
TEST(NavigationDrawer, OpenedByPythonChosenByUserDismissed)
{
    PageFixture ui({480, 400});
    ui.startRouting();
    ui.registerSession(drawerPage());
    auto* view = dynamic_cast<ViewControl*>(ui.host("v")->element());
    ScaffoldBox* scaffold = view->scaffold();
    NavigationDrawerControl* drawer = elementOf<NavigationDrawerControl>(ui, "dr");
    ASSERT_TRUE(drawer);
    // The divider between the two destinations does not count: they are 0 and 1.
    ASSERT_EQ(drawer->group().boxes().size(), 3u);
    // Without a selectedindex the drawer starts with its first destination selected, whereas the
    // rail starts with none.
    EXPECT_TRUE(drawer->group().boxes()[0]->isSelected());

    ui.updateProps(ordered_json::array({{{"i", "dr"}, {"open", "true"}}}));
    ASSERT_TRUE(ui.waitUntil([&] { return scaffold->isDrawerOpen(); }));
    // The condition is never true, so this simply runs for 350 ms. isDrawerOpen can already hold
    // while the panel is still sliding, and the positions below are those at rest.
    ui.waitUntil([&] { return false; }, 350);
    EXPECT_EQ(ui.rectOf("dr").left(), 0);
    EXPECT_EQ(ui.rectOf("dr").width(), 360);
    // Destinations sit inside the tile padding, in order around the heading and the divider.
    DestinationBox* outbox = drawer->group().boxes()[1];
    const QRectF outboxRect(outbox->mapToScene(QPointF()), outbox->size());
    // With 12 of padding on each side, the 360 wide drawer leaves 360 - 24 = 336 for a
    // destination.
    EXPECT_EQ(outboxRect.left(), 12);
    EXPECT_EQ(outboxRect.width(), 336);
    EXPECT_EQ(outboxRect.height(), 56);
    EXPECT_GT(outboxRect.top(), ui.rectOf("div").bottom() - 1);
    EXPECT_GT(ui.rectOf("div").top(), ui.rectOf("head").bottom() - 1);

    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, centerOf(outbox));
    ui.settle();
    // Outbox is the fourth child of the drawer but is reported as 1, since the heading and the
    // divider are not counted.
    EXPECT_TRUE(ui.hasEvent("dr", "change", "1"));
    EXPECT_EQ(ui.services->store().state().controls.get("dr")->attrString("selectedIndex", ""), "1");
    EXPECT_TRUE(outbox->isSelected());
    // The disabled one takes no choice; the keyboard skips it.
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, centerOf(drawer->group().boxes()[2]));
    ui.settle();
    EXPECT_FALSE(ui.hasEvent("dr", "change", "2"));
    // Key presses go to the item with focus, so the focus is set outright after the click on the
    // disabled destination. Up then only moves it to Inbox; Return makes the choice.
    outbox->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(ui.window.get(), Qt::Key_Up);
    EXPECT_TRUE(drawer->group().boxes()[0]->hasActiveFocus());
    QTest::keyClick(ui.window.get(), Qt::Key_Return);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("dr", "change", "0"));
    ui.screenshot("navigationdrawer-open-light");

    // Escape closes it: the user's dismissal is reported.
    QTest::keyClick(ui.window.get(), Qt::Key_Escape);
    ui.settle();
    EXPECT_TRUE(ui.waitUntil([&] { return ui.hasEvent("dr", "dismiss", std::nullopt); }));
}

// The two halves have their own scopes, so the first fixture and its window are gone before the
// second page is registered.
TEST(NavigationDrawer, EndDrawerAndDrawerOutsideItsSlot)
{
    {
        PageFixture ui({480, 400});
        ui.startRouting();
        ui.registerSession(drawerPage("drawer_end", {{"open", "true"}}));
        auto* view = dynamic_cast<ViewControl*>(ui.host("v")->element());
        ASSERT_TRUE(ui.waitUntil([&] { return view->scaffold()->isEndDrawerOpen(); }));
        ui.waitUntil([&] { return false; }, 350);
        // An end drawer lies against the right edge, so its right side must equal the window width
        // of 480.
        EXPECT_EQ(ui.rectOf("dr").right(), 480);
    }
    {
        // A drawer in the content shows the unknown-control error for itself alone.
        PageFixture ui({480, 400});
        ui.startRouting();
        ui.registerSession(drawerPage("somewhere"));
        auto* error = elementOf<ErrorControl>(ui, "dr");
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message(), "Unknown control: navigationdrawer");
        // The error takes the place of the drawer only; the body next to it is still built.
        EXPECT_NE(ui.host("body"), nullptr);
    }
}

TEST(NavigationDrawer, Screenshots)
{
    for (const char* mode : {"light", "dark"}) {
        PageFixture ui({480, 400});
        ui.startRouting();
        ordered_json page = drawerPage("drawer_start", {{"open", "true"}, {"selectedindex", "1"}});
        // The theme mode and the badge are written into the records before registering, so the
        // first build already has them and no update is needed.
        page["page"]["thememode"] = mode;
        page["a"]["badge"] = "3";
        ui.registerSession(page);
        ui.waitForPageTheme();
        ui.waitUntil([&] { return false; }, 400);
        ui.screenshot(QString("navigationdrawer-%1").arg(mode));
    }
}

} // namespace
} // namespace zarn
