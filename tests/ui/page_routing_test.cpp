// The page: first route and registration, routes both ways, the navigator's view stack,
// "view_pop", the loading and error pages, keys and lifecycle steps.
#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>

#include "core/actions.h"
#include "ui/wrappers/error_control.h"
#include "ui/page/app_lifecycle.h"
#include "ui/page/keyboard_event.h"
#include "ui/page/loading_page.h"
#include "ui/page/navigator_box.h"
#include "ui/page/route_state.h"
#include "page_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::PageFixture;
using testing::wire;

// Builds the control tree as a map from id to control, returned by value so that a test can patch
// entries before it registers them. Each key must equal the id given to wire, and the child lists
// refer to those ids. By default v2 gets no "route", so the navigator knows it by its id; a test
// that needs a route for it passes one in v2Attrs.
ordered_json twoViews(ordered_json v2Attrs = ordered_json::object())
{
    return {{"page", wire("page", "", "page", {"v1", "v2"})},
            {"v1", wire("v1", "page", "view", {"a"}, {{"route", "/"}})},
            {"a", wire("a", "v1", "container", {}, {{"width", "50"}, {"height", "40"}})},
            {"v2", wire("v2", "page", "view", {"b"}, v2Attrs)},
            {"b", wire("b", "v2", "container", {}, {{"width", "60"}, {"height", "30"}})}};
}

TEST(PageRouting, FirstRouteStartsRegistrationWithThePageGeometry)
{
    // The size differs from the 400 by 300 window that other tests measure against, so the
    // registered values have to come from this window and not from a default.
    PageFixture ui({420, 310});
    ui.startRouting();
    // The assertion ends the test here if nothing was registered, because the next line reads the
    // first entry.
    ASSERT_EQ(ui.session.registrations.size(), 1u);
    const RegisterWebClientValues& values = ui.session.registrations[0];
    EXPECT_EQ(values.pageRoute, "/");
    // The sizes travel as text with one decimal: 420 is sent as "420.0", and a plain "420" would
    // not match.
    EXPECT_EQ(values.pageWidth, "420.0");
    EXPECT_EQ(values.pageHeight, "310.0");
    EXPECT_EQ(ui.session.connects.size(), 1u);
    EXPECT_EQ(ui.page()->routerDelegate().currentConfiguration(), "/");
}

TEST(PageRouting, RouteSetByThePythonSideComesBackAsRouteChange)
{
    PageFixture ui;
    ui.startRouting();
    ui.registerSession(twoViews());
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"route", "/settings"}}}));
    // The new route must arrive in two places, the router delegate and the store, and also leave
    // as an event on the page. A route that changed in one place alone would leave the two out of
    // step.
    EXPECT_EQ(ui.page()->routerDelegate().currentConfiguration(), "/settings");
    EXPECT_EQ(ui.services->store().state().route, "/settings");
    EXPECT_TRUE(ui.hasEvent("page", "route_change", "/settings"));
    // The same route again sends nothing more.
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"route", "/settings"}}}));
    EXPECT_EQ(ui.session.count("page", "route_change"), 1);
}

// Restoring a route and parsing the result must give the same text back. The samples include a
// query and a fragment, so "/a/b?x=1" may not come back as "/a/b", nor "/store#top" as "/store".
TEST(PageRouting, RouteParserKeepsTheUri)
{
    for (const std::string route : {"/", "/a/b?x=1", "/store#top"}) {
        EXPECT_EQ(RouteParser::parseRouteInformation(RouteParser::restoreRouteInformation(route)),
                  route);
    }
    RouteState state;
    int notified = 0;
    // A lambda connected without a context object runs directly inside the emitting call, so the
    // counter is up to date as soon as setRoute returns and no event loop is needed.
    QObject::connect(&state, &RouteState::changed, [&] { ++notified; });
    state.setRoute("/a");
    state.setRoute("/a");
    state.setRoute("/b");
    // Three calls give two signals: the first "/a" is a change, the second "/a" is not, and "/b"
    // is a change again.
    EXPECT_EQ(notified, 2);
}

