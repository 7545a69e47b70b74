// The iOS date picker: the columns of each mode and date order, its checks of the value that end
// in the error element, turning to a new date-time with its write-back and "change", days a
// month lacks and dates outside the range turned back, and the timer-like 12/24 hour forms.
#include <gtest/gtest.h>

#include <functional>

#include <QtTest/QTest>

#include "ui/controls/cupertino/cupertino_date_picker_control.h"
#include "ui/controls/cupertino/cupertino_wheel_box.h"
#include "ui/controls/cupertino/cupertino_wheel_column.h"
#include "toggle_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using namespace testing;
using Part = CupertinoDatePickerControl::Part;

// Shows one picker in a real window and compares its wheels and outgoing messages with the
// expected ones. A test gives the picker's attributes to DateUi, turns wheels through turn(), and
// reads the result from the wheels' selected indexes and from sent(), which keeps state writes and
// events in the order they went out. Wheel indexes count from zero, so May is 4 and the 7th is 6.
// A picker whose value cannot be shown is replaced by the error element, and then picker() and
// wheel() give null.
struct DateUi {
    explicit DateUi(ordered_json attrs) : ui({420, 300})
    {
        // Set before the page loads, so that anything the picker sent while being built would show
        // up in the log as well.
        ui.services->setBackend(&backend);
        ui.loadView({control("d", "cupertinodatepicker", "v", std::move(attrs))});
    }
    CupertinoDatePickerControl* picker()
    {
        ControlHost* host = ui.host("d");
        return host ? dynamic_cast<CupertinoDatePickerControl*>(host->element()) : nullptr;
    }
    CupertinoWheelBox* wheel(Part part)
    {
        // A column missing from the current mode or order ends in null here, as does a missing
        // picker, so callers can ask for any part.
        CupertinoWheelColumn* column = picker() ? picker()->column(part) : nullptr;
        return column ? column->wheel() : nullptr;
    }
    // Turns the wheel of `part` to `index` as a screen reader would and waits for every wheel
    // to rest.
    void turn(Part part, int index)
    {
        CupertinoWheelBox* w = wheel(part);
        // A fatal assertion needs a function that returns void, which is why turn() reports
        // nothing back to its caller.
        ASSERT_TRUE(w);
        w->setAccessibleValue(index);
        // All the wheels are watched, not just the turned one: moving the month can send the day
        // wheel to another row, and the value is settled only when both are at rest.
        ASSERT_TRUE(ui.waitUntil([this] {
            for (const auto& column : picker()->row().columns())
                if (column->wheel()->isMoving())
                    return false;
            return true;
        }));
    }
    std::vector<std::string> sent() const
    {
        std::vector<std::string> out;
        // Lines that begin with "local" are dropped, which leaves the state writes and events the
        // tests compare.
        for (const std::string& line : backend.log)
            if (line.rfind("local", 0) != 0)
                out.push_back(line);
        return out;
    }
    // Declared before the fixture, so it is destroyed after it: the services hold a pointer to
    // this backend for as long as the page lives.
    OrderedBackend backend;
    UiFixture ui;
};

TEST(CupertinoDatePicker, EachModeAndOrderShowsItsColumns)
{
    struct Case {
        ordered_json attrs;
        std::vector<Part> parts;
    };
    // Without a mode the picker shows date and time. The 24-hour form drops the meridiem wheel,
    // and a date without an order is month, day, year. The month-and-year mode takes only the
    // relative order of its two parts, so "ymd" loses its day and gives year, month.
    const std::vector<Case> cases = {
        {{{"value", "2024-05-01T13:30:00"}},
         {Part::dayOfRange, Part::hour, Part::minute, Part::meridiem}},
        {{{"value", "2024-05-01T13:30:00"}, {"use24hformat", "true"}},
         {Part::dayOfRange, Part::hour, Part::minute}},
        {{{"value", "2024-05-01T13:30:00"}, {"datepickermode", "time"}},
         {Part::hour, Part::minute, Part::meridiem}},
        {{{"value", "2024-05-01"}, {"datepickermode", "date"}},
         {Part::month, Part::day, Part::year}},
        {{{"value", "2024-05-01"}, {"datepickermode", "date"}, {"dateorder", "dmy"}},
         {Part::day, Part::month, Part::year}},
        {{{"value", "2024-05-01"}, {"datepickermode", "date"}, {"dateorder", "ydm"}},
         {Part::year, Part::day, Part::month}},
        {{{"value", "2024-05-01"}, {"datepickermode", "monthYear"}},
         {Part::month, Part::year}},
        {{{"value", "2024-05-01"}, {"datepickermode", "monthYear"}, {"dateorder", "ymd"}},
         {Part::year, Part::month}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs.dump());
        DateUi d(c.attrs);
        ASSERT_TRUE(d.picker());
        // The vectors are compared element by element, so the right columns in the wrong order
        // fail too.
        EXPECT_EQ(d.picker()->parts(), c.parts);
    }
}

