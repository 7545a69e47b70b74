/*
 * Makes the text boxes below one item selectable as a single run of text. Pointer and key input is
 * turned into an anchor and a focus, each a text box with an offset; select() and clear() store
 * the outcome and call changed(), which repaints the highlight and reports the new text to the
 * control, which sends it on as an event. The order of the texts is not stored: each query walks
 * the item tree again, so hidden or removed texts drop out by themselves. parts() puts the two
 * ends in order and is the common source for the copied text and the painted rectangles.
 */
#include "ui/controls/images/selection_area_control.h"

#include <algorithm>
#include <stdexcept>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QStyleHints>
#include <QtCore/QTextBoundaryFinder>
#include <QtQuick/QQuickPaintedItem>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "theme/theme.h"
#include "ui/controls/inputs/text_context_menu.h"
#include "ui/controls/text/text_box.h"
#include "ui/input/pointer_routing.h"

namespace zarn {

// Paints the selection's rectangles under the texts.
class SelectionAreaBox::Highlight : public QQuickPaintedItem {
public:
    // The negative z places it behind its sibling content. As a child of the box it can paint the
    // box's rectangles without mapping them.
    explicit Highlight(SelectionAreaBox* box) : QQuickPaintedItem(box), m_box(box) { setZ(-1); }
    void paint(QPainter* painter) override
    {
        for (const QRectF& rect : m_box->selectionRects())
            painter->fillRect(rect, color);
    }
    QColor color{0x67, 0x50, 0xA4, 0x66};

private:
    SelectionAreaBox* m_box;
};

SelectionAreaBox::SelectionAreaBox(QQuickItem* parent)
    : SingleChildBox(parent), m_highlight(new Highlight(this))
{
    auto* region = new input::PointerRegion(this);
    region->setBehavior(input::HitBehavior::deferToChild);
    region->setCursor(Qt::IBeamCursor);
    region->setFocusOnPress(true);
    input::DragRecognizer* drag = region->addDrag(input::DragAxis::free);
    // A right press returns before the counting, so it neither continues nor restarts a run of
    // clicks.
    region->onPress = [this](const input::PointerEvent& event) {
        if (event.button == Qt::RightButton) {
            openContextMenu(event.local);
            return;
        }
        if (event.button != Qt::LeftButton)
            return;
        const QStyleHints* hints = QGuiApplication::styleHints();
        // With an interval of 400 ms, presses at 1000 and 1200 ms that lie 3 pixels apart count as
        // a double click. The distance allowed is at least 5 pixels, even if the platform's is
        // smaller.
        const bool again = m_clicks > 0 &&
                           event.timestamp - m_lastPressTime <=
                               quint64(hints->mouseDoubleClickInterval()) &&
                           QLineF(event.local, m_lastPressAt).length() <=
                               std::max(hints->mouseDoubleClickDistance(), 5);
        m_clicks = again ? m_clicks + 1 : 1;
        m_lastPressTime = event.timestamp;
        m_lastPressAt = event.local;
        if (m_clicks < 2)
            return;
        // The count goes on past 3, so a fourth quick press selects the whole text again.
        if (const std::optional<Position> at = positionAt(event.local))
            m_clicks == 2 ? selectWord(*at) : selectParagraph(*at);
    };
    // A drag after a double or triple click extends the word or text it selected.
    drag->onStart = [this](const input::PointerEvent& event) {
        if (m_clicks >= 2 && m_active)
            return;
        if (const std::optional<Position> at = positionAt(event.local))
            select(*at, *at);
    };
    // The anchor stays and the focus follows the pointer. `m_active` is false here when the drag
    // began with no text to select, and then there is no anchor to extend from.
    drag->onUpdate = [this](const input::PointerEvent& event) {
        if (const std::optional<Position> at = positionAt(mapFromScene(event.scene)); at && m_active)
            select(m_anchor, *at);
    };
    input::TapRecognizer* tap = region->addTap();
    // The word or text was selected on the press, before this tap; clearing on a count of 2 or
    // more would wipe it at once.
    tap->onTap = [this] {
        if (m_clicks < 2)
            clear();
    };
}

SelectionAreaBox::~SelectionAreaBox() = default;

// Walks depth first with its own stack. Children are pushed last to first so that the first is
// popped first, which gives tree order. An invisible item is skipped with its whole subtree, and a
// text box is not searched further.
std::vector<TextBox*> SelectionAreaBox::texts() const
{
    std::vector<TextBox*> out;
    std::vector<QQuickItem*> stack{const_cast<SelectionAreaBox*>(this)};
    while (!stack.empty()) {
        QQuickItem* item = stack.back();
        stack.pop_back();
        if (auto* text = qobject_cast<TextBox*>(item)) {
            out.push_back(text);
            continue;
        }
        const QList<QQuickItem*> children = item->childItems();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            if ((*it)->isVisible())
                stack.push_back(*it);
    }
    return out;
}

// The first text that contains the place or comes after it wins. With texts at x 0 to 50 and 60 to
// 100 on one line, x = 55 is past the first and gives offset 0 of the second. A place after all
// texts gives the end of the last.
std::optional<SelectionAreaBox::Position> SelectionAreaBox::positionAt(QPointF local) const
{
    const std::vector<TextBox*> all = texts();
    if (all.empty())
        return std::nullopt;
    for (TextBox* text : all) {
        const QRectF rect = text->mapRectToItem(this, QRectF(0, 0, text->width(), text->height()));
        const bool sameLine = local.y() >= rect.top() && local.y() < rect.bottom();
        // Inside the text, or before it in reading order: above it, or beside it on its line.
        if (sameLine && local.x() < rect.right())
            return Position{text, local.x() <= rect.left()
                                      ? 0
                                      : text->offsetAt(text->mapFromItem(this, local))};
        if (local.y() < rect.top())
            return Position{text, 0};
    }
    TextBox* last = all.back();
    return Position{last, int(last->fullText().size())};
}

// The focus may come before the anchor, as in a drag upwards; the ends are kept as given and put
// in order when read.
void SelectionAreaBox::select(const Position& anchor, const Position& focus)
{
    m_anchor = anchor;
    m_focus = focus;
    m_active = true;
    changed();
}

void SelectionAreaBox::selectWord(const Position& at)
{
    // The pointer is null once the text box has been destroyed.
    if (!at.text)
        return;
    const QString& text = at.text->fullText();
    if (text.isEmpty())
        return select(at, at);
    // The character under the pointer: the one after the place, or the one before it when that
    // ends a word (the place is nearest the right half of the word's last letter).
    int offset = std::clamp(at.offset, 0, int(text.size()) - 1);
    // In "ab cd" a click on the right half of "b" gives offset 2, the space; stepping back to 1
    // selects "ab" instead of the space.
    if (offset > 0 && !text.at(offset).isLetterOrNumber() && text.at(offset - 1).isLetterOrNumber())
        --offset;
    // The boundaries around that character: the last at or before it and the first after it.
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(offset);
    const int start = words.isAtBoundary() ? offset : std::max(0, int(words.toPreviousBoundary()));
    // The search backwards may have moved the finder, so it is set back before looking forwards.
    // For offset 1 in "ab cd" the two searches give 0 and 2.
    words.setPosition(offset);
    const int end = int(words.toNextBoundary());
    select(Position{at.text, start}, Position{at.text, end < 0 ? int(text.size()) : end});
}

// The offset is ignored: a paragraph here is the full content of one text box, line breaks
// included.
void SelectionAreaBox::selectParagraph(const Position& at)
{
    if (at.text)
        select(Position{at.text, 0}, Position{at.text, int(at.text->fullText().size())});
}

void SelectionAreaBox::selectAll()
{
    const std::vector<TextBox*> all = texts();
    if (all.empty())
        return;
    select(Position{all.front(), 0}, Position{all.back(), int(all.back()->fullText().size())});
}

// No separator is counted between texts. With "abc" and "de", offset 1 in the second is 3 + 1 = 4
// and length() is 5, while selectedText() over both has 6 characters because of the line break it
// adds.
int SelectionAreaBox::linearOffset(const Position& position) const
{
    int before = 0;
    for (TextBox* text : texts()) {
        const int size = int(text->fullText().size());
        if (text == position.text.data())
            return before + std::clamp(position.offset, 0, size);
        before += size;
    }
    return -1;
}

int SelectionAreaBox::selectionStart() const
{
    if (!m_active)
        return 0;
    const int a = linearOffset(m_anchor), b = linearOffset(m_focus);
    // If either end is no longer among the texts, start and end are both 0, which reads as an
    // empty selection.
    return a < 0 || b < 0 ? 0 : std::min(a, b);
}

int SelectionAreaBox::selectionEnd() const
{
    if (!m_active)
        return 0;
    const int a = linearOffset(m_anchor), b = linearOffset(m_focus);
    return a < 0 || b < 0 ? 0 : std::max(a, b);
}

int SelectionAreaBox::length() const
{
    int total = 0;
    for (TextBox* text : texts())
        total += int(text->fullText().size());
    return total;
}

// An empty selection leaves the clipboard as it was.
void SelectionAreaBox::copy()
{
    if (const QString text = selectedText(); !text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void SelectionAreaBox::openContextMenu(std::optional<QPointF> at)
{
    // The menu is created on the first opening, with the box as its parent, and reused afterwards.
    if (!m_menu)
        m_menu = new TextContextMenu(this);
    QPointF point;
    if (at) {
        point = *at;
    } else if (const std::vector<QRectF> rects = selectionRects(); !rects.empty()) {
        point = rects.back().bottomRight();
    }
    // The last argument is true when no place was given, as from the keyboard. The light default
    // theme serves until a build has set one.
    m_menu->open(m_menuTheme ? m_menuTheme : defaultTheme(Brightness::light), point, !at);
}

void SelectionAreaBox::clear()
{
    // The two ends keep their old values; `m_active` is what makes readers ignore them.
    m_active = false;
    changed();
}

// With the anchor at offset 3 of the third text and the focus at offset 1 of the first, the ends
// are swapped: the parts are the first text from 1 on, the whole second text, and the third up to
// 3.
std::vector<SelectionAreaBox::Part> SelectionAreaBox::parts() const
{
    if (!m_active || !m_anchor.text || !m_focus.text)
        return {};
    const std::vector<TextBox*> all = texts();
    auto a = std::find(all.begin(), all.end(), m_anchor.text.data());
    auto b = std::find(all.begin(), all.end(), m_focus.text.data());
    if (a == all.end() || b == all.end())
        return {};
    Position first = m_anchor, last = m_focus;
    if (b < a || (a == b && m_focus.offset < m_anchor.offset)) {
        std::swap(a, b);
        std::swap(first, last);
    }
    std::vector<Part> out;
    for (auto it = a; it <= b; ++it) {
        // Offsets are clamped on each read, since a text may have become shorter after it was
        // selected.
        const int length = int((*it)->fullText().size());
        const int start = it == a ? std::clamp(first.offset, 0, length) : 0;
        const int end = it == b ? std::clamp(last.offset, 0, length) : length;
        // Dropping empty ranges keeps an empty text in between from adding a blank line to the
        // copied text.
        if (start < end)
            out.push_back({*it, start, end});
    }
    return out;
}

QString SelectionAreaBox::selectedText() const
{
    QStringList pieces;
    for (const Part& part : parts())
        pieces.append(part.text->fullText().mid(part.start, part.end - part.start));
    return pieces.join(u'\n');
}

std::vector<QRectF> SelectionAreaBox::selectionRects() const
{
    std::vector<QRectF> rects;
    for (const Part& part : parts()) {
        TextBox* text = part.text;
        const int lines = text->lineCount();
        const int length = int(text->fullText().size());
        // For lines starting at 0 and 10 and a selection from 4 to 13, the first rectangle runs
        // from offset 4 to the text's full width and the second from 10 to 13.
        for (int line = 0; line < lines; ++line) {
            const int lineStart = text->lineTextStart(line);
            const int lineEnd = line + 1 < lines ? text->lineTextStart(line + 1) : length;
            const int from = std::max(part.start, lineStart);
            const int to = std::min(part.end, lineEnd);
            if (from >= to)
                continue;
            // The offset where a wrapped line ends is also where the next one starts, so its
            // cursor cannot serve as the right edge; the text's width is used there.
            const QRectF start = text->cursorRect(from);
            // To the end of the line when the selection goes on past it.
            const qreal right = to == lineEnd && line + 1 < lines ? text->width()
                                                                  : text->cursorRect(to).left();
            rects.push_back(text->mapRectToItem(
                this, QRectF(start.left(), start.top(), right - start.left(), start.height())));
        }
    }
    return rects;
}

void SelectionAreaBox::setHighlightColor(const QColor& color)
{
    m_highlight->color = color;
    m_highlight->update();
}

void SelectionAreaBox::changed()
{
    // The repaint comes before the comparison, because a selection can move to another place with
    // the same text.
    m_highlight->update();
    const QString text = selectedText();
    const std::optional<QString> now = text.isEmpty() ? std::nullopt : std::optional(text);
    if (now == m_reported)
        return;
    // Stored before the call, so a callback that changes the selection is compared with the text
    // just reported.
    m_reported = now;
    if (onChange)
        onChange(now);
}

void SelectionAreaBox::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
    } else if (event->key() == Qt::Key_Menu ||
               (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        // Without a place the menu opens at the selection's end.
        openContextMenu();
        event->accept();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
    } else {
        SingleChildBox::keyPressEvent(event);
    }
}

QSizeF SelectionAreaBox::performLayout(const layout::BoxConstraints& constraints)
{
    const QSizeF size = SingleChildBox::performLayout(constraints);
    // The highlight must cover the whole box to paint any rectangle in it, and new constraints can
    // move the lines, so it is also repainted.
    m_highlight->setSize(size);
    m_highlight->update();
    return size;
}

SelectionAreaControl::SelectionAreaControl(ControlHost& host)
    : ControlElement(host), m_box(new SelectionAreaBox)
{
    m_box->onChange = [this](std::optional<QString> text) {
        backend().triggerControlEvent(controlId(), "change",
                                      text ? std::optional(text->toStdString()) : std::nullopt);
    };
}

SelectionAreaControl::~SelectionAreaControl()
{
    // The callback holds this control's pointer, so it is removed before the box is destroyed.
    m_box->onChange = nullptr;
    delete m_box;
}

layout::RenderBox* SelectionAreaControl::box() const
{
    return m_box;
}

void SelectionAreaControl::build(const ControlViewModel& model, const BuildContext& context)
{
    debugLog("SelectionArea build: ", controlId());
    // Checked before the box is touched, so a build that throws leaves its theme, colour and child
    // as they were.
    const ControlPtr content = childInSlot(model, "content");
    if (!content)
        throw std::runtime_error("SelectionArea.content must be provided and visible");
    m_box->setMenuTheme(context.theme);
    QColor highlight = QColor::fromRgba(themeOf(context).colorScheme.primary.value_or(0xFF6750A4));
    highlight.setAlphaF(0.4);
    m_box->setHighlightColor(highlight);
    m_box->setChild(childBox(content->id, childContext(model, context)));
}

} // namespace zarn
