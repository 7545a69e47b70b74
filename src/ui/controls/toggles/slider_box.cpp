/*
 * Draws a slider from stacked child items and turns pointer, keyboard and accessibility input into
 * thumb values. Pointer positions pass through valueAt(), which maps x to a value and snaps it;
 * keyboard and accessibility moves enter through stepThumb(). Both routes meet in moveThumb(),
 * which stores the value, redraws and then reports it. Setters that change what is drawn store
 * their input and call place(), which derives the geometry again from the stored values, range and
 * look. Colours come from the slider tokens for the current states, with control and theme colours
 * laid over them by setLook().
 */
#include "ui/controls/toggles/slider_box.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <QtGui/QKeyEvent>

#include "core/control.h"
#include "theme/theme.h"

#include "ui/controls/text/text_box.h"
#include "ui/controls/toggles/toggle_box.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

constexpr const char* kTokens = "slider";

double token(const std::string& name, double fallback)
{
    // The fallback is used when the slider token group has no number under this name, so the sizes
    // worked out below still hold without tokens.
    return look::tokenNumber(kTokens, name, fallback);
}

// The thumb's centre keeps this far from the box's ends, so its state layer and ring fit.
double trackInset()
{
    // With the fallback size this is 40 / 2 + 4 = 24 pixels at each end.
    return token("state-layer-size", 40) / 2 + 4;
}

// The fewest pixels between tick marks; closer divisions show none.
constexpr double kMinTickSpacing = 6;
// The width a slider takes when its parent leaves the width open.
constexpr double kUnboundedTrack = 144;
// The gap between a thumb's top and its value label.
constexpr double kLabelGap = 4;

paint::DecoratedBoxItem* addPart(QQuickItem* parent, double z)
{
    return addTogglePart(parent, z);
}

BoxDecoration rounded(Color color, double radius)
{
    BoxDecoration d;
    d.color = color;
    d.borderRadius = BorderRadius::circular(radius);
    return d;
}

} // namespace

// Works out the colours for one set of states. Disabled is handled first and returns early, which
// leaves stateLayer at 0 and focusRing empty, so place() hides both.
SliderLook sliderTokenLook(const ColorScheme& scheme, WidgetStates states)
{
    const auto color = [&](const std::string& name) {
        // A missing token becomes 0, whose alpha is 0, so the part is drawn transparent.
        return look::tokenColor(scheme, kTokens, name).value_or(0);
    };
    // Takes a token stem and reads two entries from it: "disabled-handle" uses
    // "disabled-handle-color" and "disabled-handle-opacity", with 0.38 when the opacity is
    // missing.
    const auto faded = [&](const std::string& name) {
        return look::withOpacity(color(name + "-color"),
                                 look::tokenNumber(kTokens, name + "-opacity", 0.38));
    };
    SliderLook out;
    out.shadow = color("handle-shadow-color");
    out.labelContainer = color("label-container-color");
    if (states.contains(WidgetState::disabled)) {
        out.activeTrack = faded("disabled-active-track");
        out.inactiveTrack = faded("disabled-inactive-track");
        out.secondaryTrack = out.inactiveTrack;
        out.thumb = faded("disabled-handle");
        out.activeTick = out.inactiveTick = faded("with-tick-marks-disabled-container");
        out.thumbElevation = token("disabled-handle-elevation", 0);
        return out;
    }
    const std::string act = look::interactionTokenPrefix(states);
    out.activeTrack = color("active-track-color");
    out.inactiveTrack = color("inactive-track-color");
    out.secondaryTrack = look::withOpacity(out.activeTrack, 0.54);
    // The thumb may have its own colour for the interaction state; without one it keeps the
    // resting handle colour.
    out.thumb = look::tokenColor(scheme, kTokens, act + "handle-color")
                    .value_or(color("handle-color"));
    out.activeTick = faded("with-tick-marks-active-container");
    out.inactiveTick = faded("with-tick-marks-inactive-container");
    out.thumbElevation = token("handle-elevation", 1);
    // With an empty prefix no interaction is showing, and the layer keeps its transparent default.
    if (!act.empty())
        out.stateLayer = look::withOpacity(
            color(act + "state-layer-color"),
            look::tokenNumber(kTokens, act + "state-layer-opacity", look::stateLayerOpacity(states)));
    out.focusRing = look::focusRingColor(scheme, states);
    return out;
}