TEST(CupertinoDatePicker, TheValueShowsOnTheWheels)
{
    DateUi d({{"value", "2024-05-01T13:30:00"}, {"datepickermode", "time"}, {"minuteinterval", "15"}});
    ASSERT_TRUE(d.picker());
    // 13:30 on a 12-hour wheel: 13 - 12 = 1 for the hour, and the second meridiem row for the
    // afternoon. With an interval of 15 the minute wheel has 60 / 15 = 4 rows, and 30 is at row 30
    // / 15 = 2.
    EXPECT_EQ(d.wheel(Part::hour)->selectedIndex(), 1);
    EXPECT_EQ(d.wheel(Part::minute)->count(), 4);
    EXPECT_EQ(d.wheel(Part::minute)->selectedIndex(), 2);
    EXPECT_EQ(d.wheel(Part::meridiem)->selectedIndex(), 1);
    DateUi y({{"value", "2024-05-07"}, {"datepickermode", "date"}, {"minimumyear", "2000"},
              {"maximumyear", "2030"}});
    ASSERT_TRUE(y.picker());
    // Both end years are included: 2000 to 2030 gives 31 rows, and 2024 is at row 2024 - 2000 =
    // 24.
    EXPECT_EQ(y.wheel(Part::year)->count(), 31);
    EXPECT_EQ(y.wheel(Part::year)->selectedIndex(), 24);
    EXPECT_EQ(y.wheel(Part::month)->selectedIndex(), 4);
    EXPECT_EQ(y.wheel(Part::day)->selectedIndex(), 6);
}

