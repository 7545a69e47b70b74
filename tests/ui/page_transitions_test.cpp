// The page theme's transitions: the page platform picks the theme's transition, and a pushed
// view enters (and a removed one leaves) in that transition's poses, read half way through on
// a clock the test moves; "none" shows and removes views at once.
#include <gtest/gtest.h>

#include <QtCore/QPointer>

#include "animation_clock.h"
#include "page_fixture.h"
#include "ui/page/navigator_box.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::PageFixture;
using testing::ManualClock;
using testing::wire;

// How a page looks part way through a transition.
enum class Pose { none, zoom, fadeUpwards, openUpwards, cupertino };

// One row runs on a single platform, while its theme may name another, which is how a setting for
// windows is shown to leave linux alone.
struct Case {
    const char* what;
    ordered_json transitions; // the theme's "page_transitions"; null for none
    const char* platform;
    Pose pose;
};

// Checks the entering (or leaving) page `top` and the page `below` half way through.
void expectPose(Pose pose, QQuickItem* top, QQuickItem* below, QSizeF size, const char* what)
{
    // What moves is checked against open ranges and what must stay put against exact values, so
    // the checks do not depend on the shape of the easing curve.
    switch (pose) {
    case Pose::none:
        // FAIL() returns from the function, so control does not run on into the zoom checks.
        FAIL() << what << ": no transition expected";
    case Pose::zoom:
        EXPECT_GT(top->scale(), 0.85) << what;
        EXPECT_LT(top->scale(), 1.0) << what;
        EXPECT_GT(top->opacity(), 0.0) << what;
        EXPECT_LT(top->opacity(), 1.0) << what;
        EXPECT_GT(below->scale(), 1.0) << what;
        EXPECT_EQ(top->position(), QPointF(0, 0)) << what;
        break;
    case Pose::fadeUpwards:
        EXPECT_GT(top->y(), 0) << what;
        // The page starts no lower than a quarter of the height: on a page 600 high, y must lie
        // between 0 and 150.
        EXPECT_LT(top->y(), 0.25 * size.height()) << what;
        EXPECT_LT(top->opacity(), 1.0) << what;
        EXPECT_EQ(top->scale(), 1.0) << what;
        EXPECT_EQ(below->position(), QPointF(0, 0)) << what;
        break;
    case Pose::openUpwards:
        EXPECT_GT(top->y(), 0) << what;
        EXPECT_LT(top->y(), size.height()) << what;
        EXPECT_EQ(top->opacity(), 1.0) << what;
        EXPECT_LT(below->y(), 0) << what;
        break;
    case Pose::cupertino:
        EXPECT_GT(top->x(), 0) << what;
        EXPECT_LT(top->x(), size.width()) << what;
        EXPECT_EQ(top->opacity(), 1.0) << what;
        EXPECT_LT(below->x(), 0) << what;
        // The covered page slides left by a third of the width at most, so on a page 900 wide its
        // x stays at or above -300.
        EXPECT_GE(below->x(), -size.width() / 3) << what;
        break;
    }
}

// A page at rest must carry no leftover offset, scale or opacity from the transition that moved
// it.
void expectSettled(QQuickItem* item, const char* what)
{
    EXPECT_EQ(item->position(), QPointF(0, 0)) << what;
    EXPECT_EQ(item->scale(), 1.0) << what;
    EXPECT_EQ(item->opacity(), 1.0) << what;
}

