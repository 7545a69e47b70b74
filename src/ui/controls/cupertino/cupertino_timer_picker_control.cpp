/*
 * Builds a row of up to three wheels that together edit one duration in seconds. build() snaps the
 * "value" attribute to the intervals, sets up a column and a unit label for each shown unit, and
 * turns the wheels through showValue() when the value is a new one. When a wheel comes to rest,
 * settled() puts the duration together again from all shown wheels and reports it if it changed.
 * m_value holds the duration, and m_shownValue the last one set or reported, which keeps rebuilds
 * from disturbing the wheels.
 */
#include "ui/controls/cupertino/cupertino_timer_picker_control.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QFontMetricsF>
#include <string>

#include "core/control.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/alignment.h"
#include "theme/theme.h"
#include "ui/controls/cupertino/cupertino_wheel_box.h"
#include "ui/controls/cupertino/cupertino_wheel_column.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/text/text_format.h"
#include "ui/layout/align_box.h"
#include "ui/layout/padding_box.h"
#include "ui/look/interaction_states.h"
#include "ui/look/cupertino_look.h"

namespace zarn {

namespace {

constexpr long long kDay = 24 * 3600;
// The iOS timer picker is 320 wide; a number column leaves this much between its number and
// its unit.
constexpr double kPickerWidth = 320;
constexpr double kUnitGap = 6;
constexpr double kEdge = 12;

// Reads a step from an attribute and falls back to 1 for anything that does not divide 60: 15
// stays 15, while 7, 0 and -5 become 1. The result is therefore fit to divide by.
int interval(const Control& control, const char* name)
{
    const long long v = control.attrInt(name, 1);
    // Only the steps that divide an hour's 60 minutes (or a minute's 60 seconds) are steps.
    return v > 0 && v <= 60 && 60 % v == 0 ? int(v) : 1;
}

// The units a mode shows, in order: 0 hours, 1 minutes, 2 seconds.
std::vector<int> shownUnits(CupertinoTimerPickerMode mode)
{
    std::vector<int> units;
    if (mode != CupertinoTimerPickerMode::ms)
        units.push_back(0);
    units.push_back(1);
    if (mode != CupertinoTimerPickerMode::hm)
        units.push_back(2);
    return units;
}

} // namespace

// Clamps to one day, splits into hours, minutes and seconds, and rounds the last two down by
// integer division. For example 5025 (1:23:45) with intervals of 5 and 10 becomes 1:20:40, or
// 4840. Both intervals must be above zero, as they are divisors.
long long timerPickerValue(long long seconds, int minuteInterval, int secondInterval)
{
    seconds = std::clamp<long long>(seconds, 0, kDay - 1);
    const long long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    return h * 3600 + m / minuteInterval * minuteInterval * 60 + s / secondInterval * secondInterval;
}

CupertinoTimerPickerControl::CupertinoTimerPickerControl(ControlHost& host)
    : ControlElement(host), m_row(std::make_unique<CupertinoWheelRow>())
{
}

CupertinoTimerPickerControl::~CupertinoTimerPickerControl()
{
    // Asks for the number of columns already there, just to get at them. Each wheel has to let go
    // of its overlay before the loop below deletes it.
    for (CupertinoWheelColumn* column : m_row->setColumnCount(int(m_row->columns().size())))
        column->wheel()->setOverlay(nullptr);
    // Deleting the align box also takes the padding and text created under it. This covers units
    // left over from a mode with more columns.
    for (Unit& unit : m_units)
        delete unit.align;
}

layout::RenderBox* CupertinoTimerPickerControl::box() const { return m_row->box(); }

void CupertinoTimerPickerControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("CupertinoTimerPicker build: ", controlId());
    const Theme& theme = themeOf(context);
    const ColorScheme& scheme = theme.colorScheme;

    m_mode = parseCupertinoTimerPickerMode(choiceText(control.findAttr("mode")));
    m_minuteInterval = interval(control, "minuteInterval");
    m_secondInterval = interval(control, "secondInterval");
    const long long value =
        timerPickerValue(control.attrInt("value", 0), m_minuteInterval, m_secondInterval);

    const std::vector<int> units = shownUnits(m_mode);
    const std::vector<CupertinoWheelColumn*> columns = m_row->setColumnCount(int(units.size()));
    // m_units only grows: a change from three columns to two keeps the third unit for later use.
    while (m_units.size() < columns.size()) {
        auto* align = new layout::AlignBox();
        auto* pad = new layout::PaddingBox(align);
        auto* text = new TextBox(pad);
        align->setChild(pad);
        pad->setChild(text);
        m_units.push_back({align, pad, text});
    }

