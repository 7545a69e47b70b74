/*
 * Lets the user reorder a list by dragging an item's handle, by long-pressing the item, or with
 * Ctrl and an arrow key on the handle. Items other than header and footer are mounted inside a box
 * that adds the handle and can be shifted along the axis. A drag runs through startDrag, moveDrag
 * and endDrag, which share m_drag, while a timer scrolls near the viewport edges. Drags and keys
 * both finish in reorder, which keeps the new order locally, rebuilds and then tells the backend.
 * That local order applies until the control's child ids change.
 */
#include "ui/controls/lists/reorderable_list_view_control.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QAccessible>
#include <QtGui/QKeyEvent>

#include <nlohmann/json.hpp>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/box_decoration.h"
#include "decode/icons.h"
#include "ui/controls/layout/scrollable_control.h"
#include "ui/controls/text/icon_box.h"
#include "ui/host/control_host.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

constexpr qreal kHandleSize = 24;
constexpr qreal kHandlePadding = 8;
// The band along each edge of the viewport where a drag scrolls the list.
constexpr qreal kEdgeBand = 48;
constexpr int kScrollTickMs = 16;
constexpr qreal kDropLineThickness = 2;
constexpr double kLiftedElevation = 6;

// Ctrl+Up / Ctrl+Down (Left / Right for a horizontal list) on a handle: -1 or 1, else 0.
class HandleKeys : public QObject {
public:
    HandleKeys(QObject* parent, std::function<void(int)> move) : QObject(parent), m_move(std::move(move)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & Qt::ControlModifier))
            return false;
        // Both pairs of arrows work on either axis, and extra modifiers such as Shift don't
        // prevent a match.
        int step = 0;
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left)
            step = -1;
        else if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right)
            step = 1;
        if (!step)
            return false;
        m_move(step);
        // Returning true consumes the key, so the handle doesn't process it as well.
        return true;
    }

private:
    std::function<void(int)> m_move;
};

} // namespace

// The content, surface and handle sit in m_body rather than directly in the item, so a drag can
// shift them together while the item itself keeps its place in the list.
ReorderItemBox::ReorderItemBox(layout::Axis axis, QQuickItem* parent)
    : layout::RenderBox(parent), m_axis(axis), m_body(new QQuickItem(this)),
      m_surface(new paint::DecoratedBoxItem(m_body)), m_handle(new IconBox(m_body)),
      m_handleStates(new look::InteractionStates(m_handle))
{
    input::setHitMode(m_surface, input::HitMode::transparent);
    m_handle->setIcon(parseIcon("drag_handle"));
    m_handle->setIconSize(kHandleSize);
    // The content joins m_body later with the default z of 0 and would otherwise be stacked over
    // the handle.
    m_handle->setZ(1);
    m_handleStates->setCursor(Qt::OpenHandCursor);
    look::setAccessible(m_handle, QAccessible::Button, QStringLiteral("Reorder"));
}

ReorderItemBox::~ReorderItemBox()
{
    // Content that has since been given another parent is left where it is.
    if (m_content && m_content->parentItem() == m_body)
        m_content->setParentItem(nullptr);
}

void ReorderItemBox::setContent(layout::RenderBox* content)
{
    if (content == m_content)
        return;
    if (m_content && m_content->parentItem() == m_body)
        m_content->setParentItem(nullptr);
    m_content = content;
    if (content)
        content->setParentItem(m_body);
    markNeedsLayout();
}

// Moves only the body along the axis. The item's own position must stay untouched, because
// moveDrag measures the gaps from it, the dragged item's old place included.
void ReorderItemBox::setDragOffset(qreal offset, bool lifted, std::optional<Color> surface)
{
    m_offset = offset;
    m_body->setPosition(m_axis == layout::Axis::Vertical ? QPointF(0, offset) : QPointF(offset, 0));
    // Above the neighbours at 0, yet below the drop line at 11.
    setZ(lifted ? 10 : 0);
    if (lifted && surface) {
        BoxDecoration raised;
        raised.color = *surface;
        raised.shadows = look::elevationShadows(kLiftedElevation, 0xFF000000);
        m_surface->setDecoration(raised);
    } else {
        m_surface->setDecoration(std::nullopt);
    }
}