// Each colour is looked up on the control first, then in the theme. If neither sets it the
// optional stays empty, and setLook() then leaves the token colour in place. The overlay is read
// from the control alone.
void SliderColors::read(const Control& control, const Theme& theme)
{
    const ColorScheme& scheme = theme.colorScheme;
    const SliderTheme& themed = theme.components.slider;
    const auto own = [&](const char* name, std::optional<Color> fallback) {
        std::optional<Color> color = attrColor(control, name, &scheme);
        return color ? color : fallback;
    };
    active = own("activeColor", themed.activeTrackColor);
    inactive = own("inactiveColor", themed.inactiveTrackColor);
    thumb = own("thumbColor", themed.thumbColor);
    secondary = own("secondaryActiveColor", themed.secondaryActiveTrackColor);
    overlay = parseWidgetStateColor(&scheme, control, "overlayColor");
}

std::optional<int> sliderDivisions(const Control& control)
{
    const std::optional<long long> divisions = control.attrInt("divisions");
    if (!divisions || *divisions <= 0)
        return std::nullopt;
    // The cap is applied while the count is still a long long, because a larger number might not
    // fit the int it is narrowed to.
    return int(std::min<long long>(*divisions, 1'000'000));
}

TextStyle sliderLabelStyle(const Theme& theme)
{
    TextStyle style = theme.textTheme.labelMedium;
    style.color = look::tokenColor(theme.colorScheme, kTokens, "label-label-text-color");
    return style;
}

// Builds the parts once; place() gives them their geometry later. At least one thumb is made,
// since place() and the key handling index m_values without checking for empty. m_labelTexts takes
// its size from m_values, so m_values must stay declared before it in the class.
SliderBox::SliderBox(int thumbs, QQuickItem* parent)
    : layout::RenderBox(parent), m_states(new look::InteractionStates(this)),
      m_values(std::size_t(std::max(1, thumbs)), 0.0), m_labelTexts(m_values.size())
{
    input::setHitMode(this, input::HitMode::solid);
    // The z values fix the stacking: tracks at 0 to 1, state layer 2, tick marks 3, thumbs 4,
    // focus ring 5, label backgrounds 6 and label text 7. Tick marks are added later by place(),
    // so they depend on z rather than on creation order.
    m_inactive = addPart(this, 0);
    m_secondaryPart = addPart(this, 0.5);
    m_activePart = addPart(this, 1);
    m_stateLayer = addPart(this, 2);
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        m_thumbs.push_back(addPart(this, 4));
        m_labelBacks.push_back(addPart(this, 6));
        m_labelBacks.back()->setVisible(false);
        auto* label = new TextBox(this);
        label->setZ(7);
        label->setVisible(false);
        input::setHitMode(label, input::HitMode::ignoreSubtree);
        m_labels.push_back(label);
    }
    m_focusRing = addPart(this, 5);
    m_focusRing->setVisible(false);
    m_states->region()->setCursor(Qt::PointingHandCursor);

    // A press that stays put sets the nearest thumb to where it went down.
    m_states->region()->onPress = [this](const input::PointerEvent& event) {
        // Only the position is kept here; tapped() uses it if the press ends as an activation, and
        // a drag that starts clears it.
        m_pointerPress = event.local;
    };
    m_states->onActivate = [this] { tapped(); };
    input::DragRecognizer* drag = m_states->region()->addDrag(input::DragAxis::horizontal);
    drag->onStart = [this](const input::PointerEvent& event) {
        // Once a press has become a drag it must not also count as a tap, so the stored position
        // is dropped even when the drag is then refused.
        m_pointerPress.reset();
        // Returning early leaves m_dragThumb at -1, which makes the update and end handlers ignore
        // the rest of this gesture.
        if (m_interaction == SliderInteraction::tapOnly ||
            m_states->has(WidgetState::disabled))
            return;
        const int thumb = nearestThumb(event.local.x());
        const double thumbX = positionOf(m_values[std::size_t(thumb)]);
        // In slideThumb mode the drag must begin near the thumb horizontally: with the fallback
        // width of 20 that is within 20 / 2 + 4 = 14 pixels of its centre.
        if (m_interaction == SliderInteraction::slideThumb &&
            std::abs(event.local.x() - thumbX) >
                m_look.thumbSize.value_or(token("handle-width", 20)) / 2 + 4)
            return;
        // m_dragThumb is set before setDragging(), because place() runs inside that call and needs
        // the index to choose which value label to show.
        m_dragThumb = m_active = thumb;
        // In tapAndSlide the thumb jumps to the pointer. In the other sliding modes it starts from
        // its own centre, so it moves by the distance dragged and does not jump.
        m_dragX = m_interaction == SliderInteraction::tapAndSlide ? event.local.x() : thumbX;
        setDragging(true);
        if (onChangeStart)
            onChangeStart(thumb);
        if (m_interaction == SliderInteraction::tapAndSlide)
            moveThumb(thumb, valueAt(m_dragX));
    };
    drag->onUpdate = [this](const input::PointerEvent& event) {
        if (m_dragThumb < 0)
            return;
        // The unsnapped position is accumulated here. Adding each delta to the snapped thumb
        // position instead would lose small movements: with divisions 30 pixels apart, steps of 2
        // pixels would each round back to the start. It is not clamped either, so a pointer that
        // overshoots an end must come back as far before the thumb follows.
        m_dragX += event.delta.x();
        moveThumb(m_dragThumb, valueAt(m_dragX));
    };
    const auto end = [this] {
        if (m_dragThumb < 0)
            return;
        // The index is copied because m_dragThumb is cleared before the redraw, while onChangeEnd
        // still needs to name the thumb. End and cancel share this handler, so a cancelled drag
        // keeps the value it reached.
        const int thumb = m_dragThumb;
        m_dragThumb = -1;
        setDragging(false);
        if (onChangeEnd)
            onChangeEnd(thumb);
    };
    drag->onEnd = [end](QPointF) { end(); };
    drag->onCancel = end;
}

