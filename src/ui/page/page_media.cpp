/*
 * Reports the size of the page's area, the platform brightness and the media data to the store
 * when they differ from what the store holds. `check` does the comparing; it runs once after
 * construction, then on size changes of the area and on palette changes. Size reports are
 * debounced once the page is registered, and media reports are throttled. The box itself is just a
 * carrier in the item tree and asks for no space.
 */
#include "ui/page/page_media.h"

#include <cmath>

#include <QtCore/QDateTime>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtQuick/QQuickWindow>

#include "core/actions.h"
#include "core/debug_log.h"
#include "core/real_text.h"
#include "core/view_models.h"
#include "ui/app/zarn_app_services.h"
#include "ui/page/desktop_window.h"

namespace zarn {

// Judges by the palette's window colour: black has lightness 0 and counts as dark, white has 1 and
// counts as light.
Brightness platformBrightness()
{
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightnessF() < 0.5 ? Brightness::dark : Brightness::light;
}

PageMedia::PageMedia(ZarnAppServices& services, QQuickItem* page, QQuickItem* parent)
    : layout::RenderBox(parent), m_services(services), m_page(page)
{
    debugLog("Page media build");
    m_debouncer.setSingleShot(true);
    m_debouncer.setInterval(kSizeDebounceMs);
    connect(&m_debouncer, &QTimer::timeout, this, &PageMedia::sendDebouncedSize);
    if (page)
        connect(page, &QQuickItem::parentChanged, this, &PageMedia::followArea);
    followArea();
    // The first look happens once the area has its size, after the current build.
    QTimer::singleShot(0, this, &PageMedia::check);
}

void PageMedia::followArea()
{
    QQuickItem* area = m_page ? m_page->parentItem() : nullptr;
    // Returning early for the same area avoids connecting twice, which would run `check` twice per
    // change.
    if (area == m_area)
        return;
    if (m_area)
        disconnect(m_area, nullptr, this, nullptr);
    m_area = area;
    if (area) {
        connect(area, &QQuickItem::widthChanged, this, &PageMedia::check);
        connect(area, &QQuickItem::heightChanged, this, &PageMedia::check);
    }
}

PageMedia::~PageMedia() { m_debouncer.stop(); }

QSizeF PageMedia::performLayout(const layout::BoxConstraints& constraints)
{
    return constraints.constrain(QSizeF(0, 0));
}

bool PageMedia::event(QEvent* event)
{
    if (event->type() == QEvent::ApplicationPaletteChange)
        check();
    return layout::RenderBox::event(event);
}

// Without an area the size keeps its default value.
PlatformMedia PageMedia::platformMedia() const
{
    PlatformMedia media;
    if (m_area)
        media.size = Size{m_area->width(), m_area->height()};
    media.brightness = platformBrightness();
    // Desktop windows have no system paddings or insets.
    return media;
}

// Null when the backend is not a `ZarnSession`; the actions then carry a null session.
ZarnSession* PageMedia::session() const { return dynamic_cast<ZarnSession*>(&m_services.backend()); }

namespace {

std::string sizeText(const Size& size)
{
    return "Size(" + realText(size.width) + ", " + realText(size.height) + ")";
}

} // namespace

void PageMedia::check()
{
    // Looks up the area again in case the page has been moved. Without a window there is nothing
    // to compare yet.
    followArea();
    if (!m_area || !m_area->window())
        return;
    ZarnStore& store = m_services.store();
    const PlatformMedia platform = platformMedia();
    const PageMediaViewModel model = PageMediaViewModel::fromState(store.state());

    // A size that is not a number never equals anything.
    const bool sizeChanged = std::isnan(model.size.width) || std::isnan(model.size.height) ||
                             platform.size.width != model.size.width ||
                             platform.size.height != model.size.height;
    if (sizeChanged) {
        if (model.isRegistered) {
            m_pendingSize = platform.size;
            // Restarts the timer on each change, so dragging a window edge sends the last size
            // after a pause and not every step.
            m_debouncer.start();
        } else {
            // Before registration the size goes out at once and without window data; a pending
            // delayed report is dropped.
            m_debouncer.stop();
            store.dispatch(PageSizeChangeAction{platform.size, std::nullopt, session()});
        }
    } else {
        debugLog("Page size did not change.");
    }

    if (platform.brightness != model.displayBrightness) {
        debugLog("Send new brightness to reducer: ", brightnessName(platform.brightness));
        store.dispatch(PageBrightnessChangeAction{platform.brightness, session()});
    } else {
        debugLog("Page brightness did not change.");
    }

    const PageMediaData& current = store.state().media;
    if (platform.media == current) {
        debugLog("Page media data did not change.");
    } else {
        const long long now = QDateTime::currentMSecsSinceEpoch();
        // A change within the throttle time is not queued. The stored data stays different, so a
        // later `check` finds the change again.
        if (now - m_lastMediaReportMs > kMediaThrottleMs) {
            m_lastMediaReportMs = now;
            debugLog("Send new page media data to reducer: ", platform.media.toJsonText());
            store.dispatch(PageMediaChangeAction{platform.media, session()});
        }
    }
}

void PageMedia::sendDebouncedSize()
{
    debugLog("Send current size to reducer: ", sizeText(m_pendingSize));
    // The area may have left its window while the timer ran. The window data is read now, while
    // the size is the one noted by the last `check` that started the timer.
    QQuickWindow* w = m_area ? m_area->window() : nullptr;
    if (!w)
        return; // no window data: no report for this change
    const WindowMediaData windowData = getWindowMediaData(w);
    m_services.store().dispatch(PageSizeChangeAction{m_pendingSize, windowData, session()});
}

} // namespace zarn
