#pragma once
// The iOS countdown timer picker ("cupertinotimerpicker"): wheels of hours, minutes and seconds
// (as "mode" says: "hm", "ms" or "hms"), each number with its unit beside the band. "value" is
// the duration in whole seconds; minutes and seconds step by "minuteInterval" and
// "secondInterval". Each time the wheels come to rest on a new duration it is written back as
// "value" (decimal seconds) and sent with "change".

#include <memory>
#include <optional>

#include "decode/named_choices.h"
#include "ui/host/control_element.h"

namespace zarn {

class CupertinoWheelRow;
class TextBox;

namespace layout {
class AlignBox;
class PaddingBox;
}

// A duration in seconds made fit for the picker: within 0 .. 23:59:59, minutes and seconds on
// their intervals (rounded down).
long long timerPickerValue(long long seconds, int minuteInterval, int secondInterval);

class CupertinoTimerPickerControl : public ControlElement {
public:
    explicit CupertinoTimerPickerControl(ControlHost& host);
    ~CupertinoTimerPickerControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    CupertinoWheelRow& row() const { return *m_row; }
    long long value() const { return m_value; }

private:
    void settled();
    // How far one item of unit 0 (hours), 1 (minutes) or 2 (seconds) steps.
    int unitStep(int unit) const;
    void showValue();

    std::unique_ptr<CupertinoWheelRow> m_row;
    struct Unit {
        layout::AlignBox* align;
        layout::PaddingBox* pad;
        TextBox* text;
    };
    std::vector<Unit> m_units;
    CupertinoTimerPickerMode m_mode = CupertinoTimerPickerMode::hms;
    int m_minuteInterval = 1, m_secondInterval = 1;
    long long m_value = 0;
    std::optional<long long> m_shownValue;
};

} // namespace zarn
