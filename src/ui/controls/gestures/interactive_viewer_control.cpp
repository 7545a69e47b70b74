/*
 * Shows a content child through a movable, scalable viewport and reports the user's gestures to
 * the backend. The box hands wheel, key and native zoom input to the control, while drags and
 * touch frames reach it through its pointer region. Input handlers compute a new matrix, pass it
 * through bounded() and store it with setMatrix(), which scales and positions the child. Backend
 * methods such as zoom and reset set the matrix directly, without bounded(). Two animations, the
 * glide after a drag and the timed reset, write the same matrix, so stopMotion() comes before a
 * drag, pinch, wheel step or matrix-changing method takes over.
 */
#include "ui/controls/gestures/interactive_viewer_control.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include <QtCore/QDateTime>
#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QNativeGestureEvent>
#include <QtGui/QPointingDevice>
#include <QtGui/QWheelEvent>

#include "core/conventions.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/named_choices.h"
#include "ui/input/pinch_tracker.h"
#include "ui/input/pointer_routing.h"

namespace zarn {

namespace {

using Json = nlohmann::ordered_json;

// One keyboard zoom step.
constexpr double kKeyZoom = 1.25;
// A release slower than this (pixels per second) does not glide on, and a glide ends when it
// has slowed to it.
constexpr double kMinFlingVelocity = 50;
// A glide runs until its speed has fallen to this. It has to stay below kMinFlingVelocity, since
// fling() takes the log of this value over the release speed and needs a ratio under 1 for a
// positive duration.
constexpr double kMotionlessVelocity = 10;

long long nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The number of the argument, or absent when it is missing or no number.
std::optional<double> numberArgument(const AttrMap& arguments, std::string_view name)
{
    auto it = arguments.find(name);
    if (it == arguments.end())
        return std::nullopt;
    const std::optional<double> value = parseDouble(it->second);
    // Infinities and NaN count as absent, because one such value would spread through the matrix
    // arithmetic and stay there.
    return value && std::isfinite(*value) ? value : std::nullopt;
}

// Blends scale and offset separately and leaves shear and rotation at zero, as the viewer's
// matrices have neither. From scale 3 to scale 1, t = 0.5 gives 2.
QTransform lerp(const QTransform& a, const QTransform& b, double t)
{
    return QTransform(a.m11() + (b.m11() - a.m11()) * t, 0, 0, a.m22() + (b.m22() - a.m22()) * t,
                      a.dx() + (b.dx() - a.dx()) * t, a.dy() + (b.dy() - a.dy()) * t);
}

} // namespace

InteractiveViewerBox::InteractiveViewerBox(InteractiveViewerControl& control) : m_control(control)
{
    setClip(true);
    // Key events go to the focused item, so the zoom shortcuts depend on the box being able to
    // take focus.
    setActiveFocusOnTab(true);
}

void InteractiveViewerBox::setContent(layout::RenderBox* content, bool constrained)
{
    // The old content is detached, not deleted, and just when it still sits in this box; it may
    // have been given another parent in the meantime.
    if (m_content && m_content != content && m_content->parentItem() == this)
        m_content->setParentItem(nullptr);
    m_content = content;
    m_constrained = constrained;
    if (content) {
        content->setParentItem(this);
        // Qt scales items about their centre by default. The matrix maps a content point p to p *
        // scale + offset, which holds on screen only with the origin at the top left.
        content->setTransformOrigin(QQuickItem::TopLeft);
    }
    markNeedsLayout();
}

void InteractiveViewerBox::setMatrix(const QTransform& matrix)
{
    // Kept even without content, so that performLayout() can apply it to a child that arrives
    // later.
    m_matrix = matrix;
    if (!m_content)
        return;
    m_content->setScale(matrix.m11());
    m_content->setPosition(QPointF(matrix.dx(), matrix.dy()));
}

QSizeF InteractiveViewerBox::performLayout(const layout::BoxConstraints& constraints)
{
    if (!m_content)
        return constraints.smallest();
    // Unconstrained content is laid out with no upper limit and may exceed the viewport, for
    // example 1000 wide in a box of 400; the box itself still keeps to its own constraints.
    const QSizeF size =
        m_content->layout(m_constrained ? constraints
                                        : layout::BoxConstraints{0, layout::kInfinity, 0,
                                                                 layout::kInfinity});
    // setContent() does not apply the matrix to a new child, so it gets its scale and position
    // here.
    setMatrix(m_matrix);
    return constraints.constrain(size);
}

void InteractiveViewerBox::wheelEvent(QWheelEvent* event)
{
    m_control.wheel(event);
}

void InteractiveViewerBox::keyPressEvent(QKeyEvent* event)
{
    if (!m_control.key(event))
        RenderBox::keyPressEvent(event);
}

bool InteractiveViewerBox::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture && m_control.m_scaleEnabled &&
            !m_control.m_disabled) {
            // The gesture value is a change relative to the current scale: 0.1 multiplies it by
            // 1.1.
            m_control.zoomAbout(1.0 + gesture->value(), gesture->position());
            m_control.updated(gesture->position(), 2);
            event->accept();
            return true;
        }
    }
    return RenderBox::event(event);
}

