/*
 * Controls a native window for the application and reports what happens to it as named events. The
 * public functions accept a null window and act on the QWindow or on the DesktopWindow attached to
 * it, which remembers reported states, outer size limits and hints that have to be set again.
 * Reports from the platform come in through its event filter, and timers delay the follow-up
 * events until the geometry stops changing. Callers give sizes with the frame included, and these
 * are converted to client sizes for Qt. Whether a window is maximised, minimised or full screen is
 * judged by the platform's report, not by the last request.
 */
#include "ui/page/desktop_window.h"

#include <cmath>
#include <utility>
#include <sstream>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtQuick/QQuickWindow>

#ifdef ZARN_HAVE_DBUS
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#endif

#include "core/debug_log.h"
#include "core/real_text.h"
#include "decode/alignment.h"
#include "ui/page/x11_window.h"

namespace zarn {

namespace {

// Largest size Qt accepts for a window (QWINDOWSIZE_MAX).
constexpr int kNoLimit = (1 << 24) - 1;

// Lines about platform limits are written once per process.
void logOnce(bool& done, const std::string& line)
{
    if (done)
        return;
    done = true;
    debugLog(line);
}

const char* flagText(bool value) { return value ? "true" : "false"; }

std::string optionalText(const std::optional<double>& value)
{
    return value ? realText(*value) : std::string("null");
}

// The window manager's frame as it is now: on X11 as the window manager publishes it, Qt's
// margins elsewhere (and where none is published).
QMargins frameMargins(QWindow* window)
{
    return x11::frameExtents(window).value_or(window->frameMargins());
}

// The outer rectangle: the client area with the frame around it.
QRect outerGeometry(QWindow* window)
{
    return window->geometry().marginsAdded(frameMargins(window));
}

// Client size for an outer size, never negative.
QSize clientSize(QWindow* window, double outerWidth, double outerHeight)
{
    const QMargins m = frameMargins(window);
    // With a frame of 4 left, 4 right, 30 top and 4 bottom, an outer 800 x 600 gives a client area
    // of 792 x 566. A size smaller than the frame ends at 0.
    return QSize(std::max(0, int(std::lround(outerWidth)) - m.left() - m.right()),
                 std::max(0, int(std::lround(outerHeight)) - m.top() - m.bottom()));
}

void setFlag(QWindow* window, Qt::WindowType flag, bool on)
{
    // Goes through DesktopWindow::setFlags rather than straight to Qt, so that a window hidden by
    // the change is shown again and its native hints are restored. The window must not be null.
    Qt::WindowFlags flags = window->flags();
    flags.setFlag(flag, on);
    DesktopWindow::of(window)->setFlags(flags);
}

// Title-bar buttons only take effect once the window's decorations are customised.
void setButtonHint(QWindow* window, Qt::WindowType hint, bool on)
{
    Qt::WindowFlags flags = window->flags();
    // Once decorations are customised, only the buttons named in the flags are asked for. All the
    // usual ones are therefore added first; otherwise switching off minimise would take maximise
    // and close away too. Later calls find the hint set and leave earlier choices alone.
    if (!flags.testFlag(Qt::CustomizeWindowHint)) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint;
    }
    flags.setFlag(hint, on);
    DesktopWindow::of(window)->setFlags(flags);
}

QRect availableArea(QWindow* window)
{
    // Without any screen the result is an empty rectangle.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

#ifdef ZARN_HAVE_DBUS
// The desktop's launcher entry of this application: launchers (task managers, docks) listen for
// its "Update" signal on the session bus.
bool sendLauncherUpdate(const QVariantMap& properties)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QString desktopFile = QGuiApplication::desktopFileName();
    if (desktopFile.isEmpty())
        desktopFile = QCoreApplication::applicationName();
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/com/zarn/LauncherEntry"), QStringLiteral("com.canonical.Unity.LauncherEntry"),
        QStringLiteral("Update"));
    signal << QStringLiteral("application://%1.desktop").arg(desktopFile) << properties;
    // True means that the signal was queued on the bus, not that a launcher is listening: a signal
    // gets no answer.
    return bus.send(signal);
}
#else
// Built without D-Bus, updates always report failure, so callers take the same path as when the
// session bus cannot be reached.
bool sendLauncherUpdate(const QVariantMap&) { return false; }
#endif

