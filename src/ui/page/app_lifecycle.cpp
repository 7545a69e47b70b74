/*
 * Turns changes of Qt's application state, and of one followed window's visibility, into named
 * lifecycle steps for a callback. Both signals lead to moveTo(current()), which walks from the
 * last state to the new one and calls back for each step between. The starting state is taken at
 * construction without a callback.
 */
#include "ui/page/app_lifecycle.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

namespace zarn {

namespace {

LifecycleState fromQt(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive: return LifecycleState::resumed;
    case Qt::ApplicationInactive: return LifecycleState::inactive;
    case Qt::ApplicationHidden: return LifecycleState::hidden;
    case Qt::ApplicationSuspended: return LifecycleState::paused;
    }
    return LifecycleState::resumed;
}

// Position on the line from foreground to background: a rising rank winds the application down, a
// falling one brings it back.
int rank(LifecycleState state)
{
    switch (state) {
    case LifecycleState::resumed: return 0;
    case LifecycleState::inactive: return 1;
    case LifecycleState::hidden: return 2;
    case LifecycleState::paused: return 3;
    case LifecycleState::detached: return 4;
    }
    return 0;
}

} // namespace

std::vector<std::string> lifecycleSteps(LifecycleState from, LifecycleState to)
{
    std::vector<std::string> steps;
    if (from == to)
        return steps;
    // From hidden (rank 2) this gives "pause", "detach"; from paused the loop adds nothing and
    // only "detach" remains.
    if (to == LifecycleState::detached) {
        // Everything winds down on the way out.
        for (int r = rank(from); r < 3; ++r)
            steps.push_back(r == 0 ? "inactive" : r == 1 ? "hide" : "pause");
        steps.push_back("detach");
        return steps;
    }
    // Coming back from detached starts as a hidden application.
    int r = from == LifecycleState::detached ? 2 : rank(from);
    const int target = rank(to);
    // At most one of the two loops runs. Resumed to paused gives "inactive", "hide", "pause"; the
    // way back gives "restart", "show", "resume".
    while (r < target) {
        ++r;
        steps.push_back(r == 1 ? "inactive" : r == 2 ? "hide" : "pause");
    }
    while (r > target) {
        --r;
        steps.push_back(r == 2 ? "restart" : r == 1 ? "show" : "resume");
    }
    return steps;
}

AppLifecycleListener::AppLifecycleListener(Callback callback, QObject* parent)
    : QObject(parent), m_callback(std::move(callback)),
      m_state(fromQt(QGuiApplication::applicationState()))
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState) { moveTo(current()); });
}

void AppLifecycleListener::followWindow(QWindow* window)
{
    if (window == m_window)
        return;
    QObject::disconnect(m_visibility);
    m_window = window;
    m_windowHidden = false;
    if (!window)
        return;
    // Only changes count: a window that has not been shown yet has hidden nothing.
    m_visibility = connect(window, &QWindow::visibilityChanged, this,
                           [this](QWindow::Visibility visibility) {
                               m_windowHidden = visibility == QWindow::Hidden ||
                                                visibility == QWindow::Minimized;
                               moveTo(current());
                           });
}

LifecycleState AppLifecycleListener::current() const
{
    const LifecycleState own = fromQt(QGuiApplication::applicationState());
    // A hidden window can only push the state further down: a suspended application stays paused.
    if (m_windowHidden && rank(own) < rank(LifecycleState::hidden))
        return LifecycleState::hidden;
    return own;
}

AppLifecycleListener::~AppLifecycleListener() = default;

void AppLifecycleListener::moveTo(LifecycleState state)
{
    const std::vector<std::string> steps = lifecycleSteps(m_state, state);
    // Stored before the callbacks, so a callback that reads state() or calls moveTo again starts
    // from the new state.
    m_state = state;
    for (const std::string& step : steps)
        m_callback(step);
}

} // namespace zarn
