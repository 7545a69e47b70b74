#pragma once
// Modal routes above the page: alert dialogs, bottom sheets and the picker dialogs.
//
// DialogLayer: one per window, above the page and below the menus (a menu opened inside a dialog
// shows over it). It holds a stack of routes, the last on top. Each route covers the window with
// its barrier (the scrim colour), which takes every press and wheel turn, so nothing beneath
// takes pointer input while a route shows; a press on the barrier closes the route when its
// barrier is dismissible. The route's content is placed centred within an inset (a dialog) or at
// the bottom edge (a sheet). Keys: Escape closes the top route when it allows it; Tab and
// Shift+Tab move the focus among the top route's focusable items only, wrapping around. Opening
// a route moves the keyboard focus to the first focusable item inside it (or the route itself),
// closing it gives the focus back to the item that had it before.
//
// A route ends once, for whatever reason (barrier, Escape, a drag down, closed by its owner):
// onEnded runs then, before the closing motion. A route whose owner goes away is forgotten
// without its callback.
//
//   DialogRouteSpec spec;
//   spec.content = surfaceBox;                  // owned by the caller, released when gone
//   spec.onEnded = [this] { send "dismiss" };
//   DialogRoute* route = DialogLayer::of(window)->push(std::move(spec));
//   ...
//   DialogLayer::close(route);                  // runs onEnded, then the closing motion

#include <functional>
#include <limits>

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtQuick/QQuickItem>

#include "core/colors.h"
#include "decode/edge_insets.h"

class QVariantAnimation;

namespace zarn::layout {
class LayoutRoot;
class RenderBox;
}

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn::input {
class PointerRegion;
}

namespace zarn {

enum class RoutePlacement {
    center, // inside the inset, at the alignment (a dialog)
    bottom, // at the bottom edge, centred across, sliding up (a sheet)
};

struct DialogRouteSpec {
    // The route's content; it belongs to the caller. The route parents it while it shows and
    // lets go of it when it is gone (or when the caller takes it back first).
    layout::RenderBox* content = nullptr;
    RoutePlacement placement = RoutePlacement::center;
    // The barrier's colour (transparent: an invisible barrier that still takes input).
    Color barrier = 0x52000000;
    bool barrierDismissible = true;
    bool escapeDismissible = true;
    // Centred routes: the space kept free at the window's edges, and where the content sits in
    // what remains: -1 (left/top) to 1 (right/bottom).
    EdgeInsets inset{40, 24, 40, 24};
    double alignX = 0, alignY = 0;
    // Limits of the content's size; a bottom route's height is also at most `maxHeightFactor`
    // of the window's.
    double minWidth = 0, maxWidth = std::numeric_limits<double>::infinity();
    double minHeight = 0, maxHeight = std::numeric_limits<double>::infinity();
    double maxHeightFactor = 1;
    // Opening and closing motion in milliseconds (0: at once).
    int openMs = 0, closeMs = 0;
    // Bottom routes: a drag on the content moves it down; released far or fast enough it ends
    // the route.
    bool enableDrag = false;
    // What a screen reader calls the route's dialog.
    QString accessibleName;
    // The item that takes the keyboard focus when the route opens (absent: the first item Tab
    // reaches inside it).
    QPointer<QQuickItem> initialFocus;
    std::function<void()> onEnded;
};

class DialogRoute : public QQuickItem {
    Q_OBJECT
public:
    ~DialogRoute() override;

    const DialogRouteSpec& spec() const { return m_spec; }
    // Takes a new look and behaviour (the owner was built again); the content may change.
    void update(DialogRouteSpec spec);
    // The item the content sits in.
    layout::LayoutRoot* panel() const { return m_panel; }
    paint::DecoratedBoxItem* barrierItem() const { return m_barrier; }
    // Whether the route has ended (it may still be running its closing motion).
    bool hasEnded() const { return m_ended; }
    // 0..1: how far the route has come in; 1 once the opening motion is over.
    double progress() const { return m_progress; }
    bool isAnimating() const;
    // How far a drag has moved a bottom route's content down.
    double dragOffset() const { return m_drag; }

    bool contains(const QPointF& point) const override;

signals:
    void opened();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class DialogLayer;
    DialogRoute(DialogRouteSpec spec, QQuickItem* parent);
    void place();
    void setProgress(double progress);
    void animateTo(double target, int ms, std::function<void()> done);
    void dragEnded(double velocity);
    // Detaches the content from the panel (it goes back to its owner).
    void releaseContent();

    DialogRouteSpec m_spec;
    paint::DecoratedBoxItem* m_barrier;
    input::PointerRegion* m_barrierRegion;
    layout::LayoutRoot* m_panel;
    input::PointerRegion* m_panelRegion;
    QPointer<layout::RenderBox> m_content;
    QPointer<QQuickItem> m_restoreFocus;
    QVariantAnimation* m_motion = nullptr;
    double m_progress = 0;
    double m_drag = 0;
    bool m_ended = false;
};

class DialogLayer : public QQuickItem {
    Q_OBJECT
public:
    // The layer of `window`, made on first use.
    static DialogLayer* of(QQuickWindow* window);
    static DialogLayer* existing(QQuickWindow* window);
    ~DialogLayer() override;

    // Opens a route on top of the others, with its opening motion.
    DialogRoute* push(DialogRouteSpec spec);
    // Ends `route` (its onEnded runs once) and takes it away after its closing motion. Nothing
    // for a route that already ended or is gone.
    static void close(DialogRoute* route);
    // Takes `route` away at once without its callback (its owner is going).
    static void forget(DialogRoute* route);

    // The routes that have not ended, bottom first.
    std::vector<DialogRoute*> routes() const;
    DialogRoute* top() const;
    bool isAnimating() const;

    bool contains(const QPointF& point) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    explicit DialogLayer(QQuickItem* parent);
    friend class DialogRoute;
    void end(DialogRoute* route, bool callback);
    void remove(DialogRoute* route);
    // Moves the focus to the next (+1) or previous (-1) focusable item of the top route.
    void cycleFocus(int step);
    void updateFilter();

    std::vector<DialogRoute*> m_routes; // every route still shown, ended ones too
};

// Items under `root` that Tab reaches, in tree order.
std::vector<QQuickItem*> tabItemsIn(QQuickItem* root);

} // namespace zarn