// One flag for each notice. The progress bar and the badge share the launcher flag, so whichever
// fails first writes the line for both.
bool g_noLauncherLogged = false;
bool g_badgeTextLogged = false;
bool g_onBottomLogged = false;
bool g_movableLogged = false;
bool g_blurLogged = false;
bool g_skipTaskBarLogged = false;
bool g_shadowLogged = false;

} // namespace

// ---- DesktopWindow -------------------------------------------------------------------------

DesktopWindow* DesktopWindow::of(QWindow* window)
{
    if (!window)
        return nullptr;
    // The helper is a direct child of its window, so searching the children finds the one made
    // earlier and the window deletes it along with itself. It is created on first use, which means
    // that events are reported only from then on.
    if (auto* existing = window->findChild<DesktopWindow*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new DesktopWindow(window);
}

DesktopWindow::DesktopWindow(QWindow* window)
    : QObject(window), m_window(window), m_reported(window->windowStates()),
      m_resizeSettle(new QTimer(this)), m_moveSettle(new QTimer(this)),
      m_stateSettle(new QTimer(this)), m_stateEventSettle(new QTimer(this))
{
    window->installEventFilter(this);
    // Single-shot timers that are started again by each new event act as a quiet period: they fire
    // kSettleMs after the last event, not after the first. A drag thus gives many "move" events
    // but one "moved" once it rests.
    for (QTimer* timer : {m_resizeSettle, m_moveSettle, m_stateSettle, m_stateEventSettle}) {
        timer->setSingleShot(true);
        timer->setInterval(kSettleMs);
    }
    connect(m_resizeSettle, &QTimer::timeout, this, [this] { emit windowEvent("resized"); });
    connect(m_moveSettle, &QTimer::timeout, this, [this] { emit windowEvent("moved"); });
    connect(m_stateSettle, &QTimer::timeout, this, [this] {
        // A single-shot timer is no longer active when it fires, so this holds only if the window
        // has entered another such state in the meantime. The geometry is then still not its own,
        // and leaving that state starts the timer again.
        if (holdsGeometry())
            return;
        // A fixed size taken while maximised or full screen waited for the normal size.
        if (!m_resizable)
            applySizeLimits();
        emit geometryFreed();
    });
    connect(m_stateEventSettle, &QTimer::timeout, this, [this] {
        // The list is emptied before the first event goes out, so a receiver that causes further
        // state changes adds to a fresh list and not to the one being walked.
        for (const QString& name : std::exchange(m_pendingStateEvents, {}))
            emit windowEvent(name);
    });
    const auto resized = [this] {
        emit windowEvent("resize");
        m_resizeSettle->start();
        // Waiting state events are put off again while the size keeps changing, so "maximize" goes
        // out once the window has reached its new size and a receiver reads the final geometry.
        if (!m_pendingStateEvents.isEmpty())
            m_stateEventSettle->start();
    };
    const auto moved = [this] {
        emit windowEvent("move");
        m_moveSettle->start();
        if (!m_pendingStateEvents.isEmpty())
            m_stateEventSettle->start();
    };
    // Qt signals width and height separately, so a diagonal resize emits "resize" twice, while the
    // shared timer still gives a single "resized". The same goes for x and y below.
    connect(window, &QWindow::widthChanged, this, resized);
    connect(window, &QWindow::heightChanged, this, resized);
    connect(window, &QWindow::xChanged, this, moved);
    connect(window, &QWindow::yChanged, this, moved);
    connect(window, &QWindow::activeChanged, this,
            [this] { emit windowEvent(m_window->isActive() ? "focus" : "blur"); });
}

bool DesktopWindow::holdsGeometry() const
{
    // The settling time counts as well: just after a state ends, the window may still have the
    // size of that state, and taking it for the normal size would be wrong.
    return bool(m_reported & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) ||
           m_stateSettle->isActive();
}

// Takes the complete set of wanted states, not a change to it. After a refused maximise, for
// example, Qt holds maximised while m_reported does not; asking again would do nothing without the
// step back to m_reported.
void DesktopWindow::requestStates(Qt::WindowStates states)
{
    // Qt skips a request equal to the last one it made; after a refused request that is the
    // state the window is not in, so Qt is first brought back to the reported states.
    if (m_window->windowStates() == states && m_reported != states)
        m_window->setWindowStates(m_reported);
    m_window->setWindowStates(states);
}

void DesktopWindow::onStatesReported()
{
    const Qt::WindowStates states = m_window->windowStates();
    const Qt::WindowStates before = m_reported;
    m_reported = states;
    // Geometry is held from the report on, before the state's events go out.
    constexpr Qt::WindowStates holding =
        Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
    // Starts only when the last of the holding states ends. Going from maximised straight to full
    // screen keeps the geometry held without the timer, since m_reported still says so.
    if ((before & holding) && !(states & holding))
        m_stateSettle->start();
    const auto changed = [&](Qt::WindowState state, const char* on, const char* off) {
        const bool was = before & state;
        const bool is = states & state;
        // Events are queued here, not emitted, and in a fixed order. From maximised alone to full
        // screen alone the queue gets "unmaximize", then "enter-full-screen".
        if (was != is)
            m_pendingStateEvents.append(QString::fromLatin1(is ? on : off));
    };
    changed(Qt::WindowMinimized, "minimize", "restore");
    changed(Qt::WindowMaximized, "maximize", "unmaximize");
    changed(Qt::WindowFullScreen, "enter-full-screen", "leave-full-screen");
    // Starts the wait even if no resize or move follows, as when minimising, so the queued events
    // are sure to go out.
    if (!m_pendingStateEvents.isEmpty())
        m_stateEventSettle->start();
}

bool DesktopWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Close:
        // Returning true keeps the event from the window, so Qt's own closing never runs and the
        // receiver of "close" decides what happens next. m_destroying lets the close made by
        // destroy() through.
        if (m_preventClose && !m_destroying) {
            // A close event starts out accepted; ignoring it keeps the window open.
            event->ignore();
            emit windowEvent("close");
            return true;
        }
        break;
    case QEvent::WindowStateChange:
        // Sent by the platform once the window manager has carried a state out (a request
        // changes Qt's states at once, with no event).
        if (event->spontaneous())
            onStatesReported();
        break;
    case QEvent::Show:
        // Sent before the window is mapped: the window manager reads these hints when it maps
        // the window, and forgets them when it is hidden.
        applyNativeHints();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void DesktopWindow::destroy()
{
    // The flag is raised just around the close, so it passes a prevented close once and later
    // closes are held back as before.
    m_destroying = true;
    m_window->close();
    m_destroying = false;
    // Closing a hidden (or tool) window does not count as closing the last window; destroying
    // the main window ends the application all the same.
    if (QGuiApplication::quitOnLastWindowClosed())
        QCoreApplication::quit();
}

void DesktopWindow::setMinimumOuterSize(QSizeF size)
{
    // The outer size is kept as given and converted each time the limits are applied, because the
    // frame may differ by then.
    m_minimumOuterSize = size;
    applySizeLimits();
}

void DesktopWindow::setMaximumOuterSize(QSizeF size)
{
    m_maximumOuterSize = size;
    applySizeLimits();
}

void DesktopWindow::setResizable(bool resizable)
{
    // The stored minimum and maximum are untouched while the size is fixed, so making the window
    // resizable again brings them back.
    m_resizable = resizable;
    applySizeLimits();
}

void DesktopWindow::resizeClient(QSize size)
{
    // While the size is fixed, both limits equal the old size, so they have to move along with it.
    // The window stays fixed at its new size.
    if (!m_resizable) {
        // The limits go first: a window manager holds a resize to the limits it knows.
        m_window->setMinimumSize(size);
        m_window->setMaximumSize(size);
    }
    m_window->resize(size);
}

void DesktopWindow::setMovable(bool movable)
{
    // Remembered as well as sent, since applyNativeHints has to repeat it whenever the window is
    // mapped again or its flags change.
    m_movable = movable;
    x11::setMovable(m_window, movable);
}

void DesktopWindow::setSkipTaskBar(bool skip)
{
    if (m_skipTaskBar == skip)
        return;
    m_skipTaskBar = skip;
    x11::setNetWmState(m_window, "_NET_WM_STATE_SKIP_TASKBAR", skip);
}

void DesktopWindow::applyNativeHints()
{
    if (!x11::isX11(m_window))
        return;
    // Only departures from the defaults are sent: a window is movable and has a taskbar entry
    // unless told otherwise.
    if (!m_movable)
        x11::setMovable(m_window, false);
    if (m_skipTaskBar)
        x11::setNetWmState(m_window, "_NET_WM_STATE_SKIP_TASKBAR", true);
}

void DesktopWindow::setFlags(Qt::WindowFlags flags)
{
    // Setting equal flags could still re-create the native window and make it flicker, so they are
    // dropped here.
    if (flags == m_window->flags())
        return;
    // Changing flags re-creates the native window on some platforms, which hides it.
    const bool visible = m_window->isVisible();
    m_window->setFlags(flags);
    if (visible && !m_window->isVisible())
        m_window->show();
    // A re-created native window starts without these hints, whether or not it had to be shown
    // again.
    applyNativeHints();
}

void DesktopWindow::applySizeLimits()
{
    if (!m_resizable) {
        // Maximised or full screen, the window's size is not its own: it is fixed once the
        // state ends.
        if (m_reported & (Qt::WindowMaximized | Qt::WindowFullScreen))
            return;
        // A fixed size is how a window manager learns that a window cannot be resized.
        m_window->setMinimumSize(m_window->size());
        m_window->setMaximumSize(m_window->size());
        return;
    }
    m_window->setMinimumSize(
        clientSize(m_window, m_minimumOuterSize.width(), m_minimumOuterSize.height()));
    const QMargins m = frameMargins(m_window);
    // A negative maximum means no limit, separately for width and height. With 4 pixels of frame
    // on each side, a maximum width of 800 allows a client width of 792, while -1 gives kNoLimit.
    const double maxW = m_maximumOuterSize.width();
    const double maxH = m_maximumOuterSize.height();
    m_window->setMaximumSize(
        QSize(maxW < 0 ? kNoLimit : std::max(0, int(std::lround(maxW)) - m.left() - m.right()),
              maxH < 0 ? kNoLimit : std::max(0, int(std::lround(maxH)) - m.top() - m.bottom())));
    // Not every platform enforces the limits on a window that is already outside them.
    const QSize bounded =
        m_window->size().expandedTo(m_window->minimumSize()).boundedTo(m_window->maximumSize());
    // The maximum is applied last and so wins over a larger minimum: with a minimum of 500 and a
    // maximum of 400, a width of 450 becomes 400.
    if (bounded != m_window->size())
        m_window->resize(bounded);
}

bool DesktopWindow::hasShadow() const
{
    return !m_window->flags().testFlag(Qt::NoDropShadowWindowHint);
}

// ---- Queries -------------------------------------------------------------------------------

WindowMediaData getWindowMediaData(QWindow* window)
{
    WindowMediaData data;
    // A null window leaves the fields at their defaults.
    if (!window)
        return data;
    // The reported states are read, so a maximise that was requested but not yet carried out does
    // not show up here.
    const Qt::WindowStates states = DesktopWindow::of(window)->states();
    data.isMaximized = states.testFlag(Qt::WindowMaximized);
    data.isMinimized = states.testFlag(Qt::WindowMinimized);
    data.isFocused = window->isActive();
    data.isFullScreen = states.testFlag(Qt::WindowFullScreen);
    const QRect outer = outerGeometry(window);
    data.width = outer.width();
    data.height = outer.height();
    data.top = outer.y();
    data.left = outer.x();
    return data;
}

std::string windowMediaDataText(const WindowMediaData& data)
{
    // Values that are not set are written as "null", here and through optionalText for the
    // numbers.
    const auto flag = [](const std::optional<bool>& value) -> std::string {
        return value ? flagText(*value) : "null";
    };
    std::ostringstream out;
    out << "WindowMediaData(isMaximized: " << flag(data.isMaximized)
        << ", isMinimized: " << flag(data.isMinimized)
        << ", isFullScreen: " << flag(data.isFullScreen) << ", isFocused: " << flag(data.isFocused)
        << ", width: " << optionalText(data.width) << ", height: " << optionalText(data.height)
        << ", top: " << optionalText(data.top) << ", left: " << optionalText(data.left) << ")";
    return out.str();
}

// ---- Setters -------------------------------------------------------------------------------

void setWindowTitle(QWindow* window, const std::string& title)
{
    debugLog("setWindowTitle(", title, ")");
    if (!window)
        return;
    window->setTitle(QString::fromStdString(title));
    if (title.empty())
        x11::keepEmptyName(window);
}

void setWindowBackgroundColor(QWindow* window, std::uint32_t argb)
{
    debugLog("setWindowBackgroundColor(0x", std::hex, argb, std::dec, ")");
    // Only a Qt Quick window has a background colour to set. The cast gives null for other windows
    // and for a null pointer, and the call then does nothing.
    if (auto* quick = qobject_cast<QQuickWindow*>(window))
        quick->setColor(QColor::fromRgba(argb));
}

void setWindowOpacity(QWindow* window, double opacity)
{
    debugLog("setWindowOpacity(", realText(opacity), ")");
    // Out-of-range values are pulled to the nearest end: 1.5 becomes 1 and -0.2 becomes 0.
    if (window)
        window->setOpacity(std::clamp(opacity, 0.0, 1.0));
}

void setWindowProgressBar(QWindow* window, double value)
{
    debugLog("setWindowProgressBar(", realText(value), ")");
    if (!window)
        return;
    // Values outside 0..1 hide the indicator, as a finished or unknown progress.
    const bool visible = value >= 0.0 && value <= 1.0;
    // Both ends count as visible, so 1.0 still shows a full bar and a value above it is needed to
    // hide the bar. NaN fails both comparisons and hides it too.
    if (!sendLauncherUpdate({{QStringLiteral("progress"), visible ? value : 0.0},
                             {QStringLiteral("progress-visible"), visible}}))
        logOnce(g_noLauncherLogged,
                "No launcher service on the session bus: taskbar progress and badge are not shown");
}

void setWindowBadgeLabel(QWindow* window, const std::string& label)
{
    debugLog("setWindowBadgeLabel(", label, ")");
    if (!window)
        return;
    // Launchers show a count, not free text: a whole number is shown, anything else clears it.
    bool isNumber = false;
    // " 12 " shows 12, whereas "3.5" and "new" fail to convert and clear the badge. An empty label
    // clears it as well, but without the notice, since that is the usual way to remove a badge.
    const qlonglong count = QString::fromStdString(label).trimmed().toLongLong(&isNumber);
    if (!isNumber && !label.empty())
        logOnce(g_badgeTextLogged, "Launcher badges show whole numbers only; the badge label '" +
                                       label + "' is not shown");
    if (!sendLauncherUpdate({{QStringLiteral("count"), isNumber ? count : 0},
                             {QStringLiteral("count-visible"), isNumber}}))
        logOnce(g_noLauncherLogged,
                "No launcher service on the session bus: taskbar progress and badge are not shown");
}

void setWindowIcon(QWindow* window, const std::string& path)
{
    debugLog("setWindowIcon(", path, ")");
    if (!window)
        return;
    const QUrl url(QString::fromStdString(path));
    const QString scheme = url.scheme().toLower();
    // A plain file path has no such scheme and goes directly to QIcon.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        window->setIcon(QIcon(QString::fromStdString(path)));
        return;
    }
    // An icon on the network is fetched first; the window keeps its icon if that fails.
    auto* network = new QNetworkAccessManager(DesktopWindow::of(window));
    QNetworkReply* reply = network->get(QNetworkRequest(url));
    // With the manager as context the handler is dropped if the manager goes first. The guarded
    // pointer covers a window that is destroyed before the reply arrives.
    QObject::connect(reply, &QNetworkReply::finished, network,
                     [reply, network, window = QPointer<QWindow>(window), path] {
                         QPixmap pixmap;
                         if (reply->error() == QNetworkReply::NoError &&
                             pixmap.loadFromData(reply->readAll()) && window)
                             window->setIcon(QIcon(pixmap));
                         else
                             debugLog("Window icon not loaded: ", path);
                         // Both objects are released later, not deleted here, because this code
                         // runs inside a signal of the reply.
                         reply->deleteLater();
                         network->deleteLater();
                     });
}

