/*
 * Runs a date picker's surface: a header with the chosen date, then a calendar, a scrolling grid
 * of years or a text field, with Cancel and OK below. Its boxes are made up front, the years at
 * first need, and then rearranged: setEntry() swaps the middle part, showMonth() lays the lasting
 * day buttons into the grid and paintDays() colours them. They share m_selected, the choice, and
 * m_month, the month on view, which can differ. The choice reaches the outside only when confirm()
 * passes it to onDone. Text entry has its own focusable box, which keeps the string and draws a
 * simple caret.
 */
#include "ui/controls/dialogs/date_picker_panel.h"

#include <algorithm>

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtGui/QAccessible>
#include <QtGui/QGuiApplication>
#include <QtGui/QInputMethod>
#include <QtGui/QKeyEvent>

#include "decode/icons.h"
#include "theme/theme.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/dialogs/dialog_look.h"
#include "ui/controls/text/text_box.h"
#include "ui/layout/align_box.h"
#include "ui/layout/constrained_box.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/padding_box.h"
#include "ui/layout/scroll_box.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {

// Hands the key presses of the watched items to `onKey`, which says whether it took them.
class KeyWatcher final : public QObject {
public:
    explicit KeyWatcher(std::function<bool(QObject*, const QKeyEvent&)> onKey) : m_onKey(std::move(onKey)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true stops the event, so the item does not also act on a key the handler took;
        // other events go on as usual.
        if (event->type() == QEvent::KeyPress && m_onKey(watched, *static_cast<QKeyEvent*>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QObject*, const QKeyEvent&)> m_onKey;
};

constexpr const char* kPicker = "date-picker-modal";
// Side of a day's and a weekday's cell; the height of the year area is derived from it too.
constexpr double kCell = 48;

QColor qcolor(Color c) { return QColor::fromRgba(c); }

// The locale's short date format with four-digit years.
QString entryFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // The check keeps a four-digit format whole: "M/d/yy" becomes "M/d/yyyy", but replacing inside
    // "dd.MM.yyyy" would give eight y's.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

// The format as a hint: "M/d/yyyy" as "mm/dd/yyyy".
QString hintFor(const QString& format)
{
    QString hint = format.toLower();
    // The word boundaries let only a letter standing alone be doubled: "dd.MM.yyyy" is lowered to
    // "dd.mm.yyyy" and then stays as it is.
    hint.replace(QRegularExpression(QStringLiteral("\\bm\\b")), QStringLiteral("mm"));
    hint.replace(QRegularExpression(QStringLiteral("\\bd\\b")), QStringLiteral("dd"));
    return hint;
}

void setText(TextBox* box, const QString& text, const TextStyle& style)
{
    // A style without a colour is drawn in opaque black.
    box->setText(text, style, TextParagraph{}, qcolor(style.color.value_or(0xFF000000)));
}

// A fixed-size cell with `child` centred in it.
layout::RenderBox* cellOf(layout::RenderBox* child, double w, double h,
                          std::vector<layout::RenderBox*>& owned)
{
    auto* size = new layout::ConstrainedBox();
    size->setFixedSize(w, h);
    auto* align = new layout::AlignBox(size);
    align->setAlignment({0, 0});
    // This sets the visual parent only: the child is not owned by the cell, so the caller has to
    // keep it in its own list. The aligner needs no entry there, since it is created as a child of
    // `size`.
    child->setParentItem(align);
    owned.push_back(size);
    return size;
}

// Makes a row or column that shrinks to its children and records it in `owned`; callers that need
// the full width switch it to Max afterwards.
layout::FlexBox* flex(layout::Axis axis, std::vector<layout::RenderBox*>& owned)
{
    auto* box = new layout::FlexBox();
    box->setDirection(axis);
    box->setMainAxisSize(layout::MainAxisSize::Min);
    owned.push_back(box);
    return box;
}

} // namespace

// Gives the date at midnight, such as "2024-03-05T00:00:00.000". An invalid date gives only the
// time part, because toString() returns an empty string for it.
QString isoDateText(QDate date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00.000");
}

// ---------------------------------------------------------------------------------------------

DateEntryBox::DateEntryBox(QQuickItem* parent)
    : ContainerBox(parent), m_column(new layout::FlexBox()), m_label(new TextBox(m_column)),
      m_value(new TextBox(m_column))
{
    m_column->setDirection(layout::Axis::Vertical);
    m_column->setMainAxisSize(layout::MainAxisSize::Min);
    m_column->setCrossAxisAlignment(layout::CrossAxisAlignment::Start);
    setChild(m_column);
    setActiveFocusOnTab(true);
    // Lets input methods deliver text to inputMethodEvent(), for example from an on-screen
    // keyboard.
    setFlag(QQuickItem::ItemAcceptsInputMethod, true);
}

DateEntryBox::~DateEntryBox()
{
    // The column is taken out first and then deleted together with both text boxes, which were
    // created as its children.
    setChild(nullptr);
    delete m_column;
}

void DateEntryBox::setLook(const QString& label, const QString& hint, const TextStyle& textStyle,
                           const TextStyle& labelStyle, Color outline, Color focusedOutline)
{
    m_hint = hint;
    m_style = textStyle;
    m_hintStyle = textStyle;
    // The hint keeps the font of the value and differs only by its 60 % opacity.
    m_hintStyle.color = look::withOpacity(textStyle.color.value_or(0xFF000000), 0.6);
    m_outline = outline;
    m_focusedOutline = focusedOutline;
    // Qualified because the member setText() hides the free helper of that name.
    zarn::setText(m_label, label, labelStyle);
    look::setAccessible(this, QAccessible::EditableText, label);
    refresh();
}

// Unlike typing, this sets the text without the limit of 32 characters that append() keeps.
void DateEntryBox::setText(const QString& text)
{
    m_text = text;
    refresh();
}

void DateEntryBox::setBoxSize(std::optional<double> width, double height)
{
    m_width = width;
    m_height = height;
    refresh();
}

// Derives what is on show from the text, the focus and the size, so a change to one of these has
// to end here. The hint appears only while the field is empty and without focus. With focus a "|"
// follows the text as a caret; it is drawn only and never becomes part of m_text.
void DateEntryBox::refresh()
{
    const bool focused = hasActiveFocus();
    if (m_text.isEmpty() && !focused)
        zarn::setText(m_value, m_hint, m_hintStyle);
    else
        zarn::setText(m_value, m_text + (focused ? QStringLiteral("|") : QString()), m_style);
    ContainerLook look;
    look.padding = {16, 6, 16, 8};
    look.width = m_width;
    look.height = m_height;
    BoxDecoration decoration;
    const BorderSide side{focused ? m_focusedOutline : m_outline, focused ? 2.0 : 1.0, -1.0,
                          BorderStyle::solid};
    decoration.border = Border{side, side, side, side};
    decoration.borderRadius = BorderRadius::circular(4);
    look.decoration = decoration;
    ContainerBox::setLook(look);
}

// Edits only at the end of the text: there is no cursor position and no selection. Keys not used
// here are ignored rather than accepted, so that other handlers can still get them.
void DateEntryBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        // Does nothing when the text is already empty.
        m_text.chop(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The rest of this method still runs after the callback, so onSubmit must not delete the
        // box directly.
        if (onSubmit)
            onSubmit();
        break;
    default: {
        const QString typed = event->text();
        // Keys such as Tab or Escape carry text that is not printable, and Ctrl or Alt marks a
        // shortcut; neither is typed.
        if (typed.isEmpty() || !typed.at(0).isPrint() ||
            (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            event->ignore();
            return;
        }
        append(typed);
        break;
    }
    }
    refresh();
    event->accept();
}

void DateEntryBox::append(const QString& typed)
{
    // With 30 characters present, typing "abcd" adds only "ab". The lower bound of 0 matters
    // because left() returns the whole string for a negative length, and setText() may have put in
    // more than 32 characters.
    m_text += typed.left(std::max<qsizetype>(0, 32 - m_text.size()));
}

void DateEntryBox::setInputHints(Qt::InputMethodHints hints)
{
    m_hints = hints;
    // An input method reads the hints of the focused item, so it is asked to read them again only
    // while that is this field.
    if (hasActiveFocus())
        QGuiApplication::inputMethod()->update(Qt::ImHints);
}

QVariant DateEntryBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImHints: return int(m_hints);
    case Qt::ImSurroundingText: return m_text;
    // Cursor and anchor both sit after the last character, in line with a field that edits only at
    // its end.
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: return int(m_text.size());
    default: return ContainerBox::inputMethodQuery(query);
    }
}

