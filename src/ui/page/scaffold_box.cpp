/*
 * Lays out, stacks and paints a frame whose parts are boxes owned elsewhere. Setters put a box in
 * a slot, restack the children and ask for a layout; performLayout starts with the app bar and
 * bottom bar, because they fix the room left for the body and sheet. Drawers run on one number,
 * position: setDrawerOpen animates it between 0 and 1, each step asks for a layout, and that
 * layout derives the drawer's offset and the scrim's opacity from it. While the button is lent
 * out, its place is still computed but not applied.
 */
#include "ui/page/scaffold_box.h"

#include <algorithm>

#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtQuick/QSGSimpleRectNode>


namespace zarn {

namespace {

// The room a drawer leaves open beside it, and its largest width (Material 3 drawer width).
constexpr qreal kDrawerEdgeGap = 56;
constexpr qreal kDrawerMaxWidth = 360;

// Without a bottom bar to sit on, a docked or contained button floats at the same place across.
FabLocationKind withoutBottomBar(FabLocationKind kind)
{
    using K = FabLocationKind;
    switch (kind) {
    case K::centerDocked: return K::centerFloat;
    case K::endDocked:
    case K::endContained: return K::endFloat;
    case K::startDocked: return K::startFloat;
    case K::miniCenterDocked: return K::miniCenterFloat;
    case K::miniStartDocked: return K::miniStartFloat;
    // Kinds that do not depend on a bottom bar, custom included, pass through unchanged.
    default: return kind;
    }
}

// performLayout asks this after withoutBottomBar has run, so it is true only when there is a
// bottom bar to sit in.
bool contained(FabLocationKind kind)
{
    return kind == FabLocationKind::endContained;
}

} // namespace

// The dimmed layer behind an open drawer; a press on it closes the drawer.
class ScrimItem : public QQuickItem {
public:
    explicit ScrimItem(ScaffoldBox* scaffold, std::function<void()> onPress)
        : QQuickItem(scaffold), m_onPress(std::move(onPress))
    {
        setFlag(ItemHasContents);
        setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
        // Hidden until performLayout finds a drawer with a position above 0; a hidden item takes
        // no presses, so the body stays usable.
        setVisible(false);
    }
    void setColor(QColor color)
    {
        m_color = color;
        update();
    }

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData*) override
    {
        auto* rect = static_cast<QSGSimpleRectNode*>(node);
        // The scene graph hands back the node returned last time, or null on the first paint, so
        // one node is reused.
        if (!rect)
            rect = new QSGSimpleRectNode();
        rect->setRect(boundingRect());
        rect->setColor(m_color);
        return rect;
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // An accepted press stops here instead of going on to the body under the scrim.
        event->accept();
        if (m_onPress)
            m_onPress();
    }

private:
    std::function<void()> m_onPress;
    QColor m_color;
};

ScaffoldBox::ScaffoldBox(QQuickItem* parent) : layout::RenderBox(parent)
{
    // Without this flag Qt Quick would not call updatePaintNode and the background would not be
    // drawn.
    setFlag(ItemHasContents);
    // The only difference between the two slots; performLayout reads it to choose the side.
    m_endDrawer.end = true;
    m_scrim = new ScrimItem(this, [this] { closeByUser(); });
}

ScaffoldBox::~ScaffoldBox()
{
    for (DrawerSlot* slot : {&m_drawer, &m_endDrawer})
        if (slot->animation)
            slot->animation->stop();
    // Slot boxes belong to their hosts: detach them so that deleting this item leaves them.
    for (QQuickItem* child : childItems())
        if (child != m_scrim)
            child->setParentItem(nullptr);
}