// Wires the drag recognizer to the matrix and the events. Starting m_lastUpdate at the present
// time means that updates within the first interval after construction are held back.
InteractiveViewerControl::InteractiveViewerControl(ControlHost& host)
    : ControlElement(host), m_box(new InteractiveViewerBox(*this)),
      m_region(std::make_unique<input::PointerRegion>(m_box)), m_lastUpdate(nowMs())
{
    m_region->setBehavior(input::HitBehavior::opaque);
    m_pan = m_region->addDrag(input::DragAxis::free);
    m_pan->onStart = [this](const input::PointerEvent& e) {
        // A running glide or reset would otherwise keep moving the content under the finger.
        stopMotion();
        begin(e.local, 1);
    };
    m_pan->onUpdate = [this](const input::PointerEvent& e) {
        panBy(e.delta);
        updated(e.local, 1);
    };
    m_pan->onEnd = [this](QPointF velocity) {
        // The end of the interaction is reported before the glide starts. The glide moves the
        // content through panBy() alone, so it sends no events of its own.
        finished(0, 0.0);
        fling(velocity);
    };
    m_pan->onCancel = [this] { finished(0, 0.0); };
    m_region->onTouches = [this](const input::TouchFrame& frame) { touches(frame); };
}

// The animations and the method subscription hold callbacks that capture this, so they are stopped
// first. The region was built on the box and must go before it; left to member destruction, it
// would outlive the deleted box.
InteractiveViewerControl::~InteractiveViewerControl()
{
    if (m_reset)
        m_reset->stop();
    if (m_fling)
        m_fling->stop();
    backend().unsubscribeMethods(controlId());
    m_region.reset();
    delete m_box;
}

layout::RenderBox* InteractiveViewerControl::box() const
{
    return m_box;
}

