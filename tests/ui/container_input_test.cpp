// Pointer input on containers through Qt Test: clicks, tap-down positions, long presses, hovers,
// links, the ink ripple, disabled and ignored input, reaching the backend as events.
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include <gtest/gtest.h>

#include "ui/controls/layout/container_control.h"
#include "ui/controls/layout/ink_ripple_item.h"
#include "ui_fixture.h"

namespace zarn {

// Takes the links the client asks the desktop to open.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
    LinkCatcher()
    {
        // Qt keeps these handlers for the whole process and calls the slot by its name, so "open"
        // has to match a slot that takes one QUrl. Renaming the slot without changing the string
        // still compiles, but links are no longer recorded.
        QDesktopServices::setUrlHandler("https", this, "open");
        QDesktopServices::setUrlHandler("http", this, "open");
    }
    ~LinkCatcher() override
    {
        // The registration is process-wide, so it is taken back here; otherwise it would reach
        // beyond the test that created the catcher.
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
    }
public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

namespace {

using nlohmann::ordered_json;
using testing::RecordedEvent;
using testing::UiFixture;

// A 100x50 container at (10, 10) of the window (the view's padding), with `attrs`.
ordered_json target(ordered_json attrs, const std::string& parent = "v")
{
    ordered_json out = {
        {"i", "x"},       {"t", "container"}, {"p", parent},         {"c", ordered_json::array()},
        {"width", "100"}, {"height", "50"},   {"bgcolor", "#e0e0e0"}};
    // An empty {} in a case table is a null value, which update() rejects with an exception, so it
    // is skipped. Otherwise the given keys replace the defaults, for example a "c" list with
    // children replaces the empty one.
    if (!attrs.is_null())
        out.update(attrs);
    return out;
}

// Gives null for a control that is not a container. The id has to be mounted, because the host is
// used without a check.
ContainerBox* containerBox(UiFixture& ui, const std::string& id)
{
    auto* element = dynamic_cast<ContainerControl*>(ui.host(id)->element());
    return element ? element->containerBox() : nullptr;
}

// The window's cursor with the pointer resting on `at` (coming from a corner: the platform
// drops a move to where the pointer already is).
Qt::CursorShape cursorOver(UiFixture& ui, QPoint at)
{
    QTest::mouseMove(ui.window.get(), QPoint(ui.window->width() - 2, ui.window->height() - 2));
    QTest::mouseMove(ui.window.get(), at);
    ui.settle();
    return ui.window->cursor().shape();
}

// The press gesture leaves the button down, so a test that uses it has to send the release itself.
enum class Gesture { click, press, hoverInOut };

void perform(UiFixture& ui, Gesture gesture, QPoint at)
{
    QWindow* window = ui.window.get();
    switch (gesture) {
    case Gesture::click:
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        break;
    case Gesture::press:
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        break;
    case Gesture::hoverInOut:
        // The first move parks the pointer outside, so that the second is a real entry and the
        // third a real exit. The default box spans (10, 10) to (110, 60), well away from (300,
        // 250).
        QTest::mouseMove(window, QPoint(300, 250));
        QTest::mouseMove(window, at);
        QTest::mouseMove(window, QPoint(300, 250));
        break;
    }
    // Lets the input work its way through to the backend, so callers can compare the recorded
    // events straight after this returns.
    ui.settle();
}

TEST(ContainerInput, GesturesReachTheBackend)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        Gesture gesture;
        std::vector<RecordedEvent> events;
        // Whether the hand cursor shows over the centre of the container, checked separately from
        // the gesture. A click that lands in the margin reports nothing, yet the box still has the
        // hand cursor.
        bool clickCursor;
    };
    const std::vector<Case> cases = {
        {"click", {{"onclick", "true"}}, Gesture::click, {{"x", "click", std::nullopt}}, true},
        {"click with ink",
         {{"onclick", "true"}, {"ink", "true"}},
         Gesture::click,
         {{"x", "click", std::nullopt}},
         true},
        {"no handler announced", {}, Gesture::click, {}, false},
        {"disabled", {{"onclick", "true"}, {"disabled", "true"}}, Gesture::click, {}, false},
        {"hover only: no click, no cursor", {{"onhover", "true"}}, Gesture::click, {}, false},
        {"hover in and out",
         {{"onhover", "true"}},
         Gesture::hoverInOut,
         {{"x", "hover", "true"}, {"x", "hover", "false"}},
         false},
        {"ink hover",
         {{"onhover", "true"}, {"ink", "true"}},
         Gesture::hoverInOut,
         {{"x", "hover", "true"}, {"x", "hover", "false"}},
         false},
        {"click outside the box",
         {{"onclick", "true"}, {"margin", "20"}},
         Gesture::click,
         {},
         true},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps the events and the pointer state of one case out of
        // the next.
        UiFixture ui;
        ui.loadView({target(c.attrs)});
        ContainerBox* box = containerBox(ui, "x");
        ASSERT_NE(box, nullptr);
        // With a margin of 20 the window point (15, 15) is in the margin, outside the box.
        const QPoint at = c.attrs.contains("margin") ? QPoint(15, 15) : QPoint(40, 30);
        // With a margin of 20 the box starts at (30, 30), so (15, 15) misses it while still being
        // inside the control's outer rect, which starts at (10, 10).
        perform(ui, c.gesture, at);
        // A click may also move the hover state; only the hover gesture checks hovers. Page
        // events (the window's lifecycle) are not the container's.
        std::vector<RecordedEvent> events;
        for (const RecordedEvent& event : ui.backend.events)
            if (event.target == "x" && (c.gesture == Gesture::hoverInOut || event.name != "hover"))
                events.push_back(event);
        EXPECT_EQ(events, c.events) << c.what;
        // This comes after the events were copied and compared, because finding the cursor moves
        // the pointer over the container and can itself report hovers.
        EXPECT_EQ(cursorOver(ui, ui.centerOf("x")) == Qt::PointingHandCursor, c.clickCursor)
            << c.what;
    }
}