void setWindowSkipTaskBar(QWindow* window, bool skip)
{
    debugLog("setWindowSkipTaskBar(", flagText(skip), ")");
    DesktopWindow* desktop = DesktopWindow::of(window);
    if (!desktop)
        return;
    if (!x11::isX11(window))
        logOnce(g_skipTaskBarLogged, "Leaving the taskbar is a request to an X11 window manager; "
                                     "this platform keeps the taskbar entry");
    // The wish is stored on every platform; the notice above only explains why it may have no
    // visible effect.
    desktop->setSkipTaskBar(skip);
}

void setWindowPreventClose(QWindow* window, bool prevent)
{
    debugLog("setWindowPreventClose(", flagText(prevent), ")");
    if (DesktopWindow* desktop = DesktopWindow::of(window))
        desktop->setPreventClose(prevent);
}

void setWindowAlwaysOnBottom(QWindow* window, bool onBottom)
{
    debugLog("setWindowAlwaysOnBottom(", flagText(onBottom), ")");
    if (!window)
        return;
    logOnce(g_onBottomLogged, "Keeping a window below the others is up to the window manager; "
                              "some ignore the request");
    setFlag(window, Qt::WindowStaysOnBottomHint, onBottom);
}

void setWindowMovability(QWindow* window, bool movable)
{
    debugLog("setWindowMovability(", flagText(movable), ")");
    if (DesktopWindow* desktop = DesktopWindow::of(window)) {
        if (!movable && !x11::isX11(window))
            logOnce(g_movableLogged, "Forbidding moves is a request to an X11 window manager; on "
                                     "this platform the window stays movable by the user");
        // Passed on even where it cannot be enforced, so the helper's record matches the last
        // request.
        desktop->setMovable(movable);
    }
}