// Reads the attributes, replacing unusable numbers by defaults, and attaches the content. Missing
// content throws before any setting has changed.
void InteractiveViewerControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const ControlPtr content = childInSlot(model, "content");
    if (!content)
        throw std::runtime_error("InteractiveViewer.content must be provided and visible");
    m_panEnabled = control.attrBool("panEnabled", true);
    m_scaleEnabled = control.attrBool("scaleEnabled", true);
    m_trackpadScrollCausesScale = control.attrBool("trackpadScrollCausesScale", false);
    m_minScale = control.attrDouble("minScale", 0.8);
    m_maxScale = control.attrDouble("maxScale", 2.5);
    // The negated comparison also catches NaN. The minimum is settled first because the maximum is
    // checked against it: with a minimum of 3 and a maximum of 2, the maximum becomes 3.
    // std::clamp needs this order of limits.
    if (!(m_minScale > 0) || !std::isfinite(m_minScale))
        m_minScale = 0.8;
    if (!(m_maxScale >= m_minScale) || !std::isfinite(m_maxScale))
        m_maxScale = std::max(m_minScale, 2.5);
    m_scaleFactor = control.attrDouble("scaleFactor", 200.0);
    if (!(m_scaleFactor > 0) || !std::isfinite(m_scaleFactor))
        m_scaleFactor = 200.0;
    m_updateInterval = control.attrInt("interactionUpdateInterval", 200);
    m_friction = control.attrDouble("interactionEndFrictionCoefficient", 0.0000135);
    // fling() divides by the log of this value and needs it negative, hence strictly between 0 and
    // 1.
    if (!(m_friction > 0 && m_friction < 1))
        m_friction = 0.0000135;
    m_alignment = parseAlignment(control, "alignment").value_or(Alignment{-1.0, -1.0});
    if (!std::isfinite(m_alignment.x) || !std::isfinite(m_alignment.y))
        m_alignment = Alignment{-1.0, -1.0};
    m_box->setClip(parseClip(choiceText(control.findAttr("clipBehavior")), Clip::hardEdge) !=
                   Clip::none);
    m_margin = parseEdgeInsets(control, "boundaryMargin").value_or(EdgeInsets{});
    m_disabled = context.parentDisabled || control.isDisabled();
    // This switches off the drag recognizer only; wheel, keys, pinch and native zoom check the
    // flags themselves.
    m_pan->setEnabled(m_panEnabled && !m_disabled);
    m_box->setContent(childBox(content->id, childContext(model, context)),
                      control.attrBool("constrained", true));
    backend().subscribeMethods(controlId(),
                               [this](const std::string& name, const AttrMap& arguments,
                                      MethodCompletion done) {
                                   // The call is answered as soon as onMethod() returns, so a
                                   // timed reset completes for the caller when its animation
                                   // starts, not when it ends.
                                   onMethod(name, arguments);
                                   if (done)
                                       done(std::nullopt, std::nullopt);
                               });
}

// Clamps the scale first, then the offsets for that scale. With a viewport of 400, content of
// 1000, scale 1 and no margin, the offset may run from -600 to 0.
QTransform InteractiveViewerControl::bounded(QTransform matrix) const
{
    const double s = std::clamp(matrix.m11(), m_minScale, m_maxScale);
    const layout::RenderBox* content = m_box->content();
    const QSizeF c = content ? content->size() : QSizeF();
    const QSizeF v = m_box->size();
    // The content's boundary, grown by the margin, covers the viewport wherever it can.
    const auto clampAxis = [s](double t, double viewport, double extent, double before,
                               double after) {
        // An infinite margin leaves this axis free to move without limit.
        if (!std::isfinite(before) || !std::isfinite(after))
            return t;
        const double lo = viewport - (extent + after) * s;
        const double hi = before * s;
        // When the scaled content and margins are smaller than the viewport, no offset can cover
        // it, so they are centred: content of 200 in 400 gives lo = 200, hi = 0 and an offset of
        // 100.
        return lo <= hi ? std::clamp(t, lo, hi) : (lo + hi) / 2.0;
    };
    return QTransform(s, 0, 0, s, clampAxis(matrix.dx(), v.width(), c.width(), m_margin.left, m_margin.right),
                      clampAxis(matrix.dy(), v.height(), c.height(), m_margin.top, m_margin.bottom));
}

void InteractiveViewerControl::setMatrix(QTransform matrix)
{
    m_matrix = matrix;
    m_box->setMatrix(matrix);
}

void InteractiveViewerControl::zoomAbout(double factor, QPointF focal)
{
    if (!std::isfinite(factor) || factor <= 0)
        return;
    const double s = m_matrix.m11();
    // The scale is clamped before the offset is derived from it. If bounded() alone cut it back,
    // the offset would belong to another scale and the content would slip away from the focal
    // point.
    const double target = std::clamp(s * factor, m_minScale, m_maxScale);
    // The content point under the focal point stays under it.
    const QPointF at = (focal - QPointF(m_matrix.dx(), m_matrix.dy())) / s;
    // From scale 1 and offset 0, doubling about x = 100 gives 100 - 100 * 2 = -100, which keeps
    // content point 100 at x = 100 unless the bounds shift it.
    setMatrix(bounded(QTransform(target, 0, 0, target, focal.x() - at.x() * target,
                                 focal.y() - at.y() * target)));
}

