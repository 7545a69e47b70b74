#pragma once
// The navigator of the page: a stack of pages, one per view, the last on top. Changes after the
// first set of pages are animated: a page added on top is pushed with its page transition (zoom,
// fade upwards, open upwards, the iOS-style slide, or none), a removed top page is popped with
// its transition run backwards, full-screen dialogs slide up from the bottom.
//
// While no transition runs and the top page is a scaffold that fills the navigator untouched,
// the navigator paints that scaffold's background beneath it in its stead: one background node
// that stays when the top page is replaced by another of the same background.
//
// A floating action button shown by both views of a transition under the same tag flies from
// the old view's place to the new one's over the transition, above both (HeroFlight).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QPointer>
#include <QtGui/QColor>

#include "theme/page_transitions.h"
#include "ui/layout/render_box.h"

class QQuickWindow;
class QVariantAnimation;

namespace zarn {

class HeroFlight;
class ScaffoldBox;

// One navigator page: its key (the view's route or id; empty for the placeholder page), its
// content and how it enters and leaves. The content belongs to the page's owner, which may
// delete it before the navigator hears of the new set; the pointer clears itself then.
struct AnimatedTransitionPage {
    std::string key;
    QPointer<layout::RenderBox> child;
    // With fadeTransition, or a duration of zero, the page shows without a transition.
    bool fadeTransition = false;
    int durationMs = 0;
    bool fullscreenDialog = false;
    // How the page enters and leaves; none shows and removes it at once.
    PageTransition transition = PageTransition::zoom;
};

class NavigatorBox : public layout::RenderBox {
    Q_OBJECT
public:
    static constexpr int kTransitionMs = 300;

    explicit NavigatorBox(QQuickItem* parent = nullptr);
    ~NavigatorBox() override;

    // Asked with the key of the top page when the navigator is asked to pop it; true lets the
    // page go. The page's handler always refuses: the Python side removes views itself.
    using PopHandler = std::function<bool(const std::string& key)>;
    void setPopHandler(PopHandler handler) { m_popHandler = std::move(handler); }
    // Called when a popped page has finished leaving; its content may be released then.
    using PageGoneHandler = std::function<void(const std::string& key)>;
    void setPageGoneHandler(PageGoneHandler handler) { m_pageGone = std::move(handler); }

    void setPages(const std::vector<AnimatedTransitionPage>& pages);
    const std::vector<AnimatedTransitionPage>& pages() const { return m_pages; }
    // Keys of pages still leaving the screen; the owner keeps their content alive until gone.
    std::vector<std::string> leavingKeys() const;

    // Asks the pop handler about the top page (a back button, the mouse's back button).
    // Returns whether a page was there to ask about.
    bool maybePop();
    // True while a push or pop animation runs.
    bool isAnimating() const;
    // The shared-element flight of the running transition (not flying when there is none).
    HeroFlight& heroFlight() const { return *m_hero; }

    // The navigator around `item`, or null.
    static NavigatorBox* of(QQuickItem* item);

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void mousePressEvent(QMouseEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    // The keyboard's Back key, wherever the focus is in the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Leaving {
        AnimatedTransitionPage page;
        QVariantAnimation* animation = nullptr;
        QPointer<layout::RenderBox> box;
        // The page the leaving one uncovers, posed by the same transition.
        QPointer<layout::RenderBox> revealed;
    };
    void startPush(const AnimatedTransitionPage& page, layout::RenderBox* below);
    void startPop(const AnimatedTransitionPage& page, layout::RenderBox* revealed);
    void applyVisibility();
    void finishLeaving(const std::string& key);
    // Lands the flight unless both of its views are still pages or leaving.
    void keepFlightOnStage();
    // Lands the button in the air, if any, and forgets the transition it followed.
    void landFlight();
    static void resetLook(QQuickItem* item);
    // Takes over the background of the top page's scaffold, or hands it back.
    // `navigatorSize` is the size the navigator has or is about to take.
    void updateBackdrop(QSizeF navigatorSize);

    std::vector<AnimatedTransitionPage> m_pages;
    std::vector<Leaving> m_leaving;
    QVariantAnimation* m_entering = nullptr;
    QPointer<layout::RenderBox> m_enteringBox;
    QPointer<layout::RenderBox> m_belowBox;
    PopHandler m_popHandler;
    PageGoneHandler m_pageGone;
    bool m_firstSet = true;
    // The scaffold whose background the navigator paints, and that colour.
    QPointer<ScaffoldBox> m_backdrop;
    QColor m_backdropColor = Qt::transparent;
    std::unique_ptr<HeroFlight> m_hero;
    QPointer<QQuickWindow> m_keyWindow;
    // The transition the flight follows.
    QVariantAnimation* m_heroDriver = nullptr;
};

} // namespace zarn
