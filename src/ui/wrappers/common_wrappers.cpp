#include "ui/wrappers/common_wrappers.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QtCore/QtMath>

#include <QtGui/QMatrix4x4>
#include <QtQuick/QQuickItem>

#include "core/zarn_control_backend.h"
#include "decode/animations.h"
#include "decode/badges.h"
#include "decode/tooltips.h"
#include "decode/transforms.h"
#include "ui/wrappers/badge_box.h"
#include "ui/host/control_host.h"
#include "ui/wrappers/error_control.h"
#include "ui/wrappers/implicit_animation.h"
#include "ui/wrappers/tooltip_box.h"
#include "ui/app/zarn_app_services.h"
#include "ui/input/pointer_routing.h"
#include "ui/layout/aspect_ratio_box.h"
#include "ui/layout/single_child_box.h"

namespace zarn {

namespace {

// Edges are numbers: an edge whose text is no number is absent.
bool hasAnyEdge(const Control& control)
{
    return control.attrDouble("left") || control.attrDouble("top") ||
           control.attrDouble("right") || control.attrDouble("bottom");
}

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// Rotation, scale and translation of the effect box, composed about points of the box itself.
struct TransformState {
    double angle = 0; // radians, clockwise
    Alignment rotationAlignment = Alignment::center();
    QPointF scale{1, 1};
    Alignment scaleAlignment = Alignment::center();
    QPointF offset{0, 0}; // multiples of the box size
    bool operator==(const TransformState&) const = default;
};

// Applies a TransformState to its item: the translation outermost, then the scale, then the
// rotation, each about its alignment point of the item's current size.
class EffectTransform : public QQuickTransform {
public:
    explicit EffectTransform(QQuickItem* item) : QQuickTransform(item), m_item(item)
    {
        appendToItem(item);
    }

    void setState(const TransformState& state)
    {
        if (state == m_state)
            return;
        m_state = state;
        update();
    }
    void sizeChanged()
    {
        if (!(m_state == TransformState{}))
            update();
    }

    void applyTo(QMatrix4x4* matrix) const override
    {
        const qreal w = m_item->width();
        const qreal h = m_item->height();
        const auto pointOf = [w, h](const Alignment& a) {
            return QPointF(finiteOr(a.x, 0) * w / 2 + w / 2, finiteOr(a.y, 0) * h / 2 + h / 2);
        };
        const QPointF offset(finiteOr(m_state.offset.x(), 0) * w,
                             finiteOr(m_state.offset.y(), 0) * h);
        if (!offset.isNull())
            matrix->translate(float(offset.x()), float(offset.y()));
        const qreal sx = finiteOr(m_state.scale.x(), 1);
        const qreal sy = finiteOr(m_state.scale.y(), 1);
        if (sx != 1 || sy != 1) {
            const QPointF p = pointOf(m_state.scaleAlignment);
            matrix->translate(float(p.x()), float(p.y()));
            matrix->scale(float(sx), float(sy));
            matrix->translate(float(-p.x()), float(-p.y()));
        }
        const qreal angle = finiteOr(m_state.angle, 0);
        if (angle != 0) {
            const QPointF p = pointOf(m_state.rotationAlignment);
            matrix->translate(float(p.x()), float(p.y()));
            matrix->rotate(float(qRadiansToDegrees(angle)), 0, 0, 1);
            matrix->translate(float(-p.x()), float(-p.y()));
        }
    }

private:
    QQuickItem* m_item;
    TransformState m_state;
};

// The box that carries a control's own size ("width", "height"), its animated size, its
// opacity and its transforms. Transforms and opacity never change the layout size.
class EffectBox : public layout::SingleChildBox {
public:
    EffectBox()
    {
        m_sizeAnimation.setStep([this](double t) {
            m_shownSize = QSizeF(lerpDouble(m_fromSize.width(), m_targetSize.width(), t),
                                 lerpDouble(m_fromSize.height(), m_targetSize.height(), t));
            markNeedsLayout();
        });
    }

    void setSizeConstraints(std::optional<qreal> width, std::optional<qreal> height)
    {
        if (width == m_width && height == m_height)
            return;
        m_width = width;
        m_height = height;
        markNeedsLayout();
    }