void setWindowResizability(QWindow* window, bool resizable)
{
    debugLog("setWindowResizability(", flagText(resizable), ")");
    if (DesktopWindow* desktop = DesktopWindow::of(window))
        desktop->setResizable(resizable);
}

void setWindowMinimizability(QWindow* window, bool minimizable)
{
    debugLog("setWindowMinimizability(", flagText(minimizable), ")");
    if (window)
        setButtonHint(window, Qt::WindowMinimizeButtonHint, minimizable);
}

void setWindowMaximizability(QWindow* window, bool maximizable)
{
    debugLog("setWindowMaximizability(", flagText(maximizable), ")");
    if (window)
        setButtonHint(window, Qt::WindowMaximizeButtonHint, maximizable);
}

void setIgnoreMouseEvents(QWindow* window, bool ignore)
{
    debugLog("setIgnoreMouseEvents(", flagText(ignore), ")");
    if (window)
        setFlag(window, Qt::WindowTransparentForInput, ignore);
}

void setWindowShadow(QWindow* window, bool shadow)
{
    debugLog("setWindowHasShadow(", flagText(shadow), ")");
    DesktopWindow* desktop = DesktopWindow::of(window);
    if (!desktop)
        return;
    debugLog("Current shadow: ", flagText(desktop->hasShadow()));
    logOnce(g_shadowLogged, "On Linux the window manager or compositor draws window shadows; "
                            "the request is passed on as a hint");
    // Inverted, because Qt's flag asks for no shadow.
    setFlag(window, Qt::NoDropShadowWindowHint, !shadow);
}

