#pragma once
// A block of styled text as a layout box: runs of text in their own styles, laid out with Qt's
// text engine under the box constraints (soft wrapping, a line limit, ellipsis at the exact point
// where the text stops fitting, line heights as multiples of the font size, alignment, right to
// left) and drawn through Qt Quick's text node. Runs may belong to spans that react to taps and
// to the pointer entering and leaving them, and the whole block may be selectable.
//
// Reused by every control that shows text: set the runs and the paragraph settings, read the
// baseline for alignment in rows, and connect the callbacks you need.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QtGui/QColor>
#include <QtGui/QTextLayout>

#include "decode/text_style.h"
#include "ui/layout/render_box.h"

namespace zarn {

// One run of a text block: its text, its full style (already merged over the block's style) and
// the span it belongs to (-1: no span).
struct TextRun {
    QString text;
    TextStyle style;
    int span = -1;
    bool operator==(const TextRun&) const = default;
};

// How one span reacts to the pointer.
struct TextSpanInput {
    bool tap = false;   // calls onSpanTap when clicked
    bool hand = false;  // shows the clickable hand cursor
    bool enter = false; // calls onSpanEnter when the pointer enters it
    bool exit = false;  // calls onSpanExit when the pointer leaves it
    bool operator==(const TextSpanInput&) const = default;
};

// Settings of the whole block.
struct TextParagraph {
    TextAlign align = TextAlign::start;
    bool softWrap = true;
    int maxLines = 0; // 0: no limit
    TextOverflow overflow = TextOverflow::clip;
    // Line height as a multiple of the font size; unset: the font's own line height.
    std::optional<double> lineHeight;
    double textScale = 1.0;
    bool rightToLeft = false;
    bool operator==(const TextParagraph&) const = default;
};

// A selection inside a selectable block, in character offsets of the text.
struct TextSelectionChange {
    int baseOffset = 0;
    int extentOffset = 0;
    QString cause; // "tap", "drag", "doubleTap", "keyboard"
};

} // namespace zarn

class QQuickTextNode;

namespace zarn {

class TextBox : public layout::RenderBox {
    Q_OBJECT
  public:
    explicit TextBox(QQuickItem* parent = nullptr);
    ~TextBox() override;

    // The whole content. `defaultColor` colours runs whose style sets no colour.
    void setContent(std::vector<TextRun> runs, const TextParagraph& paragraph,
                    const QColor& defaultColor);
    // One run of plain text.
    void setText(const QString& text, const TextStyle& style, const TextParagraph& paragraph,
                 const QColor& defaultColor);
    // The colour of runs whose style sets none; the text and its styles stay.
    void setDefaultColor(const QColor& color);

    // Span reactions, indexed by TextRun::span.
    void setSpanInputs(std::vector<TextSpanInput> inputs);
    std::function<void(int span)> onSpanTap;
    std::function<void(int span)> onSpanEnter;
    std::function<void(int span)> onSpanExit;

    // Selection with the mouse (drag, double click for a word) and the keyboard (Ctrl+A,
    // Ctrl+C copies).
    void setSelectable(bool selectable);
    bool selectable() const { return m_selectable; }
    void setSelectionColor(const QColor& color);
    void select(int base, int extent, const QString& cause);
    int selectionBase() const { return m_selBase; }
    int selectionExtent() const { return m_selExtent; }
    QString selectedText() const;
    std::function<void(const TextSelectionChange&)> onSelectionChanged;
    // A click on a selectable block that selects nothing.
    std::function<void()> onSelectableTap;

    // The name screen readers announce (the text itself when empty).
    void setAccessibleName(const QString& name);
    // The role screen readers announce (a QAccessible::Role; static text unless set).
    void setAccessibleRole(int role);

    // The runs as set, each in its full style.
    const std::vector<TextRun>& runs() const { return m_runs; }
    // Results of the last layout.
    const QString& fullText() const { return m_text; }
    // The text as shown: cut and ended with an ellipsis when it overflowed.
    QString displayedText() const;
    bool isEllipsized() const { return m_ellipsized; }
    // How an overflowing text with "fade" fades out: not at all, at the end of its line (a line
    // too wide for the box) or at the bottom of its last line (more lines than it may show).
    enum class Fade { none, lineEnd, bottom };
    Fade fade() const { return m_fade; }
    bool exceedsMaxLines() const { return m_exceededLines; }
    int lineCount() const;
    // The offset of the first character of line `line` (0 for a line that does not exist).
    int lineTextStart(int line) const;
    std::optional<qreal> baseline() const override;
    // The span under `pos` (item coordinates), or -1.
    int spanAt(QPointF pos) const;
    // The items screen readers see as the links of the tappable spans, in span order.
    const std::vector<QQuickItem*>& linkItems() const { return m_linkItems; }
    // The character offset nearest to `pos`.
    int offsetAt(QPointF pos) const;
    // Left edge of character `offset` on its line, in item coordinates.
    QRectF cursorRect(int offset) const;

  protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

  private:
    void contentChanged();
    static bool drawsOwnDecoration(const TextStyle& style);
    QTextCharFormat runFormat(const TextRun& run) const;
    void addDecorations(QQuickTextNode* node) const;
    // The shadows of each run under that run alone: the run again in the shadow's colour, moved
    // by the offset, blurred by the blur radius. Blurred ones are images, appended to `node`.
    void addShadows(QQuickTextNode* node) const;
    // The text (and its shadows) as one image, faded out at its overflowing edge when it fades.
    QImage fadedImage(qreal dpr, QRectF& area) const;
    // One shadow of one run: the shown text laid out like the text, with only that run's
    // characters in the shadow's colour.
    struct RunShadow {
        std::unique_ptr<QTextLayout> layout;
        QPointF offset;
        double sigma = 0;
        QColor color;
    };
    std::vector<RunShadow> runShadows() const;
    static void addDecorationLine(QQuickTextNode* node, qreal x0, qreal x1, qreal y, qreal t,
                                  TextDecorationStyle pattern, const QColor& color);
    void updateInputFlags();
    QTextOption textOption() const;
    // Gives `layout` its text, font, options and formats, which drops what it had shaped.
    void prepareLayout(QTextLayout& layout, const QString& text,
                       const QList<QTextLayout::FormatRange>& formats) const;
    // Breaks the prepared `layout` into lines of `lineWidth`, at most `maxLines` (0: all),
    // keeping the glyphs it has shaped. `breaks` (from breakPositions) lets a long text wrap in
    // linear time.
    void breakLines(QTextLayout& layout, qreal lineWidth, int maxLines,
                    const std::vector<int>* breaks) const;
    void buildLayout(QTextLayout& layout, const QString& text,
                     const QList<QTextLayout::FormatRange>& formats, qreal lineWidth,
                     int maxLines) const;
    // The layout shown: the text cut for its ellipsis, or the whole text.
    QTextLayout* shown() const { return m_cutLayout ? m_cutLayout.get() : m_layout.get(); }
    // The part of the box that the window shows, in item coordinates: clipped by the window and
    // by every clipping ancestor (a scrolling viewport).
    QRectF visibleArea() const;
    // A text of many lines builds the glyphs of the lines in and near its visible part only, and
    // again when scrolling brings others into view.
    void choosePaintedLines();
    void watchAncestors();
    QList<QTextLayout::FormatRange> formatsFor(int length, const QColor* recolor) const;
    void positionLines(qreal boxWidth);
    int runAt(int offset) const;
    void setHoveredSpan(int span);
    // Makes, places and names the link items after a layout to `boxWidth`.
    void placeLinkItems(qreal boxWidth);
    void updateCursorShape();

    std::vector<TextRun> m_runs;
    std::vector<int> m_runStarts;
    QString m_text;
    QTextCharFormat m_baseFormat;
    std::vector<QTextCharFormat> m_runFormats;
    TextParagraph m_paragraph;
    QColor m_defaultColor;
    std::unique_ptr<QTextLayout> m_layout;    // the whole text
    std::unique_ptr<QTextLayout> m_cutLayout; // the text cut for its ellipsis
    bool m_prepared = false;                  // m_layout holds the current text and formats
    qreal m_brokenWidth = -1;                 // the line width and limit of m_layout's lines
    int m_brokenMaxLines = -1;
    std::optional<std::vector<int>> m_breaks; // breakPositions of a long text
    int m_paintFirst = 0;                     // lines whose glyphs are built
    int m_paintCount = -1;                    // -1: all
    QRectF m_paintedArea;                     // the part of the box those lines cover
    std::vector<QMetaObject::Connection> m_ancestorWatch;
    std::vector<QQuickItem*> m_watchedAncestors;
    int m_shownLength = 0; // characters of m_text shown (before the ellipsis)
    bool m_ellipsized = false;
    bool m_exceededLines = false;
    bool m_clipContent = false;
    bool m_paintedAsImage = false; // some run's paint needs a painter (gradient, outline)
    Fade m_fade = Fade::none;
    qreal m_fadeSize = 0;
    bool m_followsFonts = false;
    qreal m_lineWidth = 0;
    qreal m_lastLineBottom = 0;
    std::vector<TextSpanInput> m_spanInputs;
    // One item per tappable span, over the span's first line: a link to screen readers, whose
    // press taps the span.
    std::vector<QQuickItem*> m_linkItems;
    int m_hoveredSpan = -1;
    int m_pressedSpan = -1;
    bool m_selectable = false;
    QColor m_selectionColor{0x67, 0x50, 0xA4, 0x66};
    int m_selBase = -1;
    int m_selExtent = -1;
    bool m_dragging = false;
    bool m_moved = false;
    QString m_accessibleName;
    int m_accessibleRole = 0; // 0: static text
};

} // namespace zarn
