/*
 * Connects a SliderBox to a control's attributes and to the backend. build() checks the
 * attributes, merges them with the theme and pushes the result into the box. In the other
 * direction the box's callbacks arrive here: changed() stores the new value, refreshes the label
 * and sends state updates, and the start and end of a move become events. The look is worked out
 * again whenever the interaction or dragging state changes, from the theme and colours that the
 * last build() stored.
 */
#include "ui/controls/toggles/slider_control.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QtGui/QAccessible>

#include "core/control.h"
#include "core/debug_log.h"
#include "core/real_text.h"
#include "core/zarn_control_backend.h"
#include "decode/named_choices.h"
#include "theme/theme.h"
#include "ui/controls/buttons/button_events.h"
#include "ui/controls/toggles/slider_box.h"
#include "ui/host/mouse_cursors.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"

namespace zarn {

// Replaces each "{value}" in the label with the number at a fixed count of decimals: "{value}%"
// with 41.7 and 0 decimals gives "42%". A label without the placeholder comes back unchanged.
std::string sliderLabel(const std::string& label, double value, int decimals)
{
    const std::string shown =
        QString::number(value, 'f', std::clamp(decimals, 0, 17)).toStdString();
    std::string out;
    const std::string_view key = "{value}";
    std::size_t at = 0;
    while (true) {
        const std::size_t next = label.find(key, at);
        out.append(label, at, next == std::string::npos ? std::string::npos : next - at);
        if (next == std::string::npos)
            return out;
        out += shown;
        // Continues after the placeholder in the source label, so inserted text is not searched
        // again.
        at = next + key.size();
    }
}

SliderControl::SliderControl(ControlHost& host) : SliderControl(host, "Slider") {}

// m_events is built from the box's states and from m_logName, so both must be initialised before
// it, which the order of declaration in the class decides.
SliderControl::SliderControl(ControlHost& host, std::string logName)
    : ControlElement(host), m_box(new SliderBox(1)), m_logName(std::move(logName)),
      m_events(std::make_unique<ButtonEvents>(host, m_box->states(), m_logName))
{
    m_box->states().onChanged = [this] { refreshLook(); };
    // The events' activation handler takes the box's place: it hands taps back to the box.
    m_events->onActivated = [this] { m_box->tapped(); };
    m_box->onDragChanged = [this] { refreshLook(); };
    m_box->onChangeStart = [this](int) {
        // At the start m_value is still the value before the move, since changed() has not run
        // yet. By change_end it holds the last value reported.
        backend().triggerControlEvent(controlId(), "change_start", realText(m_value));
    };
    m_box->onChange = [this](int, double value) { changed(value); };
    m_box->onChangeEnd = [this](int) {
        backend().triggerControlEvent(controlId(), "change_end", realText(m_value));
    };
}

SliderControl::~SliderControl()
{
    // A change not yet sent is dropped with the slider.
    m_debounce.cancel();
    delete m_box;
}

layout::RenderBox* SliderControl::box() const
{
    return m_box;
}

void SliderControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog(m_logName, " build: ", controlId());
    // Set early because refreshLabel() and refreshLook() do nothing without a theme, and state
    // changes later in this method can call back into refreshLook().
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const SliderTheme& themed = m_theme->components.slider;

    m_min = control.attrDouble("min", 0.0);
    m_max = control.attrDouble("max", 1.0);
    // NaN compares false with everything, so min > max alone would let it through; the finite
    // checks stop it before std::clamp uses the bounds.
    if (!std::isfinite(m_min) || !std::isfinite(m_max) || m_min > m_max)
        throw std::runtime_error("Slider.min must be less than or equal to Slider.max");
    m_round = int(control.attrInt("round", 0));
    double value = control.attrDouble("value", m_min);
    // std::clamp would pass NaN through unchanged, so it is replaced first; an infinite value
    // simply clamps to the nearer end.
    if (std::isnan(value))
        value = m_min;
    value = std::clamp(value, m_min, m_max);
    m_value = value;
    m_label = control.attrString("label", "");
    m_colors.read(control, *m_theme);
    m_cursor = parseMouseCursor(control.attrString("mouseCursor"));
    if (!m_cursor && themed.mouseCursor)
        m_cursor = themed.mouseCursor->resolve({});

    m_box->setRange(m_min, m_max);
    m_box->setDivisions(sliderDivisions(control));
    m_box->setValues({m_value});
    std::optional<double> secondary = control.attrDouble("secondaryTrackValue");
    if (secondary && std::isfinite(*secondary))
        m_box->setSecondaryValue(std::clamp(*secondary, m_min, m_max));
    else
        m_box->setSecondaryValue(std::nullopt);
    // The control's own setting wins, then the theme's, then tapAndSlide.
    m_box->setInteraction(parseSliderInteraction(choiceText(control.findAttr("interaction")))
                              .value_or(themed.interaction.value_or(SliderInteraction::tapAndSlide)));
    // The disabled state is set before refreshLook(), which reads it to choose the colours.
    m_box->states().setDisabled(context.parentDisabled || control.isDisabled());
    refreshLabel();
    refreshLook();
    look::setAccessible(m_box, QAccessible::Slider,
                        QString::fromStdString(control.attrString("label").has_value()
                                                   ? sliderLabel(m_label, m_value, m_round)
                                                   : std::string()));
    m_events->update(control, {.click = false});
}

void SliderControl::changed(double value)
{
    m_value = value;
    debugLog(m_logName, " ", controlId(), " changed: ", value);
    // Uses the m_value stored just above, so the label over the thumb shows the new number during
    // a drag.
    refreshLabel();
    const std::string text = realText(value);
    backend().updateControlState(controlId(), {{"value", text}}, true, false);
    // The text is captured by value because the callback may run after m_value has moved on. The
    // state update and the "change" event are sent together, the state first, so a handler for the
    // event finds the matching value.
    m_debounce.run([this, text] {
        backend().updateControlState(controlId(), {{"value", text}});
        backend().triggerControlEvent(controlId(), "change");
    });
}

void SliderControl::refreshLabel()
{
    // The box callbacks are connected in the constructor, so they can arrive before the first
    // build() has supplied a theme.
    if (!m_theme)
        return;
    // An empty label gives an empty text, which the box takes as no label to show while dragging.
    m_box->setLabels({QString::fromStdString(
                         m_label.empty() ? std::string() : sliderLabel(m_label, m_value, m_round))},
                     sliderLabelStyle(*m_theme), 0xFFFFFFFF);
}

void SliderControl::refreshLook()
{
    if (!m_theme)
        return;
    m_box->setLook(m_theme->colorScheme, m_colors);
    m_box->states().setCursor(m_cursor ? std::optional(toQtCursorShape(*m_cursor)) : std::nullopt);
}

} // namespace zarn