void setWindowSize(QWindow* window, std::optional<double> width, std::optional<double> height)
{
    debugLog("setWindowSize(", optionalText(width), ", ", optionalText(height), ")");
    if (!window)
        return;
    // A missing dimension keeps its present outer size. Converting that back takes off the same
    // frame, so setting only the width leaves the client height as it was.
    const QRect outer = outerGeometry(window);
    DesktopWindow::of(window)->resizeClient(
        clientSize(window, width.value_or(outer.width()), height.value_or(outer.height())));
}

void setWindowPosition(QWindow* window, std::optional<double> top, std::optional<double> left)
{
    debugLog("setWindowPosition(", optionalText(top), ", ", optionalText(left), ")");
    if (!window)
        return;
    const QPoint current = outerGeometry(window).topLeft();
    // Both values refer to the corner of the frame, not of the client area, and a missing one
    // keeps its present value, so the window moves along one axis only.
    window->setFramePosition(QPoint(left ? int(std::lround(*left)) : current.x(),
                                    top ? int(std::lround(*top)) : current.y()));
}

void setWindowMinSize(QWindow* window, std::optional<double> width, std::optional<double> height)
{
    debugLog("setWindowMinSize(", optionalText(width), ", ", optionalText(height), ")");
    // A missing minimum becomes 0, which leaves no lower limit once the frame is taken off and the
    // result is held at 0.
    if (DesktopWindow* desktop = DesktopWindow::of(window))
        desktop->setMinimumOuterSize(QSizeF(width.value_or(0), height.value_or(0)));
}

