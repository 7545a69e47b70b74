/*
 * Reads and changes window properties over Qt's own xcb connection, for states, moving, frame
 * sizes, focus and empty titles. A QWindow is first turned into its native id, and XCB_WINDOW_NONE
 * ends the call without effect. State and focus changes are asked of a running window manager
 * where possible, by a message to the root window, and otherwise made directly. Functions that
 * write end with a flush, since xcb buffers requests.
 */
#include "ui/page/x11_window.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <QtGui/QGuiApplication>
#include <QtGui/QPlatformSurfaceEvent>
#include <QtGui/QWindow>

#ifdef ZARN_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace zarn::x11 {

#ifdef ZARN_HAVE_XCB

namespace {

// Null without an application object or on a platform other than X11. The connection is Qt's and
// must not be closed here.
xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Waits for the server's answer on each call. The 0 asks for the atom to be created if it is new,
// so XCB_ATOM_NONE here means the request failed.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

xcb_window_t rootOf(xcb_connection_t* c)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : XCB_WINDOW_NONE;
}

// The 32-bit items of a property, empty when it is not set.
std::vector<std::uint32_t> property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name,
                                    xcb_atom_t type)
{
    // The length counts 32-bit units: at most 1024 items, or 4096 bytes, are read and a longer
    // property is cut off.
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 1024), nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

bool isMapped(xcb_connection_t* c, xcb_window_t window)
{
    Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr),
        &std::free);
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

xcb_window_t nativeWindow(QWindow* window)
{
    // isX11() must come first: winId() would create a native window for a QWindow that has none
    // yet.
    return isX11(window) ? xcb_window_t(window->winId()) : XCB_WINDOW_NONE;
}

// Motif hints: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kMwmHintsFunctions = 1u << 0;
constexpr std::uint32_t kMwmFuncAll = 1u << 0;
constexpr std::uint32_t kMwmFuncMove = 1u << 2;

} // namespace

bool isX11(const QWindow* window)
{
    return window && window->handle() && connection() &&
           QGuiApplication::platformName() == QLatin1String("xcb");
}