QSizeF ReorderItemBox::performLayout(const layout::BoxConstraints& constraints)
{
    const bool vertical = m_axis == layout::Axis::Vertical;
    // The handle takes 24 + 2 * 8 = 40 pixels, so a vertical item offered a width of 360 leaves
    // 320 for its content.
    const qreal handle = kHandleSize + 2 * kHandlePadding;
    m_handle->layout(layout::BoxConstraints::tight({kHandleSize, kHandleSize}));
    QSizeF content(0, 0);
    if (m_content) {
        // The handle takes its room across the axis at the end of the item.
        layout::BoxConstraints inner = constraints;
        if (vertical) {
            // The clamp to 0 keeps the limits valid when the item is offered less room than the
            // handle needs; an infinite maximum stays infinite.
            inner.minW = std::max<qreal>(0, constraints.minW - handle);
            inner.maxW = std::max<qreal>(0, constraints.maxW - handle);
        } else {
            inner.minH = std::max<qreal>(0, constraints.minH - handle);
            inner.maxH = std::max<qreal>(0, constraints.maxH - handle);
        }
        content = m_content->layout(inner);
        m_content->setPosition({0, 0});
    }
    // Along the axis the item is at least as long as the handle: content 20 high still gives an
    // item 40 high, unless the constraints say otherwise.
    const QSizeF size = constraints.constrain(
        vertical ? QSizeF(content.width() + handle, std::max(content.height(), handle))
                 : QSizeF(std::max(content.width(), handle), content.height() + handle));
    if (vertical)
        m_handle->setPosition({size.width() - kHandlePadding - kHandleSize,
                               (size.height() - kHandleSize) / 2});
    else
        m_handle->setPosition({(size.width() - kHandleSize) / 2,
                               size.height() - kHandlePadding - kHandleSize});
    m_body->setSize(size);
    m_surface->setSize(size);
    return size;
}

// ---------------------------------------------------------------------------------------------

ReorderableListViewControl::ReorderableListViewControl(ControlHost& host)
    : LazyListControl(host, "ReorderableListView")
{
    m_scrollTimer.setInterval(kScrollTickMs);
    // No context object is needed: the connection ends with the timer, which is a member, so the
    // lambda can't outlive the control.
    QObject::connect(&m_scrollTimer, &QTimer::timeout, [this] { autoScroll(); });
}

ReorderableListViewControl::~ReorderableListViewControl()
{
    m_scrollTimer.stop();
    m_drag.reset();
    m_boxes.clear();
    // The line is a child item of the list box and is deleted here, before the base class goes; it
    // is null if no drag ever began.
    delete m_dropLine;
}

bool ReorderableListViewControl::vertical() const
{
    return m_axis == layout::Axis::Vertical;
}

qreal ReorderableListViewControl::along(QPointF point) const
{
    return vertical() ? point.y() : point.x();
}

QQuickItem* ReorderableListViewControl::dropLine() const
{
    return m_dropLine && m_dropLine->isVisible() ? m_dropLine : nullptr;
}

ReorderItemBox* ReorderableListViewControl::itemBox(const std::string& id) const
{
    auto it = m_boxes.find(id);
    return it == m_boxes.end() ? nullptr : it->second.get();
}

