#pragma once
// The inside of the time picker dialog: the hour and minute selectors (and AM/PM in 12-hour
// locales) over the clock dial, or two fields for typing them; the switch between the two,
// Cancel and OK. Owned by the time picker element; its surface is the content of the route.

#include <functional>
#include <optional>
#include <vector>

#include <QtCore/QString>

#include "core/control.h"
#include "ui/layout/render_box.h"

namespace zarn::input {
class PointerRegion;
}

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn {

namespace layout {
class FlexBox;
class PaddingBox;
}

class ButtonBox;
class ContainerBox;
class DateEntryBox;
class TextBox;
struct Theme;

// The clock dial: a circle of hour or minute buttons with the hand to the chosen one. A press
// or drag on the dial chooses the value under the pointer.
class ClockDialBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit ClockDialBox(QQuickItem* parent = nullptr);
    ~ClockDialBox() override;

    // The numbers shown, clockwise from the top, their values, and the inner ring (24 hours).
    void setNumbers(std::vector<int> values, std::vector<int> innerValues, int step,
                    const Theme& theme);
    void setValue(int value);
    int value() const { return m_value; }
    ButtonBox* buttonFor(int value) const;
    // A value was chosen (a press, a drag, a button); `done` at the pointer's release.
    std::function<void(int value, bool done)> onChoose;

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    void place();
    int valueAt(QPointF local) const;
    void paintLook();

    const Theme* m_theme = nullptr;
    std::vector<int> m_values, m_inner;
    int m_step = 1;
    int m_value = 0;
    std::vector<ButtonBox*> m_buttons; // outer ring then inner ring
    paint::DecoratedBoxItem* m_face;
    paint::DecoratedBoxItem* m_hand;
    paint::DecoratedBoxItem* m_centre;
    input::PointerRegion* m_region;
};

struct TimePickerSetup {
    TimeOfDay initial;
    bool use24h = false;
    bool inputMode = false;
    bool canSwitch = true;
    QString helpText, cancelText, confirmText, hourLabelText, minuteLabelText, errorInvalidText;
};

class TimePickerPanel {
public:
    TimePickerPanel(const Theme& theme, TimePickerSetup setup);
    ~TimePickerPanel();
    TimePickerPanel(const TimePickerPanel&) = delete;
    TimePickerPanel& operator=(const TimePickerPanel&) = delete;

    ContainerBox* surface() const { return m_surface; }
    TimeOfDay time() const { return m_time; }
    bool inputMode() const { return m_input; }
    bool choosingHour() const { return m_hourMode; }
    ClockDialBox* dial() const { return m_dial; }
    ButtonBox* hourButton() const { return m_hourButton; }
    ButtonBox* minuteButton() const { return m_minuteButton; }
    ButtonBox* amButton() const { return m_am; }
    ButtonBox* pmButton() const { return m_pm; }
    ButtonBox* switchButton() const { return m_switch; }
    ButtonBox* cancelButton() const { return m_cancel; }
    ButtonBox* okButton() const { return m_ok; }
    DateEntryBox* hourField() const { return m_hourField; }
    DateEntryBox* minuteField() const { return m_minuteField; }
    QString fieldError() const { return m_error; }

    std::function<void(std::optional<TimeOfDay>)> onDone;
    std::function<void(const char*)> onEntryModeChange;

private:
    void build();
    void refresh();
    void setHourMode(bool hour);
    void setEntry(bool input);
    void confirm();
    std::optional<TimeOfDay> readFields();

    const Theme& m_theme;
    TimePickerSetup m_setup;
    TimeOfDay m_time;
    bool m_input = false;
    bool m_hourMode = true;
    QString m_error;

    ContainerBox* m_surface;
    layout::FlexBox* m_column;
    TextBox* m_help;
    layout::FlexBox* m_selectors;
    ButtonBox* m_hourButton;
    TextBox* m_separator;
    ButtonBox* m_minuteButton;
    layout::FlexBox* m_period;
    ButtonBox* m_am;
    ButtonBox* m_pm;
    ClockDialBox* m_dial;
    layout::PaddingBox* m_dialPad;
    layout::FlexBox* m_fields;
    layout::PaddingBox* m_fieldsPad = nullptr;
    DateEntryBox* m_hourField;
    DateEntryBox* m_minuteField;
    TextBox* m_errorText;
    layout::FlexBox* m_actions;
    ButtonBox* m_switch;
    ButtonBox* m_cancel;
    ButtonBox* m_ok;
    std::vector<layout::RenderBox*> m_owned;
};

// "h:m" without leading zeros: 9:5 for five past nine.
std::string timeText(TimeOfDay time);

} // namespace zarn
