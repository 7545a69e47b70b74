// The floating action button's shared-element flight: a button of the same id on the old and
// the new view of a transition flies between their places above both views, with the
// transition's curve, and lands clickable in the new view; nothing flies without a matching
// button; cut-short transitions, buttons removed in the air and a navigator that goes leave
// nothing behind.
#include <optional>

#include <gtest/gtest.h>

#include <QtCore/QAnimationDriver>
#include <QtCore/QEasingCurve>
#include <QtTest/QTest>

#include "theme/theme.h"
#include "ui/controls/page/view_control.h"
#include "ui/page/hero_flight.h"
#include "ui/page/navigator_box.h"
#include "ui/page/scaffold_box.h"
#include "button_fixture.h"
#include "animation_clock.h"
#include "page_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::largeFabTheme;
using testing::ManualClock;
using testing::PageFixture;
using testing::wire;

// The transition's curve: Material's standard (fast out, slow in).
qreal eased(qreal t)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    return curve.valueForProgress(t);
}

ordered_json fabRecord(const std::string& id, const std::string& parent)
{
    ordered_json out = wire(id, parent, "floatingactionbutton", {}, {{"icon", "add"}});
    out["n"] = "fab";
    return out;
}

// A page with view "a" (a regular button "fab" at the default end-float place, 400x300 window).
ordered_json firstView()
{
    return {{"page", wire("page", "", "page", {"a"})},
            {"a", wire("a", "page", "view", {"t", "fab"}, {{"route", "/"}})},
            {"t", wire("t", "a", "container", {},
                       {{"width", "120"}, {"height", "60"}, {"bgcolor", "tertiary"}})},
            {"fab", fabRecord("fab", "a")}};
}

// Pushes view `id` listing `children`: the button at the start-float place and large.
void pushView(PageFixture& ui, const std::string& id, const std::vector<std::string>& children,
              std::vector<ordered_json> more = {}, ordered_json attrs = ordered_json::object())
{
    ordered_json controls = ordered_json::array();
    attrs["route"] = "/" + id;
    attrs["floatingactionbuttonlocation"] = "startFloat";
    attrs["theme"] = largeFabTheme();
    controls.push_back(wire(id, "page", "view", children, attrs));
    for (ordered_json& record : more)
        controls.push_back(std::move(record));
    ui.send(ordered_json{{"action", "addPageControls"},
                         {"payload", {{"controls", controls}, {"trimIDs", ordered_json::array()}}}}
                .dump());
}

void removeControls(PageFixture& ui, const std::vector<std::string>& ids)
{
    ui.send(ordered_json{{"action", "removeControl"}, {"payload", {{"ids", ids}}}}.dump());
}

ScaffoldBox* scaffoldOf(PageFixture& ui, const std::string& viewId)
{
    NavigatorBox* navigator = ui.page()->navigator();
    for (const AnimatedTransitionPage& page : navigator->pages())
        if (page.child)
            for (ControlHost* host : ui.services->hosts(viewId))
                if (host->box() == page.child)
                    if (auto* view = dynamic_cast<ViewControl*>(host->element()))
                        return view->scaffold();
    // A view that is leaving is no page any more; its host is still there.
    ControlHost* host = ui.host(viewId);
    auto* view = host ? dynamic_cast<ViewControl*>(host->element()) : nullptr;
    return view ? view->scaffold() : nullptr;
}

layout::RenderBox* buttonOf(PageFixture& ui, const std::string& viewId)
{
    ScaffoldBox* scaffold = scaffoldOf(ui, viewId);
    return scaffold ? scaffold->floatingActionButton() : nullptr;
}

QRectF sceneRect(const QQuickItem* item)
{
    return QRectF(item->mapToScene(QPointF(0, 0)), item->size());
}

void expectNear(const QRectF& actual, const QRectF& expected, qreal tolerance = 0.01)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "y";
    EXPECT_NEAR(actual.width(), expected.width(), tolerance) << "width";
    EXPECT_NEAR(actual.height(), expected.height(), tolerance) << "height";
}