TEST(ContainerInput, InkShowsARippleOnlyWhenEnabled)
{
    struct Case {
        ordered_json attrs;
        bool ripple;
    };
    const std::vector<Case> cases = {
        {{{"onclick", "true"}, {"ink", "true"}, {"inkcolor", "blue"}}, true},
        {{{"onclick", "true"}}, false},
        {{{"onclick", "true"}, {"ink", "true"}, {"disabled", "true"}}, false},
        // Not interactive: no ink form.
        {{{"ink", "true"}}, false},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ui.loadView({target(c.attrs)});
        // The button stays down here, so the ripple is examined during the press and its fading
        // can be tested after the release.
        perform(ui, Gesture::press, QPoint(40, 30));
        InkRippleItem* ripple = containerBox(ui, "x")->rippleItem();
        EXPECT_EQ(ripple && ripple->isVisible() && ripple->isActive(), c.ripple) << c.attrs.dump();
        if (c.ripple) {
            // The press is at (30, 20) inside the 100x50 box, about 76 from the farthest corner.
            // Waiting for a radius above 60 therefore shows that the ripple grows across most of
            // that distance and does not just appear.
            EXPECT_TRUE(ui.waitUntil([&] { return ripple->radius() > 60; }));
            ui.screenshot("container_ink_ripple");
            QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, QPoint(40, 30));
            EXPECT_TRUE(ui.waitUntil([&] { return !ripple->isActive(); }));
        } else {
            // The press is still held in the cases without a ripple too, so each case ends with
            // the button up.
            QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, QPoint(40, 30));
        }
    }
}

