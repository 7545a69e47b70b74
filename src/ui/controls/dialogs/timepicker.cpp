#include "ui/controls/dialogs/timepicker.h"

#include <QtCore/QLocale>
#include <QtCore/QTime>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/named_choices.h"
#include "ui/controls/dialogs/date_picker_panel.h"
#include "ui/controls/dialogs/dialog_look.h"
#include "ui/controls/dialogs/dialog_route_owner.h"
#include "ui/controls/dialogs/time_picker_panel.h"
#include "ui/controls/layout/container_box.h"
#include "ui/host/control_host.h"
#include "ui/layout/constrained_box.h"
#include "ui/look/look.h"

namespace zarn {

namespace {

TimeOfDay now()
{
    const QTime time = QTime::currentTime();
    return {time.hour(), time.minute()};
}

QString textAttr(const Control& control, std::string_view name, const char* fallback)
{
    return QString::fromStdString(control.attrString(name, fallback));
}

} // namespace

TimePickerControl::TimePickerControl(ControlHost& host)
    : ControlElement(host), m_empty(new layout::ConstrainedBox()),
      m_owner(std::make_unique<DialogRouteOwner>(host))
{
    m_empty->setFixedSize(0, 0);
    m_owner->onEndedLog = [](bool) { debugLog("pickTime() completed"); };
    m_owner->onEnded = [this] {
        const ControlPtr& control = this->host().control();
        const TimeOfDay value = m_chosen ? *m_chosen
                                         : (control ? control->attrTime("value", now()) : now());
        const bool chosen = m_chosen.has_value();
        m_chosen.reset();
        return DialogRouteOwner::pickerOutcome(chosen, timeText(value));
    };
}

TimePickerControl::~TimePickerControl()
{
    m_owner.reset();
    m_panel.reset();
    delete m_empty;
}

layout::RenderBox* TimePickerControl::box() const { return m_empty; }

void TimePickerControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const bool open = control.attrBool("open", false);
    // A showing picker stays until it is answered: "open" turning false leaves it alone.
    if (!open || m_owner->remembered())
        return;

    TimePickerSetup setup;
    setup.initial = control.attrTime("value", now());
    const QString format = QLocale().timeFormat(QLocale::ShortFormat);
    setup.use24h = !format.contains(u'a', Qt::CaseInsensitive);
    const TimePickerEntryMode entry =
        parseTimePickerEntryMode(choiceText(control.findAttr("timePickerEntryMode")));
    setup.inputMode = entry == TimePickerEntryMode::input || entry == TimePickerEntryMode::inputOnly;
    setup.canSwitch = entry == TimePickerEntryMode::input || entry == TimePickerEntryMode::dial;
    setup.helpText = textAttr(control, "helpText", "");
    setup.cancelText = textAttr(control, "cancelText", "Cancel");
    setup.confirmText = textAttr(control, "confirmText", "OK");
    setup.hourLabelText = textAttr(control, "hourLabelText", "Hour");
    setup.minuteLabelText = textAttr(control, "minuteLabelText", "Minute");
    setup.errorInvalidText = textAttr(control, "errorInvalidText", "Enter a valid time");

    m_panel = std::make_unique<TimePickerPanel>(themeOf(context), std::move(setup));
    m_panel->onDone = [this](std::optional<TimeOfDay> time) {
        m_chosen = time;
        if (DialogRoute* route = m_owner->route())
            DialogLayer::close(route);
    };
    m_panel->onEntryModeChange = [this](const char* mode) {
        backend().triggerControlEvent(controlId(), "entryModeChange", std::string(mode));
    };
    const Color barrier = dialogBarrier(control, themeOf(context), std::nullopt);
    m_owner->openAfterFrame([this, barrier] {
        return DialogRouteOwner::pickerRoute(m_panel->surface(), barrier,
                                             QStringLiteral("Select time"),
                                             m_panel->inputMode() ? m_panel->hourField() : nullptr);
    });
}

} // namespace zarn
