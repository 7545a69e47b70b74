// The navigation bar: destinations in equal widths, the indicator and label behaviour, selection
// by pointer, keyboard and the Python side with its reports, badges, disabled destinations,
// accessibility, bad indexes, and screenshots in light and dark.
#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "core/debug_log.h"
#include "ui/controls/navigation/destination_box.h"
#include "ui/controls/navigation/destination_group.h"
#include "ui/controls/navigation/navigation_bar_control.h"
#include "ui/controls/text/icon_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/look/interaction_states.h"
#include "ui/look/material_tokens.h"
#include "ui/wrappers/badge_box.h"
#include "ui/wrappers/tooltip_box.h"
#include "button_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::UiFixture;
using testing::control;
using testing::slotted;

// Gives null for an unknown id and for a host whose element is not a navigation bar.
NavigationBarControl* barOf(UiFixture& ui, const std::string& id = "nav")
{
    ControlHost* h = ui.host(id);
    return h ? dynamic_cast<NavigationBarControl*>(h->element()) : nullptr;
}

// Looks the box up afresh on each call, so tests get the current one after an update. The id has
// to name a navigation bar and the index has to exist, as neither is checked here.
DestinationBox* destination(UiFixture& ui, int i, const std::string& id = "nav")
{
    return barOf(ui, id)->group().boxes().at(i);
}

// Mouse events are sent to the window, so the middle is mapped from the box to the scene and
// rounded to whole pixels.
QPoint centerOf(DestinationBox* box)
{
    return box->mapToScene(QPointF(box->width() / 2, box->height() / 2)).toPoint();
}

// A bar with three destinations; `extra` records are added to the view.
std::vector<ordered_json> bar(ordered_json attrs = ordered_json::object(),
                              std::vector<ordered_json> destinationAttrs = {})
{
    const char* icons[] = {"explore", "commute", "bookmark"};
    const char* labels[] = {"Explore", "Commute", "Saved"};
    std::vector<ordered_json> records{control("nav", "navigationbar", "v", attrs, {"d0", "d1", "d2"})};
    // Each entry of destinationAttrs is merged over the defaults of the destination with the same
    // index, so a test names only what differs. An empty object skips one: an empty object
    // followed by a disabled entry changes d1 alone. A shorter list leaves the rest as they are,
    // and entries after the third are not read.
    for (int i = 0; i < 3; ++i) {
        ordered_json a = {{"icon", std::string(icons[i]) + "_outlined"},
                          {"selectedicon", icons[i]},
                          {"label", labels[i]}};
        if (i < static_cast<int>(destinationAttrs.size()))
            a.update(destinationAttrs[i]);
        records.push_back(control("d" + std::to_string(i), "navigationbardestination", "nav", a));
    }
    return records;
}

TEST(NavigationBar, DestinationsShareTheWidthAtTheBottom)
{
    UiFixture ui({360, 400});
    ui.loadView(bar());
    const QRectF rect = ui.rectOf("nav");
    EXPECT_EQ(rect.height(), look::tokenNumber("navigation-bar", "container-height", 0));
    // The window is 400 high, so the bar has to end at its lower edge although the view has no
    // other content.
    EXPECT_EQ(rect.bottom(), 400);
    for (int i = 0; i < 3; ++i) {
        DestinationBox* d = destination(ui, i);
        // 360 / 3 = 120 for each destination, which puts them at 0, 120 and 240.
        EXPECT_EQ(d->width(), 120);
        EXPECT_EQ(d->x(), 120 * i);
    }
    // The first is selected by default, with its selected icon in the indicator colour's pill.
    DestinationBox* first = destination(ui, 0);
    EXPECT_TRUE(first->isSelected());
    EXPECT_FALSE(destination(ui, 1)->isSelected());
    const ColorScheme& scheme = defaultTheme(Brightness::light)->colorScheme;
    EXPECT_EQ(first->look().indicator, *scheme.secondaryContainer);
    EXPECT_EQ(first->look().iconColor, *scheme.onSecondaryContainer);
    EXPECT_EQ(destination(ui, 1)->look().iconColor, *scheme.onSurfaceVariant);
    // The indicator is wider than it is high, with the size given in logical pixels.
    EXPECT_EQ(first->look().indicatorSize, QSizeF(64, 32));
}

