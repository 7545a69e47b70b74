#pragma once
// The date picker ("datepicker"): a Material 3 date picker dialog shown as a modal route when
// "open" turns true: a header with the chosen date, and either the calendar (a month of day
// buttons, its neighbours a press away, the year picker behind the month's name) or a field for
// typing the date in the locale's short format; Cancel and OK. Days outside "firstDate" and
// "lastDate" cannot be chosen. Closing writes "value" and "open" back and sends "change" (a date
// was chosen) or "dismiss" (cancelled, Escape, the barrier) with the ISO text of the value;
// switching between calendar and field sends "entryModeChange". Setting "open" to false from the
// Python side leaves a showing picker alone. It takes no room in the page.

#include <memory>
#include <optional>

#include <QtCore/QDate>

#include "ui/host/control_element.h"

namespace zarn {

class DialogRouteOwner;
class DatePickerPanel;

namespace layout {
class ConstrainedBox;
}

class DatePickerControl : public ControlElement {
public:
    explicit DatePickerControl(ControlHost& host);
    ~DatePickerControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::none; }

    // The picker's panel while it shows (or is about to), else null.
    DatePickerPanel* panel() const { return m_panel.get(); }
    DialogRouteOwner& owner() const { return *m_owner; }

private:
    layout::ConstrainedBox* m_empty;
    std::unique_ptr<DatePickerPanel> m_panel;
    std::unique_ptr<DialogRouteOwner> m_owner;
    std::optional<QDate> m_chosen;
    bool m_closing = false;
};

} // namespace zarn