    const TextStyle style = theme.cupertino.textTheme.pickerTextStyle;
    const Color label = look::cupertinoPalette(context.brightness).label;
    const Color dimmed = look::cupertinoPalette(context.brightness).tertiaryLabel;
    // A zero, negative or non-finite extent would leave the wheel without usable rows, so it
    // becomes 32.
    const double extent = [&] {
        const double e = control.attrDouble("itemExtent", 32.0);
        return e > 0 && std::isfinite(e) ? e : 32.0;
    }();
    const bool disabled = context.parentDisabled || control.isDisabled();
    std::vector<double> widths;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        CupertinoWheelColumn* column = columns[i];
        const int unit = units[i];
        const int step = unitStep(unit);
        const QString unitText = unit == 0 ? QStringLiteral("hours")
                                 : unit == 1 ? QStringLiteral("min")
                                             : QStringLiteral("sec");
        TextStyle unitStyle = style;
        // The unit is never larger than 17, even beside bigger numbers; a style without a size
        // counts as 21 and so gives 17 too.
        unitStyle.fontSize = std::min(style.fontSize.value_or(21.0), 17.0);
        unitStyle.fontWeight = 600;
        Unit& shown = m_units[i];
        shown.text->setText(unitText, unitStyle, TextParagraph{.softWrap = false, .maxLines = 1},
                            QColor::fromRgba(label));
        shown.align->setAlignment({1, 0});
        shown.pad->setPadding(QMarginsF(0, 0, kEdge, 0));
        column->wheel()->setOverlay(shown.align);
        // Measured in the font the unit is drawn in, since the number's end padding below depends
        // on it.
        const double unitWidth = QFontMetricsF(textFont(unitStyle)).horizontalAdvance(unitText);
        CupertinoWheelColumn::Items items;
        // A minute step of 15 gives 60 / 15 = 4 items, labelled 0, 15, 30 and 45.
        items.count = unit == 0 ? 24 : 60 / step;
        items.label = [step](int index) { return QString::number(index * step); };
        items.style = style;
        items.color = label;
        items.dimmed = dimmed;
        items.alignX = 1;
        items.padStart = kEdge;
        // Number and unit are both aligned to the right. This padding covers the unit's own edge,
        // its width and the gap, so a 30-pixel unit pushes the number 12 + 30 + 6 = 48 pixels in.
        items.padEnd = kEdge + unitWidth + kUnitGap;
        column->setItems(std::move(items));
        // Two digits are the widest label a column can have, so its width does not depend on the
        // item shown.
        widths.push_back(column->widthFor({QStringLiteral("00")}));
        WheelShape shape;
        shape.itemExtent = extent;
        column->wheel()->setShape(shape);
        column->wheel()->states().setDisabled(disabled);
        column->wheel()->onSettled = [this](int) { settled(); };
    }
    m_row->setWidths(widths);
    const Alignment alignment = parseAlignment(control, "alignment").value_or(Alignment{});
    m_row->setLook(attrColor(control, "bgColor", &scheme), alignment.x, alignment.y,
                   kPickerWidth);
    m_row->setBand(look::cupertinoPalette(context.brightness).tertiarySystemFill);
    // jumpTo() stops a turning wheel, so a rebuild with an unchanged value must not reach it.
    // m_shownValue starts empty, which lets the first build place the wheels even for 0.
    if (value != m_shownValue) {
        m_value = value;
        m_shownValue = value;
        showValue();
    }
}

int CupertinoTimerPickerControl::unitStep(int unit) const
{
    return unit == 1 ? m_minuteInterval : unit == 2 ? m_secondInterval : 1;
}

// Turns the duration into item indexes: 5400 is 1 hour, 30 minutes and 0 seconds, and with a
// minute step of 15 the wheels go to 1, 2 and 0. Jumping does not call onSettled, so nothing is
// reported back.
void CupertinoTimerPickerControl::showValue()
{
    const long long parts[3] = {m_value / 3600, m_value / 60 % 60, m_value % 60};
    const auto& columns = m_row->columns();
    const std::vector<int> units = shownUnits(m_mode);
    for (std::size_t i = 0; i < units.size() && i < columns.size(); ++i)
        columns[i]->wheel()->jumpTo(int(parts[units[i]] / unitStep(units[i])));
}

// Called when any one wheel settles, but reads all of them; a wheel still turning counts with the
// item nearest its middle.
void CupertinoTimerPickerControl::settled()
{
    // Units the mode does not show keep their part of the value.
    long long parts[3] = {m_value / 3600, m_value / 60 % 60, m_value % 60};
    const auto& columns = m_row->columns();
    const std::vector<int> units = shownUnits(m_mode);
    for (std::size_t i = 0; i < units.size() && i < columns.size(); ++i)
        parts[units[i]] = (long long)(columns[i]->wheel()->selectedIndex()) * unitStep(units[i]);
    // In a mode of minutes and seconds, 3725 (1:02:05) with the seconds turned to 30 gives 3600 +
    // 120 + 30 = 3750.
    const long long value = parts[0] * 3600 + parts[1] * 60 + parts[2];
    if (value == m_value)
        return;
    m_value = value;
    // Noted as shown, so that the build that brings this same value back does not jump the wheels.
    m_shownValue = value;
    const std::string text = std::to_string(value);
    debugLog("CupertinoTimerPicker ", controlId(), " changed: ", text);
    backend().updateControlState(controlId(), {{"value", text}});
    backend().triggerControlEvent(controlId(), "change", text);
}

} // namespace zarn
