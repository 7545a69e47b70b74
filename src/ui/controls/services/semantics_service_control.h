#pragma once
// "semanticsservice": the methods "announce_message" ("message", "rtl", "assertiveness") and
// "announce_tooltip" ("message") speak a text through the screen reader. The text goes to Qt's
// accessibility bridge (AT-SPI on Linux) as an alert, or a notification when polite, or a tooltip,
// shown by an item of its own that has nothing to draw; every call is logged.

#include <QtCore/QPointer>

#include "ui/controls/services/service_control.h"

class QQuickItem;

namespace zarn {

class SemanticsServiceControl : public ServiceControl {
public:
    explicit SemanticsServiceControl(ControlHost& host);

    void build(const ControlViewModel& model, const BuildContext& context) override;

    // The item the screen reader hears the last announcement from.
    QQuickItem* announcer() const { return m_announcer; }

private:
    enum class Kind { polite, assertive, tooltip };
    void announce(const QString& message, Kind kind);

    QPointer<QQuickItem> m_announcer;
};

} // namespace zarn