TEST(NavigationBar, LabelBehaviourShowsLabelsAsAsked)
{
    struct Case {
        const char* behavior;
        bool selectedLabel, otherLabel;
    };
    // A behaviour the bar does not know acts like "alwaysShow" instead of hiding the labels.
    const Case cases[] = {
        {"alwaysShow", true, true},
        {"alwaysHide", false, false},
        {"onlyShowSelected", true, false},
        {"nonsense", true, true},
    };
    for (const Case& c : cases) {
        UiFixture ui({360, 400});
        ui.loadView(bar({{"labelbehavior", c.behavior}}));
        // Destination 0 is selected by default and destination 1 stands for the unselected ones,
        // so these two are enough to tell the behaviours apart.
        EXPECT_EQ(destination(ui, 0)->look().showLabel, c.selectedLabel) << c.behavior;
        EXPECT_EQ(destination(ui, 1)->look().showLabel, c.otherLabel) << c.behavior;
    }
}

TEST(NavigationBar, ClickSelectsWritesAndSendsChange)
{
    UiFixture ui({360, 400});
    ui.loadView(bar());
    // Logging is on only around the click, and the captured output is taken before it goes off
    // again. Leaving it on would let the output of later tests grow, and a capture that is started
    // has to be ended before another can begin.
    setDebugLogging(true);
    ::testing::internal::CaptureStderr();
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, centerOf(destination(ui, 2)));
    ui.settle();
    const std::string log = ::testing::internal::GetCapturedStderr();
    setDebugLogging(false);
    EXPECT_NE(log.find("Selected index: 2"), std::string::npos) << log;
    EXPECT_TRUE(ui.hasEvent("nav", "change", "2"));
    // The list has to hold something before back() may be called on it.
    ASSERT_FALSE(ui.backend.states.empty());
    EXPECT_EQ(ui.backend.states.back().first, "nav");
    // The write to the backend spells the key "selectedIndex", unlike the lower-case
    // "selectedindex" in the records, and holds that one attribute only.
    EXPECT_EQ(ui.backend.states.back().second, AttrMap({{"selectedIndex", "2"}}));
    EXPECT_TRUE(destination(ui, 2)->isSelected());
    // Selection changes at once, but the indicator is animated, so its end value has to be waited
    // for.
    EXPECT_FALSE(destination(ui, 0)->isSelected());
    // The indicator grows in.
    EXPECT_TRUE(ui.waitUntil([&] { return destination(ui, 2)->selectionProgress() == 1.0; }));
    EXPECT_EQ(destination(ui, 0)->selectionProgress(), 0.0);
}

TEST(NavigationBar, PythonSideSelectsWithoutReport)
{
    UiFixture ui({360, 400});
    ui.loadView(bar());
    // This update comes from the program's side, which already knows the index, so sending a
    // change event back would only echo it.
    ui.updateProps(ordered_json::array({{{"i", "nav"}, {"selectedindex", "2"}}}));
    EXPECT_TRUE(destination(ui, 2)->isSelected());
    EXPECT_TRUE(ui.backend.events.empty());
    // An index out of range selects nothing and sends nothing.
    ui.updateProps(ordered_json::array({{{"i", "nav"}, {"selectedindex", "7"}}}));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(destination(ui, i)->isSelected());
    // Neither bound is clamped: 7 does not become the last destination and -3 does not become the
    // first.
    ui.updateProps(ordered_json::array({{{"i", "nav"}, {"selectedindex", "-3"}}}));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(destination(ui, i)->isSelected());
    EXPECT_TRUE(ui.backend.events.empty());
}

