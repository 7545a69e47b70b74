/*
 * Holds what the toggle controls share: helpers for parts, token colours, label style and motions,
 * the reading of common attributes, and the box that lays out and paints around a control's own
 * parts. Reading the attributes puts the label on the box; applying a look adds the ring and label
 * colours and stores it there. A changed look repaints the state layer and focus ring, and asks
 * for a layout only when the face size differs. The box takes the pointer while its face and label
 * let it through, so a press on either lands on one set of states.
 */
#include "ui/controls/toggles/toggle_box.h"

#include <algorithm>

#include <QtGui/QAccessible>
#include <QtGui/QKeyEvent>
#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QtQuick/private/qquicktranslate_p.h>

#include <QtCore/QVariantAnimation>

#include "core/control.h"
#include "decode/named_choices.h"
#include "theme/theme.h"
#include "ui/host/mouse_cursors.h"
#include "ui/controls/text/text_box.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

// The state layer lies under the control's parts (z 0), the focus ring above them.
constexpr double kStateLayerZ = -1, kFocusRingZ = 2;

} // namespace

paint::DecoratedBoxItem* addTogglePart(QQuickItem* face, double z)
{
    auto* part = new paint::DecoratedBoxItem(face);
    part->setZ(z);
    input::setHitMode(part, input::HitMode::ignoreSubtree);
    return part;
}

std::optional<Color> firstTokenColor(const ColorScheme& scheme, std::string_view component,
                                     std::initializer_list<std::string> names)
{
    for (const std::string& name : names)
        if (std::optional<Color> color = look::tokenColor(scheme, component, name))
            return color;
    return std::nullopt;
}

TextStyle toggleLabelStyle(const Theme& theme, const std::optional<TextStyle>& own, bool disabled)
{
    TextStyle style = theme.textTheme.bodyMedium;
    if (own)
        style = style.merge(*own);
    if (!style.color)
        style.color = theme.colorScheme.onSurface.value_or(0xFF1D1B20);
    // This comes last, so a disabled label loses even a colour from the control's own style.
    if (disabled)
        style.color = theme.colors.disabled;
    return style;
}

QSizeF densityAdjusted(QSizeF size, VisualDensity density)
{
    // A 48 by 48 target at offsets of -2 shrinks to 40 by 40; the floor of 0 rules out a negative
    // size.
    const DensityOffset offset = effectiveDensity(density);
    return {std::max(0.0, size.width() + 4 * offset.horizontal),
            std::max(0.0, size.height() + 4 * offset.vertical)};
}

// Each call adds a connection, so an animation is set up once; a second call would run two steps
// for each new value.
void setUpMotion(QVariantAnimation& animation, look::Duration duration, look::Easing easing,
                 const QObject* context, std::function<void()> step)
{
    animation.setDuration(look::durationMs(duration));
    animation.setEasingCurve(look::easingCurve(easing));
    QObject::connect(&animation, &QVariantAnimation::valueChanged, context,
                     [step = std::move(step)] { step(); });
}

void takeSlideValue(QVariantAnimation& slide, bool& shown, bool value)
{
    // A null start value means no value has been taken yet, so the first call sets the slide even
    // when `value` equals the initial `shown`. Later, an equal value returns here and lets a
    // running slide finish.
    if (value == shown && !slide.startValue().isNull())
        return;
    shown = value;
    slide.stop();
    slide.setStartValue(value ? 1.0 : 0.0);
    slide.setEndValue(value ? 1.0 : 0.0);
    slide.setCurrentTime(slide.duration());
}

void runSlide(QVariantAnimation& slide, bool on)
{
    slide.stop();
    // Reversing midway starts from the current value: at 0.4 on the way to on, a flip runs from
    // 0.4 back to 0. With no current value it starts from the opposite end.
    slide.setStartValue(slide.currentValue().isValid() ? slide.currentValue()
                                                       : QVariant(on ? 0.0 : 1.0));
    slide.setEndValue(on ? 1.0 : 0.0);
    slide.start();
}

