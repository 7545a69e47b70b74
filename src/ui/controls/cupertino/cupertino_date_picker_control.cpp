/*
 * Runs a date and time picker made of wheel columns, one for each part the mode and order call
 * for. CupertinoDateSetup::read validates the attributes, build chooses the parts and setUpColumns
 * gives each wheel its labels, limits and callbacks. indexFor turns a value into wheel positions
 * and pointed turns the positions back into a value. When the wheels rest, settled pulls the
 * result into the allowed range, turns any wheel that is off, and reports the value once all of
 * them agree. m_parts[i] describes column i of m_row throughout, so the two must stay in step.
 */
#include "ui/controls/cupertino/cupertino_date_picker_control.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QtCore/QLocale>

#include "core/control.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "theme/theme.h"
#include "ui/controls/cupertino/cupertino_wheel_box.h"
#include "ui/controls/cupertino/cupertino_wheel_column.h"
#include "ui/look/interaction_states.h"
#include "ui/look/cupertino_look.h"

namespace zarn {

namespace {

constexpr int kLastYear = 9999;
// The iOS picker is 320 wide; each column keeps 12 from its neighbours.
constexpr double kPickerWidth = 320;
constexpr double kColumnPad = 12;

using Part = CupertinoDatePickerControl::Part;

// Microseconds are cut to milliseconds. Parts that form no real date, such as 30 February, give an
// invalid QDateTime, which dateAttr turns into an error. Values are held as UTC throughout this
// code, used as a plain wall clock, so adding seconds or minutes meets no daylight-saving jump.
QDateTime fromParts(const DateTime& t)
{
    const QDate date(t.year, t.month, t.day);
    const QTime time(t.hour, t.minute, t.second, t.microsecond / 1000);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

// The date-time of the attribute `name`; absent when the control has none, an error when its text
// is not one.
std::optional<QDateTime> dateAttr(const Control& control, const char* name)
{
    // An empty text counts as absent, not as an error.
    const std::string* text = control.findAttr(name);
    if (!text || text->empty())
        return std::nullopt;
    const std::optional<DateTime> parsed = parseDateTimeText(*text);
    QDateTime value = parsed ? fromParts(*parsed) : QDateTime();
    if (!value.isValid())
        throw std::invalid_argument(std::string(name) + " is not an ISO 8601 date-time: " + *text);
    return value;
}

// Every mode but time has a date; monthYear counts as a date mode although it has no day column.
bool hasDate(CupertinoDatePickerMode mode) { return mode != CupertinoDatePickerMode::time; }
bool hasTime(CupertinoDatePickerMode mode)
{
    return mode == CupertinoDatePickerMode::time || mode == CupertinoDatePickerMode::dateAndTime;
}

// Month and weekday names come out in English whatever the system locale is.
const QLocale& english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

} // namespace

// Milliseconds are always written and no zone is, for example 2024-03-05T14:30:00.000.
std::string datePickerText(const QDateTime& value)
{
    return value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
}

// Reads and checks the attributes in one go and throws std::invalid_argument on the first one that
// does not fit. The caller passes now, which is used only when the control has no value.
CupertinoDateSetup CupertinoDateSetup::read(const Control& control, const QDateTime& now)
{
    CupertinoDateSetup s;
    s.mode = parseCupertinoDatePickerMode(choiceText(control.findAttr("datePickerMode")));
    s.order = parseDatePickerDateOrder(choiceText(control.findAttr("dateOrder")))
                  .value_or(DatePickerDateOrder::mdy);
    s.use24h = control.attrBool("use24hFormat", false);
    s.showDayOfWeek = control.attrBool("showDayOfWeek", false);
    const long long interval = control.attrInt("minuteInterval", 1);
    // The interval has to divide the hour evenly so that the minute wheel can loop: 15 gives four
    // items, while 7 leaves a remainder of 4 and is refused.
    if (interval <= 0 || interval > 60 || 60 % interval != 0)
        throw std::invalid_argument("minute interval is not a positive integer factor of 60");
    s.minuteInterval = int(interval);
    // Clamped while still a long long, so a huge number cannot overflow the cast to int.
    s.minimumYear = int(std::clamp<long long>(control.attrInt("minimumYear", 1), 1, kLastYear));
    s.maximumYear =
        int(std::clamp<long long>(control.attrInt("maximumYear", kLastYear), 1, kLastYear));
    if (s.maximumYear < s.minimumYear)
        throw std::invalid_argument("maximum year is before minimum year");

    const QDateTime yearsStart(QDate(s.minimumYear, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime yearsEnd(QDate(s.maximumYear, 12, 31), QTime(23, 59, 59), Qt::UTC);
    const std::optional<QDateTime> first = dateAttr(control, "firstDate");
    const std::optional<QDateTime> last = dateAttr(control, "lastDate");
    // The effective range is the overlap of the explicit dates and the allowed years. With
    // minimumYear 2020 and a firstDate in 2018, the range starts on 1 January 2020.
    s.first = first ? std::max(*first, yearsStart) : yearsStart;
    s.last = last ? std::min(*last, yearsEnd) : yearsEnd;
    if (first && last && *last < *first)
        throw std::invalid_argument("maximum date is before minimum date");

    if (std::optional<QDateTime> value = dateAttr(control, "value")) {
        // A given value is checked against the dates exactly as written, time included. The year
        // limits apply only to modes with a date, and the minute interval only to modes with a
        // time.
        s.value = *value;
        if (first && s.value < *first)
            throw std::invalid_argument("initial date is before minimum date");
        if (last && s.value > *last)
            throw std::invalid_argument("initial date is after maximum date");
        if (hasDate(s.mode) && s.value.date().year() < s.minimumYear)
            throw std::invalid_argument("initial year is not greater than minimum year");
        if (hasDate(s.mode) && s.value.date().year() > s.maximumYear)
            throw std::invalid_argument("initial year is not smaller than maximum year");
        if (hasTime(s.mode) && s.value.time().minute() % s.minuteInterval != 0)
            throw std::invalid_argument("initial minute is not divisible by minute interval");
    } else {
        // No value: now, on the minute interval, within the dates allowed.
        const QTime t = now.time();
        // Takes the local wall clock, drops the seconds and rounds the minutes down: 10:47 with an
        // interval of 15 becomes 10:45.
        s.value = QDateTime(now.date(),
                            QTime(t.hour(), t.minute() / s.minuteInterval * s.minuteInterval),
                            Qt::UTC);
        // std::clamp needs its lower bound not to exceed the upper one. The effective range can be
        // reversed, for example by a lastDate before minimumYear, so the upper bound is raised to
        // the first.
        s.value = std::clamp(s.value, s.first, std::max(s.first, s.last));
    }
    // Date modes hold midnight, which is also what pointed returns for them. The time is cut only
    // after the range checks; cut earlier, a value on the first day could fall before a firstDate
    // at 09:00.
    if (!hasTime(s.mode))
        s.value = QDateTime(s.value.date(), QTime(0, 0), Qt::UTC);
    return s;
}

CupertinoDatePickerControl::CupertinoDatePickerControl(ControlHost& host)
    : ControlElement(host), m_row(std::make_unique<CupertinoWheelRow>())
{
}

CupertinoDatePickerControl::~CupertinoDatePickerControl() = default;

layout::RenderBox* CupertinoDatePickerControl::box() const { return m_row->box(); }

// Returns null when the current mode has no column for the part.
CupertinoWheelColumn* CupertinoDatePickerControl::column(Part part) const
{
    for (std::size_t i = 0; i < m_parts.size(); ++i)
        if (m_parts[i] == part)
            return m_row->columns()[i].get();
    return nullptr;
}

// Compares whole days and ignores the time of the limits. An invalid date is not allowed, which is
// how the day wheel rules out 31 April.
bool CupertinoDatePickerControl::allowed(const QDate& date) const
{
    return date.isValid() && date >= m_setup.first.date() && date <= m_setup.last.date();
}

// Rebuilds the columns every time but moves the wheels only when the set of columns or the value
// has changed, so an unrelated rebuild does not pull a wheel away from where the user turned it.
void CupertinoDatePickerControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("CupertinoDatePicker build: ", controlId());
    // Read into a local first, so a setup that throws leaves m_setup and the wheels untouched.
    CupertinoDateSetup setup;
    try {
        setup = CupertinoDateSetup::read(control, QDateTime::currentDateTime());
    } catch (const std::exception& error) {
        throw ControlBuildError(std::string("CupertinoDatePicker Error: ") + error.what(), "");
    }
    // Compared before m_setup is overwritten. Empty m_parts means this is the first build.
    const bool layoutChanged = setup.mode != m_setup.mode || setup.order != m_setup.order ||
                               setup.use24h != m_setup.use24h || m_parts.empty();
    m_setup = setup;

    std::vector<Part> parts;
    switch (m_setup.mode) {
    case CupertinoDatePickerMode::dateAndTime:
        // dateAndTime is a day column followed by the same time columns as the time mode, hence
        // the fallthrough.
        parts.push_back(Part::dayOfRange);
        [[fallthrough]];
    case CupertinoDatePickerMode::time:
        parts.insert(parts.end(), {Part::hour, Part::minute});
        if (!m_setup.use24h)
            parts.push_back(Part::meridiem);
        break;
    case CupertinoDatePickerMode::date:
        switch (m_setup.order) {
        case DatePickerDateOrder::dmy: parts = {Part::day, Part::month, Part::year}; break;
        case DatePickerDateOrder::mdy: parts = {Part::month, Part::day, Part::year}; break;
        case DatePickerDateOrder::ymd: parts = {Part::year, Part::month, Part::day}; break;
        case DatePickerDateOrder::ydm: parts = {Part::year, Part::day, Part::month}; break;
        }
        break;
    case CupertinoDatePickerMode::monthYear:
        if (m_setup.order == DatePickerDateOrder::ymd || m_setup.order == DatePickerDateOrder::ydm)
            parts = {Part::year, Part::month};
        else
            parts = {Part::month, Part::year};
        break;
    }
    m_parts = parts;
    // Day column indices count from this date, so it has to be set before setUpColumns and show
    // use it.
    m_rangeStart = m_setup.first.date();
    const double extent = [&] {
        const double e = control.attrDouble("itemExtent", 32.0);
        // Zero, negative, infinite and NaN extents all fall back to 32; NaN fails the first
        // comparison.
        return e > 0 && std::isfinite(e) ? e : 32.0;
    }();
    // The columns must exist before setUpColumns indexes them by part.
    m_row->setColumnCount(int(m_parts.size()));
    setUpColumns(context, extent);
    m_row->setLook(attrColor(control, "bgcolor", &themeOf(context).colorScheme), 0, 0,
                   kPickerWidth);
    m_row->setBand(look::cupertinoPalette(context.brightness).tertiarySystemFill);
    const bool disabled = context.parentDisabled || control.isDisabled();
    for (const auto& column : m_row->columns())
        column->wheel()->states().setDisabled(disabled);
    // m_shownValue is the value last shown by build or sent by settled. After a change is
    // reported, a rebuild carrying the same value matches it and leaves the wheels alone.
    if (layoutChanged || m_setup.value != m_shownValue) {
        m_value = m_setup.value;
        m_shownValue = m_value;
        show(m_value);
    }
}

// Gives each column its items, wheel shape and callbacks, then sizes it from sample labels. The
// label and enabled functions read m_setup and the wheels when called, so they follow the current
// position; a column needs a refresh when something it depends on moves.
void CupertinoDatePickerControl::setUpColumns(const BuildContext& context, double extent)
{
    const Theme& theme = themeOf(context);
    const TextStyle style = theme.cupertino.textTheme.dateTimePickerTextStyle;
    const Color label = look::cupertinoPalette(context.brightness).label;
    const Color dimmed = look::cupertinoPalette(context.brightness).tertiaryLabel;
    const QDate today = QDate::currentDate();
    std::vector<double> widths;
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        CupertinoWheelColumn* column = m_row->columns()[i].get();
        CupertinoWheelColumn::Items items;
        items.style = style;
        items.color = label;
        items.dimmed = dimmed;
        items.padStart = items.padEnd = kColumnPad;
        WheelShape shape;
        shape.itemExtent = extent;
        std::vector<QString> samples;
        switch (m_parts[i]) {
        case Part::dayOfRange:
            // Both ends count: 1 to 3 January is 2 days apart and gives 3 items. Years 1 to 9999
            // give 3652059, which still fits an int.
            items.count = int(m_rangeStart.daysTo(m_setup.last.date())) + 1;
            // today is fixed when the columns are set up, so the "Today" label moves on only with
            // a later build.
            items.label = [this, today](int index) {
                const QDate date = m_rangeStart.addDays(index);
                return date == today ? QStringLiteral("Today")
                                     : english().toString(date, QStringLiteral("ddd MMM d"));
            };
            items.alignX = 1;
            samples = {QStringLiteral("Wed Sep 28")};
            break;
        case Part::month:
            items.count = 12;
            items.label = [](int index) {
                return english().monthName(index + 1, QLocale::LongFormat);
            };
            // A month is enabled if its first or last day is allowed, or if the whole range lies
            // inside it. For a range of 10 to 20 May neither 1 nor 31 May is allowed, but 1 May is
            // before the range and 1 June after it, so May stays enabled.
            items.enabled = [this](int index) {
                const QDateTime at = pointed();
                const QDate start(at.date().year(), index + 1, 1);
                return allowed(start) || allowed(start.addMonths(1).addDays(-1)) ||
                       (start < m_setup.first.date() && start.addMonths(1) > m_setup.last.date());
            };
            items.alignX = -1;
            shape.looping = true;
            samples = {QStringLiteral("September")};
            break;
        case Part::day:
            // The wheel has 31 days for every month. Days the pointed month lacks stay in place
            // but are disabled, so the indices do not shift when the month changes.
            items.count = 31;
            items.label = [this](int index) {
                if (!m_setup.showDayOfWeek)
                    return QString::number(index + 1);
                const QDateTime at = pointed();
                const QDate date(at.date().year(), at.date().month(), index + 1);
                // A day the month lacks has no weekday, so only its number is shown.
                return date.isValid() ? english().toString(date, QStringLiteral("ddd d"))
                                      : QString::number(index + 1);
            };
            items.enabled = [this](int index) {
                const QDateTime at = pointed();
                return allowed(QDate(at.date().year(), at.date().month(), index + 1));
            };
            items.alignX = m_setup.showDayOfWeek ? 1 : 0;
            shape.looping = true;
            samples = {m_setup.showDayOfWeek ? QStringLiteral("Wed 28") : QStringLiteral("28")};
            break;
        case Part::year:
            items.count = m_setup.maximumYear - m_setup.minimumYear + 1;
            items.label = [this](int index) { return QString::number(m_setup.minimumYear + index); };
            items.enabled = [this](int index) {
                const int year = m_setup.minimumYear + index;
                return year >= m_setup.first.date().year() && year <= m_setup.last.date().year();
            };
            samples = {QStringLiteral("2000")};
            break;
        case Part::hour:
            items.count = m_setup.use24h ? 24 : 12;
            items.label = [this](int index) {
                // The 12-hour wheel starts at 12, so index 0 reads 12 and index 1 reads 1; pointed
                // treats that index 0 as hour 0.
                return QString::number(!m_setup.use24h && index == 0 ? 12 : index);
            };
            items.alignX = 1;
            shape.looping = true;
            samples = {QStringLiteral("00")};
            break;
        case Part::minute:
            items.count = 60 / m_setup.minuteInterval;
            items.label = [this](int index) {
                // Padded to two digits: with an interval of 5, index 1 reads 05.
                return QStringLiteral("%1").arg(index * m_setup.minuteInterval, 2, 10,
                                                QLatin1Char('0'));
            };
            items.alignX = -1;
            shape.looping = true;
            samples = {QStringLiteral("00")};
            break;
        case Part::meridiem:
            items.count = 2;
            items.label = [](int index) {
                return index == 0 ? QStringLiteral("AM") : QStringLiteral("PM");
            };
            samples = {QStringLiteral("AM"), QStringLiteral("PM")};
            break;
        }
        column->wheel()->setShape(shape);
        column->setItems(std::move(items));
        widths.push_back(column->widthFor(samples));
        column->wheel()->onSettled = [this](int) { settled(); };
        // The days change with the month and the year.
        column->wheel()->onSelectedChanged = [this, part = m_parts[i]](int) {
            // The months are refreshed too, because a new year can change which of them lie in the
            // range. A part without a column in this mode is skipped.
            if (part == Part::month || part == Part::year)
                for (Part dependent : {Part::day, Part::month})
                    if (CupertinoWheelColumn* c = this->column(dependent))
                        c->refresh();
        };
    }
    m_row->setWidths(widths);
}

// The inverse of pointed. With a 12-hour clock and an interval of 15, 15:30 gives hour 3, minute
// 30 / 15 = 2 and meridiem 1.
int CupertinoDatePickerControl::indexFor(Part part, const QDateTime& value) const
{
    const QDate date = value.date();
    const QTime time = value.time();
    switch (part) {
    case Part::dayOfRange: return int(m_rangeStart.daysTo(date));
    case Part::month: return date.month() - 1;
    case Part::day: return date.day() - 1;
    case Part::year: return date.year() - m_setup.minimumYear;
    case Part::hour: return m_setup.use24h ? time.hour() : time.hour() % 12;
    case Part::minute: return time.minute() / m_setup.minuteInterval;
    case Part::meridiem: return time.hour() >= 12 ? 1 : 0;
    }
    return 0;
}

void CupertinoDatePickerControl::show(const QDateTime& value)
{
    // All wheels are placed before any column is refreshed, since labels and enabled states depend
    // on pointed, which reads every wheel.
    for (std::size_t i = 0; i < m_parts.size(); ++i)
        m_row->columns()[i]->wheel()->jumpTo(indexFor(m_parts[i], value));
    for (const auto& column : m_row->columns())
        column->refresh();
}

// Builds the value the wheels stand on now, even in mid-turn. Parts without a column keep their
// place from m_value, so the time mode retains its date. The result always has zero seconds.
QDateTime CupertinoDatePickerControl::pointed() const
{
    QDate date = m_value.date();
    int year = date.year(), month = date.month(), day = date.day();
    int hour = m_value.time().hour(), minute = m_value.time().minute();
    bool pm = hour >= 12;
    int hour12 = hour % 12;
    for (std::size_t i = 0; i < m_parts.size() && i < m_row->columns().size(); ++i) {
        const int index = m_row->columns()[i]->wheel()->selectedIndex();
        switch (m_parts[i]) {
        case Part::dayOfRange: {
            const QDate d = m_rangeStart.addDays(index);
            year = d.year(), month = d.month(), day = d.day();
            break;
        }
        case Part::month: month = index + 1; break;
        case Part::day: day = index + 1; break;
        case Part::year: year = m_setup.minimumYear + index; break;
        case Part::hour:
            hour = index;
            hour12 = index;
            break;
        case Part::minute: minute = index * m_setup.minuteInterval; break;
        case Part::meridiem: pm = index == 1; break;
        }
    }
    // Joined after the loop because the hour and the meridiem come from separate wheels: index 3
    // with PM is 15, index 0 with PM is 12, and index 0 with AM is 0.
    if (!m_setup.use24h)
        hour = hour12 + (pm ? 12 : 0);
    if (m_setup.mode == CupertinoDatePickerMode::monthYear)
        day = 1;
    // Keeps the date real when the day wheel is past the end of the month: day 31 with April
    // pointed becomes 30 April.
    day = std::min(day, QDate(year, month, 1).daysInMonth());
    const QTime time = hasTime(m_setup.mode) ? QTime(hour, minute) : QTime(0, 0);
    return QDateTime(QDate(year, month, day), time, Qt::UTC);
}

// Called whenever one wheel comes to rest, but acts only when none is moving, so the last wheel to
// stop does the work. If the result needs correcting, the wheels turn again and their rest leads
// back here.
void CupertinoDatePickerControl::settled()
{
    for (const auto& column : m_row->columns())
        if (column->wheel()->isMoving())
            return;
    QDateTime target = pointed();
    // Within the dates allowed: the date modes compare days, the others the moment itself.
    if (hasTime(m_setup.mode)) {
        if (target < m_setup.first) {
            // Rounds the lower limit up, first to a whole minute and then to the interval. A first
            // of 10:07:20 with an interval of 15 becomes 10:08 and then 10:15. The outer remainder
            // makes the step 0 when the minute already fits, so 10:15:00 stays.
            QDateTime up = m_setup.first.addSecs(59);
            const QTime t = up.time();
            const int step = m_setup.minuteInterval;
            up = QDateTime(up.date(), QTime(t.hour(), t.minute()), Qt::UTC)
                     .addSecs(60 * ((step - t.minute() % step) % step));
            // If rounding up passes the upper limit, the exact first moment is used.
            target = up <= m_setup.last ? up : m_setup.first;
        } else if (target > m_setup.last) {
            // The upper limit is rounded down, so 17:50 with an interval of 15 becomes 17:45.
            const QTime t = m_setup.last.time();
            target = QDateTime(m_setup.last.date(),
                               QTime(t.hour(), t.minute() / m_setup.minuteInterval *
                                                   m_setup.minuteInterval),
                               Qt::UTC);
        }
    } else if (target.date() < m_setup.first.date()) {
        target = QDateTime(m_setup.first.date(), QTime(0, 0), Qt::UTC);
    } else if (target.date() > m_setup.last.date()) {
        target = QDateTime(m_setup.last.date(), QTime(0, 0), Qt::UTC);
    }
    // Wheels not on the target turn there; the value goes out once they rest.
    const QDateTime saved = m_value;
    // The target stands in for the value while the wheels are started, because pointed takes the
    // parts without a wheel from m_value.
    m_value = target;
    bool turning = false;
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        CupertinoWheelBox* wheel = m_row->columns()[i]->wheel();
        const int before = wheel->selectedIndex();
        const int index = indexFor(m_parts[i], target);
        if (index != before) {
            wheel->animateTo(index);
            turning = true;
        }
    }
    if (turning) {
        // The old value returns until the wheels rest. If the target stayed, the next call would
        // find no difference from it and would never send the change. For 31 April, the day wheel
        // first turns to 30 and only then does 30 April go out.
        m_value = saved;
        return;
    }
    for (const auto& column : m_row->columns())
        column->refresh();
    // The wheels came back to the value already held, so nothing is sent.
    if (target == saved)
        return;
    // Set before the backend is told, so a rebuild that follows from the update finds the value
    // already shown and does not jump the wheels.
    m_shownValue = target;
    const std::string text = datePickerText(target);
    debugLog("CupertinoDatePicker ", controlId(), " changed: ", text);
    backend().updateControlState(controlId(), {{"value", text}});
    backend().triggerControlEvent(controlId(), "change", text);
}

} // namespace zarn