void DateEntryBox::inputMethodEvent(QInputMethodEvent* event)
{
    // Text an input method commits is typed at the end.
    if (!event->commitString().isEmpty()) {
        // Text still being composed is not shown; it enters once committed, under the same length
        // limit as typed keys.
        append(event->commitString());
        refresh();
    }
    event->accept();
}

void DateEntryBox::focusInEvent(QFocusEvent* event)
{
    ContainerBox::focusInEvent(event);
    // refresh() reads the focus, so the caret, the hint and the outline follow it only when it
    // runs again.
    refresh();
}

void DateEntryBox::focusOutEvent(QFocusEvent* event)
{
    ContainerBox::focusOutEvent(event);
    refresh();
}

// ---------------------------------------------------------------------------------------------

DatePickerPanel::DatePickerPanel(const Theme& theme, DatePickerSetup setup)
    : m_theme(theme), m_setup(std::move(setup)), m_surface(new ContainerBox())
{
    m_selected = m_setup.initial;
    // A month is stood for by its first day; the comparisons with the first and last month in
    // showMonth() need that.
    m_month = QDate(m_setup.initial.year(), m_setup.initial.month(), 1);
    m_input = m_setup.inputMode;
    m_yearMode = m_setup.yearMode && !m_input;
    // The buttons stand in order from day 1 to 31, so the index in m_days plus one is the day's
    // number.
    m_dayKeys = std::make_unique<KeyWatcher>([this](QObject* watched, const QKeyEvent& key) {
        const auto it = std::find(m_days.begin(), m_days.end(), watched);
        return it != m_days.end() &&
               moveDayFocus(int(it - m_days.begin()) + 1, key.key(), key.modifiers());
    });
    // onDone and onEntryModeChange are not set yet while this runs, so building reports nothing to
    // the outside.
    build();
}

