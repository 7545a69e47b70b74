#pragma once
// The iOS date picker ("cupertinodatepicker"): wheels for the parts of a date and time, as
// "datePickerMode" says: "time" (hour, minute and, in the 12-hour form, AM/PM), "date" (month,
// day and year in the "dateOrder", the day with its weekday when "showDayOfWeek"), "monthYear",
// or "dateAndTime" (one wheel of days, then the time). Days outside "firstDate" and "lastDate"
// and days a month does not have show dimmed; a wheel that comes to rest on one turns back to
// the nearest allowed date. Each time the wheels rest on a new date-time it is written back as
// "value" (ISO 8601) and sent with "change". A value that cannot be shown (outside the dates or
// years allowed, off the minute interval, not a date) shows the error element
// "CupertinoDatePicker Error: " and what is wrong.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QDateTime>

#include "decode/named_choices.h"
#include "ui/host/control_element.h"

namespace zarn {

class CupertinoWheelColumn;
class CupertinoWheelRow;

// What the picker shows: its mode, range and value, checked. Throws std::invalid_argument with
// the reason when the attributes cannot be shown. `now` stands in for an absent value.
struct CupertinoDateSetup {
    CupertinoDatePickerMode mode = CupertinoDatePickerMode::dateAndTime;
    DatePickerDateOrder order = DatePickerDateOrder::mdy;
    QDateTime value, first, last;
    int minuteInterval = 1;
    int minimumYear = 1, maximumYear = 9999;
    bool use24h = false;
    bool showDayOfWeek = false;

    static CupertinoDateSetup read(const Control& control, const QDateTime& now);
};

// The ISO 8601 text a date-time is written back as: "2024-05-01T13:30:00.000".
std::string datePickerText(const QDateTime& value);

class CupertinoDatePickerControl : public ControlElement {
public:
    explicit CupertinoDatePickerControl(ControlHost& host);
    ~CupertinoDatePickerControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    CupertinoWheelRow& row() const { return *m_row; }
    // What each column shows, in order.
    enum class Part { dayOfRange, month, day, year, hour, minute, meridiem };
    const std::vector<Part>& parts() const { return m_parts; }
    // The column showing `part`, or null.
    CupertinoWheelColumn* column(Part part) const;
    const QDateTime& value() const { return m_value; }

private:
    void setUpColumns(const BuildContext& context, double extent);
    void show(const QDateTime& value);
    // Where the column of `part` stands for `value`.
    int indexFor(Part part, const QDateTime& value) const;
    // The date-time the wheels point at, the day kept within its month.
    QDateTime pointed() const;
    void settled();
    bool allowed(const QDate& date) const;

    std::unique_ptr<CupertinoWheelRow> m_row;
    CupertinoDateSetup m_setup;
    std::vector<Part> m_parts;
    QDateTime m_value;
    std::optional<QDateTime> m_shownValue;
    QDate m_rangeStart;
};

} // namespace zarn