SliderBox::~SliderBox()
{
    // Deleted in the destructor body, while the members that its callbacks reach through this
    // still exist.
    delete m_states;
}

void SliderBox::setRange(double min, double max)
{
    m_min = min;
    // A max below min is raised to min, so the range may be empty but not inverted; std::clamp in
    // snapped() requires that order.
    m_max = std::max(min, max);
    place();
}

void SliderBox::setDivisions(std::optional<int> divisions)
{
    // Zero and negative counts become "no divisions", so code that divides by *m_divisions can
    // rely on it being positive.
    if (divisions && *divisions <= 0)
        divisions.reset();
    if (divisions == m_divisions)
        return;
    m_divisions = divisions;
    place();
}

void SliderBox::setValues(const std::vector<double>& values)
{
    // Values are stored as given, without clamping or snapping or calling onChange; positionOf()
    // clamps when drawing. Extra entries are ignored, and thumbs with no entry keep their value.
    for (std::size_t i = 0; i < m_values.size() && i < values.size(); ++i)
        m_values[i] = values[i];
    place();
}

void SliderBox::setSecondaryValue(std::optional<double> value)
{
    m_secondary = value;
    place();
}

void SliderBox::setLabels(const std::vector<QString>& labels, const TextStyle& style, Color color)
{
    m_labelTexts = labels;
    // Missing labels become empty strings, so place() can index one text for each thumb.
    m_labelTexts.resize(m_values.size());
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i]->setText(m_labelTexts[i], style, TextParagraph{.softWrap = false, .maxLines = 1},
                             QColor::fromRgba(color));
    place();
}

void SliderBox::setLook(const ColorScheme& scheme, const SliderColors& colors)
{
    WidgetStates states = m_states->visualStates();
    // A drag counts as both dragged and pressed, whatever the interaction states report, so the
    // look holds for the whole gesture.
    if (m_dragging)
        states = states.with(WidgetState::dragged, true).with(WidgetState::pressed, true);
    SliderLook out = sliderTokenLook(scheme, states);
    // Custom colours apply only while enabled; a disabled slider keeps the faded token colours.
    if (!states.contains(WidgetState::disabled)) {
        // An active colour also tints the thumb. The thumb colour is applied afterwards, so that
        // an explicit one wins.
        if (colors.active)
            out.activeTrack = out.thumb = *colors.active;
        if (colors.inactive)
            out.inactiveTrack = *colors.inactive;
        if (colors.thumb)
            out.thumb = *colors.thumb;
        if (colors.secondary)
            out.secondaryTrack = *colors.secondary;
        // The overlay is consulted only in states that have a state layer; otherwise a colour that
        // resolves for every state would show at rest too.
        if (colors.overlay && look::stateLayerOpacity(states) > 0)
            if (std::optional<Color> layer = colors.overlay->resolve(states))
                out.stateLayer = *layer;
    }
    setLook(out);
}

