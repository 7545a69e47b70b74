/*
 * Shows a date picker as a dialog route and reports how it ended, while the control itself takes
 * no room in the layout. A build that finds "open" true and no remembered dialog turns the
 * attributes into a DatePickerSetup, makes a panel from it and asks the route owner to open the
 * route after the frame. The panel's answer is kept in m_chosen and closes the route; the owner's
 * onEnded callback then turns it into the outcome's text and clears it for the next opening.
 */
#include "ui/controls/dialogs/datepicker.h"

#include <QtCore/QDateTime>

#include "core/debug_log.h"
#include "decode/input_decoration.h"
#include "decode/named_choices.h"
#include "ui/controls/dialogs/date_picker_panel.h"
#include "ui/controls/dialogs/dialog_look.h"
#include "ui/controls/dialogs/dialog_route_owner.h"
#include "ui/controls/layout/container_box.h"
#include "ui/host/control_host.h"
#include "ui/layout/constrained_box.h"
#include "ui/look/look.h"
#include "core/zarn_control_backend.h"

namespace zarn {

namespace {

// Drops the time of day. A day the calendar doesn't have, such as 30 February, comes back as an
// invalid QDate, so callers test isValid() before using it.
QDate toDate(const DateTime& value)
{
    const QDate date(value.year, value.month, value.day);
    return date.isValid() ? date : QDate();
}

// The ISO text of a decoded date-time, to the millisecond.
std::string isoText(const DateTime& value)
{
    // Whole milliseconds only: 123456 microseconds become 123.
    const QDateTime time(QDate(value.year, value.month, value.day),
                         QTime(value.hour, value.minute, value.second, value.microsecond / 1000));
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
}

QString textAttr(const Control& control, std::string_view name, const char* fallback)
{
    return QString::fromStdString(control.attrString(name, fallback));
}

} // namespace

DatePickerControl::DatePickerControl(ControlHost& host)
    : ControlElement(host), m_empty(new layout::ConstrainedBox()),
      m_owner(std::make_unique<DialogRouteOwner>(host))
{
    m_empty->setFixedSize(0, 0);
    m_owner->onEndedLog = [](bool) { debugLog("pickDate() completed"); };
    // A chosen day is reported as midnight of that day.
    m_owner->onEnded = [this] {
        std::string text;
        if (m_chosen) {
            text = isoDateText(*m_chosen).toStdString();
        } else if (const ControlPtr& control = this->host().control()) {
            // Without a choice the text falls back to "value", then "currentDate", and stays empty
            // when neither is set or the control is gone. The constructor's parameter hides
            // host(), hence this->.
            if (auto value = control->attrDateTime("value"))
                text = isoText(*value);
            else if (auto current = control->attrDateTime("currentDate"))
                text = isoText(*current);
        }
        // Read before the reset, which keeps this date from being reported again by a later picker
        // that ends without calling onDone.
        const bool chosen = m_chosen.has_value();
        m_chosen.reset();
        return DialogRouteOwner::pickerOutcome(chosen, text);
    };
}

DatePickerControl::~DatePickerControl()
{
    // The owner goes before the panel because its route shows the panel's surface.
    m_owner.reset();
    m_panel.reset();
    delete m_empty;
}

layout::RenderBox* DatePickerControl::box() const { return m_empty; }

void DatePickerControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const bool remembered = m_owner->remembered();
    const bool open = control.attrBool("open", false);
    // A showing picker stays until it is answered: "open" turning false leaves it alone.
    if (!open || remembered)
        return;