    void setSizeAnimation(std::optional<ImplicitAnimationDetails> details)
    {
        if (details == m_sizeDetails)
            return;
        m_sizeDetails = details;
        // The animated size clips its child, as a size that lags behind the child's would
        // otherwise let it spill out.
        setClip(details.has_value());
        if (!details) {
            m_sizeAnimation.stop();
            markNeedsLayout();
        }
    }

    void setTransformState(const TransformState& state)
    {
        if (!m_transform) {
            if (state == TransformState{})
                return;
            m_transform = new EffectTransform(this);
        }
        m_transform->setState(state);
    }

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override
    {
        layout::BoxConstraints inside = constraints;
        if (m_width || m_height) {
            inside =
                layout::BoxConstraints{m_width.value_or(0), m_width.value_or(layout::kInfinity),
                                       m_height.value_or(0), m_height.value_or(layout::kInfinity)}
                    .normalized()
                    .enforce(constraints);
        }
        layout::RenderBox* inner = child();
        if (!inner)
            return inside.smallest();
        const QSizeF childSize = inner->layout(inside);
        if (!m_sizeDetails || !m_hasSize) {
            m_shownSize = m_targetSize = childSize;
            m_hasSize = true;
        } else if (childSize != m_targetSize) {
            m_fromSize = m_shownSize;
            m_targetSize = childSize;
            if (m_sizeDetails->duration.count() > 0)
                m_sizeAnimation.start(*m_sizeDetails);
            else
                m_shownSize = childSize;
        }
        const QSizeF size = constraints.constrain(m_shownSize);
        inner->setPosition(layout::Alignment::center().along(size, childSize));
        return size;
    }

    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override
    {
        layout::SingleChildBox::geometryChange(newGeometry, oldGeometry);
        if (m_transform && newGeometry.size() != oldGeometry.size())
            m_transform->sizeChanged();
    }

private:
    std::optional<qreal> m_width, m_height;
    std::optional<ImplicitAnimationDetails> m_sizeDetails;
    ImplicitAnimation m_sizeAnimation;
    QSizeF m_shownSize, m_fromSize, m_targetSize;
    bool m_hasSize = false;
    EffectTransform* m_transform = nullptr;
};

// A value shown by one wrapper, with the implicit animation that moves it to a new target.
template <typename T> class AnimatedValue {
public:
    using Lerp = T (*)(const T&, const T&, double);
    using Apply = std::function<void(const T&)>;

    AnimatedValue(Lerp lerp, Apply apply, std::function<void()> finished)
        : m_lerp(lerp), m_apply(std::move(apply)), m_finished(std::move(finished))
    {
    }

    // Shows `value`. With an animation, and when the previous build animated this wrapper too,
    // it moves there from what is shown now; otherwise it jumps (a wrapper that just appeared
    // starts at its value).
    void set(const T& value, const std::optional<ImplicitAnimationDetails>& details)
    {
        const bool animate = details && m_animatedBefore;
        m_animatedBefore = details.has_value();
        if (!animate) {
            if (m_animation)
                m_animation->stop();
            m_shown = m_target = value;
            m_apply(value);
            return;
        }
        if (value == m_target) {
            // A run in progress goes on; a settled value is shown again (its box may be new).
            if (!m_animation || !m_animation->isRunning())
                m_apply(m_shown);
            return;
        }
        m_from = m_shown;
        m_target = value;
        animation().start(*details);
    }

    // The wrapper is off: no run, and the next value jumps.
    void reset()
    {
        if (m_animation)
            m_animation->stop();
        m_animatedBefore = false;
    }

private:
    // Made on first use: most controls never animate.
    ImplicitAnimation& animation()
    {
        if (!m_animation) {
            m_animation = std::make_unique<ImplicitAnimation>();
            m_animation->setStep([this](double t) {
                m_shown = m_lerp(m_from, m_target, t);
                m_apply(m_shown);
            });
            m_animation->setFinished([this] {
                m_shown = m_target;
                m_apply(m_shown);
                m_finished();
            });
        }
        return *m_animation;
    }

    Lerp m_lerp;
    Apply m_apply;
    std::function<void()> m_finished;
    std::unique_ptr<ImplicitAnimation> m_animation;
    T m_shown{}, m_from{}, m_target{};
    bool m_animatedBefore = false;
};

double lerpValue(const double& a, const double& b, double t)
{
    return lerpDouble(a, b, t);
}

QPointF lerpPoint(const QPointF& a, const QPointF& b, double t)
{
    return a + (b - a) * t;
}

// Edges present before and after move; an edge that appears or disappears jumps.
layout::Positioned lerpPositioned(const layout::Positioned& a, const layout::Positioned& b,
                                  double t)
{
    const auto edge = [t](const std::optional<qreal>& from, const std::optional<qreal>& to) {
        return from && to ? std::optional<qreal>(lerpDouble(*from, *to, t)) : to;
    };
    return {edge(a.left, b.left),     edge(a.top, b.top),     edge(a.right, b.right),
            edge(a.bottom, b.bottom), edge(a.width, b.width), edge(a.height, b.height)};
}

} // namespace

std::optional<PositioningError> positioningError(const Control& control, const Control* parent)
{
    // An animated placement needs no stack; "animatePosition" that decodes to no animation
    // ("false", null) is no animation.
    if (!hasAnyEdge(control) || parseAnimation(control, "animatePosition"))
        return std::nullopt;
    if (parent && (parent->type == "stack" || parent->type == "page"))
        return std::nullopt;
    return PositioningError{
        "Error displaying " + control.type,
        "Control can be positioned absolutely with \"left\", \"top\", \"right\" and \"bottom\" "
        "properties inside Stack control only."};
}

struct ControlWrappers::Impl {
    explicit Impl(ControlHost& host)
        : host(host), opacity(
                          &lerpValue,
                          [this](const double& v) {
                              if (effect)
                                  effect->setOpacity(v);
                          },
                          [this] { animationEnded("opacity"); }),
          rotation(
              &lerpValue,
              [this](const double& v) {
                  transform.angle = v;
                  pushTransform();
              },
              [this] { animationEnded("rotation"); }),
          scale(
              &lerpPoint,
              [this](const QPointF& v) {
                  transform.scale = v;
                  pushTransform();
              },
              [this] { animationEnded("scale"); }),
          offset(
              &lerpPoint,
              [this](const QPointF& v) {
                  transform.offset = v;
                  pushTransform();
              },
              [this] { animationEnded("offset"); }),
          position(
              &lerpPositioned,
              [this](const layout::Positioned& v) {
                  if (outer)
                      outer->setPositioned(v);
              },
              [this] { animationEnded("position"); })
    {
    }

