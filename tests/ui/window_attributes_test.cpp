// The page's window attributes applied to a real window on the offscreen platform: each step's
// effect, the remembered values that keep unchanged attributes from acting again, the rules
// around full screen, minimising and centring, and the failure of one step.
//
// The offscreen platform keeps window states and flags as asked and places windows where told,
// with a 2-pixel fake frame; it has no window manager, so a minimised window stays mapped and
// nothing is drawn for decorations. Those are checked through the window's own state.
#include <functional>
#include <memory>
#include <string>

#include <QtCore/QBuffer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtGui/QScreen>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/control.h"
#include "core/reducers.h"
#include "ui/page/desktop_window.h"
#include "ui/page/window_attributes.h"

namespace zarn {
namespace {

using Json = nlohmann::ordered_json;

// Builds a page control as `updateWindow` receives it. The attributes are copied after the base
// fields, so one named "i" or "t" would replace the base value. An empty `{}` arrives here as JSON
// null, over which items() yields nothing: that is a page without window attributes.
ControlPtr pageWith(const Json& attrs)
{
    Json record = {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", Json::array()}};
    for (const auto& [name, value] : attrs.items())
        record[name] = value;
    return std::make_shared<const Control>(Control::fromJson(record));
}

// Gives each test a shown window and an empty memory. The memory lives in the fixture rather than
// in `build`, so several builds in one test act like successive updates of the same page.
class WindowAttributesTest : public ::testing::Test {
protected:
    // Also called by hand in FlagAttributesReachTheWindow, where assigning `window` destroys the
    // previous one. It resets the window only; `last` has to be cleared separately.
    void SetUp() override
    {
        window = std::make_unique<QQuickWindow>();
        // Places the outer corner, frame included, while resize() below sets the client area. The
        // window is therefore larger on the outside than 640 by 480, which is why tests compare
        // `outer()` with the attribute values.
        window->setFramePosition(QPoint(40, 30));
        window->resize(640, 480);
        window->show();
        // Until the window is exposed its frame margins and position may not be final, and the
        // tests compute with both.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // One build of the page with `attrs`; true when every step ran.
    bool build(const Json& attrs, const AssetLocation& location = {})
    {
        const ControlPtr page = pageWith(attrs);
        // `last` goes in as what earlier builds applied and comes back updated, also when a step
        // fails.
        const bool ok = updateWindow(window.get(), *page, location, last);
        // Lets pending window events be handled before the caller checks geometry, state or
        // visibility.
        QCoreApplication::processEvents();
        return ok;
    }

    // The window attributes speak of the outer rectangle, so checks against them use this one and
    // not window->geometry().
    QRect outer() const { return window->frameGeometry(); }
    bool hasFlag(Qt::WindowType flag) const { return window->flags().testFlag(flag); }

    std::unique_ptr<QQuickWindow> window;
    // An empty optional means that nothing is remembered for that attribute, so the next value
    // given for it counts as a change.
    WindowAttributeValues last;
};

TEST_F(WindowAttributesTest, FirstBuildSetsTheEmptyTitleAndLaterOnlyChangesAct)
{
    window->setTitle("before");
    // No title is given, yet the empty title is written: nothing is remembered on the first build,
    // and that differs from "".
    ASSERT_TRUE(build({}));
    // No title: the window's title is empty (the X window's name too, checked on an X server).
    EXPECT_EQ(window->title(), "");
    ASSERT_TRUE(build({{"title", "Counter"}}));
    EXPECT_EQ(window->title(), "Counter");
    // Someone else renames the window; the same attribute does not act again.
    window->setTitle("elsewhere");
    // The comparison is between the attribute and the remembered value. The window's real title is
    // not consulted, so "elsewhere" survives.
    ASSERT_TRUE(build({{"title", "Counter"}}));
    EXPECT_EQ(window->title(), "elsewhere");
}

TEST_F(WindowAttributesTest, WidthAloneKeepsTheCurrentHeight)
{
    const int height = outer().height();
    // The missing height is taken from the window as it is now. Only the width is remembered, so a
    // height given later still counts as new.
    ASSERT_TRUE(build({{"windowwidth", "1000"}}));
    EXPECT_EQ(outer().width(), 1000);
    EXPECT_EQ(outer().height(), height);
    EXPECT_EQ(last.width, 1000.0);
    EXPECT_EQ(last.height, std::nullopt);
    // The outer size includes the frame: the client area is smaller by the frame margins.
    const QMargins frame = window->frameMargins();
    // With a 2-pixel frame on each side, an outer width of 1000 leaves a client width of 996.
    EXPECT_EQ(window->width(), 1000 - frame.left() - frame.right());
}

TEST_F(WindowAttributesTest, RememberedSizeAndPositionDoNotActAgain)
{
    ASSERT_TRUE(build({{"windowwidth", "700"}, {"windowheight", "500"}, {"windowtop", "60"},
                       {"windowleft", "80"}}));
    EXPECT_EQ(outer(), QRect(80, 60, 700, 500));
    // These two calls go straight to the window and leave `last` alone, so window and memory now
    // disagree on purpose.
    window->setFramePosition(QPoint(5, 5));
    window->resize(300, 200);
    // "700.0" reads as the same number as "700": nothing acts.
    ASSERT_TRUE(build({{"windowwidth", "700.0"}, {"windowheight", "500"}, {"windowtop", "60"},
                       {"windowleft", "80"}}));
    EXPECT_EQ(outer().topLeft(), QPoint(5, 5));
    EXPECT_EQ(window->size(), QSize(300, 200));
    // Only the width (700 to 701) and the left edge (80 to 81) change, but the window comes back
    // from 300 by 200 at (5, 5) to the full rectangle. One changed dimension applies width and
    // height together, and one changed edge applies top and left together.
    ASSERT_TRUE(build({{"windowwidth", "701"}, {"windowheight", "500"}, {"windowtop", "60"},
                       {"windowleft", "81"}}));
    EXPECT_EQ(outer(), QRect(81, 60, 701, 500));
}

TEST_F(WindowAttributesTest, PositionWaitsWhileCentringIsAsked)
{
    ASSERT_TRUE(build({{"windowtop", "10"}, {"windowleft", "20"}, {"windowcenter", "c1"}}));
    const QRect area = window->screen()->availableGeometry();
    EXPECT_EQ(outer().center().x(), area.center().x());
    EXPECT_TRUE(last.pendingPosition);
    // Centring given up: the position, never applied, now is.
    ASSERT_TRUE(build({{"windowtop", "10"}, {"windowleft", "20"}, {"windowcenter", ""}}));
    EXPECT_EQ(outer().topLeft(), QPoint(20, 10));
}

TEST_F(WindowAttributesTest, MinimumAndMaximumSizesAndResizability)
{
    const QMargins frame = window->frameMargins();
    const int frameW = frame.left() + frame.right();
    const int frameH = frame.top() + frame.bottom();
    ASSERT_TRUE(build({{"windowminwidth", "300"}, {"windowmaxheight", "900"}}));
    // Limits are given for the outer size and stored for the client area: 300 minus 4 pixels of
    // frame is 296. A side without a limit gets 0 as its minimum and 16777215, Qt's largest window
    // size, as its maximum.
    EXPECT_EQ(window->minimumSize(), QSize(300 - frameW, 0));
    EXPECT_EQ(window->maximumSize(), QSize(((1 << 24) - 1), 900 - frameH));

    ASSERT_TRUE(build({{"windowminwidth", "300"}, {"windowmaxheight", "900"},
                       {"windowresizable", "false"}}));
    // A fixed size is expressed by making both limits equal to the current client size, which
    // overwrites the limits given by the attributes.
    EXPECT_EQ(window->minimumSize(), window->size());
    EXPECT_EQ(window->maximumSize(), window->size());

    // Resizable again: the given limits come back.
    ASSERT_TRUE(build({{"windowminwidth", "300"}, {"windowmaxheight", "900"},
                       {"windowresizable", "true"}}));
    // The limit attributes have not changed since the first build, so turning resizing on must
    // apply them again by itself. Otherwise the window would stay pinned to its size.
    EXPECT_EQ(window->minimumSize(), QSize(300 - frameW, 0));
    EXPECT_EQ(window->maximumSize(), QSize(((1 << 24) - 1), 900 - frameH));
}

TEST_F(WindowAttributesTest, LimitsOutsideTheCurrentSizeResizeTheWindow)
{
    // Sets and remembers 640 by 480. The later builds repeat these values, so the size step stays
    // quiet and only the limits move the window.
    ASSERT_TRUE(build({{"windowwidth", "640"}, {"windowheight", "480"}}));
    ASSERT_TRUE(build({{"windowwidth", "640"}, {"windowheight", "480"}, {"windowmaxwidth", "500"},
                       {"windowmaxheight", "400"}}));
    EXPECT_EQ(outer().size(), QSize(500, 400));
    // A dropped limit stays until it is lifted with -1.
    ASSERT_TRUE(build({{"windowwidth", "640"}, {"windowheight", "480"}, {"windowminwidth", "700"}}));
    // The maximum width of 500 still holds although its attribute is gone, so the new minimum of
    // 700 cannot widen the window yet.
    EXPECT_EQ(outer().size(), QSize(500, 400));
    // Lifting the maximum lets the minimum of 700 take hold. The height stays 400 because nothing
    // asks for more: 480 is already remembered.
    ASSERT_TRUE(build({{"windowwidth", "640"}, {"windowheight", "480"}, {"windowminwidth", "700"},
                       {"windowmaxwidth", "-1"}}));
    EXPECT_EQ(outer().size(), QSize(700, 400));
}

TEST_F(WindowAttributesTest, MinimisedFalseRestoresOnlyWithMaximisedFalse)
{
    ASSERT_TRUE(build({{"windowminimized", "true"}}));
    EXPECT_TRUE(window->windowStates().testFlag(Qt::WindowMinimized));
    // False is remembered but does not restore the window while `windowmaximized` is absent.
    ASSERT_TRUE(build({{"windowminimized", "false"}}));
    EXPECT_TRUE(window->windowStates().testFlag(Qt::WindowMinimized));
    EXPECT_EQ(last.minimized, false);

    // Counts as a change because false was remembered just before, and sets up the same start for
    // the build that gives both attributes.
    ASSERT_TRUE(build({{"windowminimized", "true"}}));
    ASSERT_TRUE(build({{"windowminimized", "false"}, {"windowmaximized", "false"}}));
    EXPECT_FALSE(window->windowStates().testFlag(Qt::WindowMinimized));
}

TEST_F(WindowAttributesTest, MaximisedAndAbsentCountsAsAChange)
{
    ASSERT_TRUE(build({{"windowmaximized", "true"}}));
    EXPECT_TRUE(window->windowStates().testFlag(Qt::WindowMaximized));
    // Dropping the attribute is remembered but acts on nothing.
    ASSERT_TRUE(build({}));
    // An absent attribute is no request to unmaximise. It only empties the memory, and the
    // explicit false below then differs from "absent" and acts.
    EXPECT_TRUE(window->windowStates().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(last.maximized, std::nullopt);
    ASSERT_TRUE(build({{"windowmaximized", "false"}}));
    EXPECT_FALSE(window->windowStates().testFlag(Qt::WindowMaximized));
}

TEST_F(WindowAttributesTest, CentringActsOnEveryNewTextOnly)
{
    const QRect area = window->screen()->availableGeometry();
    // The text has no meaning of its own. It works as a token: a text that differs from the
    // remembered one centres the window once.
    ASSERT_TRUE(build({{"windowcenter", "a"}}));
    EXPECT_EQ(outer().center(), area.center());
    window->setFramePosition(QPoint(0, 0));
    // The same token again leaves the window at (0, 0), so a window moved after centring is not
    // pulled back by later builds.
    ASSERT_TRUE(build({{"windowcenter", "a"}}));
    EXPECT_EQ(outer().topLeft(), QPoint(0, 0));
    ASSERT_TRUE(build({{"windowcenter", "b"}}));
    EXPECT_EQ(outer().center(), area.center());
}

TEST_F(WindowAttributesTest, FullScreenHoldsBackSizePositionAndCentringUntilLeft)
{
    WindowAttributes attributes;
    const auto run = [&](const Json& attrs) {
        attributes.update(pageWith(attrs), {}, window.get());
        QCoreApplication::processEvents();
    };
    run({{"windowfullscreen", "true"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return DesktopWindow::of(window.get())->holdsGeometry(); }));
    const QRect full = outer();
    run({{"windowfullscreen", "true"}, {"windowwidth", "500"}, {"windowtop", "15"},
         {"windowcenter", "x"}});
    EXPECT_EQ(outer(), full);
    EXPECT_TRUE(attributes.remembered().pendingSize);
    EXPECT_TRUE(attributes.remembered().pendingPosition);
    EXPECT_TRUE(attributes.remembered().centerPending);

    // Once the window has left full screen, the size applies; the position still waits for
    // centring, which acts.
    run({{"windowfullscreen", "false"}, {"windowwidth", "500"}, {"windowtop", "15"},
         {"windowcenter", "x"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return outer().width() == 500; }));
    EXPECT_FALSE(window->windowStates().testFlag(Qt::WindowFullScreen));
    EXPECT_EQ(outer().center().x(), window->screen()->availableGeometry().center().x());
    EXPECT_FALSE(attributes.remembered().pendingSize);
    EXPECT_FALSE(attributes.remembered().centerPending);
}

// What the client wrote back is where the window is: it is no request. A size asked while the
// window is maximised waits for the window to be restored instead of undoing the maximising.
TEST_F(WindowAttributesTest, WrittenBackValuesCountAsAppliedAndMaximisedHoldsTheSize)
{
    WindowAttributes attributes;
    ControlPtr page = pageWith({{"windowwidth", "700"}, {"windowheight", "500"}});
    const auto run = [&](ControlPtr next) {
        page = std::move(next);
        attributes.update(page, {}, window.get());
        QCoreApplication::processEvents();
    };
    // The client's report after the window was maximised: the page and the window agree.
    const auto report = [&] {
        AttrMap written;
        addWindowMediaEventProps(getWindowMediaData(window.get()), written);
        run(withWindowReport(*page, written));
    };
    run(page);
    ASSERT_EQ(outer().size(), QSize(700, 500));
    run(pageWith({{"windowwidth", "700"}, {"windowheight", "500"}, {"windowmaximized", "true"}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return DesktopWindow::of(window.get())->holdsGeometry(); }));
    const QRect maximised = outer();
    report();
    EXPECT_EQ(outer(), maximised);
    EXPECT_TRUE(DesktopWindow::of(window.get())->states().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(attributes.remembered().width, double(maximised.width()));

    // A new size while maximised is kept, and applied once the window is restored.
    AttrMap asked = page->attrs;
    asked.insert_or_assign("windowwidth", "520");
    run(page->copyWith(asked));
    EXPECT_EQ(outer(), maximised);
    asked.insert_or_assign("windowmaximized", "false");
    run(page->copyWith(asked));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outer().width() == 520; }));
    EXPECT_FALSE(DesktopWindow::of(window.get())->holdsGeometry());
}

// A window the user may not resize still takes the sizes the page asks for, and keeps each.
TEST_F(WindowAttributesTest, SizeAskedWhileNotResizableAppliesAndStaysFixed)
{
    ASSERT_TRUE(build({{"windowresizable", "false"}}));
    ASSERT_TRUE(build({{"windowresizable", "false"}, {"windowwidth", "600"}, {"windowheight", "420"}}));
    EXPECT_EQ(outer().size(), QSize(600, 420));
    EXPECT_EQ(window->minimumSize(), window->size());
    EXPECT_EQ(window->maximumSize(), window->size());
    ASSERT_TRUE(build({{"windowresizable", "true"}, {"windowwidth", "600"}, {"windowheight", "420"}}));
    EXPECT_EQ(outer().size(), QSize(600, 420));
    EXPECT_EQ(window->minimumSize(), QSize(0, 0));
    EXPECT_NE(window->maximumSize(), window->size());
}

TEST_F(WindowAttributesTest, FramelessIsOneWayUntilTheTitleBarIsShown)
{
    ASSERT_TRUE(build({{"windowframeless", "true"}}));
    EXPECT_TRUE(hasFlag(Qt::FramelessWindowHint));
    ASSERT_TRUE(build({{"windowframeless", "false"}}));
    EXPECT_TRUE(hasFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->isVisible());
    // Showing the title bar brings the frame back, also while "windowFrameless" stays true;
    // frameless acts again when it turns true again.
    ASSERT_TRUE(build({{"windowframeless", "true"}}));
    ASSERT_TRUE(build({{"windowframeless", "true"}, {"windowtitlebarhidden", "false"}}));
    EXPECT_FALSE(hasFlag(Qt::FramelessWindowHint));
    ASSERT_TRUE(build({{"windowframeless", "false"}, {"windowtitlebarhidden", "false"}}));
    EXPECT_FALSE(hasFlag(Qt::FramelessWindowHint));
    ASSERT_TRUE(build({{"windowframeless", "true"}, {"windowtitlebarhidden", "false"}}));
    EXPECT_TRUE(hasFlag(Qt::FramelessWindowHint));
}

// One attribute with the value to set and a check of its effect. `holds` must be false on a fresh
// window and true after the build, so a case whose effect is there from the start fails instead of
// passing for nothing.
struct FlagCase {
    const char* attribute;
    const char* value;
    std::function<bool(QQuickWindow&)> holds;
};

TEST_F(WindowAttributesTest, FlagAttributesReachTheWindow)
{
    const FlagCase cases[] = {
        {"windowalwaysontop", "true",
         [](QQuickWindow& w) { return w.flags().testFlag(Qt::WindowStaysOnTopHint); }},
        {"windowalwaysonbottom", "true",
         [](QQuickWindow& w) { return w.flags().testFlag(Qt::WindowStaysOnBottomHint); }},
        {"windowignoremouseevents", "true",
         [](QQuickWindow& w) { return w.flags().testFlag(Qt::WindowTransparentForInput); }},
        {"windowminimizable", "false",
         [](QQuickWindow& w) {
             return w.flags().testFlag(Qt::CustomizeWindowHint) &&
                    !w.flags().testFlag(Qt::WindowMinimizeButtonHint) &&
                    w.flags().testFlag(Qt::WindowMaximizeButtonHint);
         }},
        {"windowmaximizable", "false",
         [](QQuickWindow& w) {
             return w.flags().testFlag(Qt::CustomizeWindowHint) &&
                    !w.flags().testFlag(Qt::WindowMaximizeButtonHint);
         }},
        {"windowshadow", "false",
         [](QQuickWindow& w) { return w.flags().testFlag(Qt::NoDropShadowWindowHint); }},
        {"windowskiptaskbar", "true",
         [](QQuickWindow& w) {
             return DesktopWindow::of(&w)->skipTaskBar() &&
                    (w.flags() & Qt::WindowType_Mask) == Qt::Window;
         }},
        {"windowtitlebarhidden", "true",
         [](QQuickWindow& w) { return w.flags().testFlag(Qt::FramelessWindowHint); }},
        {"windowopacity", "0.5", [](QQuickWindow& w) { return w.opacity() == 0.5; }},
        {"windowbgcolor", "#102030",
         [](QQuickWindow& w) { return w.color() == QColor(0x10, 0x20, 0x30); }},
        {"windowvisible", "false", [](QQuickWindow& w) { return !w.isVisible(); }},
        {"windowpreventclose", "true",
         [](QQuickWindow& w) { return DesktopWindow::of(&w)->preventClose(); }},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.attribute);
        SetUp();
        last = {};
        ASSERT_FALSE(c.holds(*window));
        ASSERT_TRUE(build({{c.attribute, c.value}}));
        EXPECT_TRUE(c.holds(*window));
        // Changing a flag may re-create the native window; it must stay shown unless hidden on
        // purpose.
        if (std::string(c.attribute) != "windowvisible")
            EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(WindowAttributesTest, TitleBarButtonsFollowTheirFlag)
{
    // Hiding only the buttons keeps the title bar: the window does not become frameless but loses
    // its close button flag.
    ASSERT_TRUE(build({{"windowtitlebarhidden", "false"}, {"windowtitlebarbuttonshidden", "true"}}));
    EXPECT_FALSE(hasFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(hasFlag(Qt::WindowCloseButtonHint));
}

TEST_F(WindowAttributesTest, VisibleAndFocusedFollowTheirValues)
{
    ASSERT_TRUE(build({{"windowvisible", "false"}}));
    EXPECT_FALSE(window->isVisible());
    // Showing must come before focusing within one build, since a hidden window cannot become
    // active.
    ASSERT_TRUE(build({{"windowvisible", "true"}, {"windowfocused", "true"}}));
    EXPECT_TRUE(window->isVisible());
    // Activation arrives as an event, possibly after `build` has returned, so it is waited for.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

TEST_F(WindowAttributesTest, AlignmentPlacesTheWindowOnTheScreen)
{
    // The alignment runs from -1 to 1 on each axis. At x = 1 the left edge lands at the area's
    // left plus its width minus 200, which makes the two right edges meet. The size has to be
    // applied first for this to come out right.
    ASSERT_TRUE(build({{"windowwidth", "200"}, {"windowheight", "100"},
                       {"windowalignment", R"({"x": 1, "y": 1})"}}));
    const QRect area = window->screen()->availableGeometry();
    // QRect's bottomRight() is one pixel inside the true edge, but that holds for both rectangles
    // and cancels out.
    EXPECT_EQ(outer().bottomRight(), area.bottomRight());
    ASSERT_TRUE(build({{"windowwidth", "200"}, {"windowheight", "100"},
                       {"windowalignment", R"({"x": -1, "y": -1})"}}));
    EXPECT_EQ(outer().topLeft(), area.topLeft());
}

TEST_F(WindowAttributesTest, IconIsResolvedInTheAssetsDirectory)
{
    QTemporaryDir assets;
    ASSERT_TRUE(assets.isValid());
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(assets.filePath("icon.png")));
    ASSERT_TRUE(window->icon().isNull());
    // A plain file name is looked up in the directory given as the second part of the location.
    // The icon is there as soon as `build` returns, with no waiting.
    ASSERT_TRUE(build({{"windowicon", "icon.png"}},
                      AssetLocation{"tcp://localhost:8550", assets.path().toStdString()}));
    EXPECT_FALSE(window->icon().isNull());
    // The attribute's own text is remembered, not the resolved path, so an unchanged attribute
    // compares equal on the next build.
    EXPECT_EQ(last.icon, "icon.png");
}

TEST_F(WindowAttributesTest, IconFromTheNetworkIsFetched)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    // A one-shot HTTP server that answers any request with the image.
    QTcpServer server;
    // No port is given, so the system picks a free one. The address below is built from
    // serverPort() for that reason.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, png] {
            // The blank line ends the request's headers; before it has arrived there is nothing to
            // answer yet.
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n"
                          "Content-Length: " + QByteArray::number(png.size()) + "\r\n\r\n" + png);
            // Closes only after the pending bytes have been written, so the image is not cut
            // short.
            socket->disconnectFromHost();
        });
    });
    const std::string address =
        "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/icon.png";
    // A true result means that the step ran, not that the icon has arrived. The download may
    // finish later.
    ASSERT_TRUE(build({{"windowicon", address}}));
    QElapsedTimer timer;
    timer.start();
    // The server and the download share this thread, so the event loop must keep turning. A
    // blocking wait would stop both. The limit of 10 seconds ends the loop if no icon comes.
    while (window->icon().isNull() && timer.elapsed() < 10000)
        QTest::qWait(10);
    EXPECT_FALSE(window->icon().isNull());
}

