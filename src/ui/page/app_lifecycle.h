#pragma once
// Follows the application's lifecycle state and names every step it takes, as the Python side
// expects them: "show", "resume", "hide", "inactive", "pause", "detach", "restart".

#include <functional>
#include <string>
#include <vector>

#include <QtCore/QObject>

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

private:
    Callback m_callback;
    LifecycleState m_state;
};

} // namespace zarn