bool windowManagerRunning()
{
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    const std::vector<std::uint32_t> check =
        property(c, rootOf(c), atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    return !check.empty() && check.front() != XCB_WINDOW_NONE;
}

bool hasNetWmState(QWindow* window, const char* state)
{
    const xcb_window_t id = nativeWindow(window);
    if (id == XCB_WINDOW_NONE)
        return false;
    xcb_connection_t* c = connection();
    const std::vector<std::uint32_t> states = property(c, id, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    return std::find(states.begin(), states.end(), atom(c, state)) != states.end();
}

void setNetWmState(QWindow* window, const char* state, bool on)
{
    const xcb_window_t id = nativeWindow(window);
    if (id == XCB_WINDOW_NONE)
        return;
    xcb_connection_t* c = connection();
    const xcb_atom_t netWmState = atom(c, "_NET_WM_STATE");
    const xcb_atom_t wanted = atom(c, state);
    if (isMapped(c, id) && windowManagerRunning()) {
        // The window manager owns the states of a mapped window: it is asked.
        xcb_client_message_event_t message;
        std::memset(&message, 0, sizeof message);
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = netWmState;
        message.data.data32[0] = on ? 1 : 0; // _NET_WM_STATE_ADD / _REMOVE
        message.data.data32[1] = wanted;
        message.data.data32[3] = 1; // from a normal application
        // The two masks address the event to whoever redirects or watches the root's children,
        // which is how the window manager gets it.
        xcb_send_event(c, 0, rootOf(c),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        // An unmapped window's states are read by the window manager when the window is mapped, so
        // the list itself is edited, keeping the other states.
        std::vector<std::uint32_t> states = property(c, id, netWmState, XCB_ATOM_ATOM);
        const auto found = std::find(states.begin(), states.end(), wanted);
        if ((found != states.end()) == on)
            return;
        if (on)
            states.push_back(wanted);
        else
            states.erase(found);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32,
                            std::uint32_t(states.size()), states.data());
    }
    xcb_flush(c);
}

void setMovable(QWindow* window, bool movable)
{
    const xcb_window_t id = nativeWindow(window);
    if (id == XCB_WINDOW_NONE)
        return;
    xcb_connection_t* c = connection();
    const xcb_atom_t name = atom(c, "_MOTIF_WM_HINTS");
    const std::vector<std::uint32_t> before = property(c, id, name, name);
    std::vector<std::uint32_t> hints = before;
    // A missing property becomes five zeros. The references below are taken after this, as
    // resizing can move the items.
    hints.resize(5, 0);
    std::uint32_t& flags = hints[0];
    std::uint32_t& functions = hints[1];
    if (!(flags & kMwmHintsFunctions)) {
        // No functions given means all of them.
        flags |= kMwmHintsFunctions;
        functions = kMwmFuncAll;
    }
    // With "all" set, the listed functions are the ones taken away.
    const bool listsExceptions = functions & kMwmFuncAll;
    // Without earlier hints, functions is 1 here; movable false adds the move bit and gives 5, all
    // but moving. With an explicit list of 4, movable false clears the bit and gives 0.
    const bool moveBit = listsExceptions ? !movable : movable;
    functions = moveBit ? functions | kMwmFuncMove : functions & ~kMwmFuncMove;
    if (hints == before)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, name, name, 32, 5, hints.data());
    xcb_flush(c);
}

std::optional<QMargins> frameExtents(QWindow* window)
{
    const xcb_window_t id = nativeWindow(window);
    if (id == XCB_WINDOW_NONE)
        return std::nullopt;
    xcb_connection_t* c = connection();
    const std::vector<std::uint32_t> extents =
        property(c, id, atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    // No value tells a caller that the frame is unknown, unlike a frame of zero. QMargins takes
    // left, top, right, bottom, so the items 4, 5, 30, 6 become (4, 30, 5, 6).
    if (extents.size() < 4)
        return std::nullopt;
    // left, right, top, bottom
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

void releaseFocus(QWindow* window)
{
    const xcb_window_t id = nativeWindow(window);
    if (id == XCB_WINDOW_NONE)
        return;
    xcb_connection_t* c = connection();
    const xcb_window_t root = rootOf(c);
    // A window manager gives a focus that went nowhere back to the window that had it: the
    // window below this one is activated instead, as a pager would.
    const std::vector<std::uint32_t> stacking =
        property(c, root, atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    xcb_window_t next = XCB_WINDOW_NONE;
    // The list runs from bottom to top, so this finds the topmost mapped window other than id:
    // from A, B, C with id C it takes B.
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        if (*it != id && isMapped(c, *it)) {
            next = *it;
            break;
        }
    }
    if (next != XCB_WINDOW_NONE && windowManagerRunning()) {
        xcb_client_message_event_t message;
        std::memset(&message, 0, sizeof message);
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = next;
        message.type = atom(c, "_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2; // from a pager
        message.data.data32[1] = XCB_CURRENT_TIME;
        message.data.data32[2] = id;
        xcb_send_event(c, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        // With no other mapped window or no window manager, nothing can be activated: PointerRoot
        // lets the keyboard focus follow the pointer instead.
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT,
                            XCB_CURRENT_TIME);
    }
    xcb_flush(c);
}

namespace {

void writeEmptyName(QWindow* window)
{
    const xcb_window_t id = nativeWindow(window);
    // A window that has since got a title is left alone, which matters because the keeper stays
    // installed.
    if (id == XCB_WINDOW_NONE || !window->title().isEmpty())
        return;
    xcb_connection_t* c = connection();
    // A property of length 0 still exists, which a reader can tell from a missing one. Both the
    // UTF-8 name and the older WM_NAME are written, for window managers that read either.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom(c, "_NET_WM_NAME"),
                        atom(c, "UTF8_STRING"), 8, 0, "");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
    xcb_flush(c);
}

// The object name that finds a window's keeper among its children.
const QLatin1String kEmptyNameKeeper("zarn-empty-name-keeper");

// Writes the empty name again once the window has a new native window.
class EmptyNameKeeper : public QObject {
public:
    explicit EmptyNameKeeper(QWindow* window) : QObject(window)
    {
        setObjectName(kEmptyNameKeeper);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Properties belong to the native window, so a newly created one starts without the empty
        // name.
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated)
            writeEmptyName(static_cast<QWindow*>(watched));
        return false;
    }
};

} // namespace

void keepEmptyName(QWindow* window)
{
    // isX11() is not used because it is false before the native window exists; the keeper
    // installed now then writes the name when the surface is created.
    if (!window || !connection() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // The keeper has no meta-object of its own, so it is found by its name, not its type.
    if (!window->findChild<QObject*>(kEmptyNameKeeper, Qt::FindDirectChildrenOnly))
        new EmptyNameKeeper(window);
    writeEmptyName(window);
}

#else

// Without xcb, false here and no value from frameExtents() are the same answers the real functions
// give on another platform.
bool isX11(const QWindow*) { return false; }
bool windowManagerRunning() { return false; }
void setNetWmState(QWindow*, const char*, bool) {}
bool hasNetWmState(QWindow*, const char*) { return false; }
void setMovable(QWindow*, bool) {}
std::optional<QMargins> frameExtents(QWindow*) { return std::nullopt; }
void releaseFocus(QWindow*) {}
void keepEmptyName(QWindow*) {}

#endif

} // namespace zarn::x11
