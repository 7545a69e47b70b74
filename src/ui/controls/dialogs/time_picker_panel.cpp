/*
 * Lets the user choose a time on a clock dial or in two text fields and hands the result to
 * onDone. The panel keeps the time in 24-hour form in one place; the dial and the AM/PM buttons
 * change it at once, the fields only on confirming, and refresh repaints the controls from it. The
 * dial knows nothing of hours and minutes beyond its rings and step: the panel gives it new
 * numbers for each mode, then sets its value. It reports choices through a callback with a flag
 * that tells a passing value from a final one. Boxes are registered in one list as they are made,
 * since the dial and the fields take turns in the column.
 */
#include "ui/controls/dialogs/time_picker_panel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QtGui/QAccessible>

#include "decode/box_decoration.h"
#include "decode/icons.h"
#include "theme/theme.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/dialogs/date_picker_panel.h"
#include "ui/controls/dialogs/dialog_look.h"
#include "ui/controls/layout/container_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/input/pointer_routing.h"
#include "ui/layout/align_box.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/padding_box.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"
#include "ui/paint/decorated_box_item.h"

namespace zarn {

namespace {

constexpr const char* kTime = "time-picker";
// Each number's box is this wide and high, and the outer ring lies half of it inside the dial's
// edge.
constexpr double kHandle = 48;
constexpr double kInnerShare = 0.62; // the inner ring's radius, of the outer one's

// Adding the box to the list here lets callers make a row or column without taking care of its
// deletion.
layout::FlexBox* flex(layout::Axis axis, std::vector<layout::RenderBox*>& owned)
{
    auto* box = new layout::FlexBox();
    box->setDirection(axis);
    box->setMainAxisSize(layout::MainAxisSize::Min);
    box->setCrossAxisAlignment(layout::CrossAxisAlignment::Center);
    owned.push_back(box);
    return box;
}

void setText(TextBox* box, const QString& text, const TextStyle& style)
{
    // A style without a colour is drawn in opaque black.
    box->setText(text, style, TextParagraph{}, QColor::fromRgba(style.color.value_or(0xFF000000)));
}

// A selector or period button: a filled box in the selected or unselected colours.
void paintBox(ButtonBox& button, const ColorScheme& scheme, bool selected, Color on, Color onOff,
              Color fill, Color fillOff, double w, double h, double radius,
              std::optional<BorderSide> outline = std::nullopt)
{
    // The visual states are read at each call, so hover and press show only if the button's
    // onChanged leads back here. The container, size and outline are then set over the flat look.
    ButtonLook look = flatButtonLook(scheme, selected ? on : onOff, button.states().visualStates(),
                                     false);
    look.container = selected ? fill : fillOff;
    look.minWidth = look.maxWidth = w;
    look.height = look.maxHeight = h;
    look.radius = radius;
    look.leading = look.trailing = 0;
    look.outline = outline;
    button.setLook(look);
}

} // namespace

// Neither part is padded: five past nine comes out as "9:5".
std::string timeText(TimeOfDay time)
{
    return std::to_string(time.hour) + ":" + std::to_string(time.minute);
}

// ---------------------------------------------------------------------------------------------

ClockDialBox::ClockDialBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_face(new paint::DecoratedBoxItem(this)),
      m_hand(new paint::DecoratedBoxItem(this)), m_centre(new paint::DecoratedBoxItem(this)),
      m_region(new input::PointerRegion(this))
{
    // The face lies under the hand and the centre dot, and all three lie under the number buttons,
    // which keep the default z.
    m_face->setZ(-3);
    m_hand->setZ(-2);
    m_centre->setZ(-2);
    m_region->setBehavior(input::HitBehavior::opaque);
    // A press moves the hand at once but reports the value as not final, so the panel does not
    // leave the hours before the release.
    m_region->onPress = [this](const input::PointerEvent& event) {
        const int value = valueAt(event.local);
        setValue(value);
        if (onChoose)
            onChoose(value, false);
    };
    input::DragRecognizer* drag = m_region->addDrag(input::DragAxis::free);
    drag->onUpdate = [this](const input::PointerEvent& event) {
        const int value = valueAt(event.local);
        // A drag reports only a new value, which spares the panel a full repaint for each small
        // move within the same number.
        if (value != m_value) {
            setValue(value);
            if (onChoose)
                onChoose(value, false);
        }
    };
    drag->onEnd = [this](QPointF) {
        if (onChoose)
            onChoose(m_value, true);
    };
    // The release sends the last value as final, even if it did not change since the press.
    m_region->onRelease = [this](const input::PointerEvent&) {
        if (onChoose)
            onChoose(m_value, true);
    };
}

ClockDialBox::~ClockDialBox() = default;

// Replaces the numbers on the dial and reuses its buttons. The value stays as it was, so the
// caller must follow with setValue when the meaning of the numbers changes.
void ClockDialBox::setNumbers(std::vector<int> values, std::vector<int> innerValues, int step,
                              const Theme& theme)
{
    // The theme is kept by address and read at each repaint, so it must outlive the dial.
    m_theme = &theme;
    m_step = step;
    m_values = std::move(values);
    m_inner = std::move(innerValues);
    const size_t count = m_values.size() + m_inner.size();
    // The pool only grows. After 24 hours come 12 minute marks: the first 12 buttons get new
    // numbers and the other 12 are hidden below.
    while (m_buttons.size() < count) {
        auto* button = new ButtonBox(this);
        button->states().setClickCursor(true);
        button->states().onChanged = [this] { paintLook(); };
        m_buttons.push_back(button);
    }
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        ButtonBox* button = m_buttons[i];
        button->setVisible(i < count);
        if (i >= count)
            continue;
        // Button indexes run through the outer ring first, then the inner one. buttonFor, place
        // and paintLook count the same way and must stay in step with this.
        const int value = i < m_values.size() ? m_values[i] : m_inner[i - m_values.size()];
        // The handler is set again for each number, since a reused button would otherwise report
        // its old one. Activating a button counts as a final choice.
        button->states().onActivate = [this, value] {
            setValue(value);
            if (onChoose)
                onChoose(value, true);
        };
        TextStyle style = theme.textTheme.bodyLarge;
        // A step of 5 marks the minute dial, where 5 reads "05"; an hour is written as it is.
        button->setLabel(step == 5 ? QString::asprintf("%02d", value) : QString::number(value),
                         style);
        button->setAccessibility(QString::number(value) +
                                 (step == 5 ? QStringLiteral(" minutes") : QStringLiteral(" o'clock")));
    }
    paintLook();
    markNeedsLayout();
}