TEST_F(WindowAttributesTest, AFailingStepSkipsTheRestAndKeepsWhatWasRemembered)
{
    // The alignment (step 11) is malformed; the title (step 1) and size (step 3) come before it,
    // visibility (step 15) after it.
    EXPECT_FALSE(build({{"title", "T"}, {"windowwidth", "300"}, {"windowalignment", "{"},
                        {"windowvisible", "false"}}));
    EXPECT_EQ(window->title(), "T");
    EXPECT_EQ(outer().width(), 300);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(last.title, "T");
    EXPECT_EQ(last.width, 300.0);
    // The skipped step leaves no trace in the memory, so a later build with a valid alignment
    // would still hide the window.
    EXPECT_EQ(last.visible, std::nullopt);
}

TEST_F(WindowAttributesTest, CloseChangesCloseUnlessPreventedAndDestroyAlwaysCloses)
{
    // Both attributes arrive in one build. Prevention has to be in force before the close request
    // is acted on, or the window would already be gone.
    ASSERT_TRUE(build({{"windowpreventclose", "true"}, {"windowclose", "1"}}));
    EXPECT_TRUE(window->isVisible());
    // The close text "1" is unchanged and asks for nothing new. `windowdestroy` is what closes the
    // window, despite the prevention still being on.
    ASSERT_TRUE(build({{"windowpreventclose", "true"}, {"windowclose", "1"},
                       {"windowdestroy", "true"}}));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowAttributesTest, CloseWithoutPreventionClosesTheWindow)
{
    // As with centring, the text is arbitrary; being new is what counts.
    ASSERT_TRUE(build({{"windowclose", "now"}}));
    EXPECT_FALSE(window->isVisible());
}

// The page's item gets its window after the first build: the update waits for it.
TEST(WindowAttributesAnchor, UpdateWaitsForTheItemsWindow)
{
    QQuickItem item;
    WindowAttributes attributes(&item);
    // The item has no window yet. The update is kept for later, and nothing may be remembered as
    // applied in the meantime.
    attributes.update(pageWith({{"title", "Later"}}), {});
    EXPECT_EQ(attributes.remembered().title, std::nullopt);

    QQuickWindow window;
    // Entering the window's item tree gives the item its window, and the waiting update runs
    // within this call: the title is checked right after it, without turning the event loop.
    item.setParentItem(window.contentItem());
    EXPECT_EQ(window.title(), "Later");
    EXPECT_EQ(attributes.remembered().title, "Later");
    // Locals are destroyed in reverse order, the window first. Detaching takes the item, which
    // lives on the stack, out of the window's tree before that happens.
    item.setParentItem(nullptr);
}

} // namespace
} // namespace zarn