    const QDate now = QDate::currentDate();
    DatePickerSetup setup;
    // Each default bound is replaced on its own, and only by a valid date.
    setup.first = QDate(1900, 1, 1);
    setup.last = QDate(2050, 1, 1);
    if (auto first = control.attrDateTime("firstDate"); first && toDate(*first).isValid())
        setup.first = toDate(*first);
    if (auto last = control.attrDateTime("lastDate"); last && toDate(*last).isValid())
        setup.last = toDate(*last);
    // std::clamp below needs ordered bounds. A "firstDate" of 2060-01-01 with no "lastDate" gives
    // the range 2050-01-01 to 2060-01-01.
    if (setup.last < setup.first)
        std::swap(setup.first, setup.last);
    std::optional<QDate> current;
    if (auto value = control.attrDateTime("currentDate"); value && toDate(*value).isValid())
        current = toDate(*value);
    setup.today = current.value_or(now);
    // "value" wins over "currentDate", which wins over the system's date. With the default range,
    // a "value" of 2055-03-10 is clamped to 2050-01-01.
    QDate initial = setup.today;
    if (auto value = control.attrDateTime("value"); value && toDate(*value).isValid())
        initial = toDate(*value);
    // A first date outside the range would have no day to show: the nearest one in it.
    setup.initial = std::clamp(initial, setup.first, setup.last);
    const DatePickerEntryMode entry =
        parseDatePickerEntryMode(choiceText(control.findAttr("datePickerEntryMode")));
    // Two flags carry the entry mode: inputOnly starts in the field with no switch, input starts
    // there with one.
    setup.inputMode =
        entry == DatePickerEntryMode::input || entry == DatePickerEntryMode::inputOnly;
    setup.canSwitch =
        entry == DatePickerEntryMode::input || entry == DatePickerEntryMode::calendar;
    setup.yearMode = parseDatePickerMode(choiceText(control.findAttr("datePickerMode"))) ==
                     DatePickerMode::year;
    // The field offers what "keyboardType" asks an on-screen keyboard for (a date by default).
    if (control.findAttr("keyboardType")) {
        // An attribute that is present but names another type clears the date hint; only a missing
        // one keeps it.
        switch (parseTextInputType(choiceText(control.findAttr("keyboardType")))) {
        case TextInputType::number: setup.fieldHints = Qt::ImhFormattedNumbersOnly; break;
        case TextInputType::phone: setup.fieldHints = Qt::ImhDialableCharactersOnly; break;
        case TextInputType::datetime: setup.fieldHints = Qt::ImhDate; break;
        default: setup.fieldHints = Qt::ImhNone; break;
        }
    }
    setup.helpText = textAttr(control, "helpText", "Select date");
    setup.cancelText = textAttr(control, "cancelText", "Cancel");
    setup.confirmText = textAttr(control, "confirmText", "OK");
    setup.errorFormatText = textAttr(control, "errorFormatText", "Invalid format.");
    setup.errorInvalidText = textAttr(control, "errorInvalidText", "Out of range.");
    setup.fieldHintText = textAttr(control, "fieldHintText", "");
    setup.fieldLabelText = textAttr(control, "fieldLabelText", "Enter Date");
    if (auto icon = control.attrString("switchToCalendarEntryModeIcon"))
        setup.calendarIcon = QString::fromStdString(*icon);
    if (auto icon = control.attrString("switchToInputEntryModeIcon"))
        setup.inputIcon = QString::fromStdString(*icon);

    // An earlier panel lives until it is replaced here, since onDone closes the route without
    // deleting the panel that called it.
    m_panel = std::make_unique<DatePickerPanel>(themeOf(context), std::move(setup));
    m_panel->onDone = [this](std::optional<QDate> date) {
        // Stored before the close, because onEnded reads it once the route ends.
        m_chosen = date;
        if (DialogRoute* route = m_owner->route())
            DialogLayer::close(route);
    };
    m_panel->onEntryModeChange = [this](const char* mode) {
        backend().triggerControlEvent(controlId(), "entryModeChange", std::string(mode));
    };
    const Theme& theme = themeOf(context);
    // The barrier colour is worked out now and copied, as the lambda runs after the frame and
    // shouldn't hold this call's control or context.
    const Color barrier = dialogBarrier(control, theme, std::nullopt);
    m_owner->openAfterFrame([this, barrier] {
        return DialogRouteOwner::pickerRoute(m_panel->surface(), barrier,
                                             QStringLiteral("Select date"),
                                             m_panel->inputMode() ? m_panel->field() : nullptr);
    });
}

} // namespace zarn