TEST(PageNavigator, FirstViewsShowAtOnceLaterOnesArePushedAndPopped)
{
    PageFixture ui;
    ui.startRouting();
    ordered_json controls = twoViews();
    ui.registerSession(controls);
    NavigatorBox* navigator = ui.page()->navigator();
    // Both views are in the stack, in the order of the page's child list, and the last one is on
    // top. The assertion protects the indexed reads below.
    ASSERT_EQ(navigator->pages().size(), 2u);
    EXPECT_EQ(navigator->pages()[0].key, "/");
    EXPECT_EQ(navigator->pages()[1].key, "v2"); // no "route": the id
    // The first set of views appears without a transition, which is why visibility can be checked
    // right away here, while the later push has to be waited for.
    EXPECT_FALSE(navigator->isAnimating());
    EXPECT_TRUE(ui.box("v2")->isVisible());
    // A covered view stays in the stack and keeps its host, but its box is hidden.
    EXPECT_FALSE(ui.box("v1")->isVisible());

    // A third view is pushed with the transition.
    ui.send(R"({"action":"addPageControls","payload":{"controls":[
        {"i":"v3","p":"page","t":"view","c":["c"],"route":"/third"},
        {"i":"c","p":"v3","t":"container","c":[],"width":"10","height":"10"}],"trimIDs":[]}})");
    ASSERT_EQ(navigator->pages().size(), 3u);
    // The duration belongs to the page entry, and a pushed view gets the navigator's standard one.
    EXPECT_EQ(navigator->pages()[2].durationMs, NavigatorBox::kTransitionMs);
    EXPECT_TRUE(navigator->isAnimating());
    // The view beneath is hidden and the new one reaches its final look at the end of the
    // transition, so the checks on visibility and opacity have to come after this wait.
    EXPECT_TRUE(ui.waitUntil([&] { return !navigator->isAnimating(); }));
    EXPECT_TRUE(ui.box("v3")->isVisible());
    EXPECT_FALSE(ui.box("v2")->isVisible());
    EXPECT_EQ(ui.box("v3")->opacity(), 1.0);

    // Removing it pops it: it stays on screen while it leaves, then goes.
    ui.send(R"({"action":"removeControl","payload":{"ids":["v3"]}})");
    // The stack shrinks at once, while the popped view moves to the list of leaving keys until its
    // animation is over. It is listed there by its route "/third", not by its id "v3".
    EXPECT_EQ(navigator->pages().size(), 2u);
    EXPECT_EQ(navigator->leavingKeys(), std::vector<std::string>{"/third"});
    // The host must outlive the removal message, or there would be nothing to draw during the exit
    // animation.
    ASSERT_NE(ui.host("v3"), nullptr);
    EXPECT_TRUE(ui.waitUntil([&] { return navigator->leavingKeys().empty(); }));
    // The release of the host is waited for separately, so the test does not depend on it going in
    // the same step as the leaving key.
    EXPECT_TRUE(ui.waitUntil([&] { return ui.host("v3") == nullptr; }));
    EXPECT_TRUE(ui.box("v2")->isVisible());
}

TEST(PageNavigator, FullscreenDialogSlidesUp)
{
    PageFixture ui;
    ui.startRouting();
    ui.registerSession(twoViews());
    ui.send(R"({"action":"addPageControls","payload":{"controls":[
        {"i":"d","p":"page","t":"view","c":[],"fullscreendialog":"true"}],"trimIDs":[]}})");
    NavigatorBox* navigator = ui.page()->navigator();
    ASSERT_EQ(navigator->pages().size(), 3u);
    // The attribute arrives as the text "true" and becomes a flag on the page entry, which selects
    // the upward slide.
    EXPECT_TRUE(navigator->pages()[2].fullscreenDialog);
    // This runs the event loop for 100 ms so that the animation advances. The pause has to stay
    // shorter than the transition, otherwise the box would already be at y 0 and the next check
    // would fail.
    QTest::qWait(100);
    // Part way up, still below its final place.
    EXPECT_GT(ui.box("d")->y(), 0);
    EXPECT_TRUE(ui.waitUntil([&] { return !navigator->isAnimating(); }));
    EXPECT_EQ(ui.box("d")->y(), 0);
}