// Moves the keyboard focus from a day of the shown month without changing the selection. False
// means the key is not used here, which leaves it to the button; true means it was taken even if
// the focus did not move, as with Left on the first date.
bool DatePickerPanel::moveDayFocus(int day, int key, Qt::KeyboardModifiers modifiers)
{
    const QDate from(m_month.year(), m_month.month(), day);
    // Days since the start of the locale's week: for a Wednesday (3) with weeks starting on Sunday
    // (7) this is (3 - 7 + 7) % 7 = 3, so Home goes back three days and End forward three.
    const int intoWeek = (from.dayOfWeek() - int(QLocale().firstDayOfWeek()) + 7) % 7;
    QDate to;
    switch (key) {
    case Qt::Key_Left: to = from.addDays(-1); break;
    case Qt::Key_Right: to = from.addDays(1); break;
    case Qt::Key_Up: to = from.addDays(-7); break;
    case Qt::Key_Down: to = from.addDays(7); break;
    // addMonths() and addYears() shorten the day where needed: one month after 31 January is the
    // last day of February.
    case Qt::Key_PageUp: to = modifiers & Qt::ShiftModifier ? from.addYears(-1) : from.addMonths(-1); break;
    case Qt::Key_PageDown: to = modifiers & Qt::ShiftModifier ? from.addYears(1) : from.addMonths(1); break;
    case Qt::Key_Home: to = from.addDays(-intoWeek); break;
    case Qt::Key_End: to = from.addDays(6 - intoWeek); break;
    default: return false;
    }
    // The focus stops at the first and the last date.
    to = std::clamp(to, m_setup.first, m_setup.last);
    // The buttons are shared by all months, so the target month has to be laid out before the
    // button with the target's number gets the focus.
    if (to.year() != m_month.year() || to.month() != m_month.month())
        showMonth(to);
    m_days[to.day() - 1]->states().requestFocus();
    return true;
}

DatePickerPanel::~DatePickerPanel()
{
    deletePickerBoxes(m_surface, m_owned);
}

// Days past the end of the shown month give null, although hidden buttons for them exist.
ButtonBox* DatePickerPanel::dayButton(int day) const
{
    return day >= 1 && day <= m_month.daysInMonth() ? m_days[day - 1] : nullptr;
}

// Gives null for a year outside the range, and for any year until buildYears() has run.
ButtonBox* DatePickerPanel::yearButton(int year) const
{
    const int index = year - m_setup.first.year();
    return index >= 0 && index < int(m_years.size()) ? m_years[index] : nullptr;
}

