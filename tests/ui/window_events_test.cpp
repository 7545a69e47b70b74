// Window events on the offscreen platform: the names a window reports, the dropped "resize" and
// "move" with one settled "resized" or "moved" after them, the snapshot each event carries, the
// close request held back while closing is prevented, and the page's controller turning events
// into the eight written-back page attributes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QElapsedTimer>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "ui/page/desktop_window.h"
#include "ui/page/window_controller.h"
#include "ui/page/window_event_listener.h"
#include "ui_fixture.h"

namespace zarn {
namespace {

// Spins the event loop until `done` holds; false when the guard runs out first. (Qt's QTRY
// macros report through QTestLib, which a Google Test body does not see.)
bool waitUntil(const std::function<bool()>& done, int guardMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // handling any events, even with a guard of 0.
    while (!done()) {
        if (timer.elapsed() > guardMs)
            return false;
        // Handles events while waiting. A plain sleep would hold back the very timers and window
        // events that `done` depends on.
        QTest::qWait(10);
    }
    return true;
}

// An event together with the snapshot handed over with it, so a test can check what the listener
// reported at that moment, whatever the window does later.
struct Seen {
    std::string name;
    WindowMediaData data;
};

// Records events at two points: `rawNames` holds what DesktopWindow emits, `seen` what the
// listener passes on. Comparing them shows that an event was raised and then dropped, rather than
// never raised.
class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(400, 300);
        window->setFramePosition(QPoint(10, 10));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Settle whatever showing the window reported before listening.
        QTest::qWait(DesktopWindow::kSettleMs * 2);
        listener = std::make_unique<WindowEventListener>(
            window.get(), [this](const std::string& name, const WindowMediaData& data) {
                seen.push_back({name, data});
            });
        rawNames.clear();
        // The window is the context object of this connection, so the connection ends together
        // with the window.
        QObject::connect(DesktopWindow::of(window.get()), &DesktopWindow::windowEvent,
                         window.get(), [this](const QString& name) {
                             rawNames.push_back(name.toStdString());
                         });
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const Seen& s : seen)
            out.push_back(s.name);
        return out;
    }
    int count(const std::string& name) const
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const Seen& s : seen)
            n += s.name == name;
        return n;
    }
    // Returns the first match, or null if there is none. The pointer leads into `seen`, so it
    // becomes invalid when another event is appended or the list is cleared.
    const Seen* find(const std::string& name) const
    {
        for (const Seen& s : seen)
            if (s.name == name)
                return &s;
        return nullptr;
    }

    std::unique_ptr<QQuickWindow> window;
    // Declared after the window, so it is destroyed before the window it was given.
    std::unique_ptr<WindowEventListener> listener;
    std::vector<Seen> seen;
    std::vector<std::string> rawNames;
};

TEST_F(WindowEventsTest, ResizesAreReportedOnceSettled)
{
    // Three sizes within one settle period must give a single "resized" that carries the last of
    // them, 500 by 320 plus the frame.
    window->resize(420, 300);
    window->resize(450, 310);
    window->resize(500, 320);
    ASSERT_TRUE(waitUntil([&] { return count("resized") == 1; }));
    // The in-between "resize" reached the listener and went no further.
    EXPECT_NE(std::find(rawNames.begin(), rawNames.end(), "resize"), rawNames.end());
    EXPECT_EQ(count("resize"), 0);
    const Seen* resized = find("resized");
    EXPECT_EQ(resized->data.width, window->frameGeometry().width());
    EXPECT_EQ(resized->data.height, window->frameGeometry().height());
    // Resizing leaves the frame position alone, so no "moved" may come along.
    EXPECT_EQ(count("moved"), 0);
    // Waits long enough for a second settle timer to fire, had one been started.
    QTest::qWait(DesktopWindow::kSettleMs * 2);
    EXPECT_EQ(count("resized"), 1);
}

TEST_F(WindowEventsTest, MovesAreReportedOnceSettledWithThePosition)
{
    window->setFramePosition(QPoint(50, 60));
    window->setFramePosition(QPoint(70, 80));
    // Checked before any waiting: the moves themselves pass on no "move" event.
    EXPECT_EQ(count("move"), 0);
    ASSERT_TRUE(waitUntil([&] { return count("moved") == 1; }));
    const Seen* moved = find("moved");
    // The snapshot holds the outer position, and only the last one. The stop at (50, 60) leaves no
    // event of its own.
    EXPECT_EQ(moved->data.left, 70.0);
    EXPECT_EQ(moved->data.top, 80.0);
}