void setWindowMaxSize(QWindow* window, std::optional<double> width, std::optional<double> height)
{
    debugLog("setWindowMaxSize(", optionalText(width), ", ", optionalText(height), ")");
    // A missing maximum becomes -1, which applySizeLimits reads as no limit; 0 would instead
    // shrink the window to nothing.
    if (DesktopWindow* desktop = DesktopWindow::of(window))
        desktop->setMaximumOuterSize(QSizeF(width.value_or(-1), height.value_or(-1)));
}

void setWindowAlignment(QWindow* window, const Alignment& alignment)
{
    debugLog("setWindowAlignment(Alignment(", realText(alignment.x), ", ", realText(alignment.y),
             "), animate: true)");
    if (!window)
        return;
    const QRect area = availableArea(window);
    const QRect outer = outerGeometry(window);
    // Maps -1 to 1 onto the free space. On an area 1920 wide starting at 0, a window 800 wide
    // leaves 1120 free, so -1 gives 0, 0 gives 560 and 1 gives 1120.
    const double x = area.x() + (area.width() - outer.width()) * (alignment.x + 1.0) / 2.0;
    const double y = area.y() + (area.height() - outer.height()) * (alignment.y + 1.0) / 2.0;
    window->setFramePosition(QPoint(int(std::lround(x)), int(std::lround(y))));
}