void ToggleAttributes::read(const Control& control, const Theme& theme, ThemeDefaults defaults,
                            bool disabled, ToggleBox& box)
{
    const ColorScheme& scheme = theme.colorScheme;
    label = QString::fromStdString(control.attrString("label", ""));
    const bool left =
        parseLabelPosition(choiceText(control.findAttr("labelPosition"))) == LabelPosition::left;
    box.setLabel(label,
                 toggleLabelStyle(theme, parseTextStyle(&scheme, control, "labelStyle"), disabled),
                 left);
    overlay = parseWidgetStateColor(&scheme, control, "overlayColor");
    if (!overlay)
        overlay = defaults.overlay;
    focusColor = attrColor(control, "focusColor", &scheme);
    hoverColor = attrColor(control, "hoverColor", &scheme);
    splashRadius = control.attrDouble("splashRadius");
    if (!splashRadius)
        splashRadius = defaults.splashRadius;
    cursor = parseMouseCursor(control.attrString("mouseCursor"));
    // The theme's cursor is resolved for the empty state set, so it doesn't vary with hover, press
    // or disabled.
    if (!cursor && defaults.cursor)
        cursor = defaults.cursor->resolve({});
}

Color ToggleAttributes::stateLayer(const ColorScheme& scheme, std::string_view component,
                                   const std::string& layer, WidgetStates states) const
{
    const double opacity = look::stateLayerOpacity(states);
    // Without an interaction there is no layer, even with an overlayColor set, since this check
    // comes first.
    if (opacity <= 0)
        return 0;
    const std::string act = look::interactionTokenPrefix(states);
    // Given colours are returned as they are, with their own alpha; the opacity applies to token
    // colours only. A `layer` of "selected-" while hovered reads
    // "selected-hover-state-layer-color" and "selected-hover-state-layer-opacity".
    std::optional<Color> color = overlay ? overlay->resolve(states) : std::nullopt;
    if (!color && act == "hover-")
        color = hoverColor;
    if (!color && act == "focus-")
        color = focusColor;
    if (color)
        return *color;
    return look::withOpacity(
        look::tokenColor(scheme, component, layer + act + "state-layer-color").value_or(0),
        look::tokenNumber(component, layer + act + "state-layer-opacity", opacity));
}

void ToggleAttributes::apply(ToggleBox& box, ToggleLook look, const Theme& theme,
                             WidgetStates states) const
{
    look.focusRing = look::focusRingColor(theme.colorScheme, states);
    look.label = states.contains(WidgetState::disabled)
                     ? theme.colors.disabled
                     : theme.colorScheme.onSurface.value_or(0xFF1D1B20);
    box.setLook(look);
    box.states().setCursor(cursor ? std::optional(toQtCursorShape(*cursor)) : std::nullopt);
}

ToggleBox::ToggleBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_states(new look::InteractionStates(this)),
      m_face(new QQuickItem(this))
{
    input::setHitMode(this, input::HitMode::solid);
    input::setHitMode(m_face, input::HitMode::ignoreSubtree);
}

ToggleBox::~ToggleBox()
{
    // Stop tracking before the item goes: its destruction moves the focus away.
    delete m_states;
}

void ToggleBox::setLook(const ToggleLook& look)
{
    if (look == m_look)
        return;
    // Compared before m_look is overwritten. The splash, the colours and the ring don't affect the
    // box's size and need only a repaint.
    const bool relayout = look.face != m_look.face;
    m_look = look;
    if (m_label)
        m_label->setDefaultColor(QColor::fromRgba(look.label));
    paintLook();
    if (relayout)
        markNeedsLayout();
}

void ToggleBox::setLabel(const QString& text, const TextStyle& style, bool left)
{
    // An emptied label keeps its TextBox, hidden. The layout goes by m_hasLabel, so a hidden label
    // takes no room.
    m_hasLabel = !text.isEmpty();
    m_labelLeft = left;
    if (m_hasLabel && !m_label) {
        m_label = new TextBox(this);
        input::setHitMode(m_label, input::HitMode::ignoreSubtree);
        // The box speaks for its label.
        look::setAccessibleIgnored(m_label, true);
    }
    if (m_label) {
        m_label->setVisible(m_hasLabel);
        m_label->setText(text, style, TextParagraph{}, QColor::fromRgba(m_look.label));
    }
    markNeedsLayout();
}

void ToggleBox::setStretch(std::optional<QSizeF> size)
{
    if (size == m_stretch)
        return;
    m_stretch = size;
    markNeedsLayout();
}

void ToggleBox::setAccessibility(int role, const QString& name, std::optional<bool> checked,
                                 bool mixed)
{
    look::setAccessible(this, role, name, checked);
    look::setAccessibleMixed(this, mixed);
}

QRectF ToggleBox::faceRect() const
{
    // The mapping includes the stretch: a 60 by 48 face stretched to 120 wide gives a rectangle of
    // 120 by 48.
    return m_face->mapRectToItem(this, QRectF(QPointF(0, 0), m_look.face));
}

void ToggleBox::activateFromScope()
{
    look::pressForScreenReader(*m_states);
}

