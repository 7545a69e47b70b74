#pragma once
// The selection area: all text under its content is selectable together. A drag from one place
// to another selects the text between them, across text controls, in reading order; a double
// click selects a word and a triple click the whole text under the pointer (a drag that follows
// extends from there); a single click clears the selection; Ctrl+C copies it and Ctrl+A selects
// all of it while the area has focus. A right click, the Menu key or Shift+F10 opens the text
// context menu with Copy and Select all (the area is read-only text to it: the offsets it sees
// run through the texts one after the other).

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QtCore/QPointer>

#include "ui/host/control_element.h"
#include "ui/layout/single_child_box.h"

namespace zarn {

class TextBox;
class TextContextMenu;
struct Theme;

class SelectionAreaBox : public layout::SingleChildBox {
    Q_OBJECT
    // What the text context menu reads of an editor.
    Q_PROPERTY(bool readOnly READ isReadOnly CONSTANT)
    Q_PROPERTY(int selectionStart READ selectionStart)
    Q_PROPERTY(int selectionEnd READ selectionEnd)
    Q_PROPERTY(int length READ length)
public:
    explicit SelectionAreaBox(QQuickItem* parent = nullptr);
    ~SelectionAreaBox() override;

    // A place in the text: the text box and the character offset in it.
    struct Position {
        QPointer<TextBox> text;
        int offset = 0;
    };
    // The visible texts under the box, in tree order.
    std::vector<TextBox*> texts() const;
    // The place nearest to `local` (box coordinates) in reading order; none without texts.
    std::optional<Position> positionAt(QPointF local) const;
    void select(const Position& anchor, const Position& focus);
    // The word at `at` (a run of letters and digits, or of other characters when `at` is not in
    // a word), and the whole text of `at`.
    void selectWord(const Position& at);
    void selectParagraph(const Position& at);
    Q_INVOKABLE void selectAll();
    void clear();
    // Puts the selected text on the clipboard.
    Q_INVOKABLE void copy();
    // Opens the context menu at `at` (box coordinates), or under the selection's end (or the
    // area's top left) when absent.
    void openContextMenu(std::optional<QPointF> at = std::nullopt);
    TextContextMenu* contextMenu() const { return m_menu; }
    void setMenuTheme(std::shared_ptr<const Theme> theme) { m_menuTheme = std::move(theme); }

    bool isReadOnly() const { return true; }
    // The selection as offsets into all the texts one after the other.
    int selectionStart() const;
    int selectionEnd() const;
    int length() const;
    // The selected text, the parts of each text joined by line breaks.
    QString selectedText() const;
    // Rectangles of the selection in box coordinates.
    std::vector<QRectF> selectionRects() const;
    void setHighlightColor(const QColor& color);

    // Called with the selected text whenever it changes (none: nothing is selected).
    std::function<void(std::optional<QString>)> onChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    class Highlight;
    // The selected range of each text, as (text, start, end).
    struct Part {
        TextBox* text;
        int start, end;
    };
    std::vector<Part> parts() const;
    void changed();
    // The offset of `position` into all the texts one after the other (-1: not among them).
    int linearOffset(const Position& position) const;

    Highlight* m_highlight;
    Position m_anchor, m_focus;
    bool m_active = false;
    // Presses in a row within the double-click interval and distance: 1, 2, 3...
    int m_clicks = 0;
    quint64 m_lastPressTime = 0;
    QPointF m_lastPressAt;
    std::optional<QString> m_reported;
    TextContextMenu* m_menu = nullptr;
    std::shared_ptr<const Theme> m_menuTheme;
};

class SelectionAreaControl : public ControlElement {
public:
    explicit SelectionAreaControl(ControlHost& host);
    ~SelectionAreaControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    WrapperKind wrapperKind() const override { return WrapperKind::base; }

    SelectionAreaBox* selectionBox() const { return m_box; }

private:
    SelectionAreaBox* m_box;
};

} // namespace zarn