TEST(NavigationBar, DisabledBarOrDestinationIgnoresChoices)
{
    struct Case {
        ordered_json barAttrs;
        std::vector<ordered_json> destinations;
    };
    // The first case disables the whole bar and the second only d1, with an empty object to step
    // over d0. The click goes to d1 in both, so one set of checks serves the two.
    const Case cases[] = {
        {{{"disabled", "true"}}, {}},
        {ordered_json::object(), {ordered_json::object(), {{"disabled", "true"}}}},
    };
    for (const Case& c : cases) {
        UiFixture ui({360, 400});
        ui.loadView(bar(c.barAttrs, c.destinations));
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, centerOf(destination(ui, 1)));
        ui.settle();
        EXPECT_TRUE(ui.backend.events.empty()) << c.barAttrs.dump();
        // The default selection has to survive the refused click, and d1 has to show as disabled
        // even when only the bar was told to be.
        EXPECT_TRUE(destination(ui, 0)->isSelected());
        EXPECT_TRUE(destination(ui, 1)->states().has(WidgetState::disabled));
    }
}

TEST(NavigationBar, ArrowsMoveFocusEnterChoosesTabIsOneStop)
{
    UiFixture ui({360, 400});
    ui.loadView(bar({}, {ordered_json::object(), {{"disabled", "true"}}}));
    // Only the selected destination is a Tab stop.
    EXPECT_TRUE(destination(ui, 0)->activeFocusOnTab());
    EXPECT_FALSE(destination(ui, 1)->activeFocusOnTab());
    EXPECT_FALSE(destination(ui, 2)->activeFocusOnTab());
    // The Tab reason matters: it marks the focus as coming from the keyboard, as the arrow keys
    // then do, and that is what makes the focus visible.
    destination(ui, 0)->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(ui.window.get(), Qt::Key_Right);
    // The disabled destination is skipped.
    EXPECT_TRUE(destination(ui, 2)->hasActiveFocus());
    EXPECT_TRUE(destination(ui, 2)->states().focusVisible());
    // Right on the last destination stays there; focus does not wrap round to the first.
    QTest::keyClick(ui.window.get(), Qt::Key_Right);
    EXPECT_TRUE(destination(ui, 2)->hasActiveFocus());
    // Moving the focus alone does not select, so nothing has been sent until a key chooses.
    EXPECT_TRUE(ui.backend.events.empty());
    QTest::keyClick(ui.window.get(), Qt::Key_Space);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("nav", "change", "2"));
    // The one Tab stop moves along with the selection, so Tab comes back to the chosen
    // destination.
    EXPECT_TRUE(destination(ui, 2)->activeFocusOnTab());
    EXPECT_FALSE(destination(ui, 0)->activeFocusOnTab());
    // Going left skips the disabled d1 as well, from index 2 straight to 0, where Return chooses
    // just as Space did.
    QTest::keyClick(ui.window.get(), Qt::Key_Left);
    EXPECT_TRUE(destination(ui, 0)->hasActiveFocus());
    QTest::keyClick(ui.window.get(), Qt::Key_Return);
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("nav", "change", "0"));
}

