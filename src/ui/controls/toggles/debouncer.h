#pragma once
// Runs the last of a burst of actions once the burst pauses: each run() cancels the pending
// action, if any, and schedules the new one `delay` milliseconds later on the same thread.
// Destroying the debouncer drops a pending action.
//
//   Debouncer m_debounce{10};
//   m_debounce.run([this] { send "change" });   // while dragging

#include <functional>
#include <memory>

class QTimer;

namespace zarn {

class Debouncer {
public:
    explicit Debouncer(int delayMs);
    ~Debouncer();
    Debouncer(const Debouncer&) = delete;
    Debouncer& operator=(const Debouncer&) = delete;

    void run(std::function<void()> action);
    // Drops the pending action.
    void cancel();
    bool pending() const;

private:
    std::unique_ptr<QTimer> m_timer;
    std::function<void()> m_action;
};

} // namespace zarn