// The places of the two buttons: regular at end-float on "a", large at start-float elsewhere.
const QRectF kPlaceA(400 - 16 - 56, 300 - 16 - 56, 56, 56);
const QRectF kPlaceB(16, 300 - 16 - 96, 96, 96);

// Nothing is left of any flight: the navigator holds only its pages, and every view's button
// sits in its own scaffold and shows.
void expectSettled(PageFixture& ui, const std::vector<std::string>& viewIds)
{
    NavigatorBox* navigator = ui.page()->navigator();
    EXPECT_FALSE(navigator->heroFlight().isFlying());
    EXPECT_EQ(navigator->heroFlight().layer(), nullptr);
    for (QQuickItem* child : navigator->childItems()) {
        const bool isPage = std::any_of(navigator->pages().begin(), navigator->pages().end(),
                                        [&](const AnimatedTransitionPage& p) {
                                            return p.child == child;
                                        });
        EXPECT_TRUE(isPage) << "stray item " << child->metaObject()->className();
    }
    for (const std::string& id : viewIds) {
        SCOPED_TRACE(id);
        ScaffoldBox* scaffold = scaffoldOf(ui, id);
        ASSERT_TRUE(scaffold);
        EXPECT_FALSE(scaffold->isFloatingActionButtonLent());
        if (layout::RenderBox* button = scaffold->floatingActionButton()) {
            EXPECT_EQ(button->parentItem(), scaffold);
            EXPECT_EQ(button->isVisible(), scaffold->isVisible());
        }
    }
}

// Checks the flight at `t` of the transition from `from` to `to` (scene rectangles): the
// new view's button flies in a layer above both views at the eased point between the two
// places, and neither view shows a button of its own.
void expectInFlight(PageFixture& ui, const std::string& fromView, const std::string& toView,
                    const QRectF& from, const QRectF& to, qreal t)
{
    NavigatorBox* navigator = ui.page()->navigator();
    HeroFlight& flight = navigator->heroFlight();
    ASSERT_TRUE(flight.isFlying());
    EXPECT_EQ(flight.tag(), "fab");
    layout::RenderBox* flying = flight.flyingBox();
    ASSERT_TRUE(flying);
    EXPECT_EQ(flying, buttonOf(ui, toView)) << "the new view's own button flies";
    EXPECT_EQ(flying->parentItem(), flight.layer());
    EXPECT_EQ(flight.layer()->parentItem(), navigator);
    for (QQuickItem* page : navigator->childItems())
        if (page != flight.layer())
            EXPECT_GT(flight.layer()->z(), page->z()) << "drawn above both views";
    EXPECT_FALSE(buttonOf(ui, fromView)->isVisible()) << "the old view hides its button";
    EXPECT_NE(flying->parentItem(), scaffoldOf(ui, toView));

    // One point along the way for position and size alike, where the transition's curve is at
    // `t`.
    const QRectF now = sceneRect(flying);
    const qreal p = (now.width() - from.width()) / (to.width() - from.width());
    EXPECT_NEAR(p, eased(t), 0.01);
    const QRectF expected(from.x() + (to.x() - from.x()) * p, from.y() + (to.y() - from.y()) * p,
                          from.width() + (to.width() - from.width()) * p,
                          from.height() + (to.height() - from.height()) * p);
    expectNear(now, expected);
}

