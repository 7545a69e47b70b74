#include "ui/controls/gestures/dismissible_control.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "ui/input/pointer_routing.h"

namespace zarn {

namespace {

// The share of the extent a swipe must reach when no threshold is given, and the fling speed
// (pixels per second) that dismisses whatever the distance.
constexpr double kDefaultThreshold = 0.4;
constexpr double kFlingVelocity = 700;

const char* directionName(DismissDirection direction)
{
    switch (direction) {
    case DismissDirection::vertical:
        return "vertical";
    case DismissDirection::horizontal:
        return "horizontal";
    case DismissDirection::endToStart:
        return "endToStart";
    case DismissDirection::startToEnd:
        return "startToEnd";
    case DismissDirection::up:
        return "up";
    case DismissDirection::down:
        return "down";
    case DismissDirection::none:
        break;
    }
    return "none";
}

} // namespace

DismissibleBox::DismissibleBox(DismissibleControl& control) : m_control(control)
{
    setFlag(ItemIsFocusScope, false);
    setActiveFocusOnTab(true);
    setClip(true);
}

void DismissibleBox::setParts(layout::RenderBox* content, layout::RenderBox* background,
                              layout::RenderBox* secondary)
{
    for (QPointer<layout::RenderBox>* slot : {&m_background, &m_secondary, &m_content})
        if (*slot && slot->data()->parentItem() == this && slot->data() != content &&
            slot->data() != background && slot->data() != secondary)
            slot->data()->setParentItem(nullptr);
    m_content = content;
    m_background = background;
    m_secondary = secondary;
    // The content paints over the backgrounds.
    for (layout::RenderBox* part : {background, secondary, content}) {
        if (!part)
            continue;
        part->setParentItem(this);
        part->setZ(part == content ? 1 : 0);
    }
    markNeedsLayout();
}

void DismissibleBox::setShift(qreal shift, bool vertical)
{
    m_shift = shift;
    m_vertical = vertical;
    place();
}

void DismissibleBox::setCrossAxisEndOffset(qreal offset)
{
    m_crossEnd = std::isfinite(offset) ? offset : 0.0;
    place();
}

void DismissibleBox::setCollapse(qreal remaining)
{
    m_remaining = std::clamp(remaining, 0.0, 1.0);
    markNeedsLayout();
}

QSizeF DismissibleBox::performLayout(const layout::BoxConstraints& constraints)
{
    m_contentSize = m_content ? m_content->layout(constraints) : constraints.smallest();
    for (layout::RenderBox* background : {m_background.data(), m_secondary.data()})
        if (background)
            background->layout(layout::BoxConstraints::tight(m_contentSize));
    place();
    QSizeF size = m_contentSize;
    if (m_vertical)
        size.setWidth(size.width() * m_remaining);
    else
        size.setHeight(size.height() * m_remaining);
    return constraints.constrain(size);
}

void DismissibleBox::place()
{
    if (m_content) {
        const qreal along = m_vertical ? m_contentSize.height() : m_contentSize.width();
        const qreal across = m_vertical ? m_contentSize.width() : m_contentSize.height();
        const qreal side =
            along > 0 ? m_crossEnd * std::min<qreal>(1.0, std::abs(m_shift) / along) * across : 0;
        m_content->setPosition(m_vertical ? QPointF(side, m_shift) : QPointF(m_shift, side));
    }
    // Only the background on the side being uncovered shows.
    if (m_background)
        m_background->setVisible(m_shift > 0);
    if (m_secondary)
        m_secondary->setVisible(m_shift < 0);
}

void DismissibleBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        m_control.dismissByKey();
        event->accept();
        return;
    }
    RenderBox::keyPressEvent(event);
}

DismissibleControl::DismissibleControl(ControlHost& host)
    : ControlElement(host), m_box(new DismissibleBox(*this)),
      m_region(std::make_unique<input::PointerRegion>(m_box))
{
    m_region->setBehavior(input::HitBehavior::opaque);
}

DismissibleControl::~DismissibleControl()
{
    if (m_slide)
        m_slide->stop();
    if (m_resize)
        m_resize->stop();
    backend().unsubscribeMethods(controlId());
    m_region.reset();
    delete m_box;
}

layout::RenderBox* DismissibleControl::box() const
{
    return m_box;
}

void DismissibleControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const ControlPtr content = childInSlot(model, "content");
    if (!content)
        throw std::runtime_error("Dismissible.content must be provided and visible");
    const ControlPtr background = childInSlot(model, "background");
    const ControlPtr secondary = childInSlot(model, "secondaryBackground");
    m_direction = parseDismissDirection(choiceText(control.findAttr("dismissDirection")))
                      .value_or(DismissDirection::horizontal);
    m_thresholds = parseDismissThresholds(control).value_or(DismissThresholds{});
    m_duration = int(std::clamp<long long>(control.attrInt("duration", 200), 0, 600000));
    m_resizeDuration =
        int(std::clamp<long long>(control.attrInt("resizeDuration", 300), 0, 600000));
    m_rightToLeft = rightToLeft(control, context);
    m_onDismiss = control.attrBool("onDismiss", false);
    m_onResize = control.attrBool("onResize", false);
    m_onUpdate = control.attrBool("onUpdate", false);
    m_onConfirm = control.attrBool("onConfirmDismiss", false);
    m_box->setCrossAxisEndOffset(control.attrDouble("crossAxisEndOffset", 0.0));

    const BuildContext inner = childContext(model, context);
    layout::RenderBox* contentBox = childBox(content->id, inner);
    m_box->setParts(contentBox, background ? childBox(background->id, inner) : nullptr,
                    secondary ? childBox(secondary->id, inner) : nullptr);

    // The swipe recogniser along the axis of the allowed directions.
    const std::optional<bool> dragVertical =
        m_direction == DismissDirection::none ? std::nullopt : std::optional(vertical());
    if (dragVertical != m_dragVertical) {
        if (m_drag)
            m_region->removeRecognizer(m_drag);
        m_drag = nullptr;
        m_dragVertical = dragVertical;
        if (dragVertical) {
            m_drag = m_region->addDrag(*dragVertical ? input::DragAxis::vertical
                                                     : input::DragAxis::horizontal);
            m_drag->onUpdate = [this](const input::PointerEvent& e) {
                dragBy(vertical() ? e.delta.y() : e.delta.x());
            };
            m_drag->onEnd = [this](QPointF v) { released(vertical() ? v.y() : v.x()); };
            m_drag->onCancel = [this] { released(0); };
        }
    }

    // In place for every exchange, and again after each rebuild.
    backend().subscribeMethods(controlId(),
                               [this](const std::string& name, const AttrMap& arguments,
                                      MethodCompletion done) {
                                   onMethod(name, arguments);
                                   if (done)
                                       done(std::nullopt, std::nullopt);
                               });
}

bool DismissibleControl::vertical() const
{
    return m_direction == DismissDirection::vertical || m_direction == DismissDirection::up ||
           m_direction == DismissDirection::down;
}

bool DismissibleControl::allows(DismissDirection direction) const
{
    switch (m_direction) {
    case DismissDirection::horizontal:
        return direction == DismissDirection::startToEnd ||
               direction == DismissDirection::endToStart;
    case DismissDirection::vertical:
        return direction == DismissDirection::up || direction == DismissDirection::down;
    case DismissDirection::none:
        return false;
    default:
        return direction == m_direction;
    }
}

DismissDirection DismissibleControl::directionOf(qreal shift) const
{
    if (vertical())
        return shift < 0 ? DismissDirection::up : DismissDirection::down;
    const bool towardsEnd = m_rightToLeft ? shift < 0 : shift > 0;
    return towardsEnd ? DismissDirection::startToEnd : DismissDirection::endToStart;
}

double DismissibleControl::thresholdOf(DismissDirection direction) const
{
    auto it = m_thresholds.find(direction);
    return it == m_thresholds.end() || !std::isfinite(it->second) ? kDefaultThreshold
                                                                 : it->second;
}

double DismissibleControl::extent() const
{
    const QSizeF size = m_box->content() ? m_box->content()->size() : m_box->size();
    return std::max(1.0, vertical() ? size.height() : size.width());
}

void DismissibleControl::dragBy(qreal delta)
{
    if (m_pending || m_dismissed)
        return;
    if (m_slide)
        m_slide->stop();
    qreal shift = m_box->shift() + delta;
    // Only the allowed directions move the content.
    if (shift != 0 && !allows(directionOf(shift)))
        shift = 0;
    m_box->setShift(shift, vertical());
    if (!m_onUpdate || shift == 0)
        return;
    const DismissDirection direction = directionOf(shift);
    const double progress = std::min(1.0, std::abs(shift) / extent());
    const bool reached = progress >= thresholdOf(direction);
    const nlohmann::ordered_json data = {{"direction", directionName(direction)},
                                         {"progress", progress},
                                         {"reached", reached},
                                         {"previous_reached", m_reached}};
    m_reached = reached;
    backend().triggerControlEvent(controlId(), "update", data.dump());
}