void SliderBox::setLook(const SliderLook& look)
{
    // Control code asks for a new look on each state change, so an equal look skips the full
    // redraw.
    if (look == m_look)
        return;
    m_look = look;
    place();
}

void SliderBox::tapped()
{
    const std::optional<QPointF> at = m_pointerPress;
    m_pointerPress.reset();
    // An activation with no recorded press has no place to move to and does nothing. The two
    // slide-only modes also stop here, after the stored press has been consumed.
    if (!at || m_interaction == SliderInteraction::slideOnly ||
        m_interaction == SliderInteraction::slideThumb)
        return;
    const int thumb = nearestThumb(at->x());
    m_active = thumb;
    // Start and end are reported even if the tap lands on the current value; only onChange depends
    // on the value being different.
    if (onChangeStart)
        onChangeStart(thumb);
    moveThumb(thumb, valueAt(at->x()));
    if (onChangeEnd)
        onChangeEnd(thumb);
}

QRectF SliderBox::trackRect() const
{
    const double inset = trackInset();
    // Both tracks share one rectangle, so the larger of the two token heights is used unless the
    // look sets its own. A box narrower than both insets gives a track of width 0.
    const double h = m_look.trackHeight.value_or(
        std::max(token("inactive-track-height", 4), token("active-track-height", 4)));
    return QRectF(inset, (height() - h) / 2, std::max(0.0, width() - 2 * inset), h);
}

QPointF SliderBox::thumbCenter(int thumb) const
{
    return {positionOf(m_values[std::size_t(thumb)]), height() / 2};
}

TextBox* SliderBox::shownLabel(int thumb) const
{
    TextBox* label = m_labels[std::size_t(thumb)];
    return label->isVisible() ? label : nullptr;
}

double SliderBox::positionOf(double value) const
{
    const QRectF track = trackRect();
    const double range = m_max - m_min;
    // An empty range puts the thumb at the left end and avoids dividing by zero. For a box 248
    // wide with an inset of 24, the track runs from 24 to 224, and 0.25 in the range 0 to 1 lands
    // at 24 + 0.25 * 200 = 74.
    const double t = range > 0 ? std::clamp((value - m_min) / range, 0.0, 1.0) : 0;
    return track.left() + t * track.width();
}

double SliderBox::snapped(double value) const
{
    value = std::clamp(value, m_min, m_max);
    if (!m_divisions || m_max <= m_min)
        return value;
    // The division's value from its index, so that tenths come out as 0.3 and not 0.30000000000000004.
    const double n = *m_divisions;
    const double index = std::round((value - m_min) / (m_max - m_min) * n);
    return std::min(m_max, m_min + (m_max - m_min) * index / n);
}

// The inverse of positionOf(), followed by snapping. On a track from 24 to 224 over 0 to 1, x = 90
// gives t = 66 / 200 = 0.33, which 10 divisions turn into 0.3. Positions beyond the track give its
// end values.
double SliderBox::valueAt(double x) const
{
    const QRectF track = trackRect();
    const double t = track.width() > 0 ? std::clamp((x - track.left()) / track.width(), 0.0, 1.0)
                                       : 0;
    return snapped(m_min + t * (m_max - m_min));
}

int SliderBox::nearestThumb(double x) const
{
    if (m_values.size() < 2)
        return 0;
    const double start = positionOf(m_values[0]);
    const double end = positionOf(m_values[1]);
    // Thumbs that meet: the side of the press picks the one that can move that way.
    if (std::abs(end - start) < 0.5)
        return x > end ? 1 : 0;
    // A press exactly midway goes to the start thumb.
    return std::abs(x - start) <= std::abs(x - end) ? 0 : 1;
}

void SliderBox::moveThumb(int thumb, double value)
{
    const auto i = std::size_t(thumb);
    // Clamping against the other thumb keeps a range ordered: with values 0.2 and 0.6, moving
    // thumb 0 to 0.8 stops it at 0.6.
    if (m_values.size() == 2)
        value = thumb == 0 ? std::min(value, m_values[1]) : std::max(value, m_values[0]);
    if (value == m_values[i])
        return;
    // The value is stored and drawn before onChange runs, so a handler that reads values() or sets
    // new labels sees the new state.
    m_values[i] = value;
    place();
    if (onChange)
        onChange(thumb, value);
}

// One division, or a twentieth of the range when any value is allowed: 0.05 for 0 to 1.
double SliderBox::keyStep() const
{
    const double range = m_max - m_min;
    return m_divisions ? range / *m_divisions : range / 20;
}

