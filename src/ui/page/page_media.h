#pragma once
// The page media observer: an invisible element in the top view that compares what the platform
// reports about the page area (size, brightness, paddings) with the application state and
// dispatches the actions that bring the state up to date.

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include "core/page_media.h"
#include "ui/layout/render_box.h"

namespace zarn {

class ZarnAppServices;
class ZarnSession;

// What the platform reports for the page area.
struct PlatformMedia {
    Size size;
    Brightness brightness = Brightness::light;
    PageMediaData media;
};

// The brightness the desktop's colour palette implies.
Brightness platformBrightness();

class PageMedia : public layout::RenderBox {
    Q_OBJECT
public:
    static constexpr int kSizeDebounceMs = 250;
    static constexpr int kMediaThrottleMs = 50;

    // Observes the area `page` fills (its parent item, once it has one) and the desktop's
    // palette.
    PageMedia(ZarnAppServices& services, QQuickItem* page, QQuickItem* parent = nullptr);
    ~PageMedia() override;

    // Compares the platform's data with the state now and dispatches what changed.
    void check();

    // What the platform reports now.
    PlatformMedia platformMedia() const;

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    bool event(QEvent* event) override;

private:
    void sendDebouncedSize();
    void followArea();
    ZarnSession* session() const;

    ZarnAppServices& m_services;
    QPointer<QQuickItem> m_page;
    QPointer<QQuickItem> m_area;
    QTimer m_debouncer;
    Size m_pendingSize;
    long long m_lastMediaReportMs = 0;
};

} // namespace zarn
