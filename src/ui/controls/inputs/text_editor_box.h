#pragma once
// The editing part of every text-entry control: Qt Quick's own text editor (a TextInput for one
// line, a TextEdit for several, from the QML looks TextFieldLine and TextFieldArea) as a layout
// box. Qt gives the caret, selection by mouse, Shift and double or triple click, word and line
// movement, clipboard, undo and redo, input methods (compose sequences, pre-edit text) and
// right-to-left text; this box adds what a field asks of every edit (InputFormat), tells the
// control about each edit the user made (never about text the program set), Enter, taps and
// focus, and sizes a multiline editor between its minimum and maximum lines, scrolling it to
// keep the caret in view beyond that. A right click, the Menu key or Shift+F10 opens the
// editor's context menu (TextContextMenu); while it is open the editor's focus is not reported
// as lost.
//
// Every user edit reaches onEdited synchronously, in order, with the whole text; the editor's
// text is never replaced by what the control writes back, so no keystroke is lost however slow
// the other side answers.

#include <functional>
#include <memory>
#include <optional>

#include <QtCore/QPointer>
#include <QtCore/QString>

#include "core/colors.h"
#include "decode/text_style.h"
#include "ui/controls/inputs/input_formatters.h"
#include "ui/layout/render_box.h"

class QKeyEvent;
class QQuickItem;

namespace zarn {

class TextContextMenu;
struct Theme;

class TextEditorBox : public layout::RenderBox {
    Q_OBJECT
public:
    // `editor` is a TextFieldLine or TextFieldArea visual; the box becomes its parent.
    explicit TextEditorBox(QQuickItem* editor, QQuickItem* parent = nullptr);
    ~TextEditorBox() override;

    QQuickItem* editor() const { return m_editor; }
    bool isMultiline() const { return m_multiline; }

    QString text() const;
    // Replaces the text from the program: the caret goes to the end, no edit is reported.
    void setText(const QString& text);
    int cursorPosition() const;

    void setFormat(InputFormat format);
    const InputFormat& format() const { return m_format; }
    // A multiline editor shows at least `minLines` lines and at most `maxLines` (absent: grows
    // with its text) before it scrolls; `fill` takes the height it is given instead.
    void setLines(int minLines, std::optional<int> maxLines, bool fill = false);
    // The height of one line of text: the editor's font's, at least the strut's (exactly the
    // strut's when forced).
    qreal lineHeight() const;
    // Every line at least `height` tall, or exactly when `force`; absent: the font's own.
    void setStrut(std::optional<qreal> height, bool force);
    // Multiline: Enter without Shift submits instead of starting a new line.
    void setShiftEnterMode(bool on) { m_shiftEnter = on; }
    // Text scrolled off the top of a multiline editor.
    qreal scrollOffset() const { return m_scroll; }

    // The text's font and colour (`style`), the caret's colour and the selection's (absent: the
    // caret colour at 40 %); selected text keeps the text's colour.
    void setTextLook(const TextStyle& style, Color caret, std::optional<Color> selection = {});

    // The theme the context menu is drawn in (absent: the default light theme).
    void setMenuTheme(std::shared_ptr<const Theme> theme) { m_menuTheme = std::move(theme); }
    // Whether a right click or the menu keys open the context menu (they do nothing otherwise).
    void setContextMenuEnabled(bool on) { m_menuEnabled = on; }
    // The context menu, made when it first opens.
    TextContextMenu* contextMenu() const { return m_menu; }
    // Opens the context menu at `at` (the editor's coordinates), or under the caret with its
    // first entry focused when `fromKeyboard`.
    void openContextMenu(std::optional<QPointF> at = std::nullopt);

    // Drops every callback below (the control is going away).
    void detach();

    // A user edit (typed, pasted, cut, dropped, undone, composed) with the text it left.
    std::function<void(const QString&)> onEdited;
    // Enter in a single-line editor, or without Shift in shift-enter mode.
    std::function<void()> onSubmit;
    // A press on the editor that is not the second of a double click.
    std::function<void()> onTap;
    std::function<void(bool)> onFocusChanged;
    // Keys before the editor sees them: return true to take the key (a drop-down's arrows).
    std::function<bool(QKeyEvent*)> onKey;

    std::optional<qreal> baseline() const override;

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private Q_SLOTS:
    void textChanged();
    void scrollToCursor();

private:
    void setScroll(qreal offset);
    void restore(const QString& text, int cursor);
    // Turns the multiline editor's text `from` into `to` by replacing only what differs.
    void rewrite(const QString& from, const QString& to);
    void reportFocus();
    // Gives every line of a multiline editor the strut's height.
    void applyStrut();

    QPointer<QQuickItem> m_editor;
    bool m_multiline = false;
    InputFormat m_format;
    QString m_accepted; // the last text the format let through
    int m_acceptedCursor = 0;
    bool m_programmatic = false;
    bool m_shiftEnter = false;
    int m_minLines = 1;
    std::optional<int> m_maxLines;
    bool m_fill = false;
    qreal m_scroll = 0;
    ulong m_lastPressTime = 0;
    QPointF m_lastPressPos;
    bool m_hasPressed = false;
    bool m_reportedFocus = false;
    std::optional<qreal> m_strut;
    bool m_strutForced = false;
    std::shared_ptr<const Theme> m_menuTheme;
    bool m_menuEnabled = true;
    TextContextMenu* m_menu = nullptr;
};

} // namespace zarn
