/*
 * Keeps one stored action and one single-shot timer. Each run() replaces the action and restarts
 * the full interval: with a delay of 10, runs at 0, 6 and 12 ms lead to one call at about 22 ms.
 */
#include "ui/controls/toggles/debouncer.h"

#include <QtCore/QTimer>

namespace zarn {

Debouncer::Debouncer(int delayMs) : m_timer(std::make_unique<QTimer>())
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(delayMs);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
        // The action may run the debouncer again or destroy its owner.
        std::function<void()> action = std::move(m_action);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        m_action = nullptr;
        if (action)
            action();
    });
}

Debouncer::~Debouncer()
{
    m_timer->stop();
}

void Debouncer::run(std::function<void()> action)
{
    m_action = std::move(action);
    m_timer->start();
}

void Debouncer::cancel()
{
    m_timer->stop();
    m_action = nullptr;
}

bool Debouncer::pending() const
{
    return m_timer->isActive();
}

} // namespace zarn