ButtonBox* ClockDialBox::buttonFor(int value) const
{
    const size_t count = m_values.size() + m_inner.size();
    for (size_t i = 0; i < count; ++i) {
        const int v = i < m_values.size() ? m_values[i] : m_inner[i - m_values.size()];
        if (v == value)
            return m_buttons[i];
    }
    // A value between the marks has no button: with minutes on the dial, 15 finds one and 17 does
    // not.
    return nullptr;
}

// Moves the hand and repaints without calling onChoose, so the panel can set the value from within
// its own onChoose handler without a loop.
void ClockDialBox::setValue(int value)
{
    m_value = value;
    paintLook();
    place();
}

QSizeF ClockDialBox::performLayout(const layout::BoxConstraints& constraints)
{
    // The dial is square, so both directions limit the one size: with a token size of 256 and a
    // largest width of 200 it becomes 200 by 200.
    const double size = std::clamp(look::tokenNumber(kTime, "clock-dial-container-size", 256),
                                   std::max(constraints.minW, constraints.minH),
                                   std::min(constraints.maxW, constraints.maxH));
    for (ButtonBox* button : m_buttons)
        button->layout(layout::BoxConstraints::tight({kHandle, kHandle}));
    setSize({size, size});
    // place reads width(), so the size must be set before it.
    place();
    return {size, size};
}