    ~Impl()
    {
        // The element's box is detached from the wrapper boxes as they go (not deleted).
        delete badge;
        delete aspect;
        delete tooltip;
        delete effect;
    }

    void pushTransform()
    {
        if (effect)
            effect->setTransformState(transform);
    }

    void animationEnded(const char* what)
    {
        if (onAnimationEnd)
            host.services().backend().triggerControlEvent(host.id(), "animation_end", what);
    }

    ControlHost& host;
    EffectBox* effect = nullptr;
    layout::AspectRatioBox* aspect = nullptr;
    TooltipBox* tooltip = nullptr;
    BadgeBox* badge = nullptr;
    // The positioning error shown in place of the control (kept once made).
    std::unique_ptr<ErrorControl> error;
    layout::RenderBox* outer = nullptr;
    TransformState transform;
    bool rightToLeft = false;
    bool onAnimationEnd = false;

    AnimatedValue<double> opacity;
    AnimatedValue<double> rotation;
    AnimatedValue<QPointF> scale;
    AnimatedValue<QPointF> offset;
    AnimatedValue<layout::Positioned> position;
};

ControlWrappers::ControlWrappers(ControlHost& host) : m_impl(std::make_unique<Impl>(host)) {}

ControlWrappers::~ControlWrappers() = default;

bool ControlWrappers::rightToLeft() const
{
    return m_impl->rightToLeft;
}

layout::RenderBox* ControlWrappers::apply(layout::RenderBox* inner, const Control& control,
                                          const BuildContext& context, WrapperKind kind)
{
    if (kind == WrapperKind::none || !inner)
        return inner;
    Impl& s = *m_impl;
    const bool constrained = kind == WrapperKind::constrained;
    const Control* parent = context.parent.get();
    const std::string parentType = parent ? parent->type : std::string();
    s.onAnimationEnd = control.attrBool("onAnimationEnd", false);
    s.rightToLeft = control.attrBool("rtl", false);

    // Decode everything first: a decoding error leaves the wrappers as they were.
    // A tooltip's default colours follow the brightness of the theme in effect.
    const bool lightScheme = context.brightness == Brightness::light;
    std::optional<TooltipDetails> tooltipDetails =
        parseTooltip(control, context.colorScheme, lightScheme);
    if (tooltipDetails)
        tooltipDetails = withTooltipTheme(*tooltipDetails, themeOf(context).components.tooltip);
    std::optional<BadgeDetails> badge;
    const std::optional<double> opacityValue = control.attrDouble("opacity");
    const auto opacityAnimation = parseAnimation(control, "animateOpacity");
    std::optional<qreal> width, height;
    std::optional<ImplicitAnimationDetails> sizeAnimation, rotationAnimation, scaleAnimation,
        offsetAnimation, positionAnimation;
    std::optional<RotationDetails> rotate;
    std::optional<ScaleDetails> scaleDetails;
    std::optional<Offset> offsetValue;
    std::optional<double> aspectRatio;
    layout::Positioned edges;
    if (constrained) {
        if (control.type != "container" && control.type != "image") {
            width = control.attrDouble("width");
            height = control.attrDouble("height");
        }
        sizeAnimation = parseAnimation(control, "animateSize");
        rotate = parseRotate(control);
        rotationAnimation = parseAnimation(control, "animateRotation");
        scaleDetails = parseScale(control);
        scaleAnimation = parseAnimation(control, "animateScale");
        offsetValue = parseOffset(control, "offset");
        offsetAnimation = parseAnimation(control, "animateOffset");
        aspectRatio = control.attrDouble("aspectRatio");
        edges.left = control.attrDouble("left");
        edges.top = control.attrDouble("top");
        edges.right = control.attrDouble("right");
        edges.bottom = control.attrDouble("bottom");
        positionAnimation = parseAnimation(control, "animatePosition");
        badge = parseBadge(control, context.colorScheme);
    }
    // Edges outside a stack: the error element takes the place of the control and of every
    // wrapper inside the position; the badge and the expansion still apply around it.
    const std::optional<PositioningError> positionError =
        constrained ? positioningError(control, parent) : std::nullopt;
    bool hasOpacity = opacityValue || opacityAnimation;
    bool hasRotation = rotate || rotationAnimation;
    bool hasScale = scaleDetails || scaleAnimation;
    // An offset animation without an offset does nothing.
    bool hasOffset = offsetValue.has_value();
    std::optional<TooltipDetails> tooltip = tooltipDetails;
    layout::RenderBox* current = inner;
    if (positionError) {
        if (!s.error)
            s.error = std::make_unique<ErrorControl>(s.host);
        s.error->setError(positionError->message, positionError->details);
        s.error->build(ControlViewModel{}, context);
        current = s.error->box();
        hasOpacity = hasRotation = hasScale = hasOffset = false;
        width = height = std::nullopt;
        sizeAnimation.reset();
        tooltip.reset();
        aspectRatio.reset();
        edges = {};
        positionAnimation.reset();
    }
    const bool needEffect =
        hasOpacity || width || height || sizeAnimation || hasRotation || hasScale || hasOffset;

    // The chain of boxes, inside out.
    if (needEffect) {
        if (!s.effect)
            s.effect = new EffectBox();
        s.effect->setChild(current);
        current = s.effect;
    }
    if (tooltip) {
        if (!s.tooltip)
            s.tooltip = new TooltipBox(s.host.services());
        s.tooltip->setChild(current);
        s.tooltip->setTooltip(*tooltip, lightScheme);
        current = s.tooltip;
    }
    if (aspectRatio) {
        if (!s.aspect)
            s.aspect = new layout::AspectRatioBox();
        s.aspect->setChild(current);
        s.aspect->setAspectRatio(*aspectRatio);
        current = s.aspect;
    }
    if (badge) {
        if (!s.badge)
            s.badge = new BadgeBox(s.host.services());
        s.badge->setChild(current);
        s.badge->setBadge(withBadgeTheme(*badge, themeOf(context).components.badge),
                          context.colorScheme, context.rightToLeft);
        current = s.badge;
    }
    s.outer = current;

    // Boxes no longer used go; the element's box is moved out of them first.
    if (!needEffect && s.effect) {
        delete s.effect;
        s.effect = nullptr;
        s.transform = {};
    }
    if (!aspectRatio && s.aspect) {
        delete s.aspect;
        s.aspect = nullptr;
    }
    if (!tooltip && s.tooltip) {
        delete s.tooltip;
        s.tooltip = nullptr;
    }
    if (!badge && s.badge) {
        delete s.badge;
        s.badge = nullptr;
    }

    if (s.effect) {
        s.effect->setSizeConstraints(width, height);
        s.effect->setSizeAnimation(sizeAnimation);
    }

    // Opacity (1 when only the animation is given).
    if (hasOpacity && s.effect) {
        double value = opacityValue.value_or(1.0);
        value = std::isnan(value) ? 1.0 : std::clamp(value, 0.0, 1.0);
        s.opacity.set(value, opacityAnimation);
    } else {
        s.opacity.reset();
        if (s.effect)
            s.effect->setOpacity(1.0);
    }

    // Rotation about its alignment (the centre when only the animation is given).
    if (hasRotation && s.effect) {
        s.transform.rotationAlignment = rotate ? rotate->alignment : Alignment::center();
        s.rotation.set(rotate ? rotate->angle : 0.0, rotationAnimation);
    } else {
        s.rotation.reset();
        s.transform.angle = 0;
    }

    // Scale: without animation per axis, with animation uniform.
    if (hasScale && s.effect) {
        s.transform.scaleAlignment = scaleDetails ? scaleDetails->alignment : Alignment::center();
        QPointF factors(1, 1);
        if (scaleAnimation) {
            const double uniform = scaleDetails && scaleDetails->scale ? *scaleDetails->scale : 1.0;
            factors = {uniform, uniform};
        } else if (scaleDetails) {
            factors = {scaleDetails->scale.value_or(scaleDetails->scaleX.value_or(1.0)),
                       scaleDetails->scale.value_or(scaleDetails->scaleY.value_or(1.0))};
        }
        s.scale.set(factors, scaleAnimation);
    } else {
        s.scale.reset();
        s.transform.scale = {1, 1};
    }

    // Offset in multiples of the box's own size.
    if (hasOffset && s.effect) {
        s.offset.set(QPointF(offsetValue->x, offsetValue->y), offsetAnimation);
    } else {
        s.offset.reset();
        s.transform.offset = {0, 0};
    }
    s.pushTransform();

    // Flex factor, only inside the layouts that honour it, and only for an integer "expand".
    int flex = 0;
    if (parentType == "view" || parentType == "column" || parentType == "row")
        flex = int(std::clamp<long long>(control.attrInt("expand").value_or(0), 0, 1 << 20));
    const layout::FlexFit fit =
        control.attrBool("expandLoose", false) ? layout::FlexFit::Loose : layout::FlexFit::Tight;
    for (layout::RenderBox* box :
         {inner, s.error ? s.error->box() : nullptr, static_cast<layout::RenderBox*>(s.effect),
          static_cast<layout::RenderBox*>(s.tooltip), static_cast<layout::RenderBox*>(s.aspect),
          static_cast<layout::RenderBox*>(s.badge)}) {
        if (box && box != s.outer) {
            box->setFlex(0);
            box->setPositioned({});
        }
    }
    s.outer->setFlex(flex, fit);

    // "ignoreInteractions" of a container takes the whole control out of hit testing: its own
    // box, and the wrappers around it with the tooltip's pointer region.
    const bool ignoreInteractions =
        control.type == "container" && control.attrBool("ignoreInteractions", false);
    for (layout::RenderBox* box :
         {static_cast<layout::RenderBox*>(s.effect), static_cast<layout::RenderBox*>(s.tooltip),
          static_cast<layout::RenderBox*>(s.aspect), static_cast<layout::RenderBox*>(s.badge)}) {
        if (box)
            input::setHitMode(box, ignoreInteractions && box == s.outer
                                       ? input::HitMode::ignoreSubtree
                                       : input::HitMode::automatic);
    }

    // Position in the parent stack. With an animation and no edge, the control sits at the
    // stack's top left corner; without one the edges apply as they are (the host has already
    // refused edges outside a stack).
    if (constrained && (edges.isPositioned() || positionAnimation)) {
        if (positionAnimation && !edges.isPositioned())
            edges.left = edges.top = 0.0;
        s.position.set(edges, positionAnimation);
    } else {
        s.position.reset();
        s.outer->setPositioned({});
    }
    return s.outer;
}

} // namespace zarn
