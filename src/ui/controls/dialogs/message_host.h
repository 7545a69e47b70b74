#pragma once
// The page's message host: snack bars at the bottom of the window and banners at its top, above
// the page and below the modal routes. One per window.
//
// Snack bars queue: the first shows, slides in and, once fully in, reports it is visible and
// starts its time; when the time runs out (or it is hidden) it slides out and the next one
// comes. removeCurrentSnackBar() takes the one showing away at once. A banner shows until it is
// removed; a new one replaces it.
//
//   MessageHost::of(window)->removeCurrentSnackBar();
//   MessageHost::of(window)->showSnackBar({box, placement, 4000, onVisible});

#include <deque>
#include <functional>
#include <limits>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtQuick/QQuickItem>

#include "decode/edge_insets.h"

class QVariantAnimation;

namespace zarn::layout {
class LayoutRoot;
class RenderBox;
}

namespace zarn {

struct MessageRequest {
    // The message's box; it belongs to the caller, the host parents it while it shows.
    layout::RenderBox* box = nullptr;
    // Snack bars: floating ones keep `margin` from the window's edges, or are `width` wide,
    // centred; fixed ones span the window's width at its bottom edge.
    bool floating = false;
    EdgeInsets margin{15, 5, 15, 10};
    std::optional<double> width;
    // Milliseconds it shows once in (snack bars).
    int durationMs = 4000;
    std::function<void()> onVisible;
    // It went (hidden, timed out, removed, replaced), for whatever reason.
    std::function<void()> onGone;
};

class MessagePanel;

class MessageHost : public QQuickItem {
    Q_OBJECT
public:
    static MessageHost* of(QQuickWindow* window);
    static MessageHost* existing(QQuickWindow* window);
    ~MessageHost() override;

    // Queues a snack bar; it shows when those before it are gone.
    void showSnackBar(MessageRequest request);
    // Takes the snack bar showing away at once; the next one comes.
    void removeCurrentSnackBar();
    // Slides the snack bar showing out; the next one comes after.
    void hideCurrentSnackBar();
    // Takes every queued or showing message with this box away at once, without its callbacks
    // (its control is going).
    void forget(const layout::RenderBox* box);

    void showBanner(MessageRequest request);
    void removeCurrentBanner();

    // The box of the snack bar showing (also while it slides in or out), or null.
    layout::RenderBox* currentSnackBar() const;
    layout::RenderBox* currentBanner() const;
    size_t queuedSnackBars() const { return m_queue.size(); }
    bool isAnimating() const;

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    explicit MessageHost(QQuickItem* parent);
    void showNext();
    void dropSnackBar(bool callbacks);
    void place();

    std::deque<MessageRequest> m_queue;
    MessagePanel* m_snack = nullptr;
    MessagePanel* m_banner = nullptr;
};

// One message on screen: its box in a layout root of its own, sliding in from its edge.
class MessagePanel : public QQuickItem {
    Q_OBJECT
public:
    MessagePanel(MessageRequest request, bool top, QQuickItem* parent);
    ~MessagePanel() override;

    const MessageRequest& request() const { return m_request; }
    MessageRequest& request() { return m_request; }
    layout::LayoutRoot* root() const { return m_root; }
    // 0..1, how far in.
    double progress() const { return m_progress; }
    bool isAnimating() const;
    bool isLeaving() const { return m_leaving; }
    void enter(std::function<void()> done);
    void leave(std::function<void()> done);
    void place(QSizeF area);
    void release();
    QTimer& timer() { return m_timer; }

private:
    void animate(double to, int ms, std::function<void()> done);

    MessageRequest m_request;
    bool m_top;
    layout::LayoutRoot* m_root;
    QVariantAnimation* m_motion = nullptr;
    QTimer m_timer;
    double m_progress = 0;
    bool m_leaving = false;
};

} // namespace zarn