// Each row gets its own fixture, pushes "/two" over "/", reads the poses half way and at the end,
// then removes the view and reads them again. The ASSERT checks end the whole test, so rows after
// a fatal failure do not run.
TEST(PageTransitions, ThePagePlatformPicksTheThemesTransition)
{
    const std::vector<Case> cases = {
        {"default on linux", nullptr, "linux", Pose::zoom},
        {"none on linux", {{"linux", "none"}}, "linux", Pose::none},
        {"none on windows only", {{"windows", "none"}}, "linux", Pose::zoom},
        {"none on windows", {{"windows", "none"}}, "windows", Pose::none},
        {"default on android", {{"windows", "none"}}, "android", Pose::fadeUpwards},
        {"iOS-style on macos", {{"macos", "Cupertino"}}, "macos", Pose::cupertino},
        {"default on ios", nullptr, "ios", Pose::cupertino},
        {"open upwards", {{"linux", "openUpwards"}}, "linux", Pose::openUpwards},
        {"fade upwards", {{"linux", "fadeupwards"}}, "linux", Pose::fadeUpwards},
        {"predictive without a gesture", {{"linux", "predictive"}}, "linux", Pose::zoom},
        {"unknown name", {{"linux", "spin"}}, "linux", Pose::zoom},
    };
    for (const Case& c : cases) {
        PageFixture ui;
        ui.startRouting();
        ordered_json pageAttrs = {{"platform", c.platform}};
        // The theme travels as JSON text inside a string attribute, hence the dump(). For the
        // "none on linux" row the string is {"page_transitions":{"linux":"none"}}.
        if (!c.transitions.is_null())
            pageAttrs["theme"] = ordered_json{{"page_transitions", c.transitions}}.dump();
        ui.registerSession(
            {{"page", wire("page", "", "page", {"v1"}, pageAttrs)},
             {"v1", wire("v1", "page", "view", {}, {{"route", "/"}, {"bgcolor", "#ff0000"}})}});
        NavigatorBox* navigator = ui.page()->navigator();
        const QSizeF size = navigator->size();

        // The clock is in place before the push, so the transition starts on time that moves only
        // when the test advances it.
        ManualClock clock;
        ui.send(R"({"action":"addPageControls","payload":{"controls":[
            {"i":"v2","p":"page","t":"view","c":[],"route":"/two","bgcolor":"#0000ff"}],
            "trimIDs":[]}})");
        QQuickItem* v1 = ui.box("v1");
        QQuickItem* v2 = ui.box("v2");
        ASSERT_TRUE(v1 && v2) << c.what;
        if (c.pose == Pose::none) {
            EXPECT_FALSE(navigator->isAnimating()) << c.what;
            EXPECT_TRUE(v2->isVisible()) << c.what;
            EXPECT_FALSE(v1->isVisible()) << c.what;
            expectSettled(v2, c.what);
        } else {
            ASSERT_TRUE(navigator->isAnimating()) << c.what;
            // Half the duration and then a whole one adds up to one and a half, so the second step
            // lands past the end and not on the last frame.
            clock.advanceBy(ui, NavigatorBox::kTransitionMs / 2);
            expectPose(c.pose, v2, v1, size, c.what);
            clock.advanceBy(ui, NavigatorBox::kTransitionMs);
            EXPECT_FALSE(navigator->isAnimating()) << c.what;
            expectSettled(v2, c.what);
            // The covered page is checked too, because most poses also move or scale it.
            expectSettled(v1, c.what);
        }

        // Removing the view pops it with the same transition backwards.
        QPointer<QQuickItem> leaving(v2);
        ui.send(R"({"action":"removeControl","payload":{"ids":["v2"]}})");
        if (c.pose == Pose::none) {
            EXPECT_TRUE(navigator->leavingKeys().empty()) << c.what;
            EXPECT_TRUE(v1->isVisible()) << c.what;
            continue;
        }
        // Leaving views are listed by route, "/two", and not by the control id "v2" that was
        // removed.
        ASSERT_EQ(navigator->leavingKeys(), std::vector<std::string>{"/two"}) << c.what;
        clock.advanceBy(ui, NavigatorBox::kTransitionMs / 2);
        // The QPointer turns null when the item is destroyed, so this proves the removed page is
        // still alive before its pose is read.
        ASSERT_TRUE(leaving) << c.what;
        expectPose(c.pose, leaving, v1, size, c.what);
        clock.advanceBy(ui, NavigatorBox::kTransitionMs);
        EXPECT_TRUE(navigator->leavingKeys().empty()) << c.what;
        expectSettled(v1, c.what);
    }
}

} // namespace
} // namespace zarn
