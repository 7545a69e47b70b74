#pragma once
// The inside of the date picker dialog: header, calendar or date field, year picker, Cancel and
// OK. Owned by the date picker element; its surface is the content of the picker's route.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QObject>
#include <QtCore/QString>

#include "core/colors.h"
#include "decode/text_style.h"
#include "ui/controls/layout/container_box.h"

namespace zarn {

namespace layout {
class ConstrainedBox;
class FlexBox;
class PaddingBox;
class RenderBox;
class ScrollBox;
}

class ButtonBox;
class ContainerBox;
class DateEntryBox;
class TextBox;
struct Theme;

struct DatePickerSetup {
    QDate initial;      // shown (and chosen) first
    QDate first, last;  // the days that may be chosen
    QDate today;        // outlined
    bool yearMode = false;
    bool inputMode = false;
    bool canSwitch = true; // the header's switch between calendar and field
    QString helpText, cancelText, confirmText, errorFormatText, errorInvalidText, fieldHintText,
        fieldLabelText;
    QString calendarIcon = QStringLiteral("calendar_today"), inputIcon = QStringLiteral("edit");
    // What an on-screen keyboard or input method should offer for the field.
    Qt::InputMethodHints fieldHints = Qt::ImhDate;
};

class DatePickerPanel {
public:
    DatePickerPanel(const Theme& theme, DatePickerSetup setup);
    ~DatePickerPanel();
    DatePickerPanel(const DatePickerPanel&) = delete;
    DatePickerPanel& operator=(const DatePickerPanel&) = delete;

    ContainerBox* surface() const { return m_surface; }
    std::optional<QDate> selected() const { return m_selected; }
    QDate shownMonth() const { return m_month; }
    bool inputMode() const { return m_input; }
    bool yearMode() const { return m_yearMode; }
    // The buttons, for tests: the day buttons of the shown month (index 0 is day 1), the
    // previous and next month, the month's name (opens the year picker), the years, the switch,
    // Cancel and OK, the date field.
    ButtonBox* dayButton(int day) const;
    ButtonBox* previousButton() const { return m_prev; }
    ButtonBox* nextButton() const { return m_next; }
    ButtonBox* monthButton() const { return m_monthButton; }
    ButtonBox* yearButton(int year) const;
    ButtonBox* switchButton() const { return m_switch; }
    ButtonBox* cancelButton() const { return m_cancel; }
    ButtonBox* okButton() const { return m_ok; }
    DateEntryBox* field() const { return m_field; }
    QString fieldError() const { return m_error; }

    // The picker's answer: a date (OK) or none (Cancel).
    std::function<void(std::optional<QDate>)> onDone;
    // The entry mode changed ("calendar" or "input").
    std::function<void(const char*)> onEntryModeChange;

    // The date typed in the field, read in the locale's short format; none with the field's
    // error set when it is no date or out of range.
    std::optional<QDate> readField();

private:
    void build();
    void showMonth(QDate month);
    void select(QDate day);
    void paintDays();
    void buildYears();
    void setEntry(bool input);
    void setYearMode(bool on);
    void confirm();
    void refreshHeader();
    // Arrow keys move the focus between days, Page Up and Down between months (with Shift,
    // years), Home and End to the week's edges; a day outside the first and last date is not
    // reached. True when `key` was one of those.
    bool moveDayFocus(int day, int key, Qt::KeyboardModifiers modifiers);

    const Theme& m_theme;
    DatePickerSetup m_setup;
    std::optional<QDate> m_selected;
    QDate m_month;
    bool m_input = false;
    bool m_yearMode = false;
    QString m_error;

    ContainerBox* m_surface;
    layout::FlexBox* m_column;
    layout::PaddingBox* m_header;
    TextBox* m_help;
    TextBox* m_headline;
    ButtonBox* m_switch;
    ContainerBox* m_divider;
    layout::FlexBox* m_calendar;
    ButtonBox* m_monthButton;
    ButtonBox* m_prev;
    ButtonBox* m_next;
    std::vector<TextBox*> m_weekdays;
    std::vector<ButtonBox*> m_days; // 31, day 1 first
    std::vector<layout::RenderBox*> m_cells; // 42 cells of the month's grid
    layout::FlexBox* m_grid;
    std::vector<layout::FlexBox*> m_rows; // the grid's six weeks
    layout::ConstrainedBox* m_yearArea;
    layout::ScrollBox* m_yearScroll;
    layout::FlexBox* m_yearGrid = nullptr;
    std::vector<ButtonBox*> m_years;
    layout::PaddingBox* m_fieldPad;
    DateEntryBox* m_field;
    TextBox* m_errorText;
    layout::FlexBox* m_actions;
    layout::PaddingBox* m_actionsPad;
    ButtonBox* m_cancel;
    ButtonBox* m_ok;
    std::vector<layout::RenderBox*> m_owned; // boxes deleted with the panel
    std::unique_ptr<QObject> m_dayKeys;        // watches the day buttons' keys
};

// A date typed from the keyboard: an outlined field with its label above the text and a caret
// while focused. Printable characters are added, Backspace takes the last one back, Enter
// submits.
class DateEntryBox : public ContainerBox {
    Q_OBJECT
public:
    explicit DateEntryBox(QQuickItem* parent = nullptr);
    ~DateEntryBox() override;

    void setLook(const QString& label, const QString& hint, const TextStyle& textStyle,
                 const TextStyle& labelStyle, Color outline, Color focusedOutline);
    QString text() const { return m_text; }
    void setText(const QString& text);
    // The field's width (absent: as wide as it is given) and height.
    void setBoxSize(std::optional<double> width, double height);
    std::function<void()> onSubmit;
    void setInputHints(Qt::InputMethodHints hints);
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void refresh();

    void append(const QString& typed);

    QString m_text, m_hint;
    Qt::InputMethodHints m_hints = Qt::ImhDate;
    TextStyle m_style, m_hintStyle;
    Color m_outline = 0, m_focusedOutline = 0;
    std::optional<double> m_width;
    double m_height = 56;
    layout::FlexBox* m_column;
    TextBox* m_label;
    TextBox* m_value;
};

// The ISO 8601 text of a date at midnight: "2024-05-01T00:00:00.000".
QString isoDateText(QDate date);

} // namespace zarn
