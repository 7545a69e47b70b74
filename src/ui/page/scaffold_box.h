#pragma once
// The scaffold of views and pagelets: an app bar on top, the body below it, a navigation bar at
// the bottom, a floating action button over the body, start and end drawers that slide in over
// a scrim, and an overlay above everything (the loading page). Paints its background colour,
// unless the item beneath paints it for it (a navigator under its settled top page).

#include <QtCore/QPointer>
#include <QtGui/QColor>

#include "decode/fab_location.h"
#include "ui/layout/render_box.h"

class QVariantAnimation;

namespace zarn {

class ScrimItem;

class ScaffoldBox : public layout::RenderBox {
    Q_OBJECT
public:
    static constexpr int kDrawerMs = 250;

    explicit ScaffoldBox(QQuickItem* parent = nullptr);
    ~ScaffoldBox() override;

    // Slots; null empties one. The boxes are not owned.
    void setAppBar(layout::RenderBox* box);
    void setBody(layout::RenderBox* box);
    void setBottomBar(layout::RenderBox* box);
    void setBottomSheet(layout::RenderBox* box);
    // The button goes where `location` says (parseFloatingActionButtonLocation); a standard
    // location keeps it inside the scaffold, a custom one is placed as given.
    void setFloatingActionButton(layout::RenderBox* box,
                                 FloatingActionButtonLocation location = {});
    const FloatingActionButtonLocation& floatingActionButtonLocation() const
    {
        return m_fabLocation;
    }
    // The place the scaffold gives its floating action button, in its own coordinates, as of its
    // last layout; empty without a button or before a layout.
    QRectF floatingActionButtonRect() const { return m_fabRect; }
    // Lends the floating action button out (a shared-element flight): the scaffold goes on
    // laying it out and working out its place, but leaves its parent item and position to the
    // borrower until it is handed back or the slot gets another box. Returns the button or null.
    layout::RenderBox* lendFloatingActionButton();
    // Takes a lent button back to its place; nothing when none is lent.
    void returnFloatingActionButton();
    bool isFloatingActionButtonLent() const { return m_fabLent; }
    void setDrawer(layout::RenderBox* box);
    void setEndDrawer(layout::RenderBox* box);
    void setOverlay(layout::RenderBox* box);
    void setBackground(QColor color);
    QColor background() const { return m_background; }
    // The item right beneath paints this scaffold's background over exactly its rectangle, with
    // nothing between the two: the scaffold paints none itself. The pixels are the same; the
    // background node then outlives the scaffold, so that replacing a page whose content is many
    // small boxes does not also make a new window-sized node in the same frame (the software
    // scene graph's dirty-region work for that grows with the square of the number of boxes).
    void setBackgroundPaintedBelow(bool below);
    bool isBackgroundPaintedBelow() const { return m_backgroundBelow; }
    void setScrimColor(QColor color);
    // Right to left, the start drawer and start-side buttons sit on the right.
    void setRightToLeft(bool rightToLeft);

    bool isDrawerOpen() const { return m_drawer.open; }
    bool isEndDrawerOpen() const { return m_endDrawer.open; }
    void openDrawer() { setDrawerOpen(m_drawer, true); }
    void closeDrawer() { setDrawerOpen(m_drawer, false); }
    void openEndDrawer() { setDrawerOpen(m_endDrawer, true); }
    void closeEndDrawer() { setDrawerOpen(m_endDrawer, false); }

    layout::RenderBox* appBar() const { return m_appBar; }
    layout::RenderBox* body() const { return m_body; }
    layout::RenderBox* bottomBar() const { return m_bottomBar; }
    layout::RenderBox* floatingActionButton() const { return m_fab; }
    layout::RenderBox* drawer() const { return m_drawer.box; }
    layout::RenderBox* endDrawer() const { return m_endDrawer.box; }
    layout::RenderBox* overlay() const { return m_overlay; }

signals:
    // A drawer opened or closed (by the user or by a call above).
    void drawerChanged(bool opened);
    void endDrawerChanged(bool opened);
    void backgroundChanged();

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct DrawerSlot {
        QPointer<layout::RenderBox> box;
        bool open = false;
        qreal position = 0; // 0 closed, 1 open
        QVariantAnimation* animation = nullptr;
        bool end = false;
    };
    void setSlot(QPointer<layout::RenderBox>& slot, layout::RenderBox* box);
    void setDrawerSlot(DrawerSlot& slot, layout::RenderBox* box);
    void setDrawerOpen(DrawerSlot& slot, bool open);
    void restack();
    void closeByUser();

    QPointer<layout::RenderBox> m_appBar, m_body, m_bottomBar, m_bottomSheet, m_fab, m_overlay;
    FloatingActionButtonLocation m_fabLocation;
    QRectF m_fabRect;
    bool m_fabLent = false;
    DrawerSlot m_drawer, m_endDrawer;
    ScrimItem* m_scrim = nullptr;
    QColor m_background = Qt::transparent;
    QColor m_scrimColor = QColor(0, 0, 0, 138);
    bool m_rightToLeft = false;
    bool m_backgroundBelow = false;
};

} // namespace zarn
