#pragma once
// The time picker ("timepicker"): a Material 3 time picker dialog shown as a modal route when
// "open" turns true: the hour and minute (and AM/PM where the locale counts twelve hours) over
// the clock dial, or two fields for typing them; Cancel and OK. Closing writes "value" (hour ":"
// minute) and "open" back and sends "change" (a time was chosen) or "dismiss" (cancelled,
// Escape, the barrier); switching between dial and fields sends "entryModeChange". Setting "open"
// to false from the Python side leaves a showing picker alone. It takes no room in the page.

#include <memory>
#include <optional>

#include "core/control.h"
#include "ui/host/control_element.h"

namespace zarn {

class DialogRouteOwner;
class TimePickerPanel;

namespace layout {
class ConstrainedBox;
}

class TimePickerControl : public ControlElement {
public:
    explicit TimePickerControl(ControlHost& host);
    ~TimePickerControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

    TimePickerPanel* panel() const { return m_panel.get(); }

private:
    layout::ConstrainedBox* m_empty;
    std::unique_ptr<TimePickerPanel> m_panel;
    std::unique_ptr<DialogRouteOwner> m_owner;
    std::optional<TimeOfDay> m_chosen;
};

} // namespace zarn