TEST(HeroFlight, PushFliesTheButtonAboveBothViewsAndLandsClickable)
{
    PageFixture ui;
    ui.startRouting();
    ui.registerSession(firstView());
    ASSERT_TRUE(buttonOf(ui, "a"));
    EXPECT_EQ(sceneRect(buttonOf(ui, "a")), kPlaceA);

    ManualClock clock;
    pushView(ui, "b", {"fab"});
    NavigatorBox* navigator = ui.page()->navigator();
    ASSERT_TRUE(navigator->isAnimating());
    ASSERT_TRUE(navigator->heroFlight().isFlying());

    clock.advanceBy(ui, NavigatorBox::kTransitionMs / 4);
    expectInFlight(ui, "a", "b", kPlaceA, kPlaceB, 0.25);
    clock.advanceBy(ui, NavigatorBox::kTransitionMs / 4);
    expectInFlight(ui, "a", "b", kPlaceA, kPlaceB, 0.5);

    // As drawn: the button's container at full strength over the fading views, half way.
    const QRectF mid = sceneRect(navigator->heroFlight().flyingBox());
    const QImage shot = ui.screenshot("fab_flight");
    const QPoint inside = (mid.topLeft() + QPointF(4, mid.height() / 2)).toPoint();
    EXPECT_EQ(shot.pixel(inside),
              *defaultTheme(Brightness::light)->colorScheme.primaryContainer);
    // The old place is empty: the view's own button does not show there.
    EXPECT_NE(shot.pixel((kPlaceA.topLeft() + QPointF(4, 28)).toPoint()),
              *defaultTheme(Brightness::light)->colorScheme.primaryContainer);

    clock.advanceBy(ui, NavigatorBox::kTransitionMs);
    ASSERT_FALSE(navigator->isAnimating());
    expectSettled(ui, {"a", "b"});
    EXPECT_EQ(sceneRect(buttonOf(ui, "b")), kPlaceB);

    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, kPlaceB.center().toPoint());
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("fab", "click", std::nullopt));
}

// A full-screen dialog slides up from the bottom; the button flies to where it sits once the
// dialog is up, not along with the slide.
TEST(HeroFlight, AFullScreenDialogTakesTheButtonToItsPlaceWhenUp)
{
    PageFixture ui;
    ui.startRouting();
    ui.registerSession(firstView());
    ManualClock clock;
    pushView(ui, "b", {"fab"}, {}, {{"fullscreendialog", "true"}});
    NavigatorBox* navigator = ui.page()->navigator();
    ASSERT_TRUE(navigator->isAnimating());
    clock.advanceBy(ui, NavigatorBox::kTransitionMs / 2);
    EXPECT_GT(navigator->heroFlight().toView()->y(), 0) << "the dialog is still sliding up";
    expectInFlight(ui, "a", "b", kPlaceA, kPlaceB, 0.5);
    clock.advanceBy(ui, NavigatorBox::kTransitionMs);
    expectSettled(ui, {"a", "b"});
    EXPECT_EQ(sceneRect(buttonOf(ui, "b")), kPlaceB);
}

// Popping back flies the button from the leaving view to the revealed one, where it stays: the
// pushed view only listed it, so it still belongs to the first view.
TEST(HeroFlight, PopFliesTheButtonBack)
{
    PageFixture ui;
    ui.startRouting();
    ui.registerSession(firstView());
    ManualClock clock;
    pushView(ui, "b", {"fab"});
    clock.advanceBy(ui, NavigatorBox::kTransitionMs * 2);
    ASSERT_FALSE(ui.page()->navigator()->isAnimating());

    removeControls(ui, {"b"});
    NavigatorBox* navigator = ui.page()->navigator();
    ASSERT_TRUE(navigator->isAnimating());
    ASSERT_TRUE(buttonOf(ui, "a")) << "the revealed view keeps its button";
    clock.advanceBy(ui, NavigatorBox::kTransitionMs / 2);
    expectInFlight(ui, "b", "a", kPlaceB, kPlaceA, 0.5);

    clock.advanceBy(ui, NavigatorBox::kTransitionMs);
    ASSERT_FALSE(navigator->isAnimating());
    ui.settle();
    EXPECT_EQ(ui.host("b"), nullptr);
    expectSettled(ui, {"a"});
    ASSERT_TRUE(buttonOf(ui, "a"));
    EXPECT_EQ(sceneRect(buttonOf(ui, "a")), kPlaceA);
    QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, kPlaceA.center().toPoint());
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("fab", "click", std::nullopt));
}