// Shared by the slots other than the drawers. The new box is stored before the old one is judged,
// so the check below sees the slots as they will be.
void ScaffoldBox::setSlot(QPointer<layout::RenderBox>& slot, layout::RenderBox* box)
{
    if (slot == box)
        return;
    layout::RenderBox* old = slot;
    slot = box;
    // A box may move between slots: after setOverlay(b), a setBody(nullptr) that empties b's
    // former slot must not detach it, since the overlay still holds it. The parent test below
    // likewise leaves alone a box that has since gone to another item, such as a lent button.
    const bool stillUsed = old && (old == m_appBar || old == m_body || old == m_bottomBar ||
                                   old == m_bottomSheet || old == m_fab || old == m_overlay ||
                                   old == m_drawer.box || old == m_endDrawer.box);
    if (old && !stillUsed && old->parentItem() == this)
        old->setParentItem(nullptr);
    if (box)
        box->setParentItem(this);
    restack();
    markNeedsLayout();
}

void ScaffoldBox::setAppBar(layout::RenderBox* box) { setSlot(m_appBar, box); }
void ScaffoldBox::setBody(layout::RenderBox* box) { setSlot(m_body, box); }
void ScaffoldBox::setBottomBar(layout::RenderBox* box) { setSlot(m_bottomBar, box); }
void ScaffoldBox::setBottomSheet(layout::RenderBox* box) { setSlot(m_bottomSheet, box); }
void ScaffoldBox::setOverlay(layout::RenderBox* box) { setSlot(m_overlay, box); }

void ScaffoldBox::setFloatingActionButton(layout::RenderBox* box,
                                          FloatingActionButtonLocation location)
{
    if (!(location == m_fabLocation)) {
        m_fabLocation = location;
        markNeedsLayout();
    }
    if (box != m_fab) {
        // A lent button that is replaced stays with its borrower, which lets it go.
        m_fabLent = false;
        // Cleared now rather than at the next layout, so floatingActionButtonRect() is empty as
        // soon as the button is gone.
        if (!box)
            m_fabRect = {};
    }
    setSlot(m_fab, box);
}

layout::RenderBox* ScaffoldBox::lendFloatingActionButton()
{
    // With an empty slot nothing counts as lent, and a later return does nothing.
    m_fabLent = m_fab != nullptr;
    return m_fab;
}

void ScaffoldBox::returnFloatingActionButton()
{
    if (!m_fabLent)
        return;
    m_fabLent = false;
    // The slot is a QPointer, so it is null if the button was deleted while on loan.
    if (!m_fab)
        return;
    m_fab->setParentItem(this);
    // A reparented item lands on top of its siblings; restacking puts the button back under the
    // scrim, drawers and overlay.
    restack();
    // Back at its own size and place at once, as the scaffold's next layout keeps it.
    m_fab->layout({0, width(), 0, height()});
    if (!m_fabRect.isEmpty())
        m_fab->setPosition(m_fabRect.topLeft());
    markNeedsLayout();
}

void ScaffoldBox::setDrawerSlot(DrawerSlot& slot, layout::RenderBox* box)
{
    if (slot.box == box)
        return;
    if (slot.box && slot.box->parentItem() == this)
        slot.box->setParentItem(nullptr);
    slot.box = box;
    if (box) {
        box->setParentItem(this);
        // A box put into a closed slot is hidden at once; one that replaces a drawer in mid-slide
        // stays visible.
        box->setVisible(slot.position > 0);
    } else if (slot.open) {
        // A drawer that goes away closes without a report.
        slot.open = false;
        slot.position = 0;
    }
    restack();
    markNeedsLayout();
}

void ScaffoldBox::setDrawer(layout::RenderBox* box) { setDrawerSlot(m_drawer, box); }
void ScaffoldBox::setEndDrawer(layout::RenderBox* box) { setDrawerSlot(m_endDrawer, box); }

void ScaffoldBox::setBackground(QColor color)
{
    if (color == m_background)
        return;
    m_background = color;
    update();
    emit backgroundChanged();
}

void ScaffoldBox::setBackgroundPaintedBelow(bool below)
{
    if (below == m_backgroundBelow)
        return;
    m_backgroundBelow = below;
    update();
}

void ScaffoldBox::setScrimColor(QColor color)
{
    m_scrimColor = color;
    m_scrim->setColor(color);
}

void ScaffoldBox::setRightToLeft(bool rightToLeft)
{
    if (rightToLeft == m_rightToLeft)
        return;
    m_rightToLeft = rightToLeft;
    markNeedsLayout();
}