// Indexes count only the visible items between header and footer, in stored order even when the
// list is reversed. With children header, a, hidden b and c, c has index 1. A header, a footer or
// an unknown key gives -1.
int ReorderableListViewControl::indexOf(const std::string& key) const
{
    const auto it = std::find(m_items.begin(), m_items.end(), key);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

LazyListBox::Settings ReorderableListViewControl::settingsFor(const Control& control,
                                                              const BuildContext&) const
{
    LazyListBox::Settings settings;
    readCommon(control, settings);
    settings.lazy = control.attrBool("buildControlsOnDemand", true);
    settings.startAtEnd = control.attrBool("reverse", false);
    settings.prototype = control.attrBool("firstItemPrototype", false);
    return settings;
}

// Reads the members that build filled rather than the model, because m_items may hold the order of
// a local drop that the model doesn't know yet.
std::vector<std::string> ReorderableListViewControl::itemKeys(const ControlViewModel&) const
{
    std::vector<std::string> keys;
    keys.reserve(m_items.size() + 2);
    if (!m_header.empty())
        keys.push_back(m_header);
    keys.insert(keys.end(), m_items.begin(), m_items.end());
    if (!m_footer.empty())
        keys.push_back(m_footer);
    return keys;
}

void ReorderableListViewControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    // m_theme is never null after this, which startDrag and moveDrag rely on.
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    m_disabled = context.parentDisabled || control.isDisabled();
    m_reversed = control.attrBool("reverse", false);
    m_axis = control.attrBool("horizontal", false) ? layout::Axis::Horizontal : layout::Axis::Vertical;
    const double scalar = control.attrDouble("autoScrollerVelocityScalar", 7);
    // Zero, negative and non-finite speeds fall back to 7, so scrolling can't stall or run
    // backwards.
    m_velocityScalar = std::isfinite(scalar) && scalar > 0 ? scalar : 7;

    m_header.clear();
    m_footer.clear();
    std::vector<std::string> items;
    items.reserve(model.children.size());
    for (const ControlPtr& child : model.children) {
        if (!child->isVisible())
            continue;
        const std::string slot = child->name.value_or(std::string());
        // Only the first visible header and the first visible footer are used; further ones don't
        // become items either.
        if (slot == "header") {
            if (m_header.empty())
                m_header = child->id;
        } else if (slot == "footer") {
            if (m_footer.empty())
                m_footer = child->id;
        } else {
            items.push_back(child->id);
        }
    }
    // The order of the last drop holds until the store brings new children.
    if (!m_localOrder.empty() && control.childIds == m_localBase) {
        std::vector<std::string> kept;
        kept.reserve(m_localOrder.size());
        for (const std::string& id : m_localOrder)
            if (std::find(items.begin(), items.end(), id) != items.end())
                kept.push_back(id);
        // An item hidden since the drop just falls out, but one that became visible has no place
        // in the local order. With a local order of b, a, c, hiding c leaves b, a in use, while
        // showing d gives 3 kept against 4 items and the model's order applies.
        if (kept.size() == items.size())
            items = std::move(kept);
    } else {
        m_localOrder.clear();
        m_localBase.clear();
    }
    m_items = std::move(items);
    // The dragged item is gone, so the drag ends without a drop; this has to look at the new
    // m_items.
    if (m_drag && indexOf(m_drag->key) < 0)
        endDrag(false);
    // The base build comes after the header, items and footer are settled, since itemKeys and
    // mountItem work from them.
    LazyListControl::build(model, context);
    // Boxes that stay mounted got their colour and disabled state when they were made, so a change
    // of theme or state has to be applied to them here.
    for (auto& [key, box] : m_boxes) {
        box->handleStates().setDisabled(m_disabled);
        box->handle()->setColor(QColor::fromRgba(look::withOpacity(
            m_theme->colorScheme.onSurfaceVariant.value_or(0xFF49454F),
            m_disabled ? look::kDisabledContentOpacity : 1.0)));
    }
    look::setAccessible(listBox(), QAccessible::List, QString());
}

layout::RenderBox* ReorderableListViewControl::mountItem(const std::string& key)
{
    layout::RenderBox* content = LazyListControl::mountItem(key);
    // Header and footer get no box, hence no handle, and moveDrag doesn't count them.
    if (key == m_header || key == m_footer)
        return content;
    // A box is wired up once per key; mounting the key again while its box exists only swaps the
    // content.
    auto& slot = m_boxes[key];
    if (!slot) {
        slot = std::make_unique<ReorderItemBox>(m_axis);
        ReorderItemBox* box = slot.get();
        box->handle()->setColor(QColor::fromRgba(look::withOpacity(
            m_theme ? m_theme->colorScheme.onSurfaceVariant.value_or(0xFF49454F) : 0xFF49454F,
            m_disabled ? look::kDisabledContentOpacity : 1.0)));
        box->handleStates().setDisabled(m_disabled);
        // The handle drags at once; the whole item after a long press.
        input::PointerRegion* handle = box->handleStates().region();
        input::DragRecognizer* drag =
            handle->addDrag(vertical() ? input::DragAxis::vertical : input::DragAxis::horizontal);
        drag->onStart = [this, key](const input::PointerEvent& event) { startDrag(key, event.scene); };
        drag->onUpdate = [this](const input::PointerEvent& event) { moveDrag(event.scene); };
        drag->onEnd = [this](QPointF) { endDrag(true); };
        drag->onCancel = [this] { endDrag(false); };
        auto* region = new input::PointerRegion(box);
        input::LongPressRecognizer* hold = region->addLongPress();
        hold->onLongPressStart = [this, key](const input::PointerEvent& event) {
            startDrag(key, event.scene);
        };
        hold->onLongPressMove = [this](const input::PointerEvent& event) { moveDrag(event.scene); };
        hold->onLongPressEnd = [this](const input::PointerEvent&) { endDrag(true); };
        hold->onLongPressCancel = [this] { endDrag(false); };
        box->handle()->installEventFilter(new HandleKeys(box->handle(), [this, key](int step) {
            // The index is looked up at each key press because the item may have moved since it
            // was mounted. Keys are ignored during a drag, which has already noted its old index.
            const int from = indexOf(key);
            if (m_disabled || from < 0 || m_drag)
                return;
            // One place towards the start or the end as the list shows it.
            const int shown = m_reversed ? -step : step;
            // The target is a gap counted before the item is taken out: from 1, a step forward
            // gives 3, which reorder lowers to 2, and a step back gives 0. With 4 items, the last
            // one would give 5 and is refused.
            const int to = shown > 0 ? from + 2 : from - 1;
            if (to < 0 || to > static_cast<int>(m_items.size()))
                return;
            // Keys send the same sequence as a drag: reorder_start, reorder_end, then reorder.
            backend().triggerControlEvent(controlId(), "reorder_start",
                                          nlohmann::ordered_json{{"old", from}}.dump());
            backend().triggerControlEvent(controlId(), "reorder_end",
                                          nlohmann::ordered_json{{"new", to}}.dump());
            reorder(from, to);
        }));
    }
    slot->setContent(content);
    return slot.get();
}