// A pop request is a question to the other side of the session. The navigator reports the key of
// its top view and leaves the stack alone; the view goes when a message removes its control.
TEST(PageNavigator, PopRequestSendsViewPopAndKeepsTheView)
{
    PageFixture ui;
    ui.startRouting();
    ui.registerSession(twoViews({{"route", "/second"}}));
    NavigatorBox* navigator = ui.page()->navigator();
    // True means that the request was taken up, not that a view was removed: the stack still holds
    // two pages afterwards.
    EXPECT_TRUE(navigator->maybePop());
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("page", "view_pop", "/second"));
    EXPECT_EQ(navigator->pages().size(), 2u);
    EXPECT_TRUE(ui.box("v2")->isVisible());

    // The mouse's back button asks the same; a view without "route" reports its id.
    ui.updateProps(ordered_json::array({{{"i", "v2"}, {"route", ""}}}));
    // The update above emptied the route, and an empty text counts as no route. The same view that
    // was reported as "/second" is therefore now reported as "v2".
    QTest::mouseClick(ui.window.get(), Qt::BackButton, {}, QPoint(200, 150));
    EXPECT_TRUE(ui.hasEvent("page", "view_pop", "v2"));
}

// The type "view" is accepted as a child of the page. Anywhere else the control still gets a host,
// but the host's element is an error that names the type.
TEST(PageNavigator, ViewOutsideThePageIsAnUnknownControl)
{
    PageFixture ui;
    ui.loadView({{{"i", "inner"}, {"t", "view"}}});
    auto* error = dynamic_cast<ErrorControl*>(ui.host("inner")->element());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message(), "Unknown control: view");
    // The page still builds its own view.
    EXPECT_EQ(dynamic_cast<ErrorControl*>(ui.host("v")->element()), nullptr);
}

TEST(PageLoading, StartupScreenShowsLoadingThenTheError)
{
    // The options are handed to the fixture's constructor, so they have to be filled in before it
    // is built.
    ZarnAppOptions options;
    options.showAppStartupScreen = true;
    options.appStartupScreenMessage = "Starting the app";
    PageFixture ui({400, 300}, options);
    ui.settle();
    // The pointer is kept for the whole test, because the same object later has to come back as
    // the error page.
    LoadingPage* loading = ui.page()->loadingPage();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isLoading());
    EXPECT_EQ(loading->message(), "Starting the app");
    EXPECT_TRUE(loading->isVisible());
    ui.screenshot("page_loading");

    // Once the session runs, an error covers the views.
    ui.startRouting();
    ui.registerSession(twoViews());
    // Registration takes the loading page out of the item tree without destroying it, so the
    // pointer stays usable and the page can be shown again.
    EXPECT_EQ(loading->parentItem(), nullptr);
    ui.send(R"({"action":"sessionCrashed","payload":{"message":"Traceback: boom"}})");
    // The crash reuses the loading page with a new message and with its loading state off, instead
    // of creating a second item.
    ASSERT_EQ(ui.page()->loadingPage(), loading);
    EXPECT_TRUE(loading->isVisible());
    EXPECT_FALSE(loading->isLoading());
    EXPECT_EQ(loading->message(), "Traceback: boom");
    const QImage image = ui.screenshot("page_error");
    // The error box is drawn in the error container colour around the middle.
    const QRectF box = loading->contentRect();
    EXPECT_GT(box.width(), 40);
    // The sample lies on the box's vertical centre line, three pixels below its top edge: for a
    // box 60 high the offset is -30 + 3 = -27 from the centre. It is compared with a pixel near
    // the window's corner, outside the box.
    EXPECT_NE(image.pixelColor(box.center().toPoint() + QPoint(0, -int(box.height() / 2) + 3)),
              image.pixelColor(5, 5));
}

TEST(PageLoading, WithoutStartupScreenNothingCoversThePage)
{
    PageFixture ui;
    ui.settle();
    EXPECT_EQ(ui.page()->loadingPage(), nullptr);
    // The startup option decides about both uses of the page: without it, a crash creates no error
    // page either.
    ui.send(R"({"action":"sessionCrashed","payload":{"message":"boom"}})");
    EXPECT_EQ(ui.page()->loadingPage(), nullptr);
}

