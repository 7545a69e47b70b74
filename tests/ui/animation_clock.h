#pragma once
// Drives Qt's animations by hand while it lives: their time moves only when the test says so.
// Qt's animation timer starts the driver again each time animations run after a pause and reads
// its time from that start, so the clock counts from there too.

#include <QtCore/QAnimationDriver>
#include <QtCore/QCoreApplication>

#include "ui_fixture.h"

namespace zarn::testing {

class ManualClock : public QAnimationDriver {
public:
    ManualClock() { install(); }
    ~ManualClock() override { uninstall(); }
    qint64 elapsed() const override { return m_ms - m_startedAt; }
    // Animations started since the last step join the clock once the events posted at their
    // start have run, so that a step measures from their start.
    void advanceBy(UiFixture& ui, qint64 ms)
    {
        QCoreApplication::processEvents();
        m_ms += ms;
        advance();
        ui.settle();
    }

protected:
    void start() override
    {
        m_startedAt = m_ms;
        QAnimationDriver::start();
    }

private:
    qint64 m_ms = 0;
    qint64 m_startedAt = 0;
};

} // namespace zarn::testing