void InteractiveViewerControl::panBy(QPointF delta)
{
    setMatrix(bounded(QTransform(m_matrix.m11(), 0, 0, m_matrix.m22(), m_matrix.dx() + delta.x(),
                                 m_matrix.dy() + delta.y())));
}

void InteractiveViewerControl::begin(QPointF focal, int pointers)
{
    if (m_disabled)
        return;
    debugLog("InteractiveViewer ", controlId(), " onInteractionStart");
    const QPointF global = m_box->mapToScene(focal);
    backend().triggerControlEvent(controlId(), "interaction_start",
                                  Json({{"pc", pointers},
                                        {"fp_x", global.x()},
                                        {"fp_y", global.y()},
                                        {"lfp_x", focal.x()},
                                        {"lfp_y", focal.y()}})
                                      .dump());
}

// Reports the current scale and focal point at most once per interval, across all kinds of
// gesture. Skipped updates are dropped, not queued, but the next one sent carries the full current
// scale.
void InteractiveViewerControl::updated(QPointF focal, int pointers, double rotation)
{
    if (m_disabled)
        return;
    const long long now = nowMs();
    if (now - m_lastUpdate <= m_updateInterval)
        return;
    m_lastUpdate = now;
    debugLog("InteractiveViewer ", controlId(), " onInteractionUpdate");
    const QPointF global = m_box->mapToScene(focal);
    const double s = m_matrix.m11();
    backend().triggerControlEvent(controlId(), "interaction_update",
                                  Json({{"pc", pointers},
                                        {"fp_x", global.x()},
                                        {"fp_y", global.y()},
                                        {"lfp_x", focal.x()},
                                        {"lfp_y", focal.y()},
                                        {"s", s},
                                        {"hs", s},
                                        {"vs", s},
                                        {"rot", rotation}})
                                      .dump());
}

// Not throttled, so an end is sent even when the updates before it were held back.
void InteractiveViewerControl::finished(int pointers, double scaleVelocity)
{
    if (m_disabled)
        return;
    debugLog("InteractiveViewer ", controlId(), " onInteractionEnd");
    backend().triggerControlEvent(controlId(), "interaction_end",
                                  Json({{"pc", pointers}, {"sv", scaleVelocity}}).dump());
}

void InteractiveViewerControl::stopMotion()
{
    if (m_fling)
        m_fling->stop();
    if (m_reset)
        m_reset->stop();
}

void InteractiveViewerControl::fling(QPointF velocity)
{
    const double speed = std::hypot(velocity.x(), velocity.y());
    // Written as a negated comparison so that a NaN speed is turned away as well.
    if (!m_panEnabled || m_disabled || !(speed >= kMinFlingVelocity) || !std::isfinite(speed))
        return;
    // Friction: the velocity falls to v * c^t after t seconds, the distance travelled is
    // v * (c^t - 1) / ln c; the glide stops once the content is effectively motionless.
    const double lnDrag = std::log(m_friction);
    // Solves speed * c^t = kMotionlessVelocity for t. With the default friction, a release at 1000
    // gives ln(0.01) / -11.21, about 0.41 seconds, and a glide of about 88 pixels.
    const double seconds = std::log(kMotionlessVelocity / speed) / lnDrag;
    if (!(seconds > 0))
        return;
    if (!m_fling)
        m_fling = std::make_unique<QVariantAnimation>();
    m_fling->stop();
    // The animation object is reused; without this, the previous glide's handler would run beside
    // the new one with its old velocity.
    QObject::disconnect(m_fling.get(), nullptr, nullptr, nullptr);
    m_fling->setStartValue(0.0);
    m_fling->setEndValue(seconds);
    m_fling->setDuration(int(std::ceil(seconds * 1000)));
    // The distance covered up to the last tick, shared so that the handler can change it between
    // calls.
    auto travelled = std::make_shared<QPointF>();
    QObject::connect(m_fling.get(), &QVariantAnimation::valueChanged,
                     [this, velocity, lnDrag, travelled](const QVariant& value) {
                         const double t = value.toReal();
                         const QPointF at = velocity * ((std::exp(lnDrag * t) - 1.0) / lnDrag);
                         // Moves by the difference since the last tick, so each step passes
                         // through bounded() and the content stops at its boundary even while the
                         // animation runs on.
                         panBy(at - *travelled);
                         *travelled = at;
                     });
    m_fling->start();
}

