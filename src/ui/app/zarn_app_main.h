#pragma once
// Renders the control "page" of one application and lays it out to fill this item.

#include <memory>

#include "ui/layout/layout_root.h"

namespace zarn {

class ControlHost;
class ZarnAppServices;

class ZarnAppMain : public layout::LayoutRoot {
    Q_OBJECT
public:
    explicit ZarnAppMain(ZarnAppServices* services, QQuickItem* parent = nullptr);
    ~ZarnAppMain() override;

    ZarnAppServices* services() const { return m_services; }
    ControlHost* pageHost() const { return m_pageHost.get(); }

protected:
    // Builds the hosts the store changes since the last pass woke.
    void beforeLayout() override;

private:
    void attachPage();
    // Schedules the pending builds with the next frame, or at the next turn of the event loop
    // while no frame will come (the window is hidden, minimised away or not yet shown).
    void buildsPending();

    bool m_turnQueued = false;

    ZarnAppServices* m_services;
    std::unique_ptr<ControlHost> m_pageHost;
};

} // namespace zarn