TEST(NavigationBar, IconsFromSlotsAndNamesWithTheSelectedIcon)
{
    UiFixture ui({360, 400});
    // Here d1 is selected from the start, so d0 shows the unselected look first. It has both a
    // named icon and a child in slot "icon" so that the two compete.
    ui.loadView({control("nav", "navigationbar", "v", {{"selectedindex", "1"}}, {"d0", "d1"}),
                 control("d0", "navigationbardestination", "nav", {{"icon", "home"}, {"label", "Home"}}, {"i0"}),
                 slotted(control("i0", "icon", "d0", {{"name", "star"}}), "icon"),
                 control("d1", "navigationbardestination", "nav",
                         {{"icon", "mail_outlined"}, {"selectedicon", "mail"}, {"label", "Mail"}})});
    // A child in slot "icon" wins over the named icon and takes the destination's icon colour.
    EXPECT_TRUE(ui.box("i0")->isVisible());
    const ColorScheme& scheme = defaultTheme(Brightness::light)->colorScheme;
    EXPECT_EQ(ui.host("i0")->context().defaultIconColor, scheme.onSurfaceVariant);
    const QRectF iconRect = ui.rectOf("i0");
    // The rectangle is put together in scene coordinates, since rectOf gives the icon's place
    // there too and the two middles are compared.
    const QRectF d0(destination(ui, 0)->mapToScene(QPointF()), destination(ui, 0)->size());
    EXPECT_NEAR(iconRect.center().x(), d0.center().x(), 1);
    // Looks only at direct children and takes the first visible IconBox, passing over hidden ones.
    // Without any it gives an empty optional, which then compares unequal to a parsed icon.
    auto glyph = [&](int i) {
        for (QQuickItem* child : destination(ui, i)->childItems())
            if (auto* icon = qobject_cast<IconBox*>(child); icon && icon->isVisible())
                return icon->icon();
        return std::optional<IconData>();
    };
    EXPECT_EQ(glyph(1), parseIcon("mail"));
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, centerOf(destination(ui, 0)));
    ui.settle();
    // The click on d0 deselects d1, so its icon falls back from "mail" to "mail_outlined".
    EXPECT_EQ(glyph(1), parseIcon("mail_outlined"));
    // The child's inherited colour follows the selection too, so the context is read again after
    // the click.
    EXPECT_EQ(ui.host("i0")->context().defaultIconColor, scheme.onSecondaryContainer);
}

TEST(NavigationBar, AccessibleAsATabListOfTabs)
{
    UiFixture ui({360, 400});
    testing::importQtQuick(ui);
    ui.loadView(bar());
    QObject* list = testing::accessibleOf(ui.box("nav"));
    // The box found for the control may be a wrapper without accessible properties. The loop goes
    // down through boxes with a single child until one has them, and stops at the first item that
    // is no such box or has no child.
    for (QQuickItem* item = ui.box("nav"); !list && item; ) {
        auto* single = qobject_cast<layout::SingleChildBox*>(item);
        item = single ? single->child() : nullptr;
        if (item)
            list = testing::accessibleOf(item);
    }
    ASSERT_TRUE(list);
    EXPECT_EQ(list->property("role").toInt(), int(QAccessible::PageTabList));
    // The object is held across the update below, so the new selection has to reach the properties
    // that are already attached.
    QObject* tab = testing::accessibleOf(destination(ui, 1));
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->property("role").toInt(), int(QAccessible::PageTab));
    EXPECT_EQ(tab->property("name").toString(), "Commute");
    EXPECT_FALSE(tab->property("selected").toBool());
    EXPECT_TRUE(testing::accessibleOf(destination(ui, 0))->property("selected").toBool());
    ui.updateProps(ordered_json::array({{{"i", "nav"}, {"selectedindex", "1"}}}));
    EXPECT_TRUE(tab->property("selected").toBool());
}

TEST(NavigationBar, BadgesOnTheIcons)
{
    UiFixture ui({360, 400});
    // A badge of "3" carries a label, while the empty object "{}" asks for a badge without one.
    // The third destination has no badge attribute and so gets no box.
    ui.loadView(bar({}, {{{"badge", "3"}}, {{"badge", "{}"}}}));
    // Gives null when the destination has no badge child, which is how both the missing and the
    // removed badge are told.
    const auto badgeOf = [&](int i) -> BadgeBox* {
        for (QQuickItem* child : destination(ui, i)->childItems())
            if (auto* badge = qobject_cast<BadgeBox*>(child))
                return badge;
        return nullptr;
    };
    ASSERT_TRUE(badgeOf(0) && badgeOf(1));
    EXPECT_EQ(badgeOf(2), nullptr);
    // A label badge over the icon's top end; a dot without a label.
    ASSERT_TRUE(badgeOf(0)->labelItem());
    EXPECT_TRUE(badgeOf(0)->labelItem()->isVisible());
    // For a dot it does not matter whether the label item is absent or merely hidden.
    EXPECT_TRUE(!badgeOf(1)->labelItem() || !badgeOf(1)->labelItem()->isVisible());
    // The text "null" clears the attribute, and the badge box has to go from the destination
    // instead of staying as a dot.
    ui.updateProps(ordered_json::array({{{"i", "d0"}, {"badge", "null"}}}));
    EXPECT_EQ(badgeOf(0), nullptr);
}

