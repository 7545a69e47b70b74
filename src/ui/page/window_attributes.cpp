#include "ui/page/window_attributes.h"

#include <exception>
#include <utility>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "core/colors.h"
#include "core/debug_log.h"
#include "core/real_text.h"
#include "core/reducers.h"
#include "ui/page/desktop_window.h"

namespace zarn {

namespace {

std::string numberText(const std::optional<double>& value)
{
    return value ? realText(*value) : std::string("null");
}

// Steps that act when the attribute is given and differs from the value last applied.
template <typename T, typename Apply>
void whenGivenAndChanged(const std::optional<T>& value, std::optional<T>& last, Apply apply)
{
    if (!value || value == last)
        return;
    apply(*value);
    last = value;
}

// The texts the client wrote back, where the page still holds them, set the remembered values:
// the window is already there.
void noteWrittenBack(const Control& page, WindowAttributeValues& last)
{
    const AttrMap* written = writtenBackWindowAttrs(page);
    if (!written)
        return;
    const auto same = [&](const char* name) {
        const auto text = written->find(name);
        const std::string* now = page.findAttr(name);
        return text != written->end() && now && text->second == *now;
    };
    if (same("windowwidth"))
        last.width = page.attrDouble("windowwidth");
    if (same("windowheight"))
        last.height = page.attrDouble("windowheight");
    if (same("windowtop"))
        last.top = page.attrDouble("windowtop");
    if (same("windowleft"))
        last.left = page.attrDouble("windowleft");
    if (same("windowminimized"))
        last.minimized = page.attrBool("windowminimized");
    if (same("windowmaximized"))
        last.maximized = page.attrBool("windowmaximized");
    if (same("windowfocused"))
        last.focused = page.attrBool("windowfocused");
    if (same("windowfullscreen"))
        last.fullScreen = page.attrBool("windowfullscreen");
}

void runSteps(QWindow* window, const Control& page, const AssetLocation& location,
              WindowAttributeValues& last)
{
    // 1. The title defaults to "", so the first build always sets it.
    const std::string title = page.attrString("title", "");
    if (title != last.title) {
        setWindowTitle(window, title);
        last.title = title;
    }

    // 2. Background colour.
    whenGivenAndChanged(attrColor(page, "windowBgcolor", nullptr), last.bgcolor,
                        [&](Color color) { setWindowBackgroundColor(window, color); });

    // Written-back values are the window's own report: they count as applied.
    noteWrittenBack(page, last);

    // 3. Size: a new request is remembered at once and applied when the state allows.
    const auto width = page.attrDouble("windowWidth");
    const auto height = page.attrDouble("windowHeight");
    if ((width || height) && (width != last.width || height != last.height)) {
        last.width = width;
        last.height = height;
        last.pendingSize = WindowAttributeValues::Size{width, height};
    }
    applyHeldBack(window, page, last);

    // 4. Minimum size.
    const auto minWidth = page.attrDouble("windowMinWidth");
    const auto minHeight = page.attrDouble("windowMinHeight");
    if ((minWidth || minHeight) && (minWidth != last.minWidth || minHeight != last.minHeight)) {
        debugLog("setWindowMinSize: ", numberText(minWidth), ", ", numberText(minHeight));
        setWindowMinSize(window, minWidth, minHeight);
        last.minWidth = minWidth;
        last.minHeight = minHeight;
    }

    // 5. Maximum size.
    const auto maxWidth = page.attrDouble("windowMaxWidth");
    const auto maxHeight = page.attrDouble("windowMaxHeight");
    if ((maxWidth || maxHeight) && (maxWidth != last.maxWidth || maxHeight != last.maxHeight)) {
        debugLog("setWindowMaxSize: ", numberText(maxWidth), ", ", numberText(maxHeight));
        setWindowMaxSize(window, maxWidth, maxHeight);
        last.maxWidth = maxWidth;
        last.maxHeight = maxHeight;
    }

    // 6. Position, remembered and applied like the size; it also waits while centring is asked.
    const auto top = page.attrDouble("windowTop");
    const auto left = page.attrDouble("windowLeft");
    if ((top || left) && (top != last.top || left != last.left)) {
        last.top = top;
        last.left = left;
        last.pendingPosition = WindowAttributeValues::Position{top, left};
    }
    applyHeldBack(window, page, last);

    // 7. Opacity, then minimisability.
    whenGivenAndChanged(page.attrDouble("windowOpacity"), last.opacity,
                        [&](double value) { setWindowOpacity(window, value); });
    whenGivenAndChanged(page.attrBool("windowMinimizable"), last.minimizable,
                        [&](bool value) { setWindowMinimizability(window, value); });

    // 8. Minimised; an absent value is a change too. Restoring waits for an explicit
    // "windowMaximized" false.
    const auto minimized = page.attrBool("windowMinimized");
    if (minimized != last.minimized) {
        if (minimized == true)
            minimizeWindow(window);
        else if (minimized == false && page.attrBool("windowMaximized") == false)
            restoreWindow(window);
        last.minimized = minimized;
    }

    // 9. Maximisability.
    whenGivenAndChanged(page.attrBool("windowMaximizable"), last.maximizable,
                        [&](bool value) { setWindowMaximizability(window, value); });

    // 10. Maximised; an absent value is a change too.
    const auto maximized = page.attrBool("windowMaximized");
    if (maximized != last.maximized) {
        if (maximized == true)
            maximizeWindow(window);
        else if (maximized == false)
            unmaximizeWindow(window);
        last.maximized = maximized;
    }

    // 11. Alignment on the screen, badge label.
    whenGivenAndChanged(parseAlignment(page, "windowAlignment"), last.alignment,
                        [&](const Alignment& value) { setWindowAlignment(window, value); });
    whenGivenAndChanged(page.attrString("windowBadgeLabel"), last.badgeLabel,
                        [&](const std::string& value) { setWindowBadgeLabel(window, value); });

    // 12. Icon, resolved like an image source.
    whenGivenAndChanged(page.attrString("windowIcon"), last.icon, [&](const std::string& value) {
        const AssetSrc src = getAssetSrc(value, location.pageUri, location.assetsDir);
        setWindowIcon(window, src.path);
    });

    // 13. Flags.
    whenGivenAndChanged(page.attrBool("windowShadow"), last.shadow,
                        [&](bool value) { setWindowShadow(window, value); });
    whenGivenAndChanged(page.attrBool("windowResizable"), last.resizable,
                        [&](bool value) { setWindowResizability(window, value); });
    whenGivenAndChanged(page.attrBool("windowMovable"), last.movable,
                        [&](bool value) { setWindowMovability(window, value); });
    whenGivenAndChanged(page.attrBool("windowFullScreen"), last.fullScreen,
                        [&](bool value) { setWindowFullScreen(window, value); });
    whenGivenAndChanged(page.attrBool("windowAlwaysOnTop"), last.alwaysOnTop,
                        [&](bool value) { setWindowAlwaysOnTop(window, value); });
    whenGivenAndChanged(page.attrBool("windowAlwaysOnBottom"), last.alwaysOnBottom,
                        [&](bool value) { setWindowAlwaysOnBottom(window, value); });
    whenGivenAndChanged(page.attrBool("windowPreventClose"), last.preventClose,
                        [&](bool value) { setWindowPreventClose(window, value); });

    // 14. Title bar, with its buttons. Showing it gives a frameless window its frame back.
    whenGivenAndChanged(page.attrBool("windowTitleBarHidden"), last.titleBarHidden, [&](bool value) {
        setWindowTitleBarVisibility(window, value,
                                    page.attrBool("windowTitleBarButtonsHidden", false));
    });

    // 15. Visibility; an absent value is a change too.
    const auto visible = page.attrBool("windowVisible");
    if (visible != last.visible) {
        if (visible == true)
            showWindow(window);
        else if (visible == false)
            hideWindow(window);
        last.visible = visible;
    }

    // 16. Focus; an absent value is a change too.
    const auto focused = page.attrBool("windowFocused");
    if (focused != last.focused) {
        if (focused == true)
            focusWindow(window);
        else if (focused == false)
            blurWindow(window);
        last.focused = focused;
    }

    // 17. Centring: any new text, held back like the size. Clearing the text is no request to
    // centre: it lets the position given with it stand.
    const auto centerText = page.attrString("windowCenter");
    if (centerText != last.center) {
        last.center = centerText;
        last.centerPending = centerText && !centerText->empty();
    }
    applyHeldBack(window, page, last);

    // 18. Frameless: acts when it turns true; false leaves the frame as it is (showing the title
    // bar brings it back).
    const auto frameless = page.attrBool("windowFrameless");
    if (frameless != last.frameless) {
        if (frameless == true)
            setWindowFrameless(window);
        last.frameless = frameless;
    }

    // 19. Taskbar progress, then leaving the taskbar.
    whenGivenAndChanged(page.attrDouble("windowProgressBar"), last.progressBar,
                        [&](double value) { setWindowProgressBar(window, value); });
    whenGivenAndChanged(page.attrBool("windowSkipTaskBar"), last.skipTaskBar,
                        [&](bool value) { setWindowSkipTaskBar(window, value); });

    // 20. Closing: any change of the text.
    const auto close = page.attrString("windowClose");
    if (close != last.close) {
        closeWindow(window);
        last.close = close;
    }

    // 21, 22. On every build while true.
    if (page.attrBool("windowDestroy", false))
        destroyWindow(window);
    if (page.attrBool("windowWaitUntilReadyToShow", false))
        waitUntilReadyToShow(window);

    // 23. Mouse pass-through.
    whenGivenAndChanged(page.attrBool("windowIgnoreMouseEvents"), last.ignoreMouseEvents,
                        [&](bool value) { setIgnoreMouseEvents(window, value); });
}

} // namespace

void applyHeldBack(QWindow* window, const Control& page, WindowAttributeValues& last)
{
    DesktopWindow* desktop = DesktopWindow::of(window);
    if (!desktop || page.attrBool("windowFullScreen", false) || desktop->holdsGeometry())
        return;
    if (const auto size = std::exchange(last.pendingSize, std::nullopt)) {
        debugLog("setWindowSize: ", numberText(size->width), ", ", numberText(size->height));
        setWindowSize(window, size->width, size->height);
    }
    const bool centring = !page.attrString("windowCenter", "").empty();
    if (last.pendingPosition && !centring) {
        const auto position = *std::exchange(last.pendingPosition, std::nullopt);
        debugLog("setWindowPosition: ", numberText(position.top), ", ", numberText(position.left));
        setWindowPosition(window, position.top, position.left);
    }
    if (last.centerPending) {
        last.centerPending = false;
        centerWindow(window);
    }
}

bool updateWindow(QWindow* window, const Control& page, const AssetLocation& location,
                  WindowAttributeValues& last)
{
    if (!window)
        return false;
    try {
        runSteps(window, page, location, last);
        return true;
    } catch (const std::exception& error) {
        debugLog("ERROR updating window: ", error.what());
        return false;
    }
}

WindowAttributes::WindowAttributes(QQuickItem* anchor) : m_anchor(anchor)
{
    if (anchor) {
        m_windowChanged = QObject::connect(anchor, &QQuickItem::windowChanged, anchor,
                                           [this](QQuickWindow*) { onWindowChanged(); });
    }
}

WindowAttributes::~WindowAttributes()
{
    QObject::disconnect(m_windowChanged);
    QObject::disconnect(m_stateEvents);
}

void WindowAttributes::update(const ControlPtr& page, const AssetLocation& location,
                              QWindow* window)
{
    if (!page)
        return;
    if (!window && m_anchor)
        window = m_anchor->window();
    if (!window) {
        // Not shown yet: the latest attributes apply once the page is in a window.
        m_pending = page;
        m_pendingLocation = location;
        return;
    }
    m_pending.reset();
    run(window, page, location);
}

void WindowAttributes::onWindowChanged()
{
    if (!m_pending || !m_anchor || !m_anchor->window())
        return;
    const ControlPtr page = std::move(m_pending);
    m_pending.reset();
    run(m_anchor->window(), page, m_pendingLocation);
}

void WindowAttributes::run(QWindow* window, const ControlPtr& page, const AssetLocation& location)
{
    m_page = page;
    followStates(window);
    updateWindow(window, *page, location, m_last);
}

void WindowAttributes::followStates(QWindow* window)
{
    if (m_followed == window)
        return;
    QObject::disconnect(m_stateEvents);
    m_followed = window;
    DesktopWindow* desktop = DesktopWindow::of(window);
    m_stateEvents = QObject::connect(desktop, &DesktopWindow::geometryFreed, desktop, [this] {
        if (m_followed && m_page)
            applyHeldBack(m_followed, *m_page, m_last);
    });
}

} // namespace zarn
