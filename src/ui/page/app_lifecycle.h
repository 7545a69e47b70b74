#pragma once
// Follows the application's lifecycle state and names every step it takes, as the Python side
// expects them: "show", "resume", "hide", "inactive", "pause", "detach", "restart".

#include <functional>
#include <string>
#include <vector>

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QWindow;

namespace zarn {

enum class LifecycleState { detached, resumed, inactive, hidden, paused };

// The steps from `from` to `to`, one name per transition passed through (the states lie on the
// line resumed - inactive - hidden - paused; detached is reached from any state).
std::vector<std::string> lifecycleSteps(LifecycleState from, LifecycleState to);

class AppLifecycleListener : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const std::string& step)>;
    explicit AppLifecycleListener(Callback callback, QObject* parent = nullptr);
    ~AppLifecycleListener() override;

    LifecycleState state() const { return m_state; }
    // Moves to `state`, calling back for every step on the way.
    void moveTo(LifecycleState state);
    // Follows the visibility of `window` too: hiding or minimising it hides the application,
    // showing it again brings back the application's own state. (On X11 the application's state
    // never becomes hidden: unmapping the window leaves it inactive.)
    void followWindow(QWindow* window);

private:
    // The application's state, held at hidden at least while the window is hidden.
    LifecycleState current() const;

    Callback m_callback;
    LifecycleState m_state;
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_visibility;
    bool m_windowHidden = false;
};

} // namespace zarn