// Creates the lasting boxes and wires them up. The headline, the month's name and the day buttons
// get their content from setEntry() and showMonth() at the end, so these two must come after the
// boxes they touch exist.
void DatePickerPanel::build()
{
    const ColorScheme& scheme = m_theme.colorScheme;
    const TextTheme& type = m_theme.textTheme;
    const Color primary = *scheme.primary;
    const Color onSurface = *scheme.onSurface;
    const Color onVariant = *scheme.onSurfaceVariant;

    SurfaceLook surface;
    surface.color = look::tokenColor(scheme, kPicker, "container-color")
                        .value_or(*scheme.surfaceContainerHigh);
    surface.elevation = look::tokenNumber(kPicker, "container-elevation", 6);
    surface.shadowColor = *scheme.shadow;
    surface.radius = look::tokenNumber(kPicker, "container-shape", 28);
    applySurfaceLook(*m_surface, surface);

    m_column = flex(layout::Axis::Vertical, m_owned);
    m_column->setCrossAxisAlignment(layout::CrossAxisAlignment::Stretch);
    m_surface->setChild(m_column);

    // Header: the help text over the headline and the switch.
    m_header = new layout::PaddingBox();
    m_owned.push_back(m_header);
    m_header->setPadding({24, 16, 12, 12});
    layout::FlexBox* headerColumn = flex(layout::Axis::Vertical, m_owned);
    headerColumn->setCrossAxisAlignment(layout::CrossAxisAlignment::Start);
    headerColumn->setSpacing(20);
    m_header->setChild(headerColumn);
    m_help = new TextBox();
    m_owned.push_back(m_help);
    setText(m_help, m_setup.helpText, dialogLookStyle(m_theme, kPicker, "header-supporting-text"));
    layout::FlexBox* headlineRow = flex(layout::Axis::Horizontal, m_owned);
    headlineRow->setMainAxisSize(layout::MainAxisSize::Max);
    headlineRow->setCrossAxisAlignment(layout::CrossAxisAlignment::Center);
    m_headline = new TextBox();
    m_owned.push_back(m_headline);
    m_headline->setFlex(1);
    m_switch = new ButtonBox();
    m_owned.push_back(m_switch);
    // m_input is read at the time of the click, so one button switches both ways.
    m_switch->states().onActivate = [this] { setEntry(!m_input); };
    headlineRow->setChildren(m_setup.canSwitch ? std::vector<layout::RenderBox*>{m_headline, m_switch}
                                               : std::vector<layout::RenderBox*>{m_headline});
    headerColumn->setChildren({m_help, headlineRow});

    m_divider = new ContainerBox();
    m_owned.push_back(m_divider);
    ContainerLook line;
    line.height = 1;
    BoxDecoration lineColor;
    lineColor.color = *scheme.outlineVariant;
    line.decoration = lineColor;
    m_divider->setLook(line);

    // Calendar: the month's row, the weekdays, the days; or the years.
    m_calendar = flex(layout::Axis::Vertical, m_owned);
    m_calendar->setCrossAxisAlignment(layout::CrossAxisAlignment::Center);
    layout::FlexBox* monthRow = flex(layout::Axis::Horizontal, m_owned);
    monthRow->setMainAxisSize(layout::MainAxisSize::Max);
    monthRow->setCrossAxisAlignment(layout::CrossAxisAlignment::Center);
    m_monthButton = new ButtonBox();
    m_prev = new ButtonBox();
    m_next = new ButtonBox();
    for (ButtonBox* b : {m_monthButton, m_prev, m_next})
        m_owned.push_back(b);
    setUpFlatButton(*m_prev, m_theme, {}, "chevron_left", onVariant);
    setUpFlatButton(*m_next, m_theme, {}, "chevron_right", onVariant);
    m_prev->setAccessibility(QStringLiteral("Previous month"));
    m_next->setAccessibility(QStringLiteral("Next month"));
    m_prev->states().onActivate = [this] { showMonth(m_month.addMonths(-1)); };
    m_next->states().onActivate = [this] { showMonth(m_month.addMonths(1)); };
    m_monthButton->states().onActivate = [this] { setYearMode(!m_yearMode); };
    auto* spacer = new layout::ConstrainedBox();
    m_owned.push_back(spacer);
    // The flexible empty box pushes the arrows to the end of the row.
    spacer->setFlex(1);
    auto* monthPad = new layout::PaddingBox();
    m_owned.push_back(monthPad);
    monthPad->setPadding({12, 4, 12, 4});
    monthRow->setChildren({m_monthButton, spacer, m_prev, m_next});
    monthPad->setChild(monthRow);

    layout::FlexBox* weekdays = flex(layout::Axis::Horizontal, m_owned);
    const QLocale locale;
    const int firstDay = int(locale.firstDayOfWeek());
    TextStyle weekdayStyle = dialogLookStyle(m_theme, kPicker, "weekdays-label-text");
    std::vector<layout::RenderBox*> weekdayCells;
    for (int i = 0; i < 7; ++i) {
        auto* label = new TextBox();
        m_owned.push_back(label);
        // Turns a column into Qt's day number, 1 for Monday to 7 for Sunday: with weeks starting
        // on Sunday, i = 0 gives (7 - 1 + 0) % 7 + 1 = 7 and i = 1 gives 1.
        const int day = (firstDay - 1 + i) % 7 + 1;
        setText(label, locale.dayName(day, QLocale::NarrowFormat), weekdayStyle);
        weekdayCells.push_back(cellOf(label, kCell, kCell, m_owned));
    }
    weekdays->setChildren(weekdayCells);

    m_grid = flex(layout::Axis::Vertical, m_owned);
    // One button for each possible day, reused in every month: the action joins its fixed number
    // with whatever m_month is at the click.
    for (int i = 0; i < 31; ++i) {
        auto* day = new ButtonBox();
        m_owned.push_back(day);
        const int number = i + 1;
        day->states().setClickCursor(true);
        // A state change in one button repaints the whole month.
        day->states().onChanged = [this] { paintDays(); };
        day->states().onActivate = [this, number] {
            select(QDate(m_month.year(), m_month.month(), number));
        };
        day->installEventFilter(m_dayKeys.get());
        m_days.push_back(day);
    }
    // 42 cells are six weeks, enough for the worst case of six blanks and 31 days, 37 in all. Each
    // cell keeps its place in the grid while the buttons move between cells.
    for (int i = 0; i < 42; ++i) {
        auto* empty = new layout::ConstrainedBox();
        m_owned.push_back(empty);
        m_cells.push_back(empty);
    }

    // The years scroll in the room of the month's grid.
    m_yearArea = new layout::ConstrainedBox();
    m_owned.push_back(m_yearArea);
    // 7 * 48 = 336, the height of the weekdays and six weeks together, so switching between months
    // and years keeps the area large enough for either.
    m_yearArea->setFixedSize(std::nullopt, kCell * 7);
    m_yearScroll = new WheelScrollBox(m_yearArea);
    m_owned.push_back(m_yearScroll);

    // The field.
    m_fieldPad = new layout::PaddingBox();
    m_owned.push_back(m_fieldPad);
    m_fieldPad->setPadding({24, 16, 24, 8});
    layout::FlexBox* fieldColumn = flex(layout::Axis::Vertical, m_owned);
    fieldColumn->setCrossAxisAlignment(layout::CrossAxisAlignment::Stretch);
    m_field = new DateEntryBox();
    m_owned.push_back(m_field);
    TextStyle labelStyle = type.bodySmall;
    labelStyle.color = primary;
    TextStyle valueStyle = type.bodyLarge;
    valueStyle.color = onSurface;
    const QString format = entryFormat();
    // A hint given by the setup wins over the one made from the locale's format.
    m_field->setLook(m_setup.fieldLabelText, m_setup.fieldHintText.isEmpty() ? hintFor(format)
                                                                             : m_setup.fieldHintText,
                     valueStyle, labelStyle, *scheme.outline, primary);
    m_field->setText(QLocale().toString(m_setup.initial, format));
    m_field->onSubmit = [this] { confirm(); };
    m_field->setInputHints(m_setup.fieldHints);
    m_errorText = new TextBox();
    m_owned.push_back(m_errorText);
    fieldColumn->setChildren({m_field, m_errorText});
    m_fieldPad->setChild(fieldColumn);

    // Cancel and OK.
    m_actions = flex(layout::Axis::Horizontal, m_owned);
    m_actions->setMainAxisSize(layout::MainAxisSize::Max);
    m_actions->setMainAxisAlignment(layout::MainAxisAlignment::End);
    m_actions->setSpacing(8);
    m_cancel = new ButtonBox();
    m_ok = new ButtonBox();
    m_owned.push_back(m_cancel);
    m_owned.push_back(m_ok);
    setUpFlatButton(*m_cancel, m_theme, m_setup.cancelText, {}, primary);
    setUpFlatButton(*m_ok, m_theme, m_setup.confirmText, {}, primary);
    // Cancel reports no date, whatever was chosen before.
    m_cancel->states().onActivate = [this] {
        if (onDone)
            onDone(std::nullopt);
    };
    m_ok->states().onActivate = [this] { confirm(); };
    m_actions->setChildren({m_cancel, m_ok});
    m_actionsPad = new layout::PaddingBox();
    m_owned.push_back(m_actionsPad);
    m_actionsPad->setPadding({12, 8, 12, 12});
    m_actionsPad->setChild(m_actions);

    m_calendar->setChildren({monthPad, weekdays, m_grid});
    // The rows are kept as well; showMonth() decides how many of the six are used.
    for (int i = 0; i < 6; ++i)
        m_rows.push_back(flex(layout::Axis::Horizontal, m_owned));
    // Passing the current value makes setEntry() arrange the parts without reporting a change.
    setEntry(m_input);
    showMonth(m_month);
}