void ClockDialBox::place()
{
    const double size = width();
    const double centre = size / 2;
    // At a size of 256 the centre is 128 and the outer radius 104, so a box of 48 just reaches the
    // edge. The inner ring then has a radius of 64.48.
    const double outer = centre - kHandle / 2;
    const auto at = [&](size_t index, size_t count, double radius) {
        // The angle starts at the top and runs clockwise, hence sine for x and minus cosine for y.
        // Index 3 of 12 gives a quarter turn, straight right of the centre.
        const double angle = 2 * std::numbers::pi * double(index) / double(count);
        return QPointF(centre + radius * std::sin(angle), centre - radius * std::cos(angle));
    };
    const size_t n = m_values.size();
    for (size_t i = 0; i < n + m_inner.size(); ++i) {
        const bool inner = i >= n;
        const QPointF p = inner ? at(i - n, m_inner.size(), outer * kInnerShare) : at(i, n, outer);
        m_buttons[i]->setPosition(p - QPointF(kHandle / 2, kHandle / 2));
    }
    // The hand from the centre to the chosen value.
    const bool inner = std::find(m_inner.begin(), m_inner.end(), m_value) != m_inner.end();
    double fraction = 0;
    // Minutes use the value itself, so the hand can stand between marks: 17 gives 102 degrees.
    // Hours use the index in their ring, so 15 in the inner ring, at index 3, gives 90.
    if (m_step == 5) {
        fraction = m_value / 60.0;
    } else {
        const std::vector<int>& ring = inner ? m_inner : m_values;
        const auto it = std::find(ring.begin(), ring.end(), m_value);
        // A value in neither ring leaves the hand pointing straight up.
        fraction = it == ring.end() ? 0 : double(it - ring.begin()) / double(ring.size());
    }
    const double length = inner ? outer * kInnerShare : outer;
    const double track = look::tokenNumber(kTime, "clock-dial-selector-track-container-width", 2);
    m_hand->setSize({track, length});
    // The hand is placed upright with its lower end on the centre and turned about that end, so
    // the rotation needs no further shift.
    m_hand->setPosition({centre - track / 2, centre - length});
    m_hand->setTransformOrigin(QQuickItem::Bottom);
    m_hand->setRotation(360 * fraction);
    const double dot = look::tokenNumber(kTime, "clock-dial-selector-center-container-size", 8);
    m_centre->setSize({dot, dot});
    m_centre->setPosition({centre - dot / 2, centre - dot / 2});
    m_face->setSize({size, size});
}

// The reverse of place: turns a point into a value by its angle and, where there are two rings, by
// its distance from the centre.
int ClockDialBox::valueAt(QPointF local) const
{
    const double centre = width() / 2;
    const double dx = local.x() - centre, dy = local.y() - centre;
    // With the arguments in this order, zero is at the top and the angle grows clockwise. The left
    // half comes out negative and is moved up by a full turn.
    double angle = std::atan2(dx, -dy);
    if (angle < 0)
        angle += 2 * std::numbers::pi;
    const double turn = angle / (2 * std::numbers::pi);
    // Each single minute can be chosen, not just the marks. Just before the top, 59.7 rounds to 60
    // and the remainder makes it 0.
    if (m_step == 5)
        return int(std::lround(turn * 60)) % 60;
    const double outer = centre - kHandle / 2;
    // The border lies halfway between the rings: with an outer radius of 104 and an inner one of
    // 64.48, points closer than 84.24 take the inner ring.
    const bool inner = !m_inner.empty() &&
                       std::hypot(dx, dy) < outer * (1 + kInnerShare) / 2;
    const std::vector<int>& ring = inner ? m_inner : m_values;
    if (ring.empty())
        return m_value;
    // Rounding picks the nearest number, and the remainder closes the circle: 11.7 of 12 rounds to
    // 12 and becomes index 0.
    return ring[size_t(std::lround(turn * double(ring.size()))) % ring.size()];
}

void ClockDialBox::paintLook()
{
    // Without a theme, before the first setNumbers, there is nothing to paint with.
    if (!m_theme)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    BoxDecoration face;
    face.color = look::tokenColor(scheme, kTime, "clock-dial-color")
                     .value_or(*scheme.surfaceContainerHighest);
    face.shape = BoxShape::circle;
    m_face->setDecoration(face);
    BoxDecoration line;
    line.color = *scheme.primary;
    m_hand->setDecoration(line);
    BoxDecoration dot;
    dot.color = *scheme.primary;
    dot.shape = BoxShape::circle;
    m_centre->setDecoration(dot);
    const size_t count = m_values.size() + m_inner.size();
    for (size_t i = 0; i < count; ++i) {
        const int value = i < m_values.size() ? m_values[i] : m_inner[i - m_values.size()];
        // The chosen number gets the filled circle. A minute between the marks matches no number,
        // so only the hand shows it.
        const bool chosen = value == m_value;
        ButtonBox* button = m_buttons[i];
        const Color content = chosen ? *scheme.onPrimary : *scheme.onSurface;
        ButtonLook look = flatButtonLook(scheme, content, button->states().visualStates(), false);
        look.minWidth = look.height = kHandle;
        look.radius = kHandle / 2;
        look.leading = look.trailing = 0;
        if (chosen)
            look.container = *scheme.primary;
        button->setLook(look);
        TextStyle style = m_theme->textTheme.bodyLarge;
        style.color = content;
        // The label is set again because its colour depends on whether the number is chosen.
        button->setLabel(m_step == 5 ? QString::asprintf("%02d", value) : QString::number(value),
                         style);
    }
}

