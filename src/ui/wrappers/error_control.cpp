/*
 * Shows an error message and its details through an "ErrorBox" visual held in a layout box. The
 * strings are only stored until build() copies them into the visual, so box() is null before the
 * first build and setError() shows nothing until the next one.
 */
#include "ui/wrappers/error_control.h"

#include <QtQuick/QQuickItem>

#include "core/debug_log.h"
#include "ui/app/zarn_app_services.h"
#include "ui/layout/item_box.h"

namespace zarn {

ErrorControl::ErrorControl(ControlHost& host, std::string message, std::string details)
    : ControlElement(host), m_message(std::move(message)), m_details(std::move(details))
{
}

// Deleting the box also deletes the visual, its QObject child.
ErrorControl::~ErrorControl() { delete m_box; }

void ErrorControl::setError(std::string message, std::string details)
{
    m_message = std::move(message);
    m_details = std::move(details);
}

void ErrorControl::build(const ControlViewModel&, const BuildContext&)
{
    debugLog("ErrorControl build");
    if (!m_box) {
        m_box = new layout::ItemBox();
        m_box->setHeightForWidth(true);
        m_visual = services().createVisual(QStringLiteral("ErrorBox"));
        if (m_visual) {
            m_visual->setParent(m_box); // owned by the box
            m_box->setItem(m_visual);
        }
    }
    if (m_visual) {
        m_visual->setProperty("message", QString::fromStdString(m_message));
        m_visual->setProperty("details", QString::fromStdString(m_details));
    }
    // New text can change the height, so each build requests layout.
    m_box->markNeedsLayout();
}

layout::RenderBox* ErrorControl::box() const { return m_box; }

} // namespace zarn