// The input form spells out the year and the calendar form the weekday: "Mar 5, 2024" against
// "Tue, Mar 5" in English. The switch shows the icon and the name of the form it leads to, not of
// the current one.
void DatePickerPanel::refreshHeader()
{
    const QLocale locale;
    const QString headline = m_selected
                                 ? locale.toString(*m_selected, m_input ? QStringLiteral("MMM d, yyyy")
                                                                        : QStringLiteral("ddd, MMM d"))
                                 : QString();
    setText(m_headline, headline, dialogLookStyle(m_theme, kPicker, "header-headline"));
    setUpFlatButton(*m_switch, m_theme, {},
                    (m_input ? m_setup.calendarIcon : m_setup.inputIcon).toStdString(),
                    *m_theme.colorScheme.onSurfaceVariant);
    m_switch->setAccessibility(m_input ? QStringLiteral("Switch to calendar")
                                       : QStringLiteral("Switch to input"));
}

// Puts the chosen part between the header and the actions and sets the surface's width to match.
// Leaving the field does not read it: text not yet confirmed is dropped, and on return the field
// starts again from m_selected.
void DatePickerPanel::setEntry(bool input)
{
    const bool changed = input != m_input;
    m_input = input;
    layout::RenderBox* actions = m_actionsPad;
    if (m_input) {
        m_field->setText(QLocale().toString(m_selected.value_or(m_setup.initial), entryFormat()));
        m_column->setChildren({m_header, m_divider, m_fieldPad, actions});
    } else {
        m_column->setChildren(
            {m_header, m_divider, m_yearMode ? static_cast<layout::RenderBox*>(m_yearArea) : m_calendar,
             actions});
    }
    // Copied first, so that only the width changes and the surface's other settings stay.
    ContainerLook look = m_surface->look();
    look.width = look::tokenNumber(m_input ? "date-input-modal" : kPicker, "container-width",
                                   m_input ? 328 : 360);
    m_surface->setLook(look);
    refreshHeader();
    if (m_input)
        m_field->forceActiveFocus(Qt::OtherFocusReason);
    // Reported only for a real switch, as this method is also called just to refresh the
    // arrangement.
    if (changed && onEntryModeChange)
        onEntryModeChange(m_input ? "input" : "calendar");
}