void SliderBox::stepThumb(double to)
{
    const int thumb = m_active;
    const double from = m_values[std::size_t(thumb)];
    // Snapping comes before the comparison, so a step past either end clamps back to the current
    // value and reports nothing, not even a start.
    to = snapped(to);
    if (to == from)
        return;
    if (onChangeStart)
        onChangeStart(thumb);
    moveThumb(thumb, to);
    if (onChangeEnd)
        onChangeEnd(thumb);
}

double SliderBox::accessibleValue() const
{
    return m_values[std::size_t(m_active)];
}

void SliderBox::setAccessibleValue(double value)
{
    if (!m_states->has(WidgetState::disabled))
        stepThumb(value);
}

void SliderBox::accessibleIncreaseAction()
{
    // Goes through setAccessibleValue() so that the disabled check there covers this action as
    // well.
    setAccessibleValue(accessibleValue() + keyStep());
}

void SliderBox::accessibleDecreaseAction()
{
    setAccessibleValue(accessibleValue() - keyStep());
}

void SliderBox::keyPressEvent(QKeyEvent* event)
{
    if (m_states->has(WidgetState::disabled)) {
        layout::RenderBox::keyPressEvent(event);
        return;
    }
    const double value = m_values[std::size_t(m_active)];
    const double step = keyStep();
    // A page is a tenth of the range, at least one step.
    const double page = std::max(step, m_divisions ? step * std::max(1, *m_divisions / 10)
                                                    : (m_max - m_min) / 10);
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        stepThumb(value + step);
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        stepThumb(value - step);
        break;
    case Qt::Key_PageUp:
        stepThumb(value + page);
        break;
    case Qt::Key_PageDown:
        stepThumb(value - page);
        break;
    case Qt::Key_Home:
        // For the end thumb of a range, moveThumb() stops this at the start thumb, and Key_End
        // likewise stops the start thumb at the end thumb.
        stepThumb(m_min);
        break;
    case Qt::Key_End:
        stepThumb(m_max);
        break;
    default:
        layout::RenderBox::keyPressEvent(event);
        return;
    }
    // Accepted even when the thumb could not move, so the key does not travel on to a parent item
    // at the end of the range.
    event->accept();
}

void SliderBox::setDragging(bool dragging)
{
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    place();
    if (onDragChanged)
        onDragChanged();
}

QSizeF SliderBox::performLayout(const layout::BoxConstraints& constraints)
{
    // Fills a finite width. With an unbounded one and the fallback tokens the width is 144 + 2 *
    // 24 = 192.
    const double width = std::isfinite(constraints.maxW) ? constraints.maxW
                                                         : kUnboundedTrack + 2 * trackInset();
    const double height = std::max(token("state-layer-size", 40), 48.0);
    return constraints.constrain({width, height});
}

void SliderBox::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    layout::RenderBox::geometryChange(newGeometry, oldGeometry);
    // The parts are placed in the box's own coordinates, so a move without a resize needs no new
    // placement.
    if (newGeometry.size() != oldGeometry.size())
        place();
}

