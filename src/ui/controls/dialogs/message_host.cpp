/*
 * Shows messages over a window's content: queued snack bars at the bottom and a single banner at
 * the top, each in a MessagePanel that lays out and moves the caller's box. A snack bar passes
 * from the queue through showNext(), enter(), its timer and leave() to dropSnackBar(), which
 * starts the next one. The box stays the caller's, so a panel gives it back with release() before
 * it goes. The host clears its panel pointer before running onGone, and the snack bar's animation
 * callbacks check that their panel is still the current one.
 */
#include "ui/controls/dialogs/message_host.h"

#include <algorithm>

#include <QtCore/QVariantAnimation>
#include <QtQuick/QQuickWindow>

#include "ui/layout/layout_root.h"
#include "ui/layout/render_box.h"
#include "ui/look/look.h"

namespace zarn {

namespace {
// Above the page, below the modal routes.
constexpr qreal kMessageHostZ = 9e5;
} // namespace

MessagePanel::MessagePanel(MessageRequest request, bool top, QQuickItem* parent)
    : QQuickItem(parent), m_request(std::move(request)), m_top(top),
      m_root(new layout::LayoutRoot(this))
{
    m_root->setSizing(layout::LayoutRoot::Sizing::Content);
    m_root->setClip(true);
    if (m_request.box)
        m_request.box->setParentItem(m_root);
    m_timer.setSingleShot(true);
    // The panel's height comes from the laid-out content, so each layout places the panel again.
    connect(m_root, &layout::LayoutRoot::laidOut, this, [this] {
        if (auto* host = qobject_cast<QQuickItem*>(parentItem()))
            place(host->size());
    });
}

MessagePanel::~MessagePanel() { release(); }

void MessagePanel::release()
{
    // Lets go only of a box still under this panel; one that has since been put elsewhere keeps
    // its new parent.
    if (m_request.box && m_request.box->parentItem() == m_root)
        m_request.box->setParentItem(nullptr);
}

bool MessagePanel::isAnimating() const
{
    return m_motion && m_motion->state() == QAbstractAnimation::Running;
}

void MessagePanel::place(QSizeF area)
{
    const double w = area.width(), h = area.height();
    double across = w, left = 0, bottomGap = 0;
    if (!m_top && m_request.floating) {
        // A width of 300 in a 400 wide window leaves 50 on either side; in a 200 wide window it is
        // cut to 200 and starts at 0. Without a width, side margins of 15 in 400 give 370 starting
        // at 15.
        if (m_request.width) {
            across = std::min(*m_request.width, w);
            left = (w - across) / 2;
        } else {
            across = std::max(0.0, w - m_request.margin.left - m_request.margin.right);
            left = m_request.margin.left;
        }
        bottomGap = m_request.margin.bottom;
    } else if (m_top) {
        across = std::max(0.0, w - m_request.margin.left - m_request.margin.right);
        left = m_request.margin.left;
    }
    // Set before the height is read, because the content's height can depend on the width it gets.
    m_root->setWidth(across);
    m_root->setMaxContentSize({across, h});
    const double ph = m_root->height();
    // The message slides in from its edge, clipped where it enters.
    setClip(true);
    if (m_top) {
        const double top = m_request.margin.top;
        setPosition({left, top});
        setSize({across, ph});
        // The panel stands still and the root moves inside it: at progress 0.25 a 48 high message
        // sits at -36, so its lowest quarter shows and the clip hides the rest.
        m_root->setPosition({0, -ph * (1 - m_progress)});
    } else {
        setPosition({left, h - bottomGap - ph});
        setSize({across, ph});
        if (m_request.floating) {
            // A floating message doesn't slide, so it needs no clip: it fades in and grows from
            // 95% to full size, standing at 97.5% at progress 0.5.
            setClip(false);
            m_root->setPosition({0, 0});
            setOpacity(m_progress);
            setScale(0.95 + 0.05 * m_progress);
        } else {
            m_root->setPosition({0, ph * (1 - m_progress)});
        }
    }
}

void MessagePanel::animate(double to, int ms, std::function<void()> done)
{
    if (m_motion) {
        // Stopped short of its end, an animation doesn't emit finished, so the earlier `done`
        // never runs. The new motion starts from the progress reached so far.
        m_motion->stop();
        delete m_motion;
        m_motion = nullptr;
    }
    auto* host = qobject_cast<QQuickItem*>(parentItem());
    // With no duration or no visible window the end state applies at once and `done` runs before
    // animate() returns, so callers must have their own state ready beforehand.
    if (ms <= 0 || !window() || !window()->isVisible()) {
        m_progress = to;
        if (host)
            place(host->size());
        if (done)
            done();
        return;
    }
    m_motion = new QVariantAnimation(this);
    m_motion->setStartValue(m_progress);
    m_motion->setEndValue(to);
    m_motion->setDuration(ms);
    m_motion->setEasingCurve(look::easingCurve(to > m_progress ? look::Easing::emphasizedDecelerate
                                                               : look::Easing::emphasizedAccelerate));
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        if (auto* parent = qobject_cast<QQuickItem*>(parentItem()))
            place(parent->size());
    });
    if (done)
        connect(m_motion, &QVariantAnimation::finished, this, std::move(done));
    m_motion->start();
}

void MessagePanel::enter(std::function<void()> done)
{
    // Laid out now so that the slide starts from the content's real height.
    m_root->layoutNow();
    animate(1, look::durationMs(look::Duration::medium2), std::move(done));
}