void setWindowTitleBarVisibility(QWindow* window, bool hidden, bool buttonsHidden)
{
    debugLog("setWindowTitleBarVisibility(", flagText(hidden), ", ", flagText(buttonsHidden), ")");
    if (!window)
        return;
    // Without a title bar the window manager draws no decorations at all.
    setFlag(window, Qt::FramelessWindowHint, hidden);
    // Runs second and reads the flags afresh, so the frameless choice just made is kept.
    setButtonHint(window, Qt::WindowCloseButtonHint, !buttonsHidden);
}

namespace {

// Asks for `state` on or off unless the window is already so (by the platform's report).
bool requestState(QWindow* window, Qt::WindowState state, bool on, const char* call)
{
    DesktopWindow* desktop = DesktopWindow::of(window);
    // Compared with the reported states, so a request that was refused can be made again.
    if (!desktop || desktop->states().testFlag(state) == on)
        return false;
    debugLog(call);
    // Built on what Qt was last asked for, so a change still under way is not cancelled. If
    // maximise is pending and full screen is asked for, the request names both.
    const Qt::WindowStates asked = window->windowStates();
    desktop->requestStates(on ? asked | state : asked & ~state);
    return true;
}

} // namespace

void setWindowFullScreen(QWindow* window, bool fullScreen)
{
    requestState(window, Qt::WindowFullScreen, fullScreen,
                 fullScreen ? "setWindowFullScreen(true)" : "setWindowFullScreen(false)");
}