// A destination's tooltip shows over it; a disabled destination drops it.
TEST(NavigationBar, TooltipsOnDestinationsExceptDisabledOnes)
{
    UiFixture ui({360, 400});
    ui.loadView(bar({}, {{{"tooltip", "Explore places"}}, {{"tooltip", "Commute"}, {"disabled", "true"}}}));
    // A tooltip wraps its destination, so it is found as the visual parent. Without one the parent
    // is some other item and the cast gives null.
    const auto tooltipOf = [&](int i) {
        return qobject_cast<TooltipBox*>(destination(ui, i)->parentItem());
    };
    ASSERT_NE(tooltipOf(0), nullptr);
    EXPECT_EQ(tooltipOf(1), nullptr);
    EXPECT_EQ(tooltipOf(2), nullptr);
    // The wrapped destination keeps its place and its clicks.
    EXPECT_EQ(destination(ui, 0)->width(), 120);
    // d0 is selected from the start, so d2 is chosen first to make the click on d0 a real change.
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, centerOf(destination(ui, 2)));
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, centerOf(destination(ui, 0)));
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("nav", "change", "0"));
    // Enabling the destination brings its tooltip; removing the text takes the other away.
    ui.updateProps(ordered_json::array({{{"i", "d1"}, {"disabled", "false"}}, {{"i", "d0"}, {"tooltip", "null"}}}));
    EXPECT_EQ(tooltipOf(0), nullptr);
    EXPECT_NE(tooltipOf(1), nullptr);
    // Once wrapped, the destination's own x is relative to the tooltip box, so its place is
    // checked in the scene: still 120, the second of three equal widths.
    EXPECT_EQ(destination(ui, 1)->mapToScene(QPointF()).x(), 120);
}

TEST(NavigationBar, Screenshots)
{
    for (const char* mode : {"light", "dark"}) {
        UiFixture ui({360, 200});
        // One picture holds a selected destination in the middle, a badge with a label on the
        // first and a dot on the last.
        std::vector<ordered_json> records =
            bar({{"selectedindex", "1"}}, {{{"badge", "3"}}, ordered_json::object(), {{"badge", R"({})"}}});
        // The second bar stands in a column and not at the bottom of the view. Its first
        // destination is selected by default and shows its label, while the disabled one hides its
        // own.
        records.push_back(control("small", "navigationbar", "col", {{"labelbehavior", "onlyShowSelected"}},
                                  {"s0", "s1"}));
        records.push_back(control("s0", "navigationbardestination", "small", {{"icon", "home"}, {"label", "Home"}}));
        records.push_back(control("s1", "navigationbardestination", "small",
                                  {{"icon", "settings"}, {"label", "Settings"}, {"disabled", "true"}}));
        records.push_back(control("col", "column", "v", {}, {"small"}));
        ui.loadView(records, {{"thememode", mode}});
        ui.waitForPageTheme();
        // The selected indicator grows in over time, so the picture waits for progress 1.0 to
        // avoid catching it half grown.
        ui.waitUntil([&] { return destination(ui, 1)->selectionProgress() == 1.0; });
        ui.screenshot(QString("navigationbar-%1").arg(mode));
    }
}

} // namespace
} // namespace zarn