TEST_F(WindowEventsTest, StateChangesHaveTheirNames)
{
    // An action, the name of the event it must raise, and a check on that event's snapshot. The
    // snapshot must already show the new state when the event is delivered.
    struct Step {
        std::function<void(QWindow*)> act;
        const char* event;
        std::function<bool(const WindowMediaData&)> snapshot;
    };
    // The order matters: each second step undoes the one before it. Unmaximise, restore and
    // leaving full screen have something to change only because their counterpart ran first on the
    // same window.
    const Step steps[] = {
        {maximizeWindow, "maximize", [](const WindowMediaData& d) { return d.isMaximized == true; }},
        {unmaximizeWindow, "unmaximize",
         [](const WindowMediaData& d) { return d.isMaximized == false; }},
        {minimizeWindow, "minimize", [](const WindowMediaData& d) { return d.isMinimized == true; }},
        {restoreWindow, "restore", [](const WindowMediaData& d) { return d.isMinimized == false; }},
        {[](QWindow* w) { setWindowFullScreen(w, true); }, "enter-full-screen",
         [](const WindowMediaData& d) { return d.isFullScreen == true; }},
        {[](QWindow* w) { setWindowFullScreen(w, false); }, "leave-full-screen",
         [](const WindowMediaData& d) { return d.isFullScreen == false; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.event);
        // Drops the events of earlier steps, so `find` cannot return one of those.
        seen.clear();
        step.act(window.get());
        ASSERT_TRUE(waitUntil([&] { return find(step.event) != nullptr; }));
        EXPECT_TRUE(step.snapshot(find(step.event)->data));
    }
}

TEST_F(WindowEventsTest, FocusAndBlurAreReported)
{
    // Another window taking the focus blurs this one; asking for it back focuses it again.
    QQuickWindow other;
    // Showing a second window and activating it takes the focus from the first, since only one
    // window of the application is active at a time.
    other.show();
    other.requestActivate();
    // The blur must have arrived before the focus is asked back; otherwise the two requests could
    // cancel out without either event.
    ASSERT_TRUE(waitUntil([&] { return find("blur") != nullptr; }));
    EXPECT_EQ(find("blur")->data.isFocused, false);
    window->requestActivate();
    ASSERT_TRUE(waitUntil([&] { return find("focus") != nullptr; }));
    EXPECT_EQ(find("focus")->data.isFocused, true);
}

TEST_F(WindowEventsTest, ClosingWhilePreventedRaisesCloseAndKeepsTheWindow)
{
    setWindowPreventClose(window.get(), true);
    // close() returns false when the close event was refused. The "close" event is raised during
    // this call, so it can be counted without waiting.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(count("close"), 1);

    // The user's close request (the window manager's close event) goes the same way.
    QCloseEvent request;
    // sendEvent delivers at once, so `request` already carries the answer on the next line. Not
    // accepted means that the window stays open.
    QCoreApplication::sendEvent(window.get(), &request);
    EXPECT_FALSE(request.isAccepted());
    EXPECT_EQ(count("close"), 2);

    // Closes the window although prevention is still on, and without raising another "close": the
    // count stays at 2.
    destroyWindow(window.get());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(count("close"), 2);
}

TEST_F(WindowEventsTest, ClosingWithoutPreventionClosesSilently)
{
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    // "close" reports a request that was held back. A close that goes through raises none.
    EXPECT_EQ(count("close"), 0);
}

TEST_F(WindowEventsTest, ListenerGoneNoMoreEvents)
{
    listener.reset();
    maximizeWindow(window.get());
    // Covers both the state change itself and a settled resize or move that maximising could bring
    // with it.
    QTest::qWait(DesktopWindow::kSettleMs * 2);
    EXPECT_TRUE(seen.empty());
}

// The page's controller applies attributes on its page's window and writes every window event
// back as the page's eight window attributes.
TEST(WindowController, EventsWriteTheWindowAttributesBackOnThePage)
{
    testing::UiFixture ui({400, 300});
    ui.loadView({});
    WindowController controller(ui.main, *ui.services);
    const ControlPtr page = ui.services->store().state().controls.find("page");
    controller.update(page);
    // The page has no title attribute, so the first update writes the empty title. This shows that
    // the controller found the page's window.
    EXPECT_EQ(ui.window->title(), "");

    maximizeWindow(ui.window.get());
    // The page is looked up again on every try. Controls are immutable behind their pointer, so
    // the `page` taken earlier would never show the written value.
    ASSERT_TRUE(ui.waitUntil([&] {
        const ControlPtr p = ui.services->store().state().controls.find("page");
        return p->attrString("windowmaximized", "") == "true";
    }));
    const ControlPtr written = ui.services->store().state().controls.find("page");
    const QRect outer = ui.window->frameGeometry();
    // Sizes and positions are written as decimal numbers, so an outer width of 400 reads "400.0".
    EXPECT_EQ(written->attrString("windowwidth", ""), std::to_string(outer.width()) + ".0");
    EXPECT_EQ(written->attrString("windowheight", ""), std::to_string(outer.height()) + ".0");
    EXPECT_EQ(written->attrString("windowtop", ""), std::to_string(outer.y()) + ".0");
    EXPECT_EQ(written->attrString("windowleft", ""), std::to_string(outer.x()) + ".0");
    EXPECT_EQ(written->attrString("windowminimized", ""), "false");
    EXPECT_EQ(written->attrString("windowfullscreen", ""), "false");
    // Only the presence of the attribute is checked here; its value may be true or false.
    EXPECT_TRUE(written->findAttr("windowfocused") != nullptr);
}

TEST(WindowController, ANestedApplicationLeavesTheWindowAlone)
{
    testing::UiFixture outer({400, 300});
    ZarnAppOptions nestedOptions;
    // Having parent services is what marks this application as nested in another one.
    nestedOptions.parentAppServices = outer.services.get();
    ZarnAppServices nested(nestedOptions);
    outer.window->setTitle("Outer");
    WindowController controller(outer.main, nested);
    Control record;
    record.id = "page";
    record.type = "page";
    controller.update(std::make_shared<const Control>(record));
    // An update without a title would set the window's title to "", as the test above shows.
    // "Outer" surviving means that the nested page's attributes were not applied.
    EXPECT_EQ(outer.window->title(), "Outer");
}

} // namespace
} // namespace zarn
