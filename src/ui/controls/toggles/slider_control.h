#pragma once
// The slider: a value between "min" and "max" (clamped into them), continuous or in
// "divisions", with a value label while dragging ("label" with "{value}" replaced by the value
// to "round" decimals), a secondary track value and its own colours. While the user moves it,
// every value goes into the local store at once and, 10 ms after the last one, to the Python
// side with a "change" event; "change_start" and "change_end" carry the value at the start and
// end of each move.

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

class SliderControl : public ControlElement {
public:
    explicit SliderControl(ControlHost& host);
    ~SliderControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    SliderBox* sliderBox() const { return m_box; }
    double value() const { return m_value; }

protected:
    // The iOS-style slider shares the value logic and draws its own look (the colours read in
    // m_colors); it names itself `logName` in the logs.
    SliderControl(ControlHost& host, std::string logName);
    virtual void refreshLook();
    void refreshLabel();

    SliderBox* m_box;
    ThemePtr m_theme;
    std::string m_label;
    SliderColors m_colors;

private:
    void changed(double value);

    std::string m_logName;
    std::unique_ptr<ButtonEvents> m_events;
    Debouncer m_debounce{10};
    double m_value = 0;
    double m_min = 0, m_max = 1;
    int m_round = 0;
    std::optional<MouseCursor> m_cursor;
};

// "{value}" in `label` replaced by `value` with `decimals` decimals.
std::string sliderLabel(const std::string& label, double value, int decimals);

} // namespace zarn