void DismissibleControl::released(qreal velocity)
{
    if (m_pending || m_dismissed)
        return;
    const qreal shift = m_box->shift();
    DismissDirection direction = directionOf(shift);
    bool dismiss = shift != 0 && std::abs(shift) / extent() >= thresholdOf(direction);
    if (!dismiss && std::abs(velocity) >= kFlingVelocity &&
        (shift == 0 || (velocity > 0) == (shift > 0))) {
        direction = directionOf(velocity);
        dismiss = allows(direction);
    }
    m_reached = false;
    if (!dismiss) {
        slideTo(0, nullptr);
        return;
    }
    decide(direction);
}

void DismissibleControl::dismissByKey()
{
    if (m_pending || m_dismissed || m_direction == DismissDirection::none)
        return;
    for (DismissDirection d : {DismissDirection::endToStart, DismissDirection::startToEnd,
                               DismissDirection::up, DismissDirection::down}) {
        if (allows(d)) {
            decide(d);
            return;
        }
    }
}

void DismissibleControl::decide(DismissDirection direction)
{
    m_pending = direction;
    if (!m_onConfirm) {
        confirm(true);
        return;
    }
    // The content waits where it was released until the answer comes.
    debugLog("Dismissible.confirmDismiss(", controlId(), ")");
    backend().triggerControlEvent(controlId(), "confirm_dismiss", directionName(direction));
}

void DismissibleControl::onMethod(const std::string& name, const AttrMap& arguments)
{
    debugLog("Dismissible.onMethod(", controlId(), ")");
    if (name != "confirm_dismiss" || !m_pending)
        return;
    auto it = arguments.find("dismiss");
    const std::string answer = it == arguments.end() ? "" : it->second;
    // Exactly "true" dismisses; anything else is no answer and the content goes back.
    confirm(answer == "true");
}

void DismissibleControl::confirm(bool dismiss)
{
    const DismissDirection direction = *m_pending;
    m_pending.reset();
    if (!dismiss) {
        slideTo(0, nullptr);
        return;
    }
    m_dismissed = true;
    // Out past the edge on the side of the direction.
    const bool negative = direction == DismissDirection::up ||
                          (direction == DismissDirection::endToStart) != m_rightToLeft;
    slideTo((negative ? -1 : 1) * extent(), [this, direction] { collapse(direction); });
}

void DismissibleControl::slideTo(qreal target, std::function<void()> done)
{
    if (!m_slide)
        m_slide = std::make_unique<QVariantAnimation>();
    m_slide->stop();
    QObject::disconnect(m_slide.get(), nullptr, nullptr, nullptr);
    m_slide->setStartValue(m_box->shift());
    m_slide->setEndValue(target);
    m_slide->setDuration(std::max(1, m_duration));
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(m_slide.get(), &QVariantAnimation::valueChanged, [this](const QVariant& v) {
        m_box->setShift(v.toReal(), vertical());
    });
    if (done)
        QObject::connect(m_slide.get(), &QVariantAnimation::finished, std::move(done));
    m_slide->start();
}

void DismissibleControl::collapse(DismissDirection direction)
{
    const auto dismissed = [this, direction] {
        if (m_onDismiss)
            backend().triggerControlEvent(controlId(), "dismiss", directionName(direction));
    };
    if (m_resizeDuration <= 0) {
        m_box->setCollapse(0);
        dismissed();
        return;
    }
    if (!m_resize)
        m_resize = std::make_unique<QVariantAnimation>();
    QObject::disconnect(m_resize.get(), nullptr, nullptr, nullptr);
    m_resize->setStartValue(1.0);
    m_resize->setEndValue(0.0);
    m_resize->setDuration(m_resizeDuration);
    m_resize->setEasingCurve(QEasingCurve::InOutCubic);
    QObject::connect(m_resize.get(), &QVariantAnimation::valueChanged, [this](const QVariant& v) {
        m_box->setCollapse(v.toReal());
        if (m_onResize)
            backend().triggerControlEvent(controlId(), "resize");
    });
    QObject::connect(m_resize.get(), &QVariantAnimation::finished, dismissed);
    m_resize->start();
}

} // namespace zarn
