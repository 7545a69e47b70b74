/*
 * Keeps a control's dialog route in step with the "open" entry in the control's state map. A build
 * reports the wanted state through followOpen() or followAlertOpen(); opening sets the entry,
 * parks the spec maker and pushes the route from a zero-delay timer, and closing ends the route or
 * drops the parked maker. Both lead to ended(), which clears the entry and queues an outcome for
 * the backend. Timers and connections hang on m_context, so they stop with the owner, and the
 * destructor then sends what is still queued.
 */
#include "ui/controls/dialogs/dialog_route_owner.h"

#include <any>

#include <QtCore/QTimer>
#include <QtQuick/QQuickWindow>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "ui/app/zarn_app_services.h"
#include "ui/host/control_element.h"
#include "ui/host/control_host.h"
#include "ui/layout/render_box.h"
#include "ui/look/look.h"

namespace zarn {

namespace {
constexpr const char* kOpen = "open";
} // namespace

DialogRouteOwner::DialogRouteOwner(ControlHost& host) : m_host(host) {}

DialogRouteOwner::~DialogRouteOwner()
{
    // This comes before the loop below because ended() may add one more outcome to m_undelivered.
    // m_route is already null while ended() runs, hence the copy for forget().
    if (isActive()) {
        if (m_route)
            m_route->disconnect(&m_context);
        DialogRoute* route = m_route;
        m_route = nullptr;
        ended();
        DialogLayer::forget(route);
    }
    // The control is going: what is still to go out goes now, to the Python side alone.
    ZarnControlBackend& backend = m_host.services().backend();
    for (const Outcome& outcome : m_undelivered) {
        backend.updateControlState(m_host.id(), outcome.state, false, true);
        backend.triggerControlEvent(m_host.id(), outcome.event, outcome.data);
    }
}

bool DialogRouteOwner::remembered() const
{
    const ControlPtr& control = m_host.control();
    if (!control)
        return false;
    // The pointer form of any_cast gives null instead of throwing, so an entry that is absent or
    // holds another type reads as closed.
    const bool* open = std::any_cast<bool>(control->state.find(kOpen));
    return open && *open;
}

void DialogRouteOwner::setRemembered(bool open)
{
    // The record in the store carries the state map that outlives the element.
    if (const Control* record = m_host.services().store().state().controls.get(m_host.id()))
        record->state[kOpen] = open;
    // remembered() reads the element's own control, so that one has to change along with the
    // record.
    if (const ControlPtr& control = m_host.control())
        control->state[kOpen] = open;
}

void DialogRouteOwner::openAfterFrame(std::function<DialogRouteSpec()> makeSpec)
{
    setRemembered(true);
    showAfterFrame(std::move(makeSpec));
}

void DialogRouteOwner::followAlertOpen(bool open, QQuickItem* anchor, const char* nothing,
                                       const std::function<bool()>& buildSurface,
                                       std::function<DialogRouteSpec(const Control&)> makeSpec)
{
    debugLog("Current open state: ", remembered());
    debugLog("New open state: ", open);
    // Runs only when closed turns to open. A throw leaves the flag unset, since followOpen() sets
    // it afterwards, so a later build that still has "open" true tries again.
    const auto prepare = [&] {
        if (!buildSurface())
            throw ControlBuildError(nothing, "");
        replaceOtherTop(anchor);
    };
    const bool moved = followOpen(open, prepare, std::move(makeSpec));
    if (!moved && isActive())
        buildSurface();
}

// Acts on the change between attribute and flag: true over false opens, false over true closes,
// and equal values do nothing, so repeated builds with the same "open" are harmless to the route.
bool DialogRouteOwner::followOpen(bool open, const std::function<void()>& prepare,
                                  std::function<DialogRouteSpec(const Control&)> makeSpec)
{
    const bool flag = remembered();
    if (open && !flag) {
        if (prepare)
            prepare();
        openAfterFrame([this, makeSpec = std::move(makeSpec)] {
            // Looked up when the route is about to show, so the spec reflects updates that came
            // after this build.
            const ControlPtr& now = m_host.control();
            return makeSpec(now ? *now : Control{});
        });
        return true;
    }
    if (open != flag && flag) {
        close();
        return true;
    }
    return false;
}

void DialogRouteOwner::showAfterFrame(std::function<DialogRouteSpec()> makeSpec)
{
    if (isActive())
        return;
    m_pending = true;
    m_makeSpec = std::move(makeSpec);
    QTimer::singleShot(0, &m_context, [this] {
        // close() may have run since the timer was set; it clears m_pending, and the route must
        // then not appear.
        if (!m_pending)
            return;
        QQuickWindow* window = m_host.box() ? m_host.box()->window() : nullptr;
        if (!window) {
            // Not in a window yet: show once it is.
            if (m_host.box())
                QObject::connect(
                    m_host.box(), &QQuickItem::windowChanged, &m_context,
                    [this](QQuickWindow*) {
                        // Until the window comes, m_pending stays true so that close() can still
                        // cancel. It has to drop here first, or showAfterFrame() would return at
                        // its isActive() check.
                        m_pending = false;
                        if (remembered() && m_makeSpec)
                            showAfterFrame(std::move(m_makeSpec));
                    },
                    Qt::SingleShotConnection);
            return;
        }
        m_pending = false;
        DialogRouteSpec spec = m_makeSpec();
        m_makeSpec = nullptr;
        // Replaces whatever onEnded the maker put in the spec. m_route is cleared first, so
        // isActive() is already false while the owner's callbacks run.
        spec.onEnded = [this] {
            m_route = nullptr;
            ended();
        };
        m_route = DialogLayer::of(window)->push(std::move(spec));
    });
}

void DialogRouteOwner::replaceOtherTop(QQuickItem* anchor) const
{
    if (QQuickWindow* window = anchor ? anchor->window() : nullptr)
        if (DialogLayer* layer = DialogLayer::existing(window))
            if (DialogRoute* top = layer->top(); top && top != m_route)
                DialogLayer::close(top);
}

void DialogRouteOwner::close()
{
    if (m_route) {
        DialogLayer::close(m_route); // runs ended()
    } else if (m_pending) {
        // No route was pushed that could report its end, so ended() is called directly and a
        // cancelled opening sends its outcome like a shown one.
        m_pending = false;
        m_makeSpec = nullptr;
        ended();
    }
}

void DialogRouteOwner::ended()
{
    const bool wasOpen = remembered();
    if (onEndedLog)
        onEndedLog(wasOpen);
    // Cleared before onEnded runs: a second end would find the flag false and send nothing.
    setRemembered(false);
    if (wasOpen && onEnded)
        deliver(onEnded(), false);
}

void DialogRouteOwner::deliver(Outcome outcome, bool now)
{
    if (!now) {
        // Never from inside a build: after it.
        m_undelivered.push_back(std::move(outcome));
        QTimer::singleShot(0, &m_context, [this] {
            // Emptied before sending, so outcomes queued during a delivery wait for their own
            // timer. With two queued in one turn, the first timer sends both and the second finds
            // nothing.
            std::vector<Outcome> outcomes = std::move(m_undelivered);
            m_undelivered.clear();
            for (Outcome& each : outcomes)
                deliver(std::move(each), true);
        });
        return;
    }
    ZarnControlBackend& backend = m_host.services().backend();
    backend.updateControlState(m_host.id(), outcome.state);
    backend.triggerControlEvent(m_host.id(), outcome.event, outcome.data);
}

DialogRouteOwner::Outcome DialogRouteOwner::pickerOutcome(bool chosen, const std::string& text)
{
    return {{{"value", text}, {"open", "false"}}, chosen ? "change" : "dismiss", text};
}

DialogRouteSpec DialogRouteOwner::pickerRoute(layout::RenderBox* surface, Color barrier,
                                              const QString& name, QQuickItem* focus)
{
    DialogRouteSpec spec;
    spec.content = surface;
    spec.barrier = barrier;
    spec.openMs = look::durationMs(look::Duration::medium2);
    spec.closeMs = look::durationMs(look::Duration::short3);
    spec.accessibleName = name;
    spec.initialFocus = focus;
    return spec;
}

} // namespace zarn