void InteractiveViewerControl::touches(const input::TouchFrame& frame)
{
    if (m_disabled)
        return;
    if (!m_pinch) {
        m_pinch = std::make_unique<input::PinchTracker>();
        m_pinch->onStart = [this](const input::ScaleDetails& d) {
            // The fingers take over from the first one's pan.
            if (auto* router = input::PointerRouter::of(m_box->window()))
                router->cancelPress();
            stopMotion();
            // Snapshot of the start of the pinch. pinched() works from these values instead of the
            // previous frame, so rounding and clamping do not build up over the gesture.
            m_pinchMatrix = m_matrix;
            m_pinchFocal = d.localFocal;
            m_pinchContent = (d.localFocal - QPointF(m_matrix.dx(), m_matrix.dy())) / m_matrix.m11();
            begin(d.localFocal, d.pointers);
        };
        m_pinch->onUpdate = [this](const input::ScaleDetails& d) { pinched(d); };
        m_pinch->onEnd = [this](const input::ScaleEnd& e) { finished(e.pointers, e.scaleVelocity); };
    }
    m_pinch->feed(frame);
}

void InteractiveViewerControl::pinched(const input::ScaleDetails& details)
{
    const double s0 = m_pinchMatrix.m11();
    // The reported scale is relative to the start of the pinch, so it multiplies the starting
    // scale, not the current one.
    const double s = m_scaleEnabled && std::isfinite(details.scale)
                         ? std::clamp(s0 * details.scale, m_minScale, m_maxScale)
                         : m_matrix.m11();
    // The content point that was under the fingers stays under them (where they started when
    // panning is off).
    const QPointF focal = m_panEnabled ? details.localFocal : m_pinchFocal;
    // A pinch starting at x = 100 on an unmoved view holds content point 100. With the fingers now
    // at 150 and the scale at 2, the offset is 150 - 200 = -50.
    setMatrix(bounded(QTransform(s, 0, 0, s, focal.x() - m_pinchContent.x() * s,
                                 focal.y() - m_pinchContent.y() * s)));
    updated(details.localFocal, details.pointers, details.rotation);
}

void InteractiveViewerControl::wheel(QWheelEvent* event)
{
    if (m_disabled) {
        // An ignored wheel event passes on to the parent item, so a surrounding scroller can use
        // it.
        event->ignore();
        return;
    }
    const bool trackpad = event->pointingDevice() &&
                          event->pointingDevice()->type() == QInputDevice::DeviceType::TouchPad;
    stopMotion();
    const QPointF focal = event->position();
    // Pixel deltas are used when the device gives them; otherwise one standard wheel notch of 120
    // counts as 20 pixels.
    QPointF delta = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta())
                                                  : QPointF(event->angleDelta()) / 120.0 * 20.0;
    // Trackpad scrolling pans unless told to scale, while other wheels zoom. Each event is
    // reported as a whole interaction with 0 pointers.
    if (trackpad && !m_trackpadScrollCausesScale) {
        if (!m_panEnabled) {
            event->ignore();
            return;
        }
        begin(focal, 0);
        panBy(delta);
        updated(focal, 0);
        finished(0, 0.0);
    } else {
        if (!m_scaleEnabled) {
            event->ignore();
            return;
        }
        begin(focal, 0);
        // The exponential makes equal steps up and down cancel out: a 20 pixel notch at the
        // default factor of 200 gives about 1.105, and its opposite the inverse.
        zoomAbout(std::exp(delta.y() / m_scaleFactor), focal);
        updated(focal, 0);
        finished(0, 0.0);
    }
    event->accept();
}