void setWindowAlwaysOnTop(QWindow* window, bool onTop)
{
    if (!window || window->flags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    debugLog("setWindowAlwaysOnTop(", flagText(onTop), ")");
    setFlag(window, Qt::WindowStaysOnTopHint, onTop);
}

void maximizeWindow(QWindow* window)
{
    requestState(window, Qt::WindowMaximized, true, "maximizeWindow()");
}

void unmaximizeWindow(QWindow* window)
{
    requestState(window, Qt::WindowMaximized, false, "unmaximizeWindow()");
}

void minimizeWindow(QWindow* window)
{
    requestState(window, Qt::WindowMinimized, true, "minimizeWindow()");
}

void restoreWindow(QWindow* window)
{
    requestState(window, Qt::WindowMinimized, false, "restoreWindow()");
}

void showWindow(QWindow* window)
{
    if (!window || window->isVisible())
        return;
    debugLog("showWindow()");
    window->setVisible(true);
}

void hideWindow(QWindow* window)
{
    if (!window || !window->isVisible())
        return;
    debugLog("hideWindow()");
    window->setVisible(false);
}

void focusWindow(QWindow* window)
{
    // A minimised window is left alone: it has to be restored first, as windowToFront does.
    if (!window || window->isActive() ||
        DesktopWindow::of(window)->states().testFlag(Qt::WindowMinimized))
        return;
    debugLog("focusWindow()");
    window->requestActivate();
}

void blurWindow(QWindow* window)
{
    if (!window || !window->isActive())
        return;
    debugLog("blurWindow()");
    // The two ways differ in effect: on X11 the window gives up the focus and keeps its place,
    // elsewhere it also drops behind the others.
    if (x11::isX11(window)) {
        // The focus goes back to the desktop; the window manager passes it on from there.
        x11::releaseFocus(window);
        return;
    }
    // Qt cannot hand the focus to nothing; lowering the window lets the desktop pass it on.
    logOnce(g_blurLogged, "Taking the focus away lowers the window; where the focus goes is up "
                          "to the window manager");
    window->lower();
}

void centerWindow(QWindow* window)
{
    debugLog("centerWindow()");
    if (window)
        setWindowAlignment(window, Alignment::center());
}

void setWindowFrameless(QWindow* window)
{
    debugLog("setWindowFrameless()");
    if (window)
        setFlag(window, Qt::FramelessWindowHint, true);
}

void closeWindow(QWindow* window)
{
    debugLog("closeWindow()");
    // An ordinary close, which setWindowPreventClose can hold back and turn into a "close" event.
    // destroyWindow gets past that.
    if (window)
        window->close();
}

void destroyWindow(QWindow* window)
{
    debugLog("destroyWindow()");
    if (DesktopWindow* desktop = DesktopWindow::of(window))
        desktop->destroy();
}

void waitUntilReadyToShow(QWindow* window)
{
    debugLog("waitUntilReadyToShow()");
    // Creates the native window without showing it, so that settings needing one can be made
    // before it appears.
    if (window)
        window->create();
}

void windowToFront(QWindow* window)
{
    if (!window) {
        // Without a window given, the first Qt Quick window among the top-level ones is taken. If
        // there is none, the call ends after the log line.
        for (QWindow* candidate : QGuiApplication::topLevelWindows()) {
            if (qobject_cast<QQuickWindow*>(candidate)) {
                window = candidate;
                break;
            }
        }
    }
    debugLog("windowToFront()");
    if (!window)
        return;
    // Only the minimised state is cleared, so a window that was also maximised comes back
    // maximised.
    if (DesktopWindow::of(window)->states().testFlag(Qt::WindowMinimized))
        DesktopWindow::of(window)->requestStates(window->windowStates() & ~Qt::WindowMinimized);
    if (!window->isVisible())
        window->setVisible(true);
    // Raising changes the stacking order alone; the keyboard focus needs its own request, which
    // the window manager may refuse.
    window->raise();
    window->requestActivate();
}

} // namespace zarn