// Recomputes the parts from the stored state. It changes no values and calls none of the box's
// callbacks, so setters and handlers can call it at any point once the constructor has created the
// parts.
void SliderBox::place()
{
    const QRectF track = trackRect();
    const double radius = track.height() / 2;
    m_inactive->setPosition(track.topLeft());
    m_inactive->setSize(track.size());
    m_inactive->setDecoration(rounded(m_look.inactiveTrack, radius));

    const bool range = m_values.size() == 2;
    // The active part runs between the two thumbs of a range, or from the track's left end to a
    // single thumb.
    const double from = range ? positionOf(m_values[0]) : track.left();
    const double to = positionOf(m_values.back());
    m_activePart->setPosition({from, track.top()});
    m_activePart->setSize(QSizeF(std::max(0.0, to - from), track.height()));
    m_activePart->setDecoration(rounded(m_look.activeTrack, radius));
    m_activePart->setVisible(to > from);

    m_secondaryPart->setVisible(!range && m_secondary.has_value());
    if (!range && m_secondary) {
        const double end = positionOf(*m_secondary);
        m_secondaryPart->setPosition(track.topLeft());
        m_secondaryPart->setSize(QSizeF(std::max(0.0, end - track.left()), track.height()));
        m_secondaryPart->setDecoration(rounded(m_look.secondaryTrack, radius));
    }

    // Tick marks at every division, where they fit.
    std::size_t ticks = 0;
    // A track of 144 pixels with 10 divisions has 14.4 pixels between marks and shows 11, one at
    // each end included; 30 divisions leave 4.8 pixels and show none.
    if (m_divisions && track.width() / *m_divisions >= kMinTickSpacing)
        ticks = std::size_t(*m_divisions) + 1;
    // Marks are only added, and surplus ones are hidden below, so changing the divisions or the
    // width back and forth reuses the items.
    while (m_ticks.size() < ticks)
        m_ticks.push_back(addPart(this, 3));
    const double tick = token("with-tick-marks-container-size", 2);
    for (std::size_t i = 0; i < m_ticks.size(); ++i) {
        paint::DecoratedBoxItem* mark = m_ticks[i];
        mark->setVisible(i < ticks);
        if (i >= ticks)
            continue;
        const double x = track.left() + track.width() * double(i) / double(ticks - 1);
        // The tolerance keeps a mark exactly under a thumb active despite rounding.
        const bool active = x >= from - 0.01 && x <= to + 0.01;
        mark->setPosition({x - tick / 2, height() / 2 - tick / 2});
        mark->setSize(QSizeF(tick, tick));
        mark->setDecoration(rounded(active ? m_look.activeTick : m_look.inactiveTick, tick / 2));
    }

    const double thumb = m_look.thumbSize.value_or(token("handle-width", 20));
    for (std::size_t i = 0; i < m_thumbs.size(); ++i) {
        const QPointF c = thumbCenter(int(i));
        m_thumbs[i]->setPosition(c - QPointF(thumb / 2, thumb / 2));
        m_thumbs[i]->setSize(QSizeF(thumb, thumb));
        BoxDecoration d = rounded(m_look.thumb, thumb / 2);
        d.shadows = m_look.thumbShadows ? *m_look.thumbShadows
                                        : look::elevationShadows(m_look.thumbElevation,
                                                                 m_look.shadow);
        m_thumbs[i]->setDecoration(d);

        // The value label over a thumb that moves.
        const bool shown = !m_labelTexts[i].isEmpty() && m_dragging && m_dragThumb == int(i);
        m_labelBacks[i]->setVisible(shown);
        m_labels[i]->setVisible(shown);
        if (shown) {
            // The text is laid out first because its size decides the width of the background.
            const QSizeF text = m_labels[i]->layout(layout::BoxConstraints{0, 400, 0, 100});
            const double h = token("label-container-height", 28);
            // At least as wide as it is high: with the fallback height of 28, text 10 wide gets a
            // round 28 by 28 background and text 30 wide gets 46.
            const double w = std::max(h, text.width() + 16);
            // The label stands above the thumb and can reach outside the box: at height 48 with
            // fallback sizes its top is 24 - 10 - 4 - 28 = -18.
            const QRectF back(c.x() - w / 2, c.y() - thumb / 2 - kLabelGap - h, w, h);
            m_labelBacks[i]->setPosition(back.topLeft());
            m_labelBacks[i]->setSize(back.size());
            m_labelBacks[i]->setDecoration(rounded(m_look.labelContainer, h / 2));
            m_labels[i]->setPosition({back.center().x() - text.width() / 2,
                                      back.center().y() - text.height() / 2});
        }
    }

    const QPointF active = thumbCenter(m_active);
    const double layer = token("state-layer-size", 40);
    m_stateLayer->setVisible(colorAlpha(m_look.stateLayer) > 0);
    m_stateLayer->setPosition(active - QPointF(layer / 2, layer / 2));
    m_stateLayer->setSize(QSizeF(layer, layer));
    m_stateLayer->setDecoration(rounded(m_look.stateLayer, layer / 2));
    m_focusRing->setVisible(m_look.focusRing.has_value());
    if (m_look.focusRing) {
        const double o = look::kFocusRingOffset;
        const double d = thumb + 2 * o;
        m_focusRing->setPosition(active - QPointF(d / 2, d / 2));
        m_focusRing->setSize(QSizeF(d, d));
        BoxDecoration ring;
        const BorderSide side{*m_look.focusRing, look::kFocusRingWidth, 1.0, BorderStyle::solid};
        ring.border = Border{side, side, side, side};
        ring.borderRadius = BorderRadius::circular(d / 2);
        m_focusRing->setDecoration(ring);
    }
}

} // namespace zarn