TEST(ContainerInput, TapDownCarriesLocalAndGlobalPositions)
{
    struct Case {
        const char* what;
        ordered_json attrs;
        double lx, ly;
    };
    // The container's outer box sits at (10, 10); the press is at (40, 30) of the window.
    const std::vector<Case> cases = {
        {"plain", {}, 30, 20},
        // The plain tap detector measures from the outer edge, margin included.
        {"plain with margin", {{"margin", "5"}}, 30, 20},
        // The ink area measures from inside the margin.
        {"ink with margin", {{"margin", "5"}, {"ink", "true"}}, 25, 15},
    };
    // The outer edge is at 10, so the plain cases give 40 - 10 = 30 and 30 - 10 = 20, with or
    // without a margin. With ink and a margin of 5 the origin moves to 15, which gives 25 and 15.
    // The global position stays (40, 30) throughout.
    for (const Case& c : cases) {
        UiFixture ui;
        ordered_json attrs = {{"ontapdown", "true"}};
        if (!c.attrs.is_null())
            attrs.update(c.attrs);
        ui.loadView({target(attrs)});
        perform(ui, Gesture::click, QPoint(40, 30));
        // Exactly one event is required: the click that follows the tap down has no handler and
        // must not be reported. The check stops the test, since the first element is read next.
        ASSERT_EQ(ui.backend.events.size(), 1u) << c.what;
        const RecordedEvent& event = ui.backend.events[0];
        EXPECT_EQ(event.name, "tap_down");
        // The payload is optional and is dereferenced on the next line, so its absence has to end
        // the test here.
        ASSERT_TRUE(event.data);
        const ordered_json data = ordered_json::parse(*event.data);
        EXPECT_DOUBLE_EQ(data.at("lx").get<double>(), c.lx) << c.what;
        EXPECT_DOUBLE_EQ(data.at("ly").get<double>(), c.ly) << c.what;
        EXPECT_DOUBLE_EQ(data.at("gx").get<double>(), 40) << c.what;
        EXPECT_DOUBLE_EQ(data.at("gy").get<double>(), 30) << c.what;
    }
}

