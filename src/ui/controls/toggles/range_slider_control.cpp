/*
 * Connects a two-thumb slider box to the control's two values. build reads range, values and
 * colours from the record and pushes them into the box; from then on the box's callbacks drive the
 * code: a move goes through changed, which stores the value, renews the labels and reports it,
 * while a change of state or of dragging goes through refreshLook. build and changed write m_start
 * and m_end, and refreshLabels reads them. refreshLabels and refreshLook need m_theme and do
 * nothing before the first build.
 */
#include "ui/controls/toggles/range_slider_control.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QtGui/QAccessible>

#include "core/control.h"
#include "core/debug_log.h"
#include "core/real_text.h"
#include "core/zarn_control_backend.h"
#include "theme/theme.h"
#include "ui/controls/buttons/button_events.h"
#include "ui/controls/toggles/slider_box.h"
#include "ui/controls/toggles/slider_control.h"
#include "ui/host/mouse_cursors.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"

namespace zarn {

namespace {

// Treats a missing, NaN or infinite attribute as the fallback. With a NaN, "min > max" in build
// would be false and the range check would pass.
double finiteOr(std::optional<double> value, double fallback)
{
    return value && std::isfinite(*value) ? *value : fallback;
}

} // namespace

RangeSliderControl::RangeSliderControl(ControlHost& host)
    : ControlElement(host), m_box(new SliderBox(2)),
      m_events(std::make_unique<ButtonEvents>(host, m_box->states(), "RangeSlider"))
{
    m_box->states().onChanged = [this] { refreshLook(); };
    m_box->onDragChanged = [this] { refreshLook(); };
    m_box->onChangeStart = [this](int) { backend().triggerControlEvent(controlId(), "change_start"); };
    m_box->onChange = [this](int thumb, double value) { changed(thumb, value); };
    m_box->onChangeEnd = [this](int) { backend().triggerControlEvent(controlId(), "change_end"); };
}

RangeSliderControl::~RangeSliderControl()
{
    // A delayed send holds this, so it is cancelled before the members it uses go away.
    m_debounce.cancel();
    delete m_box;
}

layout::RenderBox* RangeSliderControl::box() const
{
    return m_box;
}

void RangeSliderControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("RangeSlider build: ", controlId());
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const SliderTheme& themed = m_theme->components.slider;

    const double min = finiteOr(control.attrDouble("min"), 0.0);
    const double max = finiteOr(control.attrDouble("max"), 1.0);
    if (min > max)
        throw std::runtime_error("RangeSlider.min must be less than or equal to RangeSlider.max");
    m_start = finiteOr(control.attrDouble("startValue"), 0.0);
    m_end = finiteOr(control.attrDouble("endValue"), 0.0);
    m_round = int(control.attrInt("round", 0));
    m_label = control.attrString("label", "");
    // The range slider has no thumb or secondary colour of its own.
    m_colors.read(control, *m_theme);
    m_colors.thumb.reset();
    m_colors.secondary.reset();
    m_cursor = parseWidgetStateMouseCursor(control);
    if (!m_cursor)
        m_cursor = themed.mouseCursor;

    m_box->setRange(min, max);
    m_box->setDivisions(sliderDivisions(control));
    m_box->setValues({m_start, m_end});
    m_box->states().setDisabled(context.parentDisabled || control.isDisabled());
    refreshLabels();
    // Called directly, since a new theme or new colours need a new look even if no state of the
    // box changed.
    refreshLook();
    look::setAccessible(m_box, QAccessible::Slider, QString());
    m_events->update(control, {.click = false});
}

void RangeSliderControl::changed(int thumb, double value)
{
    (thumb == 0 ? m_start : m_end) = value;
    debugLog("RangeSlider ", controlId(), " changed: ", m_start, " ", m_end);
    refreshLabels();
    const AttrMap values{{"startvalue", realText(m_start)}, {"endvalue", realText(m_end)}};
    backend().updateControlState(controlId(), values, true, false);
    // The lambda holds its own copy of the values, so the delayed send carries the pair of the
    // move that started it. The state is written before the event, so that "change" follows the
    // values it reports.
    m_debounce.run([this, values] {
        backend().updateControlState(controlId(), values);
        backend().triggerControlEvent(controlId(), "change");
    });
}

void RangeSliderControl::refreshLabels()
{
    if (!m_theme)
        return;
    // An empty label pattern gives empty texts for both thumbs.
    const auto text = [&](double v) {
        return QString::fromStdString(m_label.empty() ? std::string()
                                                      : sliderLabel(m_label, v, m_round));
    };
    m_box->setLabels({text(m_start), text(m_end)}, sliderLabelStyle(*m_theme), 0xFFFFFFFF);
}

void RangeSliderControl::refreshLook()
{
    if (!m_theme)
        return;
    m_box->setLook(m_theme->colorScheme, m_colors);
    const WidgetStates states = m_box->states().visualStates();
    std::optional<MouseCursor> cursor = m_cursor ? m_cursor->resolve(states) : std::nullopt;
    m_box->states().setCursor(cursor ? std::optional(toQtCursorShape(*cursor)) : std::nullopt);
}

} // namespace zarn