void ScaffoldBox::restack()
{
    // Painting order: body, bottom sheet, bottom bar, app bar, button, scrim, drawers, overlay.
    QQuickItem* previous = nullptr;
    auto place = [&](QQuickItem* item) {
        // stackAfter works only between siblings, so empty slots and a button parented to its
        // borrower are skipped, and the next item stacks after the last one placed.
        if (!item || item->parentItem() != this)
            return;
        if (previous)
            item->stackAfter(previous);
        previous = item;
    };
    place(m_body);
    place(m_bottomSheet);
    place(m_bottomBar);
    place(m_appBar);
    place(m_fab);
    place(m_scrim);
    place(m_drawer.box);
    place(m_endDrawer.box);
    place(m_overlay);
}

// Starts the slide and reports the new state at once, not when the slide ends. A slot without a
// box, or one already in the wanted state, does nothing and sends no signal.
void ScaffoldBox::setDrawerOpen(DrawerSlot& slot, bool open)
{
    if (!slot.box || slot.open == open)
        return;
    slot.open = open;
    // Focus on the scaffold lets Escape reach keyPressEvent.
    if (open)
        setFocus(true);
    if (slot.animation) {
        slot.animation->stop();
        slot.animation->deleteLater();
    }
    auto* animation = new QVariantAnimation(this);
    // Starting from the current position avoids a jump when the direction is reversed: a drawer
    // closed at 0.4 slides from 0.4 to 0, still over the full duration.
    animation->setStartValue(slot.position);
    animation->setEndValue(open ? 1.0 : 0.0);
    animation->setDuration(kDrawerMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    DrawerSlot* target = &slot;
    connect(animation, &QVariantAnimation::valueChanged, this, [this, target](const QVariant& v) {
        target->position = v.toReal();
        markNeedsLayout();
    });
    connect(animation, &QVariantAnimation::finished, this, [this, target, animation] {
        // Only the slot's current animation clears the pointer, so an older one cannot make the
        // slot forget its successor.
        if (target->animation == animation)
            target->animation = nullptr;
        animation->deleteLater();
        markNeedsLayout();
    });
    slot.animation = animation;
    animation->start();
    if (&slot == &m_drawer)
        emit drawerChanged(open);
    else
        emit endDrawerChanged(open);
}

// Calls both, as setDrawerOpen ignores a drawer that is already closed; only an open one reports.
void ScaffoldBox::closeByUser()
{
    closeDrawer();
    closeEndDrawer();
}

void ScaffoldBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && (m_drawer.open || m_endDrawer.open)) {
        closeByUser();
        event->accept();
        return;
    }
    // An ignored key goes on to the parent item, so Escape keeps its outer meaning while no drawer
    // is open.
    event->ignore();
}

