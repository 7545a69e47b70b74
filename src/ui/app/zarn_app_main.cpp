#include "ui/app/zarn_app_main.h"

#include <QQuickWindow>
#include <QTimer>

#include "ui/host/control_host.h"
#include "ui/app/zarn_app_services.h"
#include "ui/layout/render_box.h"

namespace zarn {

ZarnAppMain::ZarnAppMain(ZarnAppServices* services, QQuickItem* parent)
    : layout::LayoutRoot(parent), m_services(services)
{
    m_pageHost = std::make_unique<ControlHost>(*m_services, "page", nullptr);
    m_pageHost->refresh(m_services->store().state());
    connect(m_services, &ZarnAppServices::rootBoxReplaced, this, &ZarnAppMain::attachPage);
    connect(m_services, &ZarnAppServices::buildsPending, this, &ZarnAppMain::buildsPending);
    attachPage();
}

ZarnAppMain::~ZarnAppMain()
{
    // The page's items are children of this item; the host deletes them first.
    m_pageHost.reset();
}

void ZarnAppMain::beforeLayout()
{
    m_services->buildPendingHosts();
}

void ZarnAppMain::buildsPending()
{
    scheduleLayout();
    // Polishing happens only for frames, and a window that is not exposed draws none. The page
    // must still build then: it is what shows a hidden window again.
    if (m_turnQueued || (window() && window()->isExposed()))
        return;
    m_turnQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_turnQueued = false;
        if (!(window() && window()->isExposed()))
            m_services->buildPendingHosts();
    });
}

void ZarnAppMain::attachPage()
{
    layout::RenderBox* box = m_pageHost->box();
    if (!box)
        return;
    box->setParentItem(this);
    setContent(box);
    scheduleLayout();
}

} // namespace zarn