TEST(ContainerInput, LongPressTakesThePlaceOfTheClick)
{
    UiFixture ui;
    ui.loadView({target({{"onclick", "true"}, {"onlongpress", "true"}})});
    // Press and release are sent separately, because the button has to stay down until the long
    // press is reported.
    QTest::mousePress(ui.window.get(), Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_TRUE(ui.waitUntil([&] { return ui.hasEvent("x", "long_press", std::nullopt); }));
    QTest::mouseRelease(ui.window.get(), Qt::LeftButton, {}, QPoint(40, 30));
    // A click wrongly sent on release would arrive by now, and the comparison of the whole list
    // would then fail.
    ui.settle();
    EXPECT_EQ(ui.backend.events, (std::vector<RecordedEvent>{{"x", "long_press", std::nullopt}}));

    // A quick click is still a click.
    ui.backend.events.clear();
    perform(ui, Gesture::click, QPoint(40, 30));
    EXPECT_EQ(ui.backend.events, (std::vector<RecordedEvent>{{"x", "click", std::nullopt}}));
}

TEST(ContainerInput, LinksOpenOnTap)
{
    struct Case {
        ordered_json attrs;
        // What the backend receives besides the opened link. A url alone makes the container
        // clickable but reports nothing; with "onclick" the same tap both opens the link and
        // reports the click.
        std::vector<RecordedEvent> events;
    };
    const std::vector<Case> cases = {
        {{{"url", "https://example.com/a"}}, {}},
        {{{"url", "https://example.com/a"}, {"urltarget", "_blank"}, {"onclick", "true"}},
         {{"x", "click", std::nullopt}}},
    };
    for (const Case& c : cases) {
        // Declared before the fixture, so it is destroyed after it and the link handlers stay
        // registered for as long as the window exists.
        LinkCatcher links;
        UiFixture ui;
        ui.loadView({target(c.attrs)});
        EXPECT_EQ(cursorOver(ui, QPoint(40, 30)), Qt::PointingHandCursor);
        perform(ui, Gesture::click, QPoint(40, 30));
        ASSERT_EQ(links.opened.size(), 1u) << c.attrs.dump();
        EXPECT_EQ(links.opened[0], QUrl("https://example.com/a"));
        EXPECT_EQ(ui.backend.events, c.events) << c.attrs.dump();
    }
}

TEST(ContainerInput, DisabledParentDisablesTheContainer)
{
    UiFixture ui;
    // Only the row is disabled. The container has a click handler and no "disabled" of its own, so
    // silence proves that the state is inherited.
    ui.loadView({{{"i", "r"}, {"t", "row"}, {"disabled", "true"}, {"c", {"x"}}},
                 target({{"onclick", "true"}}, "r")});
    perform(ui, Gesture::click, ui.centerOf("x"));
    EXPECT_TRUE(ui.backend.events.empty());
}

TEST(ContainerInput, IgnoredInteractionsPassToWhatLiesBeneath)
{
    UiFixture ui;
    // Both boxes are 100x50 and "x" comes later in the stack, so it covers "under". It also has a
    // fill and a click handler, which leaves "ignoreinteractions" as the reason the click passes
    // through. The list must hold the lower box's click alone.
    ui.loadView(
        {{{"i", "s"}, {"t", "stack"}, {"c", {"under", "x"}}},
         {{"i", "under"},
          {"p", "s"},
          {"t", "container"},
          {"c", ordered_json::array()},
          {"width", "100"},
          {"height", "50"},
          {"onclick", "true"}},
         target({{"onclick", "true"}, {"ignoreinteractions", "true"}, {"bgcolor", "#80ff0000"}},
                "s")});
    perform(ui, Gesture::click, ui.centerOf("x"));
    EXPECT_EQ(ui.backend.events, (std::vector<RecordedEvent>{{"under", "click", std::nullopt}}));
}

TEST(ContainerInput, InnerContainerTakesTheClick)
{
    UiFixture ui;
    ui.loadView({target({{"onclick", "true"}, {"padding", "10"}, {"c", {"inner"}}}),
                 {{"i", "inner"},
                  {"p", "x"},
                  {"n", "content"},
                  {"t", "container"},
                  {"c", ordered_json::array()},
                  {"onclick", "true"},
                  {"bgcolor", "blue"}}});
    // The inner box fills the outer one inside its padding.
    perform(ui, Gesture::click, ui.centerOf("inner"));
    // The outer container has a click handler as well, so the single event shows that a click
    // taken by the inner one is not reported again by its parent.
    EXPECT_EQ(ui.backend.events, (std::vector<RecordedEvent>{{"inner", "click", std::nullopt}}));
    ui.backend.events.clear();
    // The point (3, 3) lies in the outer container's padding of 10, which the inner box does not
    // cover.
    perform(ui, Gesture::click, ui.rectOf("x").topLeft().toPoint() + QPoint(3, 3));
    EXPECT_EQ(ui.backend.events, (std::vector<RecordedEvent>{{"x", "click", std::nullopt}}));
}

// A box that paints stops the pointer, whether it paints itself (a plain colour) or through its
// decoration item (rounded), also when it changes from one to the other; one that paints nothing
// lets it reach what lies beneath.
TEST(ContainerInput, PaintedBoxesStopThePointerOthersLetItThrough)
{
    struct Case {
        const char* name;
        ordered_json attrs;
        const char* update; // an attribute update after mounting, or null
        bool underClicked;
    };
    const Case cases[] = {
        {"plain colour", {{"bgcolor", "#e0e0e0"}}, nullptr, false},
        {"rounded", {{"bgcolor", "#e0e0e0"}, {"borderradius", "8"}}, nullptr, false},
        {"nothing painted", {{"bgcolor", nullptr}}, nullptr, true},
        {"rounded, then square", {{"bgcolor", "#e0e0e0"}, {"borderradius", "8"}},
         R"({"borderradius":"0"})", false},
        {"square, then rounded", {{"bgcolor", "#e0e0e0"}}, R"({"borderradius":"8"})", false},
        {"colour given", {{"bgcolor", nullptr}}, R"({"bgcolor":"#e0e0e0"})", false},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        ordered_json over = target(c.attrs, "s");
        // A null colour in a case stands for no fill at all. It first overwrites the default that
        // target() sets, then the key is removed, so the control is mounted without the attribute.
        if (over["bgcolor"].is_null())
            over.erase("bgcolor");
        ui.loadView({{{"i", "s"}, {"t", "stack"}, {"c", {"under", "x"}}},
                     {{"i", "under"},
                      {"p", "s"},
                      {"t", "container"},
                      {"c", ordered_json::array()},
                      {"width", "100"},
                      {"height", "50"},
                      {"onclick", "true"}},
                     over});
        // The update changes how an already mounted box paints, which is a different path from
        // mounting it that way. Settling afterwards lets the change take effect before the click.
        if (c.update) {
            ordered_json props = ordered_json::parse(c.update);
            props["i"] = "x";
            ui.send(ordered_json{{"action", "updateControlProps"},
                                 {"payload", {{"props", {props}}}}}
                        .dump());
            ui.settle();
        }
        perform(ui, Gesture::click, ui.centerOf("x"));
        // Of the two containers only "under" announces a handler, so an event means the click went
        // through "x". An empty list means "x" stopped it.
        EXPECT_EQ(!ui.backend.events.empty(), c.underClicked) << c.name;
    }
}

} // namespace
} // namespace zarn

#include "container_input_test.moc"