bool InteractiveViewerControl::key(QKeyEvent* event)
{
    // Returning false lets the box pass the key to its base class.
    if (!(event->modifiers() & Qt::ControlModifier) || !m_scaleEnabled || m_disabled)
        return false;
    const QPointF centre(m_box->width() / 2, m_box->height() / 2);
    stopMotion();
    switch (event->key()) {
    case Qt::Key_Plus:
    // On many layouts plus is the shifted equals key, so this accepts the shortcut without Shift.
    case Qt::Key_Equal:
        zoomAbout(kKeyZoom, centre);
        break;
    case Qt::Key_Minus:
        zoomAbout(1.0 / kKeyZoom, centre);
        break;
    case Qt::Key_0:
        // Back to scale 1 and offset 0, as far as the scale limits and the boundary allow.
        setMatrix(bounded(QTransform()));
        break;
    default:
        return false;
    }
    event->accept();
    return true;
}

void InteractiveViewerControl::onMethod(const std::string& name, const AttrMap& arguments)
{
    if (name == "zoom") {
        if (const auto factor = numberArgument(arguments, "factor"); factor && *factor > 0) {
            stopMotion();
            // About the content's alignment point: it stays where it is shown.
            const layout::RenderBox* content = m_box->content();
            const QSizeF c = content ? content->size() : QSizeF();
            // Alignment runs from -1 to 1 across the content: -1 gives the left or top edge, 0 the
            // middle, 1 the far edge. For content 400 wide, 0 gives 200.
            const QPointF o((m_alignment.x + 1) / 2 * c.width(), (m_alignment.y + 1) / 2 * c.height());
            const double s = m_matrix.m11();
            const double scaled = s * *factor;
            const QPointF shown = QPointF(m_matrix.dx(), m_matrix.dy()) + o * s;
            setMatrix(QTransform(scaled, 0, 0, scaled, shown.x() - o.x() * scaled,
                                 shown.y() - o.y() * scaled));
        }
    } else if (name == "pan") {
        const auto dx = numberArgument(arguments, "dx");
        const auto dy = numberArgument(arguments, "dy");
        if (dx && dy) {
            stopMotion();
            // In content coordinates: the content moves by (dx, dy) times the scale.
            const double s = m_matrix.m11();
            setMatrix(QTransform(s, 0, 0, s, m_matrix.dx() + *dx * s, m_matrix.dy() + *dy * s));
        }
    } else if (name == "reset") {
        std::optional<Duration> duration;
        if (auto it = arguments.find("duration"); it != arguments.end()) {
            try {
                duration = durationFromString(it->second);
            } catch (const DecodeError&) {
            }
        }
        stopMotion();
        // The duration counts microseconds, the animation milliseconds. A missing or unreadable
        // duration becomes 0 and resets at once.
        const long long ms = duration ? duration->count() / 1000 : 0;
        if (ms <= 0) {
            setMatrix(QTransform());
            return;
        }
        if (!m_reset)
            m_reset = std::make_unique<QVariantAnimation>();
        QObject::disconnect(m_reset.get(), nullptr, nullptr, nullptr);
        const QTransform from = m_matrix;
        m_reset->setStartValue(0.0);
        m_reset->setEndValue(1.0);
        // The cap of ten minutes also keeps the value within int.
        m_reset->setDuration(int(std::min<long long>(ms, 600000)));
        QObject::connect(m_reset.get(), &QVariantAnimation::valueChanged,
                         [this, from](const QVariant& t) {
                             setMatrix(lerp(from, QTransform(), t.toReal()));
                         });
        m_reset->start();
    } else if (name == "save_state") {
        // There is one slot: a new save replaces the last, and a restore leaves it in place for
        // further restores.
        m_saved = m_matrix;
    } else if (name == "restore_state") {
        if (m_saved) {
            stopMotion();
            setMatrix(*m_saved);
        }
    }
}

} // namespace zarn