// Qt Quick's accessibility finds this and accessibleToggleAction by name, so renaming either would
// cut it off.
void ToggleBox::accessiblePressAction()
{
    look::pressForScreenReader(*m_states);
}

void ToggleBox::accessibleToggleAction()
{
    look::pressForScreenReader(*m_states);
}

QSizeF ToggleBox::performLayout(const layout::BoxConstraints& constraints)
{
    const QSizeF face = m_look.face;
    QSizeF shown = face;
    // A negative side means no size was given for it. Only a stretched face is held to the
    // constraints here; an unstretched one keeps its size.
    if (m_stretch) {
        shown = QSizeF(m_stretch->width() >= 0 ? m_stretch->width() : face.width(),
                       m_stretch->height() >= 0 ? m_stretch->height() : face.height());
        shown = constraints.constrain(shown);
    }
    QSizeF label(0, 0);
    if (m_hasLabel) {
        // The label gets the width left beside the face, down to 0. With enough room, a 60 by 48
        // face and an 80 by 20 label make a row of 140 by 48; a label on the left puts the face at
        // x 80 and itself at y 14.
        const double room = std::max(0.0, constraints.maxW - shown.width());
        label = m_label->layout(layout::BoxConstraints{0, room, 0, constraints.maxH});
    }
    const double height = std::max(shown.height(), label.height());
    const QSizeF size = constraints.constrain({shown.width() + label.width(), height});
    const double faceX = m_hasLabel && m_labelLeft ? label.width() : 0;
    const double faceY = (size.height() - shown.height()) / 2;
    m_face->setPosition({faceX, faceY});
    m_face->setSize(face);
    // The face item keeps its own size and is scaled instead, so the parts stay in unscaled face
    // coordinates: 60 drawn as 120 is an x scale of 2. A side of 0 can't be divided by and takes
    // 1.
    if (shown != face) {
        if (!m_scale) {
            m_scale = new QQuickScale(m_face);
            m_scale->prependToItem(m_face);
        }
        m_scale->setXScale(face.width() > 0 ? shown.width() / face.width() : 1);
        m_scale->setYScale(face.height() > 0 ? shown.height() / face.height() : 1);
    } else if (m_scale) {
        // The transform stays attached once made, so it is reset here; otherwise the former
        // stretch would remain.
        m_scale->setXScale(1);
        m_scale->setYScale(1);
    }
    if (m_hasLabel)
        m_label->setPosition({m_labelLeft ? 0 : shown.width(), (size.height() - label.height()) / 2});
    return size;
}

void ToggleBox::keyPressEvent(QKeyEvent* event)
{
    if (onKey && !m_states->has(WidgetState::disabled) && onKey(event->key())) {
        event->accept();
        return;
    }
    layout::RenderBox::keyPressEvent(event);
}

void ToggleBox::paintLook()
{
    const bool layer = colorAlpha(m_look.stateLayer) > 0 && !m_look.splash.isEmpty();
    // The item is made when first needed and then kept; testing for it here lets a layer that has
    // just gone be hidden.
    if (layer || m_stateLayer) {
        if (!m_stateLayer)
            m_stateLayer = addTogglePart(m_face, kStateLayerZ);
        m_stateLayer->setPosition(m_look.splash.topLeft());
        m_stateLayer->setSize(m_look.splash.size());
        BoxDecoration decoration;
        decoration.color = m_look.stateLayer;
        decoration.borderRadius = BorderRadius::circular(m_look.splash.width() / 2);
        m_stateLayer->setDecoration(layer ? std::optional(decoration) : std::nullopt);
        m_stateLayer->setVisible(layer);
    }
    const bool ring = m_look.focusRing.has_value();
    if (ring || m_focusRing) {
        if (!m_focusRing)
            m_focusRing = addTogglePart(m_face, kFocusRingZ);
        const double o = look::kFocusRingOffset;
        // The ring's rectangle is larger than the focus rectangle by the offset on every side, and
        // its radius grows by the same amount, so the corners stay parallel to the shape inside.
        const QRectF r = m_look.focus.adjusted(-o, -o, o, o);
        m_focusRing->setPosition(r.topLeft());
        m_focusRing->setSize(r.size());
        if (ring) {
            BorderSide side{*m_look.focusRing, look::kFocusRingWidth, 1.0, BorderStyle::solid};
            BoxDecoration decoration;
            decoration.border = Border{side, side, side, side};
            decoration.borderRadius = BorderRadius::circular(m_look.focusRadius + o);
            m_focusRing->setDecoration(decoration);
        }
        m_focusRing->setVisible(ring);
    }
}

} // namespace zarn