// The flag is set before setEntry(), which reads it to choose the middle part. showMonth() then
// brings the month button, the arrows and the scroll position in line with it.
void DatePickerPanel::setYearMode(bool on)
{
    m_yearMode = on;
    if (on)
        buildYears();
    setEntry(false);
    showMonth(m_month);
}

// Makes the year buttons at the first need and keeps them for later calls. They are added one per
// year in rising order, which yearButton() relies on for its index.
void DatePickerPanel::buildYears()
{
    if (m_yearGrid)
        return;
    const ColorScheme& scheme = m_theme.colorScheme;
    m_yearGrid = flex(layout::Axis::Vertical, m_owned);
    std::vector<layout::RenderBox*> rows;
    layout::FlexBox* row = nullptr;
    std::vector<layout::RenderBox*> rowCells;
    for (int year = m_setup.first.year(); year <= m_setup.last.year(); ++year) {
        auto* button = new ButtonBox();
        m_owned.push_back(button);
        const bool chosen = m_selected && m_selected->year() == year;
        setUpFlatButton(*button, m_theme, QString::number(year), {},
                        chosen ? *scheme.onPrimary : *scheme.onSurfaceVariant);
        if (chosen) {
            const Color fill = *scheme.primary;
            ButtonBox* target = button;
            // Captured by value, so the handler refers neither to a local nor to the panel's
            // theme.
            const ColorScheme copy = scheme;
            button->states().onChanged = [target, copy, fill] {
                ButtonLook look = flatButtonLook(copy, *copy.onPrimary, target->states().visualStates(), false);
                look.container = fill;
                look.height = 36;
                look.minWidth = 72;
                target->setLook(look);
            };
            // Run once by hand, so that the fill shows before any state changes.
            button->states().onChanged();
        }
        button->states().onActivate = [this, year] {
            const int day = std::min(m_month.day(), QDate(year, m_month.month(), 1).daysInMonth());
            // Only the month on view changes; the selected date stays. The month may fall outside
            // the range, for instance January of a first year that begins in June; showMonth(),
            // reached through setYearMode(), then moves it to the nearest allowed one.
            m_month = QDate(year, m_month.month(), day);
            setYearMode(false);
        };
        m_years.push_back(button);
        rowCells.push_back(cellOf(button, 88, 52, m_owned));
        // The last year closes its row even when it is not full: 2000 to 2006 gives rows of 3, 3
        // and 1.
        if (rowCells.size() == 3 || year == m_setup.last.year()) {
            row = flex(layout::Axis::Horizontal, m_owned);
            row->setChildren(rowCells);
            rows.push_back(row);
            rowCells.clear();
        }
    }
    m_yearGrid->setChildren(rows);
    m_yearScroll->setChild(m_yearGrid);
}

