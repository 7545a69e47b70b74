#pragma once
// Window functions over Qt's window API: queries, setters and actions on the client's desktop
// window, and the named window events. Everything runs synchronously on the user-interface
// thread; the setters and actions log their name and arguments.
//
// Sizes and positions are those of the outer (frame) rectangle, the one the window manager
// places; before the window is mapped it equals the client rectangle.

#include <cstdint>
#include <optional>
#include <string>

#include <QtCore/QObject>
#include <QtCore/QSize>
#include <QtCore/QStringList>

#include "core/page_media.h"

class QTimer;
class QWindow;

namespace zarn {

struct Alignment;

// The window manager's side of one window: the behaviour Qt has no property for (close
// prevention, fixed size while not resizable, settling of geometry changes) and the source of
// the named window events. Made on first use as a child of its window, so it goes with it.
class DesktopWindow : public QObject {
    Q_OBJECT
public:
    // The one for `window`, made when missing; null for a null window.
    static DesktopWindow* of(QWindow* window);

    QWindow* window() const { return m_window; }

    // The states the platform last reported for the window: under a window manager, what it
    // carried out, not what was asked (Qt's own states change as soon as they are asked).
    Qt::WindowStates states() const { return m_reported; }
    // True while the window is maximised, minimised or full screen, and for a moment after it
    // left such a state, until the window manager has given the window its frame back: a size
    // or position pushed now would fight the window manager (or be undone, or miss the frame).
    bool holdsGeometry() const;
    // Asks for `states`, also when Qt still believes an earlier request that the window manager
    // never carried out.
    void requestStates(Qt::WindowStates states);

    bool preventClose() const { return m_preventClose; }
    void setPreventClose(bool prevent) { m_preventClose = prevent; }

    // Closes the window even while closing is prevented.
    void destroy();

    // Outer minimum and maximum sizes as given (-1: no limit); applied while resizable.
    void setMinimumOuterSize(QSizeF size);
    void setMaximumOuterSize(QSizeF size);
    bool resizable() const { return m_resizable; }
    void setResizable(bool resizable);
    // Resizes the client area; a window the user may not resize keeps the new size fixed.
    void resizeClient(QSize size);

    bool movable() const { return m_movable; }
    void setMovable(bool movable);
    bool skipTaskBar() const { return m_skipTaskBar; }
    void setSkipTaskBar(bool skip);
    bool hasShadow() const;
    // Changes the window's flags, keeping it shown and re-applying what Qt's flag change
    // overwrites (the window manager hints for moving).
    void setFlags(Qt::WindowFlags flags);

    // Quiet time after the last geometry change before "resized" or "moved" is reported.
    static constexpr int kSettleMs = 200;

signals:
    // "close", "focus", "blur", "maximize", "unmaximize", "minimize", "restore", "resize",
    // "resized", "move", "moved", "enter-full-screen", "leave-full-screen".
    void windowEvent(const QString& name);
    // The window has left the states that hold its geometry, and its frame has settled.
    void geometryFreed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DesktopWindow(QWindow* window);
    void onStatesReported();
    void applySizeLimits();
    void applyNativeHints();

    QWindow* m_window;
    bool m_preventClose = false;
    bool m_destroying = false;
    bool m_resizable = true;
    bool m_movable = true;
    bool m_skipTaskBar = false;
    QSizeF m_minimumOuterSize{0, 0};
    QSizeF m_maximumOuterSize{-1, -1};
    Qt::WindowStates m_reported;
    QTimer* m_resizeSettle;
    QTimer* m_moveSettle;
    QTimer* m_stateSettle;
    // State events wait for the geometry the new state brings, so that their snapshots have it.
    QTimer* m_stateEventSettle;
    QStringList m_pendingStateEvents;
};

// A snapshot of the window: maximised, minimised, focused, full screen (the states the platform
// reported), then the outer size and the outer position. Every field is absent for a null
// window.
WindowMediaData getWindowMediaData(QWindow* window);

// "WindowMediaData(isMaximized: true, ..., left: 10.0)"; absent fields as "null".
std::string windowMediaDataText(const WindowMediaData& data);

// The setters pass the value to the window; a null window is a no-op everywhere.
// An empty title leaves the window without a name (on X11 Qt would show the application's).
void setWindowTitle(QWindow* window, const std::string& title);
void setWindowBackgroundColor(QWindow* window, std::uint32_t argb);
void setWindowOpacity(QWindow* window, double opacity);
// The launcher entry's progress (the desktop's launcher service, over the session bus).
void setWindowProgressBar(QWindow* window, double value);
// The launcher entry's count when the label is a whole number; other labels are not shown.
void setWindowBadgeLabel(QWindow* window, const std::string& label);
void setWindowIcon(QWindow* window, const std::string& path);
void setWindowSkipTaskBar(QWindow* window, bool skip);
void setWindowPreventClose(QWindow* window, bool prevent);
void setWindowAlwaysOnBottom(QWindow* window, bool onBottom);
void setWindowMovability(QWindow* window, bool movable);
void setWindowResizability(QWindow* window, bool resizable);
void setWindowMinimizability(QWindow* window, bool minimizable);
void setWindowMaximizability(QWindow* window, bool maximizable);
void setIgnoreMouseEvents(QWindow* window, bool ignore);
void setWindowShadow(QWindow* window, bool shadow);
// A missing side keeps the current one.
void setWindowSize(QWindow* window, std::optional<double> width, std::optional<double> height);
// A missing side keeps the current one.
void setWindowPosition(QWindow* window, std::optional<double> top, std::optional<double> left);
// Missing sides are 0.
void setWindowMinSize(QWindow* window, std::optional<double> width, std::optional<double> height);
// Missing sides are -1: no limit.
void setWindowMaxSize(QWindow* window, std::optional<double> width, std::optional<double> height);
// Places the window at `alignment` inside the available area of its screen.
void setWindowAlignment(QWindow* window, const Alignment& alignment);
void setWindowTitleBarVisibility(QWindow* window, bool hidden, bool buttonsHidden);
void setWindowFullScreen(QWindow* window, bool fullScreen);
void setWindowAlwaysOnTop(QWindow* window, bool onTop);
void maximizeWindow(QWindow* window);
void unmaximizeWindow(QWindow* window);
void minimizeWindow(QWindow* window);
void restoreWindow(QWindow* window);
void showWindow(QWindow* window);
void hideWindow(QWindow* window);
void focusWindow(QWindow* window);
void blurWindow(QWindow* window);
void centerWindow(QWindow* window);
void setWindowFrameless(QWindow* window);
// Closes as the user would: with close prevention on, this only raises "close".
void closeWindow(QWindow* window);
// Closes whatever close prevention says.
void destroyWindow(QWindow* window);
// Makes sure the native window exists.
void waitUntilReadyToShow(QWindow* window);

// Brings the window to the front and activates it (restoring it first when minimised). A null
// window means the application's first top-level window.
void windowToFront(QWindow* window = nullptr);

} // namespace zarn