// Without a button of the same id on the other side, each button moves with its own view.
TEST(HeroFlight, NothingFliesWithoutAMatchingButton)
{
    struct Case {
        const char* name;
        std::vector<std::string> children;
        std::vector<ordered_json> more;
    };
    const std::vector<Case> cases = {
        {"no button", {"c"}, {wire("c", "b", "container", {}, {{"width", "10"}})}},
        {"another id", {"other"}, {fabRecord("other", "b")}},
        {"the same id but no button slot",
         {"box"},
         {wire("box", "b", "container", {"fab"}, {{"width", "10"}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture ui;
        ui.startRouting();
        ui.registerSession(firstView());
        ManualClock clock;
        pushView(ui, "b", c.children, c.more);
        NavigatorBox* navigator = ui.page()->navigator();
        ASSERT_TRUE(navigator->isAnimating());
        clock.advanceBy(ui, NavigatorBox::kTransitionMs / 2);
        EXPECT_FALSE(navigator->heroFlight().isFlying());
        EXPECT_TRUE(buttonOf(ui, "a")->isVisible());
        EXPECT_EQ(buttonOf(ui, "a")->parentItem(), scaffoldOf(ui, "a"));
        if (layout::RenderBox* other = buttonOf(ui, "b"))
            EXPECT_EQ(other->parentItem(), scaffoldOf(ui, "b"));
        clock.advanceBy(ui, NavigatorBox::kTransitionMs);
        expectSettled(ui, {"a", "b"});
    }
}

// A transition cut short by another, a button that goes while in the air, a view that goes
// while its button flies to it, and a navigator that goes mid-flight: no stray item, no crash.
TEST(HeroFlight, InterruptionsLeaveNoStrayItem)
{
    struct Case {
        const char* name;
        std::function<void(PageFixture&, ManualClock&)> interrupt;
        std::vector<std::string> settledViews;
    };
    const std::vector<Case> cases = {
        {"another push",
         [](PageFixture& ui, ManualClock& clock) {
             pushView(ui, "c", {"fab"});
                      // The first flight landed in its view at once; the next one leaves from there.
             clock.advanceBy(ui, NavigatorBox::kTransitionMs / 2);
             HeroFlight& flight = ui.page()->navigator()->heroFlight();
             ASSERT_TRUE(flight.isFlying());
             EXPECT_EQ(flight.flyingBox(), buttonOf(ui, "c"));
             EXPECT_EQ(buttonOf(ui, "b")->parentItem(), scaffoldOf(ui, "b"));
             EXPECT_FALSE(buttonOf(ui, "b")->isVisible());
             EXPECT_EQ(buttonOf(ui, "a")->isVisible(), scaffoldOf(ui, "a")->isVisible());
         },
         {"a", "b", "c"}},
        {"the pushed view goes again",
         [](PageFixture& ui, ManualClock&) { removeControls(ui, {"b"}); },
         {"a"}},
        {"the button goes",
         [](PageFixture& ui, ManualClock&) {
             removeControls(ui, {"fab"});
             EXPECT_FALSE(ui.page()->navigator()->heroFlight().isFlying());
         },
         {"a", "b"}},
        {"the button is hidden",
         [](PageFixture& ui, ManualClock&) {
             ui.updateProps(ordered_json::array({{{"i", "fab"}, {"visible", "false"}}}));
             EXPECT_FALSE(ui.page()->navigator()->heroFlight().isFlying());
         },
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture ui;
        ui.startRouting();
        ui.registerSession(firstView());
        ManualClock clock;
        pushView(ui, "b", {"fab"});
        clock.advanceBy(ui, NavigatorBox::kTransitionMs / 3);
        ASSERT_TRUE(ui.page()->navigator()->heroFlight().isFlying());
        c.interrupt(ui, clock);
        clock.advanceBy(ui, NavigatorBox::kTransitionMs * 2);
        ui.settle();
        ASSERT_FALSE(ui.page()->navigator()->isAnimating());
        expectSettled(ui, c.settledViews);
    }

    // The whole page goes while the button is in the air.
    {
        std::optional<PageFixture> ui(std::in_place);
        ui->startRouting();
        ui->registerSession(firstView());
        ManualClock clock;
        pushView(*ui, "b", {"fab"});
        clock.advanceBy(*ui, NavigatorBox::kTransitionMs / 2);
        ASSERT_TRUE(ui->page()->navigator()->heroFlight().isFlying());
        ui.reset();
    }
}

} // namespace
} // namespace zarn