// ---------------------------------------------------------------------------------------------

TimePickerPanel::TimePickerPanel(const Theme& theme, TimePickerSetup setup)
    : m_theme(theme), m_setup(std::move(setup)), m_surface(new ContainerBox())
{
    // Both are set before build, which ends by choosing between dial and fields and filling them
    // from the time.
    m_time = m_setup.initial;
    m_input = m_setup.inputMode;
    build();
}

TimePickerPanel::~TimePickerPanel()
{
    // The list also holds the boxes that are out of the column at the moment, such as the fields
    // while the dial is shown.
    deletePickerBoxes(m_surface, m_owned);
}

// Makes the boxes for both ways of entry once; later switches only exchange the column's children.
// The two calls at the end repaint nearly everything, so they must come after the last box is
// made.
void TimePickerPanel::build()
{
    const ColorScheme& scheme = m_theme.colorScheme;
    SurfaceLook surface;
    surface.color = look::tokenColor(scheme, kTime, "container-color")
                        .value_or(*scheme.surfaceContainerHigh);
    surface.elevation = look::tokenNumber(kTime, "container-elevation", 6);
    surface.shadowColor = *scheme.shadow;
    surface.radius = look::tokenNumber(kTime, "container-shape", 28);
    applySurfaceLook(*m_surface, surface);
    // The look is read back and extended, because a fresh one would lose the colour and shadow
    // just applied.
    ContainerLook padded = m_surface->look();
    padded.padding = {24, 24, 24, 12};
    m_surface->setLook(padded);

    m_column = flex(layout::Axis::Vertical, m_owned);
    m_column->setCrossAxisAlignment(layout::CrossAxisAlignment::Stretch);
    m_column->setSpacing(20);
    m_surface->setChild(m_column);
    m_help = new TextBox();
    m_owned.push_back(m_help);

    m_selectors = flex(layout::Axis::Horizontal, m_owned);
    m_hourButton = new ButtonBox();
    m_minuteButton = new ButtonBox();
    m_separator = new TextBox();
    m_am = new ButtonBox();
    m_pm = new ButtonBox();
    for (layout::RenderBox* box : std::initializer_list<layout::RenderBox*>{
             m_hourButton, m_minuteButton, m_separator, m_am, m_pm})
        m_owned.push_back(box);
    for (ButtonBox* b : {m_hourButton, m_minuteButton, m_am, m_pm}) {
        b->states().setClickCursor(true);
        // The hover and press colours are worked out in refresh, so a change of state has to go
        // through it.
        b->states().onChanged = [this] { refresh(); };
    }
    m_hourButton->states().onActivate = [this] { setHourMode(true); };
    m_minuteButton->states().onActivate = [this] { setHourMode(false); };
    m_am->states().onActivate = [this] {
        // AM and PM shift the hour by 12 only if it lies in the other half: 15 becomes 3 with AM,
        // while 3 stays 3.
        if (m_time.hour >= 12)
            m_time.hour -= 12;
        refresh();
    };
    m_pm->states().onActivate = [this] {
        if (m_time.hour < 12)
            m_time.hour += 12;
        refresh();
    };
    m_period = flex(layout::Axis::Vertical, m_owned);
    m_period->setChildren({m_am, m_pm});
    auto* periodPad = new layout::PaddingBox();
    m_owned.push_back(periodPad);
    periodPad->setPadding({12, 0, 0, 0});
    periodPad->setChild(m_period);
    std::vector<layout::RenderBox*> selectors{m_hourButton, m_separator, m_minuteButton};
    // The AM/PM boxes are made in 24-hour mode too but stay out of the row, so refresh can paint
    // them without a check.
    if (!m_setup.use24h)
        selectors.push_back(periodPad);
    m_selectors->setChildren(selectors);

    m_dial = new ClockDialBox();
    m_owned.push_back(m_dial);
    m_dial->onChoose = [this](int value, bool done) {
        if (m_hourMode) {
            // On a 12-hour dial the half of the day is kept from the current time. Choosing 12
            // gives 0 in the morning and 12 in the afternoon; choosing 3 gives 3 or 15.
            m_time.hour = m_setup.use24h ? value : (value % 12) + (m_time.hour >= 12 ? 12 : 0);
            refresh();
            // Only a final hour leads on to the minutes. A final minute changes nothing further;
            // the panel waits for OK.
            if (done)
                setHourMode(false);
        } else {
            m_time.minute = value;
            refresh();
        }
    };
    m_dialPad = new layout::PaddingBox();
    m_owned.push_back(m_dialPad);
    m_dialPad->setPadding({0, 16, 0, 0});
    auto* dialAlign = new layout::AlignBox(m_dialPad);
    m_owned.push_back(dialAlign);
    dialAlign->setAlignment({0, 0});
    dialAlign->setFactors(std::nullopt, 1.0);
    m_dial->setParentItem(dialAlign);

    // The fields.
    m_fields = flex(layout::Axis::Horizontal, m_owned);
    m_fields->setCrossAxisAlignment(layout::CrossAxisAlignment::Start);
    m_hourField = new DateEntryBox();
    m_minuteField = new DateEntryBox();
    m_owned.push_back(m_hourField);
    m_owned.push_back(m_minuteField);
    auto* colon = new TextBox();
    m_owned.push_back(colon);
    TextStyle colonStyle = dialogLookStyle(m_theme, "time-input", "time-input-field-separator");
    colonStyle.fontSize = 36;
    setText(colon, QStringLiteral(" : "), colonStyle);
    TextStyle fieldStyle = m_theme.textTheme.displaySmall;
    fieldStyle.color = *scheme.onSurface;
    TextStyle labelStyle = m_theme.textTheme.bodySmall;
    labelStyle.color = *scheme.onSurfaceVariant;
    m_hourField->setLook(m_setup.hourLabelText, {}, fieldStyle, labelStyle, *scheme.outline,
                         *scheme.primary);
    m_minuteField->setLook(m_setup.minuteLabelText, {}, fieldStyle, labelStyle, *scheme.outline,
                           *scheme.primary);
    for (DateEntryBox* field : {m_hourField, m_minuteField}) {
        field->setBoxSize(look::tokenNumber("time-input", "time-input-field-container-width", 96),
                          look::tokenNumber("time-input", "time-input-field-container-height", 72));
        // Submitting either field does the same as pressing OK, including the check of both
        // fields.
        field->onSubmit = [this] { confirm(); };
    }
    m_errorText = new TextBox();
    m_owned.push_back(m_errorText);
    auto* fieldsColumn = flex(layout::Axis::Vertical, m_owned);
    fieldsColumn->setCrossAxisAlignment(layout::CrossAxisAlignment::Start);
    m_fields->setChildren({m_hourField, colon, m_minuteField});
    fieldsColumn->setChildren({m_fields, m_errorText});
    auto* fieldsPad = new layout::PaddingBox();
    m_owned.push_back(fieldsPad);
    fieldsPad->setPadding({0, 20, 0, 12});
    fieldsPad->setChild(fieldsColumn);

    // The switch, Cancel and OK.
    m_actions = flex(layout::Axis::Horizontal, m_owned);
    // The row has to fill the width, or the spacer would have no free room to take up between the
    // switch and the two buttons at the end.
    m_actions->setMainAxisSize(layout::MainAxisSize::Max);
    m_actions->setSpacing(8);
    m_switch = new ButtonBox();
    m_cancel = new ButtonBox();
    m_ok = new ButtonBox();
    auto* spacer = new layout::FlexBox();
    for (layout::RenderBox* box :
         std::initializer_list<layout::RenderBox*>{m_switch, m_cancel, m_ok, spacer})
        m_owned.push_back(box);
    spacer->setFlex(1);
    setUpFlatButton(*m_cancel, m_theme, m_setup.cancelText, {}, *scheme.primary);
    setUpFlatButton(*m_ok, m_theme, m_setup.confirmText, {}, *scheme.primary);
    m_switch->states().onActivate = [this] { setEntry(!m_input); };
    m_cancel->states().onActivate = [this] {
        // An empty result tells the owner that the choice was cancelled.
        if (onDone)
            onDone(std::nullopt);
    };
    m_ok->states().onActivate = [this] { confirm(); };
    std::vector<layout::RenderBox*> actions;
    if (m_setup.canSwitch)
        actions.push_back(m_switch);
    actions.insert(actions.end(), {spacer, m_cancel, m_ok});
    m_actions->setChildren(actions);

    m_column->setChildren({m_help, m_selectors, m_dialPad, m_actions});
    // Stored before setEntry, which puts this box into the column when the panel starts with text
    // input.
    m_fieldsPad = fieldsPad;
    // This comes first, since it gives the dial its theme and numbers.
    setHourMode(true);
    // The mode passed in is the one already stored, so this lays out the column without reporting
    // a change.
    setEntry(m_input);
}

