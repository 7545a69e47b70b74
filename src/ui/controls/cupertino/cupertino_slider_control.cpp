/*
 * Gives the shared slider logic an iOS look. The base class does the building and handles the
 * value; build() then removes the label, and refreshLook() turns the theme, the control's own
 * colours and the current states into a SliderLook for the box.
 */
#include "ui/controls/cupertino/cupertino_slider_control.h"

#include "theme/theme.h"
#include "ui/look/cupertino_look.h"
#include "ui/look/interaction_states.h"

namespace zarn {

CupertinoSliderControl::CupertinoSliderControl(ControlHost& host)
    : SliderControl(host, "CupertinoSlider")
{
}

void CupertinoSliderControl::build(const ControlViewModel& model, const BuildContext& context)
{
    SliderControl::build(model, context);
    // The iOS slider shows no value label.
    m_label.clear();
    // Runs again because the base build may already have shown the label just cleared.
    refreshLabel();
}

void CupertinoSliderControl::refreshLook()
{
    // Without a theme there are no colours to choose from, so the look stays as it is.
    if (!m_theme)
        return;
    const look::CupertinoPalette& ios = look::cupertinoPalette(m_theme->brightness);
    const WidgetStates states = m_box->states().visualStates();
    const bool disabled = states.contains(WidgetState::disabled);
    SliderLook out;
    out.activeTrack = m_colors.active.value_or(m_theme->cupertino.primaryColor);
    out.inactiveTrack = ios.systemFill;
    out.thumb = m_colors.thumb.value_or(ios.white);
    // Fully transparent, so the marks of the divisions do not show.
    out.activeTick = out.inactiveTick = 0;
    out.trackHeight = look::kSliderTrackHeight;
    out.thumbSize = look::kSliderThumb;
    out.thumbShadows = look::thumbShadows();
    if (states.contains(WidgetState::focused) && !disabled)
        out.focusRing = look::focusRingFor(out.activeTrack);
    m_box->setLook(out);
    m_box->setOpacity(disabled ? look::kDisabledControlOpacity : 1);
}

} // namespace zarn
