#pragma once
// What Qt leaves out of its X11 window support, spoken directly to the X server: the window's
// extended window-manager states (_NET_WM_STATE) such as leaving the taskbar, the Motif functions
// that tell the window manager whether the user may move the window, and handing the input focus
// back to the desktop. Everything is a no-op off X11 or for a window without a native window.

#include <optional>

#include <QtCore/QMargins>

class QWindow;

namespace zarn::x11 {

// True when `window` is a native X11 window of this process's X connection.
bool isX11(const QWindow* window);

// A window manager is running on the window's screen (it announces itself on the root window).
bool windowManagerRunning();

// Adds or removes one _NET_WM_STATE atom ("_NET_WM_STATE_SKIP_TASKBAR"). An unmapped window
// carries it in its property, which Qt merges into the states it sets when mapping; a mapped one
// asks the window manager, or changes the property itself when there is none.
void setNetWmState(QWindow* window, const char* state, bool on);
bool hasNetWmState(QWindow* window, const char* state);

// Rewrites the functions of the window's _MOTIF_WM_HINTS with moving allowed or not, leaving
// the decorations Qt set. Qt rewrites the hints whenever the window's flags change, so this is
// applied again after every such change.
void setMovable(QWindow* window, bool movable);

// The frame the window manager draws around the window (_NET_FRAME_EXTENTS), as it publishes it
// now; Qt's own frame margins can lag behind a change of state.
std::optional<QMargins> frameExtents(QWindow* window);

// Takes the input focus away: under a window manager the window below this one is activated;
// without one the focus follows the pointer. A window manager with no other window to give the
// focus to may give it back.
void releaseFocus(QWindow* window);

// Keeps the window's name (WM_NAME and _NET_WM_NAME) empty while its title is empty: Qt writes
// the application's name for an empty title, on this call's window now and again whenever the
// native window is made anew.
void keepEmptyName(QWindow* window);

} // namespace zarn::x11