// Gives the dial the numbers for hours or minutes.
void TimePickerPanel::setHourMode(bool hour)
{
    m_hourMode = hour;
    if (hour) {
        std::vector<int> outer, inner;
        // The afternoon hours form the inner ring in the same order, so 15 lies on the same line
        // from the centre as 3.
        if (m_setup.use24h) {
            for (int h = 0; h < 12; ++h)
                outer.push_back(h);
            for (int h = 12; h < 24; ++h)
                inner.push_back(h);
        } else {
            // 12 leads the list because the first number is placed at the top of the dial.
            outer.push_back(12);
            for (int h = 1; h < 12; ++h)
                outer.push_back(h);
        }
        m_dial->setNumbers(outer, inner, 1, m_theme);
    } else {
        std::vector<int> minutes;
        for (int m = 0; m < 60; m += 5)
            minutes.push_back(m);
        m_dial->setNumbers(minutes, {}, 5, m_theme);
    }
    // The dial still holds the value of the former mode, so refresh has to hand it the hour or the
    // minute that belongs to the new numbers.
    refresh();
}

// Repaints from m_time and the two modes without changing them, so any handler may call it after
// altering the state.
void TimePickerPanel::refresh()
{
    const ColorScheme& scheme = m_theme.colorScheme;
    // In 12-hour form 0 and 12 both show as 12, and 13 shows as 1.
    const int shownHour = m_setup.use24h ? m_time.hour : (m_time.hour % 12 == 0 ? 12 : m_time.hour % 12);
    m_dial->setValue(m_hourMode ? (m_setup.use24h ? m_time.hour : shownHour) : m_time.minute);
    const TextStyle selectorStyle = dialogLookStyle(m_theme, kTime, "time-selector-label-text");
    const double w = look::tokenNumber(kTime, "time-selector-container-width", 96);
    const double h = look::tokenNumber(kTime, "time-selector-container-height", 80);
    const double r = look::tokenNumber(kTime, "time-selector-container-shape", 8);
    const Color on = *scheme.onPrimaryContainer, off = *scheme.onSurface;
    const Color fill = *scheme.primaryContainer, fillOff = *scheme.surfaceContainerHighest;
    for (auto [button, selected, value] :
         {std::tuple{m_hourButton, m_hourMode, shownHour},
          std::tuple{m_minuteButton, !m_hourMode, m_time.minute}}) {
        paintBox(*button, scheme, selected, on, off, fill, fillOff, w, h, r);
        TextStyle style = selectorStyle;
        style.color = selected ? on : off;
        // Minutes and 24-hour hours have two digits, as in "09"; a 12-hour hour is written "9".
        const QString text = button == m_minuteButton || m_setup.use24h
                                 ? QString::asprintf("%02d", value)
                                 : QString::number(value);
        button->setLabel(text, style);
        button->setAccessibility((button == m_hourButton ? m_setup.hourLabelText
                                                         : m_setup.minuteLabelText) +
                                     u' ' + text,
                                 selected);
    }
    setText(m_separator, QStringLiteral(" : "), dialogLookStyle(m_theme, kTime, "time-selector-separator"));
    const BorderSide outline{*scheme.outline, 1.0, -1.0, BorderStyle::solid};
    const bool pm = m_time.hour >= 12;
    for (auto [button, selected, text] : {std::tuple{m_am, !pm, QStringLiteral("AM")},
                                          std::tuple{m_pm, pm, QStringLiteral("PM")}}) {
        // Each period button is half as high as the time selectors, so the two stacked match their
        // height. The unselected one has a fill of 0, so only its outline and text show.
        paintBox(*button, scheme, selected, *scheme.onTertiaryContainer, *scheme.onSurfaceVariant,
                 *scheme.tertiaryContainer, 0, 52, h / 2, 8, outline);
        TextStyle style = m_theme.textTheme.titleMedium;
        style.color = selected ? *scheme.onTertiaryContainer : *scheme.onSurfaceVariant;
        button->setLabel(text, style);
        button->setAccessibility(text, selected);
    }
    TextStyle help = dialogLookStyle(m_theme, kTime, "headline");
    // The caller's help text wins; the built-in one follows the way of entry.
    setText(m_help, m_setup.helpText.isEmpty()
                        ? (m_input ? QStringLiteral("Enter time") : QStringLiteral("Select time"))
                        : m_setup.helpText,
            help);
    // The icon and its spoken text name the mode that a press leads to, not the current one.
    setUpFlatButton(*m_switch, m_theme, {}, m_input ? "schedule" : "keyboard",
                    *scheme.onSurfaceVariant);
    m_switch->setAccessibility(m_input ? QStringLiteral("Switch to dial")
                                       : QStringLiteral("Switch to text input"));
}

