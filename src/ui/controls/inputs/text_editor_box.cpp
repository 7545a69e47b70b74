/*
 * Puts a Qt Quick text editor into the layout as a box and works with both TextInput and TextEdit
 * by going through their properties. A user's edit arrives in textChanged(), which checks it
 * against m_format, corrects it if needed, remembers it in m_accepted and reports it through
 * onEdited. Writes made by the box itself raise m_programmatic, so that the same slot passes over
 * them. performLayout() sizes the editor; a multiline one may be taller than the box and is
 * scrolled by moving its y. The event filter sees keys and mouse buttons before the editor does,
 * for submitting, taps and the context menu.
 */
#include "ui/controls/inputs/text_editor_box.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QtCore/QVariant>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QStyleHints>
#include <QtGui/QValidator>
#include <QtGui/QWheelEvent>
#include <QtGui/QTextBlockFormat>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickTextDocument>

#include "theme/theme.h"
#include "ui/controls/inputs/text_context_menu.h"
#include "ui/controls/text/text_format.h"

namespace zarn {

namespace {

// Lets a single-line editor refuse a filtered edit and capitalise one before it lands, so that
// Qt keeps its undo history straight.
class FormatValidator : public QValidator {
public:
    explicit FormatValidator(QObject* parent) : QValidator(parent) {}
    InputFormat format;