QSizeF ScaffoldBox::performLayout(const layout::BoxConstraints& constraints)
{
    // An unbounded direction falls back to its minimum, since there is no finite maximum to fill.
    const QSizeF size(constraints.hasBoundedWidth() ? constraints.maxW : constraints.minW,
                      constraints.hasBoundedHeight() ? constraints.maxH : constraints.minH);
    const qreal w = size.width();
    const qreal h = size.height();

    qreal top = 0;
    if (m_appBar) {
        const QSizeF s = m_appBar->layout({w, w, 0, h});
        m_appBar->setPosition({0, 0});
        top = s.height();
    }
    qreal bottom = h;
    if (m_bottomBar) {
        const QSizeF s = m_bottomBar->layout({w, w, 0, std::max<qreal>(0, h - top)});
        bottom = h - s.height();
        m_bottomBar->setPosition({0, bottom});
    }
    if (m_body) {
        // The body gets exactly what the bars leave: with h 600, an app bar of 56 and a bottom bar
        // of 80, it is 464 high at y 56. The clamp keeps the height from going negative when the
        // bars use up everything.
        m_body->layout(layout::BoxConstraints::tight({w, std::max<qreal>(0, bottom - top)}));
        m_body->setPosition({0, top});
    }
    qreal sheetTop = bottom;
    if (m_bottomSheet) {
        // The sheet lies over the lower part of the body, which keeps its height; only the
        // button's place depends on sheetTop.
        const QSizeF s = m_bottomSheet->layout({0, w, 0, std::max<qreal>(0, bottom - top)});
        sheetTop = bottom - s.height();
        m_bottomSheet->setPosition({(w - s.width()) / 2, sheetTop});
    }
    if (m_fab) {
        const QSizeF s = m_fab->layout({0, w, 0, h});
        FloatingActionButtonLocation location = m_fabLocation;
        if (!m_bottomBar)
            location.kind = withoutBottomBar(location.kind);
        // Floating and docked buttons stay clear of (or sit on) a bottom sheet as on a bar;
        // a contained one sits inside the bar itself.
        const qreal barTop = contained(location.kind) ? bottom : std::min(sheetTop, bottom);
        FabLayoutInput input;
        input.area = {w, h};
        input.button = {s.width(), s.height()};
        input.topBarHeight = top;
        // With h 600, a bar of 80 and a sheet of 100 above it, a floating button sees 180 here and
        // a contained one 80.
        input.bottomBarHeight = h - barTop;
        input.rightToLeft = m_rightToLeft;
        const Offset at = fabTopLeft(location, input);
        qreal x = at.x, y = at.y;
        if (location.kind != FabLocationKind::custom) {
            // A standard place never pushes the button out of the scaffold (a top place without
            // an app bar, a scaffold smaller than the button).
            x = std::clamp<qreal>(x, 0, std::max<qreal>(0, w - s.width()));
            y = std::clamp<qreal>(y, 0, std::max<qreal>(0, h - s.height()));
        }
        // Kept up to date even while the button is lent, so returnFloatingActionButton can put it
        // straight back.
        m_fabRect = QRectF(x, y, s.width(), s.height());
        if (!m_fabLent)
            m_fab->setPosition({x, y});
    } else {
        m_fabRect = {};
    }

    // Tests position, not open, so that scrim and drawer stay visible until a closing slide
    // reaches 0.
    const bool anyDrawer = m_drawer.position > 0 || m_endDrawer.position > 0;
    m_scrim->setVisible(anyDrawer);
    m_scrim->setPosition({0, 0});
    m_scrim->setSize(size);
    m_scrim->setColor(m_scrimColor);
    m_scrim->setOpacity(std::max(m_drawer.position, m_endDrawer.position));
    for (DrawerSlot* slot : {&m_drawer, &m_endDrawer}) {
        if (!slot->box)
            continue;
        const bool shown = slot->position > 0;
        slot->box->setVisible(shown);
        if (!shown)
            continue;
        // A scaffold 400 wide allows 344, one 800 wide is capped at 360, and one narrower than the
        // gap gives 0.
        const qreal maxWidth = std::clamp<qreal>(w - kDrawerEdgeGap, 0, kDrawerMaxWidth);
        const QSizeF s = slot->box->layout({0, maxWidth, h, h});
        // The end drawer is on the right when reading left to right and the start drawer when
        // reading right to left.
        const bool onRight = slot->end != m_rightToLeft;
        // For a drawer 360 wide in a scaffold of 800, position 0.5 gives x 620 on the right or
        // -180 on the left; position 1 gives 440 or 0.
        const qreal x = onRight ? w - s.width() * slot->position
                                : -s.width() * (1 - slot->position);
        slot->box->setPosition({x, 0});
    }
    if (m_overlay) {
        m_overlay->layout(layout::BoxConstraints::tight(size));
        m_overlay->setPosition({0, 0});
    }
    update();
    return constraints.constrain(size);
}

QSGNode* ScaffoldBox::updatePaintNode(QSGNode* node, UpdatePaintNodeData*)
{
    // Returning null tells the scene graph there is no node any more, so the old one is deleted
    // here first; a later paint with a visible background makes a new one.
    if (m_background.alpha() == 0 || m_backgroundBelow) {
        delete node;
        return nullptr;
    }
    auto* rect = static_cast<QSGSimpleRectNode*>(node);
    if (!rect)
        rect = new QSGSimpleRectNode();
    rect->setRect(boundingRect());
    rect->setColor(m_background);
    return rect;
}

} // namespace zarn
