#include "ui/page/hero_flight.h"

#include <algorithm>
#include <deque>
#include <utility>

#include <QtCore/QVariant>
#include <QtQuick/QQuickItem>

#include "ui/input/pointer_routing.h"
#include "ui/layout/render_box.h"
#include "ui/page/scaffold_box.h"

namespace zarn {

namespace {

constexpr char kTagProperty[] = "zarnHeroTag";
// The flight is drawn above the views and above a view that leaves (which sits at z 1).
constexpr qreal kLayerZ = 10;
// How far below a view box its scaffold and below a slot box the marked button may sit: a
// decoration around the scaffold, the common wrappers around the button.
constexpr int kScaffoldDepth = 2;
constexpr int kTagDepth = 12;
constexpr int kMaxVisited = 64;

// The first item at or below `root`, breadth first, for which `match` holds; the walk does not
// go below `maxDepth` levels or past `kMaxVisited` items.
template <typename Match>
QQuickItem* findBelow(QQuickItem* root, int maxDepth, Match match)
{
    if (!root)
        return nullptr;
    std::deque<std::pair<QQuickItem*, int>> queue{{root, 0}};
    int visited = 0;
    while (!queue.empty() && visited++ < kMaxVisited) {
        auto [item, depth] = queue.front();
        queue.pop_front();
        if (match(item))
            return item;
        if (depth < maxDepth)
            for (QQuickItem* child : item->childItems())
                queue.emplace_back(child, depth + 1);
    }
    return nullptr;
}

ScaffoldBox* scaffoldOf(QQuickItem* view)
{
    return static_cast<ScaffoldBox*>(findBelow(view, kScaffoldDepth, [](QQuickItem* item) {
        return qobject_cast<ScaffoldBox*>(item) != nullptr;
    }));
}

qreal lerp(qreal a, qreal b, qreal t) { return a + (b - a) * t; }

} // namespace

void setHeroTag(QQuickItem* item, const QString& tag)
{
    if (!item || heroTag(item) == tag)
        return;
    item->setProperty(kTagProperty, tag.isEmpty() ? QVariant() : QVariant(tag));
}

QString heroTag(const QQuickItem* item)
{
    return item ? item->property(kTagProperty).toString() : QString();
}

QString findHeroTag(QQuickItem* item)
{
    QQuickItem* marked =
        findBelow(item, kTagDepth, [](QQuickItem* it) { return !heroTag(it).isEmpty(); });
    return heroTag(marked);
}

HeroFlight::HeroFlight(QQuickItem* stage) : m_stage(stage) {}

HeroFlight::~HeroFlight() { land(); }

bool HeroFlight::begin(QQuickItem* from, QQuickItem* to)
{
    land();
    if (!from || !to || from == to)
        return false;
    ScaffoldBox* fromScaffold = scaffoldOf(from);
    ScaffoldBox* toScaffold = scaffoldOf(to);
    if (!fromScaffold || !toScaffold || fromScaffold == toScaffold)
        return false;
    layout::RenderBox* source = fromScaffold->floatingActionButton();
    layout::RenderBox* target = toScaffold->floatingActionButton();
    if (!source || !target || source == target || toScaffold->isFloatingActionButtonLent() ||
        source->parentItem() != fromScaffold || !source->isVisible() ||
        target->parentItem() != toScaffold)
        return false;
    const QString tag = findHeroTag(source);
    if (tag.isEmpty() || findHeroTag(target) != tag)
        return false;
    // Where the old button shows now, transforms of its view included.
    const QRectF start = source->mapRectToItem(m_stage, QRectF(QPointF(), source->size()));
    if (start.isEmpty())
        return false;

    m_tag = tag;
    m_fromView = from;
    m_toView = to;
    m_toScaffold = toScaffold;
    m_from = start;
    m_progress = 0;
    m_hidden = source;
    source->setVisible(false);

    m_layer = new QQuickItem(m_stage);
    m_layer->setZ(kLayerZ);
    // In the air the button takes no pointer input; it does again once it has landed.
    input::setHitMode(m_layer, input::HitMode::ignoreSubtree);
    m_box = toScaffold->lendFloatingActionButton();
    m_boxZ = m_box->z();
    m_box->setParentItem(m_layer);
    m_boxGone = connect(m_box, &QObject::destroyed, this, [this] { land(); });
    place();
    return true;
}

void HeroFlight::setProgress(qreal progress)
{
    m_progress = std::clamp<qreal>(progress, 0, 1);
    place();
}

QRectF HeroFlight::targetRect() const
{
    if (!m_toScaffold || !m_toView)
        return {};
    const QRectF slot = m_toScaffold->floatingActionButtonRect();
    if (slot.isEmpty())
        return {};
    // Where the button sits once the new view has arrived: the view at rest at the stage's
    // origin, without the scale, fade or slide of its transition.
    QPointF offset = slot.topLeft();
    for (QQuickItem* item = m_toScaffold; item && item != m_toView; item = item->parentItem())
        offset += item->position();
    return QRectF(offset, slot.size());
}

void HeroFlight::place()
{
    if (!m_layer)
        return;
    if (!m_box || !m_toScaffold || m_toScaffold->floatingActionButton() != m_box ||
        m_box->parentItem() != m_layer || !m_toView || m_toView->parentItem() != m_stage) {
        land();
        return;
    }
    QRectF to = targetRect();
    if (to.isEmpty()) // the new view has not been laid out yet
        to = m_from;
    const qreal t = m_progress;
    m_current = QRectF(lerp(m_from.x(), to.x(), t), lerp(m_from.y(), to.y(), t),
                       lerp(m_from.width(), to.width(), t),
                       lerp(m_from.height(), to.height(), t));
    m_box->layout(layout::BoxConstraints::tight(m_current.size()));
    m_box->setPosition(m_current.topLeft());
}

void HeroFlight::land()
{
    if (!m_layer)
        return;
    QObject::disconnect(m_boxGone);
    QQuickItem* layer = std::exchange(m_layer, nullptr);
    if (m_box && m_box->parentItem() == layer) {
        m_box->setZ(m_boxZ);
        if (m_toScaffold && m_toScaffold->floatingActionButton() == m_box)
            m_toScaffold->returnFloatingActionButton();
        else
            m_box->setParentItem(nullptr); // its view dropped it while it flew
    } else if (m_toScaffold) {
        m_toScaffold->returnFloatingActionButton();
    }
    if (m_hidden)
        m_hidden->setVisible(true);
    delete layer;
    m_box = nullptr;
    m_hidden = nullptr;
    m_toScaffold = nullptr;
    m_fromView = nullptr;
    m_toView = nullptr;
    m_tag.clear();
    m_current = {};
}

} // namespace zarn
