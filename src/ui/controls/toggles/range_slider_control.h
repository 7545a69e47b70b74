#pragma once
// The range slider: two thumbs between "min" and "max" for "startValue" and "endValue", which
// never cross, each with its value label while dragged, in "divisions" or continuous. Each move
// writes "startvalue" and "endvalue" into the local store at once and, 10 ms after the last one,
// to the Python side with a "change" event; "change_start" and "change_end" frame each move.
// The values are shown as given, not clamped into the range.

#include <memory>
#include <optional>
#include <string>

#include "decode/mouse_cursor.h"
#include "decode/widget_state.h"
#include "ui/controls/toggles/debouncer.h"
#include "ui/controls/toggles/slider_box.h"
#include "ui/host/control_element.h"

namespace zarn {

class ButtonEvents;

class RangeSliderControl : public ControlElement {
public:
    explicit RangeSliderControl(ControlHost& host);
    ~RangeSliderControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    SliderBox* sliderBox() const { return m_box; }

private:
    void changed(int thumb, double value);
    void refreshLook();
    void refreshLabels();

    SliderBox* m_box;
    std::unique_ptr<ButtonEvents> m_events;
    Debouncer m_debounce{10};
    ThemePtr m_theme;
    double m_start = 0, m_end = 0;
    int m_round = 0;
    std::string m_label;
    SliderColors m_colors;
    std::optional<WidgetStateProperty<MouseCursor>> m_cursor;
};

} // namespace zarn