void TimePickerPanel::setEntry(bool input)
{
    const bool changed = input != m_input;
    m_input = input;
    if (m_input) {
        // The fields are filled from the time each time they appear. Going back to the dial does
        // not read them, so typed text that was not confirmed is dropped.
        const int shownHour = m_setup.use24h ? m_time.hour : (m_time.hour % 12 == 0 ? 12 : m_time.hour % 12);
        m_hourField->setText(QString::number(shownHour));
        m_minuteField->setText(QString::asprintf("%02d", m_time.minute));
        m_column->setChildren({m_help, m_fieldsPad, m_actions});
        m_hourField->forceActiveFocus(Qt::OtherFocusReason);
    } else {
        m_column->setChildren({m_help, m_selectors, m_dialPad, m_actions});
    }
    refresh();
    // Only a real change is reported, not the first layout from build.
    if (changed && onEntryModeChange)
        onEntryModeChange(m_input ? "input" : "dial");
}

// Reads the typed time without storing it, and shows or clears the error text on the way.
std::optional<TimeOfDay> TimePickerPanel::readFields()
{
    bool hourOk = false, minuteOk = false;
    int hour = m_hourField->text().trimmed().toInt(&hourOk);
    const int minute = m_minuteField->text().trimmed().toInt(&minuteOk);
    // toInt gives 0 for text that is no number, which would pass as a minute, so the two flags
    // have to be tested as well.
    bool valid = hourOk && minuteOk && minute >= 0 && minute < 60;
    if (valid && m_setup.use24h)
        valid = hour >= 0 && hour < 24;
    else if (valid) {
        // The range is tested on the hour as typed, before it is converted. The fields have no
        // AM/PM choice, so the half of the day comes from the current time: 12 becomes 0 at 9:00
        // and stays 12 at 15:00.
        valid = hour >= 1 && hour <= 12;
        hour = hour % 12 + (m_time.hour >= 12 ? 12 : 0);
    }
    TextStyle errorStyle = m_theme.textTheme.bodySmall;
    errorStyle.color = *m_theme.colorScheme.error;
    // A valid entry clears the message left by an earlier failed try.
    m_error = valid ? QString() : m_setup.errorInvalidText;
    setText(m_errorText, m_error, errorStyle);
    if (!valid)
        return std::nullopt;
    return TimeOfDay{hour, minute};
}

void TimePickerPanel::confirm()
{
    if (m_input) {
        const std::optional<TimeOfDay> typed = readFields();
        // With an invalid entry onDone is not called and the time stays unchanged, so the user can
        // correct the fields.
        if (!typed)
            return;
        m_time = *typed;
    }
    if (onDone)
        onDone(m_time);
}

} // namespace zarn
