#pragma once
// Applies the page's window attributes to the desktop window on every page build, remembering
// the value each step last applied so that only changes act.

#include <optional>
#include <string>

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>

#include "core/control.h"
#include "decode/alignment.h"
#include "decode/image_source.h"

class QQuickItem;
class QWindow;

namespace zarn {

// The values the steps last applied; all absent until a step acts.
struct WindowAttributeValues {
    std::optional<std::string> title;
    std::optional<std::uint32_t> bgcolor;
    std::optional<double> width, height;
    std::optional<double> minWidth, minHeight;
    std::optional<double> maxWidth, maxHeight;
    std::optional<double> top, left;
    std::optional<double> opacity;
    std::optional<bool> minimizable;
    std::optional<bool> minimized;
    std::optional<bool> maximizable;
    std::optional<bool> maximized;
    std::optional<Alignment> alignment;
    std::optional<std::string> badgeLabel;
    std::optional<std::string> icon;
    std::optional<bool> shadow, resizable, movable, fullScreen, alwaysOnTop, alwaysOnBottom,
        preventClose;
    std::optional<bool> titleBarHidden;
    std::optional<bool> visible;
    std::optional<bool> focused;
    std::optional<std::string> center;
    std::optional<bool> frameless;
    std::optional<double> progressBar;
    std::optional<bool> skipTaskBar;
    std::optional<std::string> close;
    std::optional<bool> ignoreMouseEvents;

    // Asked while the window's state held them back (maximised, minimised, full screen, or
    // centring asked for the position): applied once the state allows.
    struct Size {
        std::optional<double> width, height;
    };
    struct Position {
        std::optional<double> top, left;
    };
    std::optional<Size> pendingSize;
    std::optional<Position> pendingPosition;
    bool centerPending = false;
};

// Runs `updateWindow` on `window` for `page`, resolving "windowIcon" against `location`.
// Returns false when a step failed: the later steps were skipped and the failure logged.
bool updateWindow(QWindow* window, const Control& page, const AssetLocation& location,
                  WindowAttributeValues& last);

// Applies the size, position and centring that `last` holds pending, where the window's state
// and `page` allow it now.
void applyHeldBack(QWindow* window, const Control& page, WindowAttributeValues& last);

// The page element's side: the remembered values and the window the page is shown in. Until the
// page's item is in a window, the latest update waits and runs once it is.
class WindowAttributes {
public:
    // `anchor` is any item of the page; null: `update` needs an explicit window.
    explicit WindowAttributes(QQuickItem* anchor = nullptr);
    ~WindowAttributes();
    WindowAttributes(const WindowAttributes&) = delete;
    WindowAttributes& operator=(const WindowAttributes&) = delete;

    // Applies `page`'s window attributes to the anchor's window (or to `window` when given).
    void update(const ControlPtr& page, const AssetLocation& location, QWindow* window = nullptr);

    const WindowAttributeValues& remembered() const { return m_last; }

private:
    void onWindowChanged();
    void run(QWindow* window, const ControlPtr& page, const AssetLocation& location);
    // Held-back geometry is applied when the window leaves the state that held it.
    void followStates(QWindow* window);

    QPointer<QQuickItem> m_anchor;
    QMetaObject::Connection m_windowChanged;
    QPointer<QWindow> m_followed;
    QMetaObject::Connection m_stateEvents;
    ControlPtr m_page;
    ControlPtr m_pending;
    AssetLocation m_pendingLocation;
    WindowAttributeValues m_last;
};

} // namespace zarn