void ReorderableListViewControl::releaseItem(const std::string& key)
{
    if (m_drag && m_drag->key == key)
        return; // the dragged item stays while it is held
    // The box goes first, so its destructor detaches the content before the base class releases
    // the item.
    m_boxes.erase(key);
    LazyListControl::releaseItem(key);
}

void ReorderableListViewControl::startDrag(const std::string& key, QPointF scene)
{
    const int index = indexOf(key);
    // The handle and the long press can both ask for a drag; whichever comes second is refused
    // while one is running.
    if (m_disabled || m_drag || index < 0)
        return;
    // The start point is kept in list coordinates, so that scrolling adds to the drag offset and
    // the item stays under the pointer.
    m_drag = Drag{key, index, listBox()->mapFromScene(scene), scene, index};
    backend().triggerControlEvent(controlId(), "reorder_start",
                                  nlohmann::ordered_json{{"old", index}}.dump());
    if (!m_dropLine) {
        m_dropLine = new paint::DecoratedBoxItem(listBox());
        input::setHitMode(m_dropLine, input::HitMode::transparent);
        m_dropLine->setZ(11);
    }
    BoxDecoration line;
    line.color = m_theme->colorScheme.primary.value_or(0xFF6750A4);
    m_dropLine->setDecoration(line);
    m_scrollTimer.start();
    // Places the lifted item and the drop line at once, without waiting for the pointer to move.
    moveDrag(scene);
}

void ReorderableListViewControl::moveDrag(QPointF scene)
{
    if (!m_drag)
        return;
    m_drag->scene = scene;
    ReorderItemBox* dragged = itemBox(m_drag->key);
    const QPointF inList = listBox()->mapFromScene(scene);
    const qreal pointer = along(inList);
    if (dragged)
        dragged->setDragOffset(pointer - along(m_drag->startInList), true,
                               m_theme->colorScheme.surfaceContainerLow.value_or(0xFFF7F2FA));

    // The gap in the order shown: after every mounted item whose middle lies before the pointer
    // (the dragged one at its old place), before those after it; items not mounted lie wholly
    // before or after the mounted ones.
    const int count = static_cast<int>(m_items.size());
    // With four items of 50 pixels and the pointer at 130, the middles at 25, 75 and 125 lie
    // before it, so the gap is 3 and the line sits at 150.
    int shownGap = -1, firstMounted = count;
    qreal lineAt = 0;
    bool lineSet = false;
    for (const auto& [key, box] : m_boxes) {
        const int index = indexOf(key);
        if (index < 0 || !box->isVisible())
            continue;
        const int shown = m_reversed ? count - 1 - index : index;
        firstMounted = std::min(firstMounted, shown);
        const qreal start = along(box->position());
        const qreal extent = vertical() ? box->height() : box->width();
        // The boxes don't come in list order, so only a later gap may replace the one found so
        // far.
        if (start + extent / 2 < pointer && shown + 1 > shownGap) {
            shownGap = shown + 1;
            lineAt = start + extent;
            lineSet = true;
        }
    }
    if (shownGap < 0) {
        // The pointer is before every mounted middle, so the gap is in front of the first mounted
        // item: 4 if that is shown fifth. With nothing mounted it is 0.
        shownGap = firstMounted == count ? 0 : firstMounted;
        if (const int first = m_reversed ? count - 1 - shownGap : shownGap; first >= 0 && first < count)
            if (ReorderItemBox* box = itemBox(m_items[first])) {
                lineAt = along(box->position());
                lineSet = true;
            }
    }
    // Turns the shown gap back into stored order: in a reversed list of 5, the gap after two shown
    // items is 3, between indexes 2 and 3.
    m_drag->gap = m_reversed ? count - shownGap : shownGap;
    if (lineSet) {
        const qreal cross = vertical() ? listBox()->width() : listBox()->height();
        m_dropLine->setVisible(true);
        if (vertical()) {
            m_dropLine->setPosition({0, lineAt - kDropLineThickness / 2});
            m_dropLine->setSize({cross, kDropLineThickness});
        } else {
            m_dropLine->setPosition({lineAt - kDropLineThickness / 2, 0});
            m_dropLine->setSize({kDropLineThickness, cross});
        }
    }
}