void MessagePanel::leave(std::function<void()> done)
{
    // Set before animate(), which may finish at once. It also keeps a second hide from restarting
    // the motion and the entry's callback from starting the timer.
    m_leaving = true;
    m_timer.stop();
    animate(0, look::durationMs(look::Duration::short4), std::move(done));
}

// ---------------------------------------------------------------------------------------------

MessageHost::MessageHost(QQuickItem* parent) : QQuickItem(parent)
{
    setObjectName(QStringLiteral("zarnMessageHost"));
    setZ(kMessageHostZ);
    setSize(parent->size());
    // An item doesn't follow its parent's size by itself; the new size then reaches the panels
    // through geometryChange().
    connect(parent, &QQuickItem::widthChanged, this, [this, parent] { setSize(parent->size()); });
    connect(parent, &QQuickItem::heightChanged, this, [this, parent] { setSize(parent->size()); });
}

MessageHost::~MessageHost()
{
    m_queue.clear();
    delete m_snack;
    delete m_banner;
}

MessageHost* MessageHost::existing(QQuickWindow* window)
{
    if (!window || !window->contentItem())
        return nullptr;
    for (QQuickItem* child : window->contentItem()->childItems())
        if (auto* host = qobject_cast<MessageHost*>(child))
            return host;
    return nullptr;
}

MessageHost* MessageHost::of(QQuickWindow* window)
{
    if (!window)
        return nullptr;
    if (MessageHost* host = existing(window))
        return host;
    return new MessageHost(window->contentItem());
}

layout::RenderBox* MessageHost::currentSnackBar() const
{
    return m_snack ? m_snack->request().box : nullptr;
}

layout::RenderBox* MessageHost::currentBanner() const
{
    return m_banner ? m_banner->request().box : nullptr;
}

bool MessageHost::isAnimating() const
{
    return (m_snack && m_snack->isAnimating()) || (m_banner && m_banner->isAnimating());
}

void MessageHost::showSnackBar(MessageRequest request)
{
    m_queue.push_back(std::move(request));
    // m_snack stays set until the slide out is over, so a message that comes meanwhile waits in
    // the queue.
    if (!m_snack)
        showNext();
}

void MessageHost::showNext()
{
    if (m_snack || m_queue.empty())
        return;
    m_snack = new MessagePanel(std::move(m_queue.front()), false, this);
    m_queue.pop_front();
    MessagePanel* panel = m_snack;
    connect(&panel->timer(), &QTimer::timeout, this, [this] { hideCurrentSnackBar(); });
    panel->place(size());
    QPointer<MessagePanel> guard = panel;
    panel->enter([this, guard] {
        // By the time the entry ends, the panel may be deleted, replaced or on its way out; its
        // time must not start then.
        if (!guard || guard != m_snack || guard->isLeaving())
            return;
        // Counted from full entry, so the slide doesn't shorten the time; a negative duration
        // counts as 0.
        guard->timer().start(std::max(0, guard->request().durationMs));
        if (auto visible = guard->request().onVisible)
            visible();
    });
}

void MessageHost::dropSnackBar(bool callbacks)
{
    MessagePanel* panel = m_snack;
    if (!panel)
        return;
    // Cleared before gone() runs, so a showSnackBar() made from there shows at once; the
    // showNext() below then finds m_snack set and returns.
    m_snack = nullptr;
    std::function<void()> gone = callbacks ? panel->request().onGone : nullptr;
    panel->release();
    // Deferred because this can run inside a signal of the panel's own timer or animation. Hiding
    // it takes it off the screen until then.
    panel->deleteLater();
    panel->setVisible(false);
    if (gone)
        gone();
    showNext();
}

void MessageHost::removeCurrentSnackBar() { dropSnackBar(true); }

void MessageHost::hideCurrentSnackBar()
{
    if (!m_snack || m_snack->isLeaving())
        return;
    QPointer<MessagePanel> guard = m_snack;
    m_snack->leave([this, guard] {
        if (guard && guard == m_snack)
            dropSnackBar(true);
    });
}

void MessageHost::forget(const layout::RenderBox* box)
{
    if (!box)
        return;
    // The queue goes first: dropSnackBar() shows the next entry, which could otherwise be this
    // same box.
    std::erase_if(m_queue, [box](const MessageRequest& request) { return request.box == box; });
    if (m_snack && m_snack->request().box == box)
        dropSnackBar(false);
    if (m_banner && m_banner->request().box == box) {
        m_banner->release();
        delete m_banner;
        m_banner = nullptr;
    }
}

void MessageHost::showBanner(MessageRequest request)
{
    // The old banner's onGone runs in here, before the new panel exists.
    removeCurrentBanner();
    m_banner = new MessagePanel(std::move(request), true, this);
    m_banner->place(size());
    QPointer<MessagePanel> guard = m_banner;
    m_banner->enter([guard] {
        if (guard && !guard->isLeaving())
            if (auto visible = guard->request().onVisible)
                visible();
    });
}

void MessageHost::removeCurrentBanner()
{
    if (!m_banner)
        return;
    MessagePanel* panel = m_banner;
    // Same order as in dropSnackBar(): pointer cleared, callback copied, box released, and only
    // then the caller told.
    m_banner = nullptr;
    std::function<void()> gone = panel->request().onGone;
    panel->release();
    panel->deleteLater();
    panel->setVisible(false);
    if (gone)
        gone();
}

void MessageHost::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    place();
}

void MessageHost::place()
{
    if (m_snack)
        m_snack->place(size());
    if (m_banner)
        m_banner->place(size());
}

} // namespace zarn