TEST(PageKeys, KeyboardEventsWithModifiersAreReportedNotConsumed)
{
    PageFixture ui;
    ui.startRouting();
    ordered_json controls = twoViews();
    // The attribute is set before registration so that the page finds it while it is being built
    // and the handler is in place when the assertion runs.
    controls["page"]["onkeyboardevent"] = "true";
    ui.registerSession(controls);
    ASSERT_TRUE(ui.page()->keyboardHandlerInstalled());

    // A modifier pressed alone sends no event. It shows up as a flag on the next ordinary key.
    QTest::keyClick(ui.window.get(), Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(ui.session.count("page", "keyboard_event"), 0);
    QTest::keyClick(ui.window.get(), Qt::Key_A, Qt::ShiftModifier);
    // The event's data is one JSON text, so the order of the fields and the lack of spaces are
    // part of what is checked.
    EXPECT_TRUE(ui.hasEvent("page", "keyboard_event",
                            R"({"key":"A","shift":true,"ctrl":false,"alt":false,"meta":false})"));
    QTest::keyClick(ui.window.get(), Qt::Key_PageDown, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(ui.hasEvent("page", "keyboard_event",
                            R"({"key":"Page Down","shift":false,"ctrl":true,"alt":true,"meta":false})"));
    // The keypad modifier changes the label from the bare sign to "Numpad Add", but it is not one
    // of the four reported flags, which all stay false.
    QTest::keyClick(ui.window.get(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_TRUE(ui.hasEvent("page", "keyboard_event",
                            R"({"key":"Numpad Add","shift":false,"ctrl":false,"alt":false,"meta":false})"));

    // Turning the attribute off leaves the handler installed.
    ui.updateProps(ordered_json::array({{{"i", "page"}, {"onkeyboardevent", "false"}}}));
    EXPECT_TRUE(ui.page()->keyboardHandlerInstalled());
}

// Holding a key sends its press once: the repeats that follow are not new presses.
TEST(PageKeys, AHeldKeyIsReportedOnce)
{
    PageFixture ui;
    ui.startRouting();
    ordered_json controls = twoViews();
    controls["page"]["onkeyboardevent"] = "true";
    ui.registerSession(controls);
    for (bool repeat : {false, true, true, true}) {
        // The events are built by hand because QTest::keyClick sends a press with its release and
        // has no way to mark a press as a repeat. The first press here is a real one and the next
        // three are repeats.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b", repeat);
        QCoreApplication::sendEvent(ui.window.get(), &press);
    }
    // The release ends the hold and is not reported itself, so the count is still 1 after it.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, "b");
    QCoreApplication::sendEvent(ui.window.get(), &release);
    EXPECT_EQ(ui.session.count("page", "keyboard_event"), 1);
    QTest::keyClick(ui.window.get(), Qt::Key_B);
    EXPECT_EQ(ui.session.count("page", "keyboard_event"), 2) << "a new press counts again";
}

// The keyboard's Back key asks to pop the top view wherever the focus is: on a control in the
// view, or nowhere at all.
TEST(PageKeys, TheBackKeyPopsTheTopViewWhereverTheFocusIs)
{
    PageFixture ui;
    ui.startRouting();
    ordered_json controls = twoViews({{"route", "/second"}});
    // The child list is replaced as a whole, so "b" has to be named again beside the new button.
    // The button also needs its own entry in the map, with v2 as its parent.
    controls["v2"]["c"] = ordered_json::array({"b", "btn"});
    controls["btn"] = wire("btn", "v2", "textbutton", {}, {{"text", "Go"}, {"autofocus", "true"}});
    ui.registerSession(controls);
    ui.settle();
    QQuickItem* focus = ui.window->activeFocusItem();
    // The focus may sit on the button's box or on an item inside it, and both count as the button
    // having the focus.
    ASSERT_TRUE(focus && (focus == ui.box("btn") || ui.box("btn")->isAncestorOf(focus)))
        << "the button has the focus";
    QTest::keyClick(ui.window.get(), Qt::Key_Back);
    EXPECT_EQ(ui.session.count("page", "view_pop"), 1);

    // The focus is taken from the button and given to the window's root item. No control in the
    // view can pick up the key now, so the second request shows that Back does not depend on one.
    focus->setFocus(false);
    ui.window->contentItem()->forceActiveFocus();
    QTest::keyClick(ui.window.get(), Qt::Key_Back);
    EXPECT_EQ(ui.session.count("page", "view_pop"), 2);
    EXPECT_TRUE(ui.hasEvent("page", "view_pop", "/second"));
}

// The label depends on the key code, on whether the key is on the keypad, and on the typed text.
// Key_3 gives "3" or "Numpad 3" by the keypad flag alone, and "ä" is reported in upper case as
// "Ä". An empty optional means that the key has no label.
TEST(PageKeys, LabelsAsTheToolkitNamesThem)
{
    struct Case {
        int key;
        bool keypad;
        std::string text;
        std::optional<std::string> label;
    };
    const Case cases[] = {
        {Qt::Key_A, false, "a", "A"},
        {Qt::Key_7, false, "7", "7"},
        {Qt::Key_Return, false, "\r", "Enter"},
        {Qt::Key_Escape, false, "", "Escape"},
        {Qt::Key_Left, false, "", "Arrow Left"},
        {Qt::Key_PageDown, false, "", "Page Down"},
        {Qt::Key_CapsLock, false, "", "Caps Lock"},
        {Qt::Key_F5, false, "", "F5"},
        {Qt::Key_Plus, true, "+", "Numpad Add"},
        {Qt::Key_3, true, "3", "Numpad 3"},
        {Qt::Key_Enter, true, "\r", "Numpad Enter"},
        {Qt::Key_BracketLeft, false, "[", "["},
        {Qt::Key_Adiaeresis, false, "ä", "Ä"},
        {Qt::Key_unknown, false, "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyLabel(c.key, c.keypad, c.text), c.label) << c.key;
    // AltGr counts as a modifier too, although the event's data has no flag for it.
    for (int modifier : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta, Qt::Key_AltGr})
        EXPECT_TRUE(isModifierKey(modifier));
    EXPECT_FALSE(isModifierKey(Qt::Key_A));
}

TEST(PageLifecycle, EveryStepOnTheWayIsNamed)
{
    using S = LifecycleState;
    struct Case {
        S from, to;
        std::vector<std::string> steps;
    };
    // The states form a line: resumed, inactive, hidden, paused, detached. A move passes through
    // each state between its ends, and each step has one name per direction. From resumed to
    // paused the names are inactive, hide, pause; the way back gives restart, show, resume. A move
    // to the same state has no steps.
    const Case cases[] = {
        {S::resumed, S::inactive, {"inactive"}},
        {S::inactive, S::resumed, {"resume"}},
        {S::resumed, S::paused, {"inactive", "hide", "pause"}},
        {S::paused, S::resumed, {"restart", "show", "resume"}},
        {S::hidden, S::inactive, {"show"}},
        {S::inactive, S::detached, {"hide", "pause", "detach"}},
        {S::resumed, S::resumed, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lifecycleSteps(c.from, c.to), c.steps);

    PageFixture ui;
    ui.startRouting();
    ui.registerSession(twoViews());
    // Moving to a known state first and then clearing the events makes the next move start from
    // resumed, with nothing recorded from registration.
    ui.page()->lifecycle().moveTo(S::resumed);
    ui.session.events.clear();
    // Resumed to hidden crosses inactive, so this one call has to send two events.
    ui.page()->lifecycle().moveTo(S::hidden);
    EXPECT_TRUE(ui.hasEvent("page", "app_lifecycle_state_change", "inactive"));
    EXPECT_TRUE(ui.hasEvent("page", "app_lifecycle_state_change", "hide"));
}

// Hiding the window hides the application and showing it shows it again, whatever the
// application's own state says (on X11 it never becomes hidden).
TEST(PageLifecycle, TheWindowsVisibilityHidesAndShowsTheApplication)
{
    PageFixture ui;
    ui.startRouting();
    ui.registerSession(twoViews());
    ui.settle();
    // Events from start-up are dropped here, since an earlier "show" would upset the check that
    // none is sent while the window is hidden.
    ui.session.events.clear();
    ui.window->hide();
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("page", "app_lifecycle_state_change", "hide"));
    EXPECT_EQ(ui.page()->lifecycle().state(), LifecycleState::hidden);
    EXPECT_FALSE(ui.hasEvent("page", "app_lifecycle_state_change", "show"));
    ui.window->show();
    ui.settle();
    EXPECT_TRUE(ui.hasEvent("page", "app_lifecycle_state_change", "show"));
    // Which state follows is left open, as long as it is no longer hidden.
    EXPECT_NE(ui.page()->lifecycle().state(), LifecycleState::hidden);
}

TEST(PageLocale, ARightToLeftLocaleTurnsThePageAndTheRtlAttributeStillDoes)
{
    struct Case {
        const char* configuration;
        bool rtl;
        bool rightToLeft;
    };
    // In the first case the wanted locale names a country and the supported one does not, and the
    // language alone is enough for a match. In the last case the locale reads left to right and
    // the page's "rtl" attribute turns the page by itself.
    const Case cases[] = {
        {R"({"supported_locales": [{"language_code": "en"}, {"language_code": "ar"}],
             "current_locale": {"language_code": "ar", "country_code": "EG"}})", false, true},
        // Arabic wanted but not supported: the first supported locale, left to right.
        {R"({"supported_locales": [{"language_code": "de"}],
             "current_locale": {"language_code": "ar"}})", false, false},
        {R"({"current_locale": {"language_code": "de"}})", true, true},
    };
    for (const Case& c : cases) {
        PageFixture ui({400, 300});
        ui.startRouting();
        ordered_json page = wire("page", "", "page", {"v"},
                                 {{"localeconfiguration", c.configuration},
                                  {"rtl", c.rtl ? "true" : "false"}});
        ui.registerSession({{"page", page},
                            {"v", wire("v", "page", "view", {"r"})},
                            {"r", wire("r", "v", "row", {"a", "b"})},
                            {"a", wire("a", "r", "container", {}, {{"width", "50"}, {"height", "20"}})},
                            {"b", wire("b", "r", "container", {}, {{"width", "50"}, {"height", "20"}})}});
        // "a" is the first child of the row. Left to right it lies left of "b"; right to left the
        // row starts at the right edge, so the left side of "a" is the larger one.
        EXPECT_EQ(ui.rectOf("a").left() > ui.rectOf("b").left(), c.rightToLeft) << c.configuration;
    }
    // Qt keeps one default locale for the whole process, so it is set to C here to keep a locale
    // from these cases out of later tests.
    QLocale::setDefault(QLocale::c());
}

// Views that the page's offstage lists: one that is also a view of the page shows as that view
// only (its box cannot also be an overlay inside itself); one that is not shows the
// unknown-control error among the overlays; the rest of the page shows either way.
TEST(PageViews, AViewListedByTheOffstageIsNoOverlay)
{
    struct Case {
        const char* name;
        std::vector<std::string> pageChildren;
        std::vector<std::string> offstageChildren;
        bool errorShows;
    };
    // What counts is which list names a view, not the parent it states: "x" is sent in each case
    // but stays unbuilt in the first, where no list names it. The last case puts the offstage
    // before "v1" to show that the order of the page's children makes no difference.
    const Case cases[] = {
        {"a view of the page", {"v1", "off"}, {"v1", "t"}, false},
        {"a view only the offstage lists", {"v1", "off"}, {"x", "t"}, true},
        {"both, offstage first", {"off", "v1"}, {"x", "v1", "t"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture ui;
        ui.startRouting();
        ui.registerSession({{"page", wire("page", "", "page", c.pageChildren)},
                            {"v1", wire("v1", "page", "view", {"a"})},
                            {"a", wire("a", "v1", "container", {}, {{"width", "50"}, {"height", "40"}})},
                            {"off", wire("off", "page", "offstage", c.offstageChildren)},
                            {"x", wire("x", "off", "view", {"b"})},
                            {"b", wire("b", "x", "text", {}, {{"value", "B"}})},
                            {"t", wire("t", "off", "text", {}, {{"value", "overlay"}})}});
        ui.settle();
        ASSERT_NE(ui.box("a"), nullptr);
        EXPECT_EQ(ui.rectOf("a").size(), QSizeF(50, 40));
        ASSERT_NE(ui.box("t"), nullptr);
        // Having a window means that the overlay text is really attached to the scene, so a
        // rejected view beside it has not taken it down too.
        EXPECT_NE(ui.box("t")->window(), nullptr);
        // The single page is "v1". A view that the offstage alone lists never enters the
        // navigator's stack.
        EXPECT_EQ(ui.page()->navigator()->pages().size(), 1u);
        const auto [message, details] = ui.shownError("x");
        EXPECT_EQ(message, c.errorShows ? "Unknown control: view" : "");
    }
}

// The page's view list and its offstage name each other's controls, views included (found by
// the control tree fuzz target: layout used to run between the scaffold and its stack without
// end).
TEST(PageViews, AViewInsideTheOffstageOfItsOwnPageDoesNotLoop)
{
    PageFixture ui;
    ui.startRouting();
    // The child lists contain several cycles: the page lists "a" and "a" lists the page; "a" lists
    // "v" and "v" lists "a"; "v" lists "b" and "b" lists the page. Building and layout both have
    // to stop on such a tree.
    ui.registerSession({{"page", wire("page", "", "page", {"v", "a"})},
                        {"v", wire("v", "page", "offstage", {"a", "b"})},
                        {"a", wire("a", "page", "view", {"page", "b", "v"}, {{"left", "1e9"}})},
                        {"c", wire("c", "page", "container", {"v"}, {{"n", "content"}})},
                        {"b", wire("b", "v", "nosuchthing", {"page"}, {{"n", "content"}})}});
    ui.settle();
    // The second round sends the page itself again as an offstage whose parent is "v", so the
    // cycles also have to survive an update of a running tree.
    ui.send(ordered_json{{"action", "replacePageControls"},
                         {"payload",
                          {{"ids", {"b", "page"}},
                           {"controls",
                            {wire("page", "v", "offstage"), wire("h", "a", "offstage")}},
                           {"remove", true}}}}
                .dump());
    // There is no expectation: the test passes by finishing. The window is grabbed afterwards so
    // that painting goes over the same tree as well.
    ui.settle();
    (void)ui.window->grabWindow();
}

TEST(PageViews, AViewTheOffstageShowedAsAnErrorBecomesAViewWhenThePageListsIt)
{
    PageFixture ui;
    ui.startRouting();
    ui.registerSession({{"page", wire("page", "", "page", {"v1", "off"})},
                        {"v1", wire("v1", "page", "view", {"a"})},
                        {"a", wire("a", "v1", "container", {}, {{"width", "50"}, {"height", "40"}})},
                        {"off", wire("off", "page", "offstage", {"x"})},
                        {"x", wire("x", "off", "view", {"b"})},
                        {"b", wire("b", "x", "container", {}, {{"width", "60"}, {"height", "30"}})}});
    ui.settle();
    EXPECT_EQ(ui.shownError("x").first, "Unknown control: view");
    // The page's children are sent again: the offstage goes, "x" becomes the second view.
    ui.send(ordered_json{
        {"action", "replacePageControls"},
        {"payload",
         {{"ids", {"page"}},
          {"controls",
           {wire("v1", "page", "view", {"a"}),
            wire("a", "v1", "container", {}, {{"width", "50"}, {"height", "40"}}),
            wire("x", "page", "view", {"b"}),
            wire("b", "x", "container", {}, {{"width", "60"}, {"height", "30"}})}},
          {"remove", false}}}}
                .dump());
    // The message keeps the id "x" but gives it the page as its parent. The host that showed an
    // error must now become a page of the navigator, next to "v1".
    ASSERT_TRUE(ui.waitUntil([&] { return ui.page()->navigator()->pages().size() == 2u; }));
    EXPECT_EQ(ui.shownError("x").first, "");
    // The size of "b" shows that the content of "x" is built and laid out, and not just that the
    // error text is gone.
    ASSERT_TRUE(ui.waitUntil([&] { return ui.rectOf("b").size() == QSizeF(60, 30); }));
}

} // namespace
} // namespace zarn