// Lays a month out in the lasting rows and cells and updates the month button and the arrows. Any
// date in the month will do, and a month outside the range becomes the nearest allowed one. The
// setup's first date must not come after its last, as std::clamp needs its bounds in order.
void DatePickerPanel::showMonth(QDate month)
{
    month = QDate(month.year(), month.month(), 1);
    const QDate firstMonth(m_setup.first.year(), m_setup.first.month(), 1);
    const QDate lastMonth(m_setup.last.year(), m_setup.last.month(), 1);
    month = std::clamp(month, firstMonth, lastMonth);
    m_month = month;
    const QLocale locale;
    const ColorScheme& scheme = m_theme.colorScheme;
    // The month's name opens the year picker.
    const QString name = locale.standaloneMonthName(month.month()) + u' ' + QString::number(month.year());
    setUpFlatButton(*m_monthButton, m_theme, name, {}, *scheme.onSurfaceVariant);
    m_monthButton->setIcon(parseIcon(m_yearMode ? "arrow_drop_up" : "arrow_drop_down"));
    m_prev->states().setDisabled(m_yearMode || month <= firstMonth);
    m_next->states().setDisabled(m_yearMode || month >= lastMonth);
    m_prev->setVisible(!m_yearMode);
    m_next->setVisible(!m_yearMode);

    // The grid: blanks before the first day, then the days, in rows of seven.
    const int lead = (month.dayOfWeek() - int(locale.firstDayOfWeek()) + 7) % 7;
    const int days = month.daysInMonth();
    std::vector<layout::RenderBox*> rows;
    int cell = 0;
    std::vector<layout::RenderBox*> rowCells;
    for (int slot = 0; slot < 42; ++slot) {
        // For a month of 31 days starting on a Wednesday, with weeks starting on Sunday, lead is
        // 3: slot 3 holds day 1 and slot 33 holds day 31. Results below 1 or above `days` are
        // blanks.
        const int day = slot - lead + 1;
        layout::RenderBox* box;
        if (day >= 1 && day <= days) {
            auto* holder = qobject_cast<layout::ConstrainedBox*>(m_cells[slot]);
            holder->setFixedSize(kCell, kCell);
            // The aligner is made when a cell first holds a day. Until then the cell's child is
            // null, for which qobject_cast also gives null.
            auto* align = qobject_cast<layout::AlignBox*>(holder->child());
            if (!align) {
                align = new layout::AlignBox(holder);
                align->setAlignment({0, 0});
                m_owned.push_back(align);
            }
            align->setChild(m_days[day - 1]);
            box = holder;
        } else {
            auto* holder = qobject_cast<layout::ConstrainedBox*>(m_cells[slot]);
            // The cell may still hold a day button from the month shown before.
            if (auto* align = qobject_cast<layout::AlignBox*>(holder->child()))
                align->setChild(nullptr);
            holder->setFixedSize(kCell, kCell);
            box = holder;
        }
        rowCells.push_back(box);
        // `slot - 6 - lead + 1` is the day number at the row's start. With a lead of 3 and 31 days
        // the fifth row starts at day 26 and is used, while the sixth would start at 33 and is
        // left out. `cell` counts rows here.
        if (rowCells.size() == 7) {
            // Rows after the last day stay out.
            if (slot - 6 - lead + 1 <= days) {
                m_rows[cell]->setChildren(rowCells);
                rows.push_back(m_rows[cell]);
            } else {
                m_rows[cell]->setChildren({});
            }
            ++cell;
            rowCells.clear();
        }
    }
    // Index `days` is the first day past the month's end: in a month of 30 days only the button
    // for 31 is hidden.
    for (int day = days; day < 31; ++day)
        m_days[day]->setVisible(false);
    for (int day = 0; day < days; ++day)
        m_days[day]->setVisible(true);
    m_grid->setChildren(rows);
    paintDays();
    if (m_yearMode) {
        // Years stand three to a row, each row 52 high, and the chosen one is placed two rows
        // down: with a range from 2000 and 2024 chosen, 24 / 3 - 2 = 6 rows, an offset of 312.
        // Years in the first rows would give a negative offset, hence the maximum with 0.
        m_yearScroll->setScrollOffset(
            std::max(0, (m_selected.value_or(m_month).year() - m_setup.first.year()) / 3 - 2) * 52);
    }
}