void ReorderableListViewControl::autoScroll()
{
    if (!m_drag)
        return;
    // Runs on each timer tick, since a pointer held still in the edge band sends no moves of its
    // own.
    ScrollViewBox* view = scrollable().scrollView();
    if (!view)
        return;
    const qreal pointer = along(view->mapFromScene(m_drag->scene));
    const qreal extent = view->viewportExtent();
    qreal depth = 0;
    // The depth is signed and at most 48 either way, even with the pointer outside the viewport.
    // At 12 pixels from the start it is -36, which at the default speed scrolls by 7 * -36 / 48 =
    // -5.25 pixels.
    if (pointer < kEdgeBand)
        depth = -(kEdgeBand - std::max<qreal>(pointer, 0));
    else if (pointer > extent - kEdgeBand)
        depth = kEdgeBand - std::max<qreal>(extent - pointer, 0);
    if (depth == 0)
        return;
    // Faster the deeper the pointer is in the band: "autoScrollerVelocityScalar" pixels per
    // frame at its outer edge.
    const qreal step = m_velocityScalar * depth / kEdgeBand;
    const qreal before = view->scrollOffset();
    view->setScrollOffset(before + step);
    // The list has moved under a resting pointer, so the offset and gap are worked out again from
    // the same scene point; at the end of the scroll range nothing changed.
    if (view->scrollOffset() != before)
        moveDrag(m_drag->scene);
}

void ReorderableListViewControl::endDrag(bool drop)
{
    if (!m_drag)
        return;
    const Drag drag = *m_drag;
    // Cleared before anything else runs, so a second end or cancel returns early and the rebuild
    // in reorder finds no drag. The copy keeps the values needed below.
    m_drag.reset();
    m_scrollTimer.stop();
    if (m_dropLine)
        m_dropLine->setVisible(false);
    if (ReorderItemBox* box = itemBox(drag.key))
        box->setDragOffset(0, false);
    // Sent for a cancelled drag too; only a real drop goes on to change the order.
    backend().triggerControlEvent(controlId(), "reorder_end",
                                  nlohmann::ordered_json{{"new", drag.gap}}.dump());
    if (drop)
        reorder(drag.oldIndex, drag.gap);
}

void ReorderableListViewControl::reorder(int from, int to)
{
    debugLog("onReorder: ", from, " -> ", to);
    const int count = static_cast<int>(m_items.size());
    if (from < 0 || from >= count)
        return;
    // The toolkit counts the target before the item leaves its place.
    if (from < to)
        --to;
    to = std::clamp(to, 0, count - 1);
    // Both gaps next to an item mean its own place: for index 2, gap 2 stays 2 and gap 3 is
    // lowered to 2. Neither rebuilds nor sends reorder.
    if (to == from)
        return;
    std::vector<std::string> order = m_items;
    const std::string moved = order[from];
    order.erase(order.begin() + from);
    // Moving index 1 to gap 3 in a, b, c, d leaves a, c, d after the removal and inserts b at 2,
    // giving a, c, b, d.
    order.insert(order.begin() + to, moved);
    m_localOrder = std::move(order);
    const ControlPtr& record = host().control();
    // The child ids must be noted before the rebuild, because build drops the local order when
    // they don't match.
    m_localBase = record ? record->childIds : std::vector<std::string>{};
    host().rebuild();
    // Carries the final index, whereas reorder_end carried the gap: moving index 1 past index 2
    // sends 3 there and 2 here.
    backend().triggerControlEvent(controlId(), "reorder",
                                  nlohmann::ordered_json{{"old", from}, {"new", to}}.dump());
}

} // namespace zarn
