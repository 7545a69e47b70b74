#pragma once
// The selection area: all text under its content is selectable together. A drag from one place
// to another selects the text between them, across text controls, in reading order; a double
// click selects a word and a triple click the whole text under the pointer (a drag that follows
// extends from there); a single click clears the selection; Ctrl+C copies it and Ctrl+A selects
// all of it while the area has focus.

#include <functional>
#include <optional>
#include <vector>

#include <QtCore/QPointer>

#include "ui/host/control_element.h"
#include "ui/layout/single_child_box.h"

namespace zarn {

class TextBox;

class SelectionAreaBox : public layout::SingleChildBox {
    Q_OBJECT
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
    void selectAll();
    void clear();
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

    Highlight* m_highlight;
    Position m_anchor, m_focus;
    bool m_active = false;
    // Presses in a row within the double-click interval and distance: 1, 2, 3...
    int m_clicks = 0;
    quint64 m_lastPressTime = 0;
    QPointF m_lastPressAt;
    std::optional<QString> m_reported;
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