// Redraws the days of the shown month from the selection, today's date, the range and each
// button's own state. It is also the day buttons' onChanged handler, so it must stay cheap enough
// to run on each state change.
void DatePickerPanel::paintDays()
{
    const ColorScheme& scheme = m_theme.colorScheme;
    const QLocale locale;
    TextStyle label = m_theme.textTheme.bodyLarge;
    for (int i = 0; i < m_month.daysInMonth(); ++i) {
        const QDate date(m_month.year(), m_month.month(), i + 1);
        ButtonBox* button = m_days[i];
        const bool selectable = date >= m_setup.first && date <= m_setup.last;
        const bool selected = m_selected && *m_selected == date;
        const bool today = date == m_setup.today;
        // The two flags are equal exactly when the button is in the wrong state: enabled but not
        // selectable (both false) or disabled but selectable (both true). The check matters
        // because a state change can call this method again through onChanged.
        if (button->states().has(WidgetState::disabled) == selectable)
            button->states().setDisabled(!selectable);
        // The selection wins over today, in the text colour here and in the choice of fill or
        // outline below.
        const Color content = selected ? *scheme.onPrimary : today ? *scheme.primary : *scheme.onSurface;
        ButtonLook look = flatButtonLook(scheme, content, button->states().visualStates(), false);
        look.minWidth = look.height = look::tokenNumber(kPicker, "date-container-width", 40);
        look.leading = look.trailing = 0;
        if (selected)
            look.container = *scheme.primary;
        else if (today)
            look.outline = BorderSide{*scheme.primary, 1.0, -1.0, BorderStyle::solid};
        label.color = content;
        button->setLook(look);
        button->setLabel(QString::number(i + 1), label);
        // A screen reader reads the whole date.
        button->setAccessibility(locale.toString(date, QLocale::LongFormat), selected);
    }
}

// A day outside the range is ignored and the earlier choice stays.
void DatePickerPanel::select(QDate day)
{
    if (day < m_setup.first || day > m_setup.last)
        return;
    m_selected = day;
    paintDays();
    refreshHeader();
}

// Tries the locale's format first and then ISO, such as 2024-03-05. Text that is no date and a
// date outside the range each set their own error text and return nothing; a good date clears an
// earlier error.
std::optional<QDate> DatePickerPanel::readField()
{
    const QString text = m_field->text().trimmed();
    QDate date = QLocale().toDate(text, entryFormat());
    if (!date.isValid())
        date = QDate::fromString(text, Qt::ISODate);
    TextStyle errorStyle = m_theme.textTheme.bodySmall;
    errorStyle.color = *m_theme.colorScheme.error;
    if (!date.isValid()) {
        m_error = m_setup.errorFormatText;
    } else if (date < m_setup.first || date > m_setup.last) {
        m_error = m_setup.errorInvalidText;
    } else {
        m_error.clear();
    }
    setText(m_errorText, m_error, errorStyle);
    if (!m_error.isEmpty())
        return std::nullopt;
    return date;
}

// With the field on show, a date that does not pass ends here: the error stays visible, m_selected
// keeps its earlier value and onDone is not called. In the calendar m_selected is handed over as
// it is.
void DatePickerPanel::confirm()
{
    if (m_input) {
        const std::optional<QDate> typed = readField();
        if (!typed)
            return;
        m_selected = typed;
    }
    if (onDone)
        onDone(m_selected);
}

} // namespace zarn