TEST(CupertinoDatePicker, ValuesItCannotShowGiveTheErrorElement)
{
    struct Case {
        ordered_json attrs;
        const char* message;
    };
    // Each case breaks a single rule. With an interval of 7 the minute is 0, which 7 divides, so
    // only the check of the interval against 60 can fail. 2024-02-30 is well formed, but that
    // February has 29 days, so it is refused like text that is no date at all.
    const std::vector<Case> cases = {
        {{{"value", "2024-05-01T10:00:00"}, {"firstdate", "2024-06-01"}},
         "initial date is before minimum date"},
        {{{"value", "2024-05-01T10:00:00"}, {"lastdate", "2024-04-01"}},
         "initial date is after maximum date"},
        {{{"value", "2024-05-01T10:07:00"}, {"minuteinterval", "5"}},
         "initial minute is not divisible by minute interval"},
        {{{"value", "2024-05-01T10:00:00"}, {"minuteinterval", "7"}},
         "minute interval is not a positive integer factor of 60"},
        {{{"value", "1999-05-01"}, {"datepickermode", "date"}, {"minimumyear", "2000"}},
         "initial year is not greater than minimum year"},
        {{{"value", "2031-05-01"}, {"datepickermode", "date"}, {"maximumyear", "2030"}},
         "initial year is not smaller than maximum year"},
        {{{"value", "next tuesday"}}, "value is not an ISO 8601 date-time: next tuesday"},
        {{{"value", "2024-02-30"}}, "value is not an ISO 8601 date-time: 2024-02-30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        DateUi d(c.attrs);
        EXPECT_EQ(d.ui.shownError("d").first,
                  QString("CupertinoDatePicker Error: ") + c.message);
    }
}

TEST(CupertinoDatePicker, TurningToANewTimeWritesTheValueAndSendsChange)
{
    DateUi d({{"value", "2024-05-01T13:30:00"}, {"datepickermode", "time"}});
    ASSERT_TRUE(d.picker());
    // Each turn sends one pair, the state before the event, so the stored value is already new
    // when a "change" handler runs. Row 45 makes 13:30 into 13:45; the first meridiem row then
    // takes off 12 hours, giving 01:45 on the same date.
    d.turn(Part::minute, 45);
    d.turn(Part::meridiem, 0);
    EXPECT_EQ(d.sent(), (std::vector<std::string>{
                            "state d value=2024-05-01T13:45:00.000",
                            "event d change 2024-05-01T13:45:00.000",
                            "state d value=2024-05-01T01:45:00.000",
                            "event d change 2024-05-01T01:45:00.000"}));
}

TEST(CupertinoDatePicker, ADayTheMonthLacksTurnsBackToItsLastDay)
{
    DateUi d({{"value", "2024-01-31"}, {"datepickermode", "date"}});
    ASSERT_TRUE(d.picker());
    // Row 1 is February, which has no 31st. As 2024 is a leap year the day wheel goes to the 29th,
    // row 28. Only the corrected date is sent, never the impossible one in between.
    d.turn(Part::month, 1);
    EXPECT_EQ(d.wheel(Part::day)->selectedIndex(), 28);
    EXPECT_EQ(d.sent(), (std::vector<std::string>{"state d value=2024-02-29T00:00:00.000",
                                                  "event d change 2024-02-29T00:00:00.000"}));
}

TEST(CupertinoDatePicker, ADateOutsideTheRangeTurnsBackToTheNearestAllowed)
{
    DateUi d({{"value", "2024-05-10"}, {"datepickermode", "date"}, {"firstdate", "2024-05-05"},
              {"lastdate", "2024-05-20"}});
    ASSERT_TRUE(d.picker());
    // Row 1 is 2 May, before the first allowed date, so the wheel goes back to the 5th, row 4.
    d.turn(Part::day, 1);
    EXPECT_EQ(d.wheel(Part::day)->selectedIndex(), 4);
    // Row 7 makes it 5 August, past the last date. The nearest allowed day is 20 May, so both the
    // month and the day wheel move, and the rejected August date is not sent.
    d.turn(Part::month, 7);
    EXPECT_EQ(d.wheel(Part::month)->selectedIndex(), 4);
    EXPECT_EQ(d.wheel(Part::day)->selectedIndex(), 19);
    EXPECT_EQ(d.sent(), (std::vector<std::string>{"state d value=2024-05-05T00:00:00.000",
                                                  "event d change 2024-05-05T00:00:00.000",
                                                  "state d value=2024-05-20T00:00:00.000",
                                                  "event d change 2024-05-20T00:00:00.000"}));
}

TEST(CupertinoDatePicker, TheDayWheelOfDateAndTimeCoversTheRange)
{
    DateUi d({{"value", "2024-05-10T09:00:00"}, {"firstdate", "2024-05-01T00:00:00"},
              {"lastdate", "2024-06-30T00:00:00"}, {"use24hformat", "true"}});
    ASSERT_TRUE(d.picker());
    // Both ends count: 31 days of May and 30 of June give 61 rows, with 10 May at row 9.
    EXPECT_EQ(d.wheel(Part::dayOfRange)->count(), 61);
    EXPECT_EQ(d.wheel(Part::dayOfRange)->selectedIndex(), 9);
    EXPECT_EQ(d.wheel(Part::hour)->count(), 24);
    // Rows 0 to 30 are May and row 31 is 1 June, so row 40 is 10 June. The hour stays at 9 until
    // its own wheel is turned.
    d.turn(Part::dayOfRange, 40);
    d.turn(Part::hour, 18);
    EXPECT_EQ(d.sent(), (std::vector<std::string>{"state d value=2024-06-10T09:00:00.000",
                                                  "event d change 2024-06-10T09:00:00.000",
                                                  "state d value=2024-06-10T18:00:00.000",
                                                  "event d change 2024-06-10T18:00:00.000"}));
}

TEST(CupertinoDatePicker, AValueFromPythonTurnsTheWheelsWithoutAnEvent)
{
    DateUi d({{"value", "2024-05-10"}, {"datepickermode", "date"}});
    ASSERT_TRUE(d.picker());
    d.ui.updateProps(ordered_json::array({{{"i", "d"}, {"value", "2025-12-24"}}}));
    // With no minimum year given the year wheel starts at year 1, so 2025 is at row 2024.
    EXPECT_EQ(d.wheel(Part::year)->selectedIndex(), 2024);
    EXPECT_EQ(d.wheel(Part::month)->selectedIndex(), 11);
    EXPECT_EQ(d.wheel(Part::day)->selectedIndex(), 23);
    // Neither a state write nor an event may go out: the new value came from the other side, and
    // sending it back would report a change the user did not make.
    EXPECT_TRUE(d.sent().empty());
}

} // namespace
} // namespace zarn
