#include "ui/controls/services/semantics_service_control.h"

#include <memory>

#include <QtGui/QAccessible>
#include <QtQuick/QQuickItem>

#include "core/conventions.h"
#include "core/debug_log.h"
#include "ui/layout/render_box.h"
#include "ui/look/accessibility.h"

namespace zarn {

SemanticsServiceControl::SemanticsServiceControl(ControlHost& host) : ServiceControl(host) {}

void SemanticsServiceControl::build(const ControlViewModel&, const BuildContext&)
{
    // Registered on every build, so that the handler is in place whatever replaced it. The
    // element outlives its handler: it removes the handler when it goes.
    subscribe([this](const std::string& name, const AttrMap& arguments, MethodCompletion done) {
        const auto found = arguments.find("message");
        const std::string message = found == arguments.end() ? std::string() : found->second;
        if (name == "announce_message") {
            debugLog("SemanticsService.announceMessage(", message, ")");
            const auto assertiveness = arguments.find("assertiveness");
            const bool assertive = assertiveness != arguments.end() &&
                                   equalsIgnoreCase(assertiveness->second, "assertive");
            announce(QString::fromStdString(message), assertive ? Kind::assertive : Kind::polite);
        } else if (name == "announce_tooltip") {
            debugLog("SemanticsService.announceTooltip(", message, ")");
            announce(QString::fromStdString(message), Kind::tooltip);
        } else {
            done(std::nullopt, "semanticsservice has no method " + name);
            return;
        }
        done(std::nullopt, std::nullopt);
    });
}

void SemanticsServiceControl::announce(const QString& message, Kind kind)
{
    if (!m_announcer) {
        m_announcer = new QQuickItem(box());
        m_announcer->setObjectName(QStringLiteral("semanticsAnnouncer"));
    }
    const QAccessible::Role role = kind == Kind::assertive ? QAccessible::AlertMessage
                                   : kind == Kind::polite  ? QAccessible::Notification
                                                           : QAccessible::ToolTip;
    look::setAccessible(m_announcer, role, message);
    // Shown anew, so that screen readers that follow shown alerts and notifications speak it;
    // the name change and the alert tell those that follow names and alerts.
    m_announcer->setVisible(false);
    m_announcer->setVisible(true);
    QAccessibleEvent nameChanged(m_announcer.data(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    if (kind != Kind::tooltip) {
        QAccessibleEvent alert(m_announcer.data(), QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

} // namespace zarn