    State validate(QString& input, int& pos) const override
    {
        // Invalid makes the TextInput drop the edit, so the text stays as it was.
        if (!format.accepts(input))
            return Invalid;
        const QString formatted = capitalize(input, format.capitalization);
        if (formatted != input) {
            // The input is rewritten in place and the caret kept within it, in case capitalising
            // changed the length.
            input = formatted;
            pos = std::min<int>(pos, int(input.size()));
        }
        return Acceptable;
    }
};

// Finds the validator as a direct child of the editor; a multiline editor has none, and the result
// is null.
FormatValidator* validatorOf(QQuickItem* editor)
{
    return editor ? editor->findChild<FormatValidator*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

} // namespace

TextEditorBox::TextEditorBox(QQuickItem* editor, QQuickItem* parent)
    : RenderBox(parent), m_editor(editor)
{
    if (!editor)
        return;
    // A TextEdit has a line count; a TextInput has an echo mode.
    m_multiline = editor->property("lineCount").isValid();
    // A multiline editor scrolls inside the box; a single-line one clips itself.
    setClip(m_multiline);
    editor->setParentItem(this);
    editor->installEventFilter(this);
    // The right button opens the context menu (Qt's editors take only the left one).
    editor->setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    if (!m_multiline) {
        // The editor is its parent, which gives it its owner and lets validatorOf() find it.
        auto* validator = new FormatValidator(editor);
        // The property is of type QValidator*, so the variant has to hold the base pointer and not
        // the derived one.
        editor->setProperty("validator", QVariant::fromValue<QValidator*>(validator));
        editor->setProperty("maximumLength", std::numeric_limits<int>::max());
    }
    // Connected by name because textChanged() belongs to the concrete editor types and QQuickItem
    // does not declare it.
    connect(editor, SIGNAL(textChanged()), this, SLOT(textChanged()));
    QObject::connect(editor, &QQuickItem::activeFocusChanged, this, [this] { reportFocus(); });
    QObject::connect(editor, &QQuickItem::implicitHeightChanged, this,
                     [this] { markNeedsLayout(); });
    if (m_multiline) {
        // The editor draws only the part of its text the box shows (see textChanged).
        setFlag(ItemIsViewport, true);
        editor->setFlag(ItemObservesViewport, true);
        connect(editor, SIGNAL(cursorRectangleChanged()), this, SLOT(scrollToCursor()));
    }
    else
        QObject::connect(editor, &QQuickItem::implicitWidthChanged, this,
                         [this] { markNeedsLayout(); });
}

TextEditorBox::~TextEditorBox()
{
    detach();
}

// Drops the callbacks, so that nothing the editor still signals reaches their owner.
void TextEditorBox::detach()
{
    onEdited = nullptr;
    onSubmit = nullptr;
    onTap = nullptr;
    onFocusChanged = nullptr;
    onKey = nullptr;
}

void TextEditorBox::reportFocus()
{
    // The context menu holds the focus for the editor.
    if (!m_editor || (m_menu && m_menu->isOpen()))
        return;
    // Compared with the last reported state: focus that goes to the menu and comes back to the
    // editor is no change and sends nothing.
    const bool focused = m_editor->hasActiveFocus();
    if (focused == m_reportedFocus)
        return;
    m_reportedFocus = focused;
    if (onFocusChanged)
        onFocusChanged(focused);
}

void TextEditorBox::openContextMenu(std::optional<QPointF> at)
{
    if (!m_editor || !m_menuEnabled || !m_editor->isEnabled())
        return;
    if (!m_menu) {
        m_menu = new TextContextMenu(m_editor);
        // The focus goes back to the editor once the menu has closed: what it is then is what
        // is reported.
        m_menu->onClosed = [this] {
            // Queued, so that it runs after the closing has finished and the focus has settled.
            // With this box as the context, the call is dropped if the box is gone by then.
            QMetaObject::invokeMethod(this, [this] { reportFocus(); }, Qt::QueuedConnection);
        };
    }
    QPointF point;
    if (at) {
        point = *at;
    } else {
        // Without a point the menu was asked for by key and goes to the lower left corner of the
        // caret, in the editor's coordinates like a mouse position.
        const QRectF caret = m_editor->property("cursorRectangle").toRectF();
        point = {caret.left(), caret.bottom()};
    }
    m_menu->open(m_menuTheme ? m_menuTheme : defaultTheme(Brightness::light), point, !at);
}

void TextEditorBox::setTextLook(const TextStyle& style, Color caret, std::optional<Color> selection)
{
    if (!m_editor)
        return;
    const QColor color = QColor::fromRgba(style.color.value_or(0xFF1D1B20));
    m_editor->setProperty("font", textFont(style));
    m_editor->setProperty("color", color);
    m_editor->setProperty("caretColor", QColor::fromRgba(caret));
    // Without a selection colour the caret's is used at alpha 102 of 255, which is 40 percent.
    m_editor->setProperty("selectionColor",
                          QColor::fromRgba(selection.value_or(withAlpha(caret, 102))));
    m_editor->setProperty("selectedTextColor", color);
}

QString TextEditorBox::text() const
{
    return m_editor ? m_editor->property("text").toString() : QString();
}

int TextEditorBox::cursorPosition() const
{
    return m_editor ? m_editor->property("cursorPosition").toInt() : 0;
}

// Needs an editor. Setting the properties emits textChanged() at once, so the flag must be up
// around both writes. The caret is kept inside the text: 9 in a text of five characters becomes 5.
void TextEditorBox::restore(const QString& text, int cursor)
{
    m_programmatic = true;
    m_editor->setProperty("text", text);
    m_editor->setProperty("cursorPosition", std::clamp<int>(cursor, 0, int(text.size())));
    m_programmatic = false;
}

void TextEditorBox::setText(const QString& text)
{
    if (!m_editor)
        return;
    restore(text, int(text.size()));
    // Setting the text replaces the document's blocks and with them their line height, so the
    // strut is applied again.
    if (m_strut)
        applyStrut();
    // Read back from the editor, which may hold something other than what it was given. onEdited
    // is not called for a text set this way.
    m_accepted = this->text();
    m_acceptedCursor = cursorPosition();
}

void TextEditorBox::setFormat(InputFormat format)
{
    if (format == m_format)
        return;
    m_format = std::move(format);
    if (FormatValidator* validator = validatorOf(m_editor))
        validator->format = m_format;
    if (m_editor && !m_multiline)
        // Without a limit of its own the editor takes any length (Qt stops at 32767 otherwise).
        m_editor->setProperty("maximumLength",
                              m_format.maxLength.value_or(std::numeric_limits<int>::max()));
}

// Turns "from", which must be the document's present text, into "to" by replacing the part that
// differs. From "hello wXrld" to "hello world" the head is 7 and the tail 3, so just the character
// at 7 is replaced.
void TextEditorBox::rewrite(const QString& from, const QString& to)
{
    auto* document = m_editor->property("textDocument").value<QQuickTextDocument*>();
    QTextDocument* text = document ? document->textDocument() : nullptr;
    // Without a document to edit, the whole text is set and the caret kept where it was, as far as
    // the new text allows.
    if (!text) {
        restore(to, cursorPosition());
        return;
    }
    // Only the part between what both texts begin and end with is replaced, so that the work
    // (and what is laid out and drawn again) follows the edit, not the length of the text.
    const qsizetype shorter = std::min(from.size(), to.size());
    qsizetype head = 0;
    while (head < shorter && from[head] == to[head])
        ++head;
    qsizetype tail = 0;
    // The tail may not reach into the head. From "aa" to "aaa" the head already takes both
    // characters, so the tail is 0 and one "a" is inserted at 2.
    while (tail < shorter - head && from[from.size() - 1 - tail] == to[to.size() - 1 - tail])
        ++tail;
    m_programmatic = true;
    QTextCursor cursor(text);
    // One undo step with the user's edit it corrects.
    cursor.joinPreviousEditBlock();
    cursor.setPosition(int(head));
    cursor.setPosition(int(from.size() - tail), QTextCursor::KeepAnchor);
    cursor.insertText(to.mid(head, to.size() - tail - head));
    cursor.endEditBlock();
    m_programmatic = false;
}

void TextEditorBox::textChanged()
{
    if (!m_editor)
        return;
    // Qt's editor draws only what the box shows of a long text while it observes the box as
    // its viewport; it drops that for texts it deems short, which it redraws whole on each edit.
    if (m_multiline)
        m_editor->setFlag(ItemObservesViewport, true);
    if (m_programmatic)
        return;
    QString now = text();
    const int cursor = cursorPosition();
    // An edit the filter refuses leaves the text as it was (a single-line editor's validator
    // already refused most; this catches edits from a text the filter never accepted).
    if (!m_format.accepts(now) && now != m_accepted) {
        // rewrite() joins the refused edit's undo step; a single-line editor gets its last
        // accepted text and caret back instead.
        if (m_multiline)
            rewrite(now, m_accepted);
        else
            restore(m_accepted, m_acceptedCursor);
        return;
    }
    // Only for multiline editors: a single-line one has its validator and maximumLength do this
    // before the edit lands.
    if (m_multiline) {
        QString formatted = capitalize(now, m_format.capitalization);
        if (m_format.maxLength && formatted.size() > *m_format.maxLength) {
            // Too long: the characters just inserted before the caret that do not fit go.
            const int excess = int(formatted.size()) - *m_format.maxLength;
            // With a limit of 5 and "XY" typed after "ab" in "abcde", the text is "abXYcde" and
            // the caret at 4. The excess is 2, so removal starts at 2 and gives "abcde" again.
            const int from = std::max(0, cursor - excess);
            formatted.remove(from, std::min<int>(excess, int(formatted.size()) - from));
            if (formatted.size() > *m_format.maxLength)
                formatted.truncate(*m_format.maxLength);
        }
        if (formatted != now) {
            rewrite(now, formatted);
            now = formatted;
        }
    }
    // An edit that was corrected back to the accepted text ends here without a report.
    if (now == m_accepted)
        return;
    // Stored before onEdited runs, so that a setText() made inside the callback is not overwritten
    // afterwards.
    m_accepted = now;
    m_acceptedCursor = cursorPosition();
    if (onEdited)
        onEdited(now);
}

void TextEditorBox::setLines(int minLines, std::optional<int> maxLines, bool fill)
{
    // At least one line, and a maximum below the minimum is raised to it: 3 and 2 become 3 and 3.
    minLines = std::max(1, minLines);
    if (maxLines)
        maxLines = std::max(minLines, *maxLines);
    if (minLines == m_minLines && maxLines == m_maxLines && fill == m_fill)
        return;
    m_minLines = minLines;
    m_maxLines = maxLines;
    m_fill = fill;
    markNeedsLayout();
}

qreal TextEditorBox::lineHeight() const
{
    if (!m_editor)
        return 0;
    const QFontMetricsF metrics(m_editor->property("font").value<QFont>());
    const qreal natural = std::ceil(metrics.height());
    if (!m_strut)
        return natural;
    // With a natural height of 19, a strut of 24 gives 24 and one of 16 leaves 19, unless it is
    // forced, which gives 16.
    return m_strutForced ? std::ceil(*m_strut) : std::max(natural, std::ceil(*m_strut));
}

void TextEditorBox::setStrut(std::optional<qreal> height, bool force)
{
    // A height that is not finite or not above zero counts as no strut.
    if (height && (!std::isfinite(*height) || *height <= 0))
        height.reset();
    if (height == m_strut && force == m_strutForced)
        return;
    m_strut = height;
    m_strutForced = force;
    applyStrut();
    // Needed for single-line editors too: applyStrut() passes over them, but their layout takes
    // lineHeight() as its least height.
    markNeedsLayout();
}

void TextEditorBox::applyStrut()
{
    if (!m_editor || !m_multiline)
        return;
    auto* document = m_editor->property("textDocument").value<QQuickTextDocument*>();
    QTextDocument* text = document ? document->textDocument() : nullptr;
    if (!text)
        return;
    // Merged even without a strut, since the blocks must then lose the line height an earlier one
    // gave them.
    QTextBlockFormat format;
    if (m_strut)
        format.setLineHeight(lineHeight(), m_strutForced ? QTextBlockFormat::FixedHeight
                                                         : QTextBlockFormat::MinimumHeight);
    else
        format.setLineHeight(0, QTextBlockFormat::SingleHeight);
    // A change of look, not an edit: it stays out of the undo history.
    const bool undo = text->isUndoRedoEnabled();
    text->setUndoRedoEnabled(false);
    m_programmatic = true;
    QTextCursor cursor(text);
    cursor.select(QTextCursor::Document);
    // Merging changes the line height alone and leaves the blocks' other formatting in place.
    cursor.mergeBlockFormat(format);
    m_programmatic = false;
    text->setUndoRedoEnabled(undo);
}

std::optional<qreal> TextEditorBox::baseline() const
{
    if (!m_editor)
        return std::nullopt;
    const QFontMetricsF metrics(m_editor->property("font").value<QFont>());
    // The text starts at the editor's top, and y is minus the scroll offset, so the baseline moves
    // with the scrolling.
    if (m_multiline)
        return m_editor->y() + metrics.ascent();
    // A single line is taken as centred in the editor: at height 40, with a font height of 20 and
    // an ascent of 15, the baseline is at 10 + 15 = 25.
    return m_editor->y() + (m_editor->height() - metrics.height()) / 2 + metrics.ascent();
}

QSizeF TextEditorBox::performLayout(const layout::BoxConstraints& constraints)
{
    if (!m_editor)
        return constraints.smallest();
    const qreal line = lineHeight();
    const qreal width = constraints.hasBoundedWidth()
                            ? constraints.maxW
                            : constraints.constrainWidth(m_editor->implicitWidth() + 2);
    if (!m_multiline) {
        const qreal height = constraints.constrainHeight(std::max(line, m_editor->implicitHeight()));
        m_editor->setSize({width, height});
        m_editor->setPosition({0, 0});
        return {width, height};
    }
    // Set before the implicit height is read, because wrapped text gets its height from the width.
    m_editor->setWidth(width);
    const qreal content = m_editor->implicitHeight();
    qreal height;
    if (m_fill && constraints.hasBoundedHeight()) {
        height = constraints.maxH;
    } else {
        // With lines of 20, a minimum of 2 and a maximum of 5, content of 10 gives 40 and content
        // of 130 gives 100, before the constraints apply.
        height = std::max(content, m_minLines * line);
        if (m_maxLines)
            height = std::min(height, *m_maxLines * line);
    }
    height = constraints.constrainHeight(height);
    // The editor is never shorter than its content; what it has beyond the box is the scroll
    // range, 30 for content of 130 in a box of 100.
    m_editor->setHeight(std::max(content, height));
    // The box takes its size before returning, because setScroll() and scrollToCursor() measure
    // against height().
    setSize({width, height});
    // Sets the old offset again to bring it within the new range.
    setScroll(m_scroll);
    scrollToCursor();
    return {width, height};
}

void TextEditorBox::setScroll(qreal offset)
{
    if (!m_editor)
        return;
    const qreal most = std::max<qreal>(0, m_editor->height() - height());
    m_scroll = std::clamp<qreal>(offset, 0, most);
    // Scrolling down moves the editor up, hence the minus.
    m_editor->setY(-m_scroll);
}

void TextEditorBox::scrollToCursor()
{
    // Before the first layout the box has no height, and there is nothing to scroll within.
    if (!m_editor || !m_multiline || height() <= 0)
        return;
    const QRectF caret = m_editor->property("cursorRectangle").toRectF();
    // The caret is in the editor's coordinates, where the box shows m_scroll to m_scroll +
    // height(). It scrolls just far enough: a caret ending at 130 in a box of 100 gives an offset
    // of 30.
    if (caret.top() < m_scroll)
        setScroll(caret.top());
    else if (caret.bottom() > m_scroll + height())
        setScroll(caret.bottom() - height());
}

void TextEditorBox::wheelEvent(QWheelEvent* event)
{
    // Ignored when all the text fits, so that an item around the box can scroll instead.
    if (!m_multiline || !m_editor || m_editor->height() <= height()) {
        event->ignore();
        return;
    }
    const qreal before = m_scroll;
    // A wheel notch is 120 units and moves three lines, 60 for lines of 20. Turning up is positive
    // and lowers the offset.
    setScroll(m_scroll - event->angleDelta().y() / 120.0 * 3 * lineHeight());
    // Left unaccepted at either end, where the offset no longer changes, so that the wheel goes on
    // to what is around the box.
    event->setAccepted(m_scroll != before);
}

// Returning true keeps the event from the editor, false lets it through.
bool TextEditorBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_editor)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // The owner's handler comes first and can take any key, Enter and the menu keys included.
        if (onKey && onKey(key))
            return true;
        if (key->key() == Qt::Key_Menu ||
            (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            openContextMenu();
            return true;
        }
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // In a single-line editor Enter submits and still reaches the editor.
        if (!m_multiline) {
            if (onSubmit)
                onSubmit();
            return false;
        }
        // With m_shiftEnter a plain Enter submits and is held back, so no line break is added;
        // Shift+Enter goes on to the editor and breaks the line. Without it, Enter does so itself.
        if (m_shiftEnter && !(key->modifiers() & Qt::ShiftModifier)) {
            if (onSubmit)
                onSubmit();
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            openContextMenu(mouse->position());
            return true;
        }
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
        // The second press of a double click is no tap of its own. Scene positions are compared
        // because the editor itself moves when the box scrolls.
        const bool second = m_hasPressed &&
                            mouse->timestamp() - m_lastPressTime < ulong(interval) &&
                            (mouse->scenePosition() - m_lastPressPos).manhattanLength() <= distance;
        // After a double click the count starts anew: of three quick presses the first and third
        // call onTap.
        m_hasPressed = !second;
        m_lastPressTime = mouse->timestamp();
        m_lastPressPos = mouse->scenePosition();
        if (!second && onTap)
            onTap();
        return false;
    }
    // A move has no button() of its own, so the buttons held down are checked as well.
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // The rest of a right click is the menu's.
        return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton ||
               (static_cast<QMouseEvent*>(event)->buttons() & Qt::RightButton);
    default:
        return false;
    }
}

} // namespace zarn
