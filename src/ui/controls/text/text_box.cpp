/*
 * Turns runs of styled text into wrapped, aligned and painted lines, and handles hover, taps and
 * selection on them. setContent joins the runs into one string with a start offset and a format
 * for each run; offsets into that string are what selection, spans, shadows and hit tests share.
 * performLayout shapes and breaks the string, cuts it for an ellipsis if needed, then positions
 * the lines, which the queries, link items and painting read afterwards. updatePaintNode turns
 * those lines into glyph nodes, or into one image where glyph nodes cannot show the style or the
 * fade. Long texts take shortcuts: cheaper wrapping, less shaping, and glyphs for the lines near
 * the visible part alone.
 */
#include "ui/controls/text/text_box.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QClipboard>
#include <QtGui/QCursor>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QAccessible>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>
#include <QtQuick/private/qquicktextnode_p.h>

#include "ui/controls/text/app_fonts.h"
#include "ui/controls/text/text_format.h"
#include "ui/look/accessibility.h"
#include "ui/paint/gaussian_blur.h"

namespace zarn {

namespace {

// Width of a line that never wraps.
constexpr qreal kUnboundedLineWidth = 1.0e7;
// One character long: the format ranges added for the ellipsis have length 1, and the cut text is
// one character longer than m_shownLength.
constexpr QChar kEllipsis(0x2026);
// Texts from this many characters on are wrapped through wrapLine; lines this long are cut for
// the ellipsis by jumping to the point where they stop fitting.
constexpr int kLongText = 1024;
// Texts from this many characters on are shaped without the typographic refinements that Latin
// and similar scripts do not need (kerning, ligatures), which halves the cost of each layout;
// scripts that need shaping to be legible are still shaped.
constexpr int kHugeText = 65536;
// Texts of more lines than this build the glyphs of the lines near their visible part only.
constexpr int kManyLines = 256;

// The positions of `text` where a wrapped line may end, in increasing order: its line break
// opportunities and its white space.
std::vector<int> breakPositions(const QString& text)
{
    // Two ordered sources are merged into one ordered list, which the binary search in wrapLine
    // depends on. For "ab cd" the space gives 2, the break opportunity after it 3 and the end of
    // the text 5.
    std::vector<int> positions;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    int space = 0;
    // `space` moves forward across calls, so the text is scanned for white space once however many
    // boundaries there are.
    auto addSpacesBefore = [&](int end) {
        for (; space < end; ++space)
            if (text.at(space).isSpace())
                positions.push_back(space);
    };
    // The finder answers -1 once it is past the last boundary, which ends the loop.
    for (int p = finder.toNextBoundary(); p >= 0; p = finder.toNextBoundary()) {
        addSpacesBefore(p);
        if (positions.empty() || positions.back() != p)
            positions.push_back(p);
    }
    addSpacesBefore(int(text.size()));
    return positions;
}

// How many characters past the end of a line wrapped anywhere a break position still counts:
// wrapping anywhere measures each character with the one after it, the word mode whole words,
// so a word ending just past that line's end may still fit in the word mode.
constexpr int kBreakReach = 16;

// Lays out `line` at `width`, wrapping at word boundaries or, where a word does not fit, anywhere:
// the text engine's WrapAtWordBoundaryOrAnywhere. That mode takes in the whole word a line ends
// in before it breaks the word, so a word of n characters spread over many lines costs n for
// each of them. A line that holds no place to break comes out the same wrapping anywhere, which
// takes in only what fits: each line is laid out that way first, and again in the word mode
// when a break position (`breaks`, from breakPositions) lies within it or just past its end.
void wrapLine(QTextLayout& layout, QTextLine& line, QTextOption option,
              const std::vector<int>& breaks, qreal width)
{
    // Setting the width again on the same line lays that line out afresh, so the second pass below
    // replaces the result of the first. The option has to reach the layout before the width is
    // set, because setting the width is what fills the line.
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    line.setLineWidth(width);
    const int start = line.textStart();
    const auto next = std::lower_bound(breaks.begin(), breaks.end(), start);
    // A line that starts at 100 and took 40 characters is laid out again if the next break
    // position is 156 or less. With a break at 157 or none left, the first result stands.
    if (next != breaks.end() && *next <= start + line.textLength() + kBreakReach) {
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        line.setLineWidth(width);
    }
}

} // namespace

TextBox::TextBox(QQuickItem* parent) : RenderBox(parent)
{
    // Qt Quick calls updatePaintNode only for items that carry this flag.
    setFlag(ItemHasContents, true);
}

TextBox::~TextBox() = default;

void TextBox::setText(const QString& text, const TextStyle& style, const TextParagraph& paragraph,
                      const QColor& defaultColor)
{
    std::vector<TextRun> runs;
    // Span -1 means the run belongs to no span, so hit tests on it report none and no link item is
    // made for it.
    runs.push_back(TextRun{text, style, -1});
    setContent(std::move(runs), paragraph, defaultColor);
}

void TextBox::setDefaultColor(const QColor& color)
{
    // The colour is baked into the run formats, so a new one goes through setContent to rebuild
    // them. The runs are copied because setContent compares its argument with m_runs before
    // replacing them.
    if (color != m_defaultColor)
        setContent(std::vector<TextRun>(m_runs), m_paragraph, color);
}

void TextBox::setContent(std::vector<TextRun> runs, const TextParagraph& paragraph,
                         const QColor& defaultColor)
{
    // Setting equal content again costs no layout and leaves the selection alone.
    if (runs == m_runs && paragraph == m_paragraph && defaultColor == m_defaultColor)
        return;
    // Compares the texts run by run and ignores styles: a restyled text keeps its selection, while
    // new text drops it because the offsets would point into the old one. The same text split
    // differently, "ab" against "a" and "b", counts as changed.
    const bool textChanged = runs.size() != m_runs.size() ||
                             !std::equal(runs.begin(), runs.end(), m_runs.begin(),
                                         [](const TextRun& a, const TextRun& b) {
                                             return a.text == b.text;
                                         });
    m_runs = std::move(runs);
    m_paragraph = paragraph;
    m_defaultColor = defaultColor;
    m_text.clear();
    m_runStarts.clear();
    m_runFormats.clear();
    // m_runStarts and m_runFormats run parallel to m_runs and are indexed with it throughout. Runs
    // "Hello" and " world" start at 0 and 5. An empty run shares its start with the run after it.
    for (const TextRun& run : m_runs) {
        m_runStarts.push_back(int(m_text.size()));
        m_text += run.text;
        m_runFormats.push_back(runFormat(run));
    }
    // The scene graph's text node draws glyphs in one plain colour each: a gradient or an
    // outline needs the text painted into an image.
    m_paintedAsImage = std::any_of(m_runs.begin(), m_runs.end(), [](const TextRun& run) {
        const std::optional<Paint>& paint = run.style.foreground;
        return paint && (paint->gradient || paint->style == PaintingStyle::stroke);
    });
    // The format of the first run stands for the whole text where one font is needed: the layout's
    // default font, the size of a fade and the reference for line heights.
    m_baseFormat = m_runs.empty() ? textCharFormat(TextStyle{}, m_paragraph.textScale, defaultColor)
                                  : m_runFormats.front();
    if (textChanged && m_selBase >= 0) {
        m_selBase = m_selExtent = -1;
    }
    // A family of the page's own fonts may arrive after the first layout: lay out again then.
    if (!m_followsFonts) {
        // One connection serves the box for good: m_followsFonts stays set, and the handler reads
        // m_runs as they are when it is called. Having the box as context ends the connection when
        // the box is destroyed.
        for (const TextRun& run : m_runs) {
            if (run.style.fontFamily && QString::fromStdString(*run.style.fontFamily) != defaultFontFamily()) {
                m_followsFonts = true;
                connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, [this] {
                    m_runFormats.clear();
                    for (const TextRun& r : m_runs)
                        m_runFormats.push_back(runFormat(r));
                    if (!m_runFormats.empty())
                        m_baseFormat = m_runFormats.front();
                    contentChanged();
                });
                break;
            }
        }
    }
    contentChanged();
}

bool TextBox::drawsOwnDecoration(const TextStyle& style)
{
    // A plain solid line in the text's colour and default thickness is left to the font's own
    // flags. runFormat and addDecorations both ask this method, so a decoration is drawn by one of
    // the two and not twice.
    return style.decoration &&
           (style.decorationColor || style.decorationThickness ||
            (style.decorationStyle && *style.decorationStyle != TextDecorationStyle::solid));
}

QTextCharFormat TextBox::runFormat(const TextRun& run) const
{
    QTextCharFormat format = textCharFormat(run.style, m_paragraph.textScale, m_defaultColor);
    if (drawsOwnDecoration(run.style)) {
        // Coloured, thick or patterned lines are drawn by the box itself.
        format.setFontUnderline(false);
        format.setFontOverline(false);
        format.setFontStrikeOut(false);
    }
    return format;
}

void TextBox::addDecorations(QQuickTextNode* node) const
{
    // Each run is intersected with each painted line, since a run may span several lines and a
    // line may hold several runs.
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const TextStyle& style = m_runs[i].style;
        if (!drawsOwnDecoration(style))
            continue;
        // Thickness and line offsets come from the run's own font, so a small run on a line with
        // larger text gets a line that suits its size.
        const QFontMetricsF metrics(textFont(style, m_paragraph.textScale));
        const qreal thickness =
            std::clamp(metrics.lineWidth() * style.decorationThickness.value_or(1.0), 0.0, 100.0);
        // Written as a negation so that a NaN thickness is skipped as well. The dotted and dashed
        // patterns step by a multiple of the thickness and would never advance with zero.
        if (!(thickness > 0))
            continue;
        const QColor color = style.decorationColor ? toQColor(*style.decorationColor)
                                                   : m_runFormats[i].foreground().color();
        const TextDecorationStyle pattern = style.decorationStyle.value_or(TextDecorationStyle::solid);
        const int runStart = m_runStarts[i];
        // Stops at the last character kept, so the ellipsis carries no decoration of this kind.
        const int runEnd = std::min(m_shownLength, runStart + int(m_runs[i].text.size()));
        // A negative m_paintCount means that all lines are painted; otherwise the decorations
        // cover the same range of lines as the glyphs.
        const int lastLine = m_paintCount < 0
                                 ? shown()->lineCount()
                                 : std::min(shown()->lineCount(), m_paintFirst + m_paintCount);
        for (int l = m_paintFirst; l < lastLine; ++l) {
            const QTextLine line = shown()->lineAt(l);
            // The part of the run on this line: a run over 5 to 20 and a line over 10 to 30 share
            // 10 to 20. An empty overlap is skipped.
            const int a = std::max(runStart, line.textStart());
            const int b = std::min(runEnd, line.textStart() + line.textLength());
            if (b <= a)
                continue;
            // In right-to-left text the later offset may have the smaller x, which is why the
            // calls below order the two.
            const qreal x0 = line.cursorToX(a);
            const qreal x1 = line.cursorToX(b);
            // The underline, overline and strike-out are measured from the baseline, which runs of
            // different sizes on a line share.
            const qreal baselineY = line.y() + line.ascent();
            const int flags = *style.decoration;
            if (flags & TextDecoration::underline)
                addDecorationLine(node, std::min(x0, x1), std::max(x0, x1),
                                  baselineY + metrics.underlinePos(), thickness, pattern, color);
            if (flags & TextDecoration::overline)
                addDecorationLine(node, std::min(x0, x1), std::max(x0, x1),
                                  baselineY - metrics.ascent(), thickness, pattern, color);
            if (flags & TextDecoration::lineThrough)
                addDecorationLine(node, std::min(x0, x1), std::max(x0, x1),
                                  baselineY - metrics.strikeOutPos(), thickness, pattern, color);
        }
    }
}

void TextBox::addDecorationLine(QQuickTextNode* node, qreal x0, qreal x1, qreal y, qreal t,
                                TextDecorationStyle pattern, const QColor& color)
{
    // `y` is the centre of the line, or of the upper one of a double line, and `t` its thickness.
    switch (pattern) {
    case TextDecorationStyle::solid:
        node->addRectangleNode({x0, y - t / 2, x1 - x0, t}, color);
        break;
    case TextDecorationStyle::doubleLine:
        node->addRectangleNode({x0, y - t / 2, x1 - x0, t}, color);
        // Leaves a gap as thick as the lines: with y 10 and t 2 the first covers 9 to 11 and the
        // second 13 to 15.
        node->addRectangleNode({x0, y + t * 1.5, x1 - x0, t}, color);
        break;
    case TextDecorationStyle::dotted:
        // Dots and gaps are both t wide, and the last dot is shortened to end at x1. From 0 to 9
        // with t 2, dots start at 0, 4 and 8, the last one 1 wide.
        for (qreal x = x0; x < x1; x += 2 * t)
            node->addRectangleNode({x, y - t / 2, std::min(t, x1 - x), t}, color);
        break;
    case TextDecorationStyle::dashed:
        // Dashes of 4t with gaps of 2t, the last dash cut off at x1.
        for (qreal x = x0; x < x1; x += 6 * t)
            node->addRectangleNode({x, y - t / 2, std::min(4 * t, x1 - x), t}, color);
        break;
    case TextDecorationStyle::wavy: {
        // A sine wave of period 6t and amplitude t, one pixel column at a time.
        const qreal period = std::max<qreal>(6 * t, 4);
        // The period is kept to at least 4 so that even a thin line gets four columns per wave: a
        // thickness of 0.5 would otherwise give a period of 3.
        for (qreal x = x0; x < x1; x += 1) {
            const qreal dy = t * std::sin((x - x0) / period * 2 * M_PI);
            node->addRectangleNode({x, y + dy - t / 2, std::min<qreal>(1, x1 - x), t}, color);
        }
        break;
    }
    }
}

void TextBox::contentChanged()
{
    // Common end of each change to the text or its formats. Clearing m_prepared makes the next
    // performLayout shape the text again, and the cached break positions go because they belong to
    // the old string.
    m_prepared = false;
    m_breaks.reset();
    updateInputFlags();
    markNeedsLayout();
    update();
}

void TextBox::setSpanInputs(std::vector<TextSpanInput> inputs)
{
    if (inputs == m_spanInputs)
        return;
    m_spanInputs = std::move(inputs);
    // The hovered index may no longer exist in the new list. It is dropped here without an exit
    // callback, since the span it named is gone.
    if (m_hoveredSpan >= int(m_spanInputs.size()))
        m_hoveredSpan = -1;
    updateInputFlags();
    updateCursorShape();
}

void TextBox::setSelectable(bool selectable)
{
    if (selectable == m_selectable)
        return;
    m_selectable = selectable;
    // Offsets are kept at -1 while there is no selection; selectedText and updatePaintNode test
    // for that.
    if (!selectable)
        m_selBase = m_selExtent = -1;
    setActiveFocusOnTab(false);
    updateInputFlags();
    updateCursorShape();
    update();
}

void TextBox::setSelectionColor(const QColor& color)
{
    if (color == m_selectionColor)
        return;
    // The colour takes no part in layout, so a repaint is enough.
    m_selectionColor = color;
    update();
}

void TextBox::setAccessibleName(const QString& name)
{
    m_accessibleName = name;
    // A role of 0 stands for none set and falls back to static text. An empty name falls back to
    // the text itself, which is why performLayout calls this again with the stored name.
    look::setAccessible(this, m_accessibleRole ? m_accessibleRole : int(QAccessible::StaticText),
                        name.isEmpty() ? m_text : name);
}

void TextBox::setAccessibleRole(int role)
{
    m_accessibleRole = role;
    // The role is passed on together with the name, so the stored name is applied again.
    setAccessibleName(m_accessibleName);
}

void TextBox::updateInputFlags()
{
    // A selectable text needs hover and presses over its whole area, otherwise the spans decide. A
    // box that wants neither accepts neither, so the mouse reaches the items below it.
    bool hover = m_selectable, press = m_selectable;
    for (const TextSpanInput& input : m_spanInputs) {
        hover = hover || input.enter || input.exit || input.hand || input.tap;
        press = press || input.tap;
    }
    setAcceptHoverEvents(hover);
    setAcceptedMouseButtons(press ? Qt::LeftButton : Qt::NoButton);
}

QList<QTextLayout::FormatRange> TextBox::formatsFor(int length, const QColor* recolor) const
{
    // Ranges are cut at `length` and empty ones left out, so an index in the result need not match
    // the run's index; runShadows finds its run by start offset instead. Runs of 5 and 6
    // characters with length 8 give 0 to 5 and 5 to 8.
    QList<QTextLayout::FormatRange> formats;
    // One more than the runs, for the ellipsis range that callers append.
    formats.reserve(int(m_runs.size()) + 1);
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const int start = m_runStarts[i];
        const int end = std::min(length, start + int(m_runs[i].text.size()));
        if (end <= start)
            continue;
        QTextLayout::FormatRange range{start, end - start, m_runFormats[i]};
        // Replaces the colour in the copy held by the range; the run's stored format stays as it
        // is.
        if (recolor)
            range.format.setForeground(*recolor);
        formats.push_back(range);
    }
    return formats;
}

QTextOption TextBox::textOption() const
{
    QTextOption option;
    option.setWrapMode(m_paragraph.softWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                            : QTextOption::NoWrap);
    option.setTextDirection(m_paragraph.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Apart from justified text, lines are laid out at the absolute left whatever the direction,
    // and positionLines moves them to their side. Letting the engine align them too would shift
    // them twice.
    option.setAlignment(m_paragraph.align == TextAlign::justify ? Qt::AlignJustify
                                                                : Qt::AlignLeft | Qt::AlignAbsolute);
    option.setUseDesignMetrics(false);
    return option;
}

void TextBox::prepareLayout(QTextLayout& layout, const QString& text,
                            const QList<QTextLayout::FormatRange>& formats) const
{
    // The text engine breaks a line only at the line separator: a "\n" becomes one, which keeps
    // every offset.
    if (text.contains(u'\n'))
        layout.setText(QString(text).replace(u'\n', QChar::LineSeparator));
    else
        layout.setText(text);
    // Decided from the text passed in, so a long text cut down to a short one is shaped with its
    // refinements again.
    const bool huge = text.size() >= kHugeText;
    QFont font = m_baseFormat.font();
    if (huge)
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    layout.setFont(font);
    layout.setTextOption(textOption());
    // The ranges carry fonts of their own that override the layout's font, so the strategy has to
    // be set on each of them as well. A copy is changed because the caller's list is constant.
    if (huge) {
        QList<QTextLayout::FormatRange> plain = formats;
        for (QTextLayout::FormatRange& range : plain)
            range.format.setFontStyleStrategy(
                QFont::StyleStrategy(range.format.fontStyleStrategy() | QFont::PreferNoShaping));
        layout.setFormats(plain);
    } else {
        layout.setFormats(formats);
    }
    // Keeps the shaped glyphs after the lines are broken, so that performLayout can break the same
    // text at another width without shaping it again.
    layout.setCacheEnabled(true);
}

void TextBox::breakLines(QTextLayout& layout, qreal lineWidth, int maxLines,
                         const std::vector<int>* breaks) const
{
    // The layout must have been through prepareLayout. A `maxLines` of 0 sets no limit, and a null
    // `breaks` leaves the wrapping to the text engine.
    const QTextOption option = textOption();
    const bool longWrapped = m_paragraph.softWrap && breaks;
    layout.beginLayout();
    int count = 0;
    while (maxLines <= 0 || count < maxLines) {
        QTextLine line = layout.createLine();
        // An invalid line means that the text is used up.
        if (!line.isValid())
            break;
        if (longWrapped)
            wrapLine(layout, line, option, *breaks, lineWidth);
        else
            line.setLineWidth(lineWidth);
        ++count;
    }
    layout.endLayout();
    // wrapLine may have left the layout in its wrap-anywhere mode, so the paragraph's own option
    // is put back.
    layout.setTextOption(option);
}

void TextBox::buildLayout(QTextLayout& layout, const QString& text,
                          const QList<QTextLayout::FormatRange>& formats, qreal lineWidth,
                          int maxLines) const
{
    // For layouts that are built once and not broken again: the text cut for an ellipsis and the
    // shadows. The main layout calls the two steps separately to keep the shaped text and the
    // break positions between calls.
    prepareLayout(layout, text, formats);
    const bool longWrapped = m_paragraph.softWrap && text.size() >= kLongText;
    const std::vector<int> breaks = longWrapped ? breakPositions(text) : std::vector<int>{};
    breakLines(layout, lineWidth, maxLines, longWrapped ? &breaks : nullptr);
}

QSizeF TextBox::performLayout(const layout::BoxConstraints& constraints)
{
    ensureAppFonts();
    if (!m_layout)
        m_layout = std::make_unique<QTextLayout>();
    const bool bounded = constraints.hasBoundedWidth();
    const qreal available = bounded ? std::max<qreal>(0, constraints.maxW) : kUnboundedLineWidth;
    // Without soft wrap the line is laid out unbounded even when the box is bounded. Its natural
    // width can then exceed `available`, which is how the code below finds it too wide.
    m_lineWidth = m_paragraph.softWrap && bounded ? available : kUnboundedLineWidth;
    const int maxLines = std::max(0, m_paragraph.maxLines);

    // The whole text is broken into lines once per content, width and line limit: a box is often
    // laid out several times with the same width (measured, then placed).
    if (!m_prepared) {
        // Depends on the content alone, not on the constraints, so it is skipped when just the
        // width changes.
        prepareLayout(*m_layout, m_text, formatsFor(int(m_text.size()), nullptr));
        m_prepared = true;
        // No line width is negative, so -1 forces the lines to be broken below.
        m_brokenWidth = -1;
    }
    if (m_brokenWidth != m_lineWidth || m_brokenMaxLines != maxLines) {
        // Found when first needed and kept for later widths, since the positions depend on the
        // text and not on the width.
        if (m_paragraph.softWrap && m_text.size() >= kLongText && !m_breaks)
            m_breaks = breakPositions(m_text);
        breakLines(*m_layout, m_lineWidth, maxLines,
                   m_paragraph.softWrap && m_breaks ? &*m_breaks : nullptr);
        m_brokenWidth = m_lineWidth;
        m_brokenMaxLines = maxLines;
    }
    // What is shown is worked out on each call, even if the lines were not broken again: without
    // soft wrap m_lineWidth stays the same while the available width changes, and the ellipsis
    // follows the latter.
    m_cutLayout.reset();
    m_shownLength = int(m_text.size());
    m_ellipsized = false;
    m_exceededLines = false;
    if (m_layout->lineCount() > 0) {
        // Lines that stop before the end of the text were stopped by the line limit: if the last
        // line ends at 60 of 100 characters, 40 did not get a line.
        const QTextLine last = m_layout->lineAt(m_layout->lineCount() - 1);
        m_exceededLines = last.textStart() + last.textLength() < m_text.size();
    }

    // Ellipsis: the last line shown ends at the exact point where the text plus the ellipsis
    // still fits.
    const bool tooWide = bounded && m_layout->lineCount() > 0 &&
                         m_layout->lineAt(m_layout->lineCount() - 1).naturalTextWidth() > available;
    // Fade: a line too wide fades out at its end over the width of an ellipsis; more lines than
    // may show fade out at the bottom over half a line.
    m_fade = Fade::none;
    if (m_paragraph.overflow == TextOverflow::fade && m_layout->lineCount() > 0) {
        const QFontMetricsF metrics(m_baseFormat.font());
        // A line that is too wide takes precedence, so a text that is also short of lines fades at
        // the line's end and not at the bottom.
        if (tooWide) {
            m_fade = Fade::lineEnd;
            m_fadeSize = metrics.horizontalAdvance(kEllipsis);
        } else if (m_exceededLines) {
            m_fade = Fade::bottom;
            m_fadeSize = metrics.height() / 2;
        }
    }
    if (m_paragraph.overflow == TextOverflow::ellipsis && (m_exceededLines || tooWide) &&
        m_layout->lineCount() > 0) {
        const QTextLine last = m_layout->lineAt(m_layout->lineCount() - 1);
        const int start = last.textStart();
        int end = start + last.textLength();
        if (m_exceededLines) {
            // Drops the white space at the cut, so that "one two " ends as "one two…" without a
            // gap.
            while (end > start && m_text.at(end - 1).isSpace())
                --end;
        }
        // The ellipsis takes the font and format of the run that holds the last character
        // considered, and the room it needs is measured in that font.
        const int formatRun = runAt(std::max(0, end - 1));
        const QFont ellipsisFont =
            formatRun >= 0 ? m_runFormats[formatRun].font() : m_baseFormat.font();
        const qreal ellipsisWidth = QFontMetricsF(ellipsisFont).horizontalAdvance(kEllipsis);
        const qreal room = std::min(available, m_lineWidth) - ellipsisWidth;
        // Measured from the line's own x, because an earlier call may already have moved these
        // lines for alignment. The small tolerance keeps rounding from costing a character. With
        // 200 available and an ellipsis of 12, text up to 188 fits.
        auto fits = [&](int p) { return last.cursorToX(p) - last.x() <= room + 1e-6; };
        int pos = end;
        if (end - start >= kLongText && !fits(end)) {
            // Each step below measures the line from its start: on a long line, start next to
            // the point where it stops fitting.
            pos = std::clamp(last.xToCursor(last.x() + room, QTextLine::CursorBetweenCharacters),
                             start, end);
            // The jump lands on the cursor position nearest to the limit, which may be short of
            // it. This loop takes in what still fits, and the one after it steps back if the jump
            // went too far.
            while (pos < end) {
                const int after = m_layout->nextCursorPosition(pos);
                if (after <= pos || after > end || !fits(after))
                    break;
                pos = after;
            }
        }
        // Moves by cursor positions and not by single characters, so a surrogate pair or a
        // combined character is not split. It can go back as far as the start of the line, leaving
        // the ellipsis alone there.
        while (pos > start && !fits(pos))
            pos = m_layout->previousCursorPosition(pos);
        // From here on m_shownLength counts the characters of m_text that are kept, without the
        // ellipsis. offsetAt, spanAt, the decorations and the shadows use it as their limit.
        m_shownLength = pos;
        m_ellipsized = true;
        QString shown = m_text.left(pos);
        shown += kEllipsis;
        QList<QTextLayout::FormatRange> cut = formatsFor(pos, nullptr);
        const QTextCharFormat ellipsisFormat =
            formatRun >= 0 ? m_runFormats[formatRun] : m_baseFormat;
        // The ellipsis sits at offset `pos`, right after the last kept character.
        cut.push_back({int(pos), 1, ellipsisFormat});
        m_cutLayout = std::make_unique<QTextLayout>();
        // The whole cut text is laid out again at the same width and line limit, so the lines
        // above the cut break where they did before.
        buildLayout(*m_cutLayout, shown, cut, m_lineWidth, maxLines);
    }

    // Width: a block that wrapped takes the width it was given, lines that end only at their
    // "\n" the width of the longest.
    qreal natural = 0;
    bool wrapped = false;
    for (int i = 0; i < shown()->lineCount(); ++i) {
        natural = std::max(natural, shown()->lineAt(i).naturalTextWidth());
        // A line that begins after anything but "\n" was wrapped. In "ab\ncd" the second line
        // starts at 3 and the character before it is the "\n", so the text did not wrap. m_text is
        // asked because the layout holds separators in place of "\n".
        const int next = i + 1 < shown()->lineCount() ? shown()->lineAt(i + 1).textStart() : 0;
        wrapped = wrapped || (next > 0 && m_text.at(next - 1) != u'\n');
    }
    // Rounded up, so that the box is not narrower than its longest line by a fraction.
    const qreal width = constraints.constrainWidth(
        wrapped && bounded && m_paragraph.softWrap ? available : std::ceil(natural));
    // Has to come after the final width is known, as alignment depends on it, and before the
    // height is read, as it sets m_lastLineBottom.
    positionLines(width);
    // The lines have moved, so the range chosen earlier no longer holds; an empty area makes
    // choosePaintedLines choose again.
    m_paintedArea = QRectF();
    choosePaintedLines();
    const qreal height = m_lastLineBottom;
    const QSizeF size = constraints.constrain({width, std::ceil(height)});
    // Half a unit of slack keeps rounding from switching on the clip for text that fits.
    m_clipContent = m_paragraph.overflow != TextOverflow::visible &&
                    (natural > size.width() + 0.5 || height > size.height() + 0.5);
    setClip(m_clipContent);
    // Passes the current text on again as the fallback name. A box with neither a name nor text is
    // left alone.
    if (!m_accessibleName.isNull() || !m_text.isEmpty())
        setAccessibleName(m_accessibleName);
    // Needs the lines in their final positions and m_shownLength, both settled above.
    placeLinkItems(size.width());
    update();
    return size;
}

void TextBox::placeLinkItems(qreal boxWidth)
{
    // Link items are reused in order from one layout to the next: `used` counts those taken in
    // this pass, missing ones are created and the surplus is deleted at the end.
    std::size_t used = 0;
    for (int span = 0; span < int(m_spanInputs.size()); ++span) {
        if (!m_spanInputs[size_t(span)].tap)
            continue;
        // The span's text and where it starts and ends in the whole text.
        QString text;
        int start = -1, end = -1;
        for (std::size_t i = 0; i < m_runs.size(); ++i) {
            if (m_runs[i].span != span)
                continue;
            if (start < 0)
                start = m_runStarts[i];
            // A span may consist of several runs: its start comes from the first, its end from the
            // last, and the texts are joined.
            end = m_runStarts[i] + int(m_runs[i].text.size());
            text += m_runs[i].text;
        }
        // A span without runs, or one that starts behind the cut, has no place on screen and gets
        // no item.
        if (start < 0 || start >= m_shownLength)
            continue;
        if (used == m_linkItems.size()) {
            // The box is the item's parent; items no longer needed are deleted at the end of this
            // method.
            auto* item = new QQuickItem(this);
            const std::size_t index = used;
            look::setAccessiblePress(item, this, [this, index] {
                // The span of the link at `index` now.
                std::size_t seen = 0;
                for (int s = 0; s < int(m_spanInputs.size()); ++s)
                    if (m_spanInputs[size_t(s)].tap && seen++ == index && onSpanTap)
                        return onSpanTap(s);
            });
            m_linkItems.push_back(item);
        }
        QQuickItem* item = m_linkItems[used++];
        const QRectF from = cursorRect(start);
        const QRectF to = cursorRect(std::min(end, m_shownLength));
        // When the end lies on another line, the item covers the first line up to the box's right
        // edge. The 1 is added because qFuzzyCompare does not work for comparisons with zero,
        // which is where the first line often is.
        const qreal right = qFuzzyCompare(to.top() + 1, from.top() + 1) ? to.left() : boxWidth;
        item->setPosition(from.topLeft());
        // At least one unit wide, so the item stays non-empty even if the end lies left of the
        // start.
        item->setSize(QSizeF(std::max<qreal>(1, right - from.left()), from.height()));
        look::setAccessible(item, QAccessible::Link, text.simplified());
    }
    while (m_linkItems.size() > used) {
        delete m_linkItems.back();
        m_linkItems.pop_back();
    }
}

QRectF TextBox::visibleArea() const
{
    // Intersects in scene coordinates, where the box, the window and clipping ancestors can be
    // compared, and maps the result back. A box 5000 tall scrolled up by 1000 in a window 600 high
    // is visible from 1000 to 1600 of its own height.
    QRectF area = mapRectToScene(QRectF(0, 0, width(), height()));
    if (QQuickWindow* w = window())
        area &= QRectF(0, 0, w->width(), w->height());
    for (const QQuickItem* item = parentItem(); item; item = item->parentItem())
        if (item->clip())
            area &= item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // Callers test for an empty area, so a box out of sight gives a plain empty rectangle.
    return area.isEmpty() ? QRectF() : mapRectFromScene(area);
}

void TextBox::choosePaintedLines()
{
    const QTextLayout* layout = shown();
    const int count = layout ? layout->lineCount() : 0;
    // Short texts are painted whole. So are faded texts and those painted as an image, because the
    // image is drawn from the entire layout and takes no range of lines.
    if (count <= kManyLines || m_fade != Fade::none || m_paintedAsImage) {
        if (!m_ancestorWatch.empty()) {
            for (const QMetaObject::Connection& c : m_ancestorWatch)
                disconnect(c);
            m_ancestorWatch.clear();
            m_watchedAncestors.clear();
        }
        // Goes back to all lines, which a count of -1 stands for, and repaints only if a range was
        // in force.
        if (m_paintCount >= 0 || m_paintFirst != 0) {
            m_paintFirst = 0;
            m_paintCount = -1;
            update();
        }
        return;
    }
    // From now on a change of position or size along the parent chain calls this method again,
    // which is how scrolling reaches it.
    watchAncestors();
    const QRectF visible = visibleArea();
    // The range is kept while the visible part lies within the area last chosen, and also while
    // nothing is visible, so small scroll steps do no work.
    if (m_paintCount >= 0 && !m_paintedArea.isNull() &&
        (visible.isEmpty() ? true
                           : visible.top() >= m_paintedArea.top() &&
                                 visible.bottom() <= m_paintedArea.bottom()))
        return;
    // A screen's height of lines above and below, so that scrolling builds glyphs again only
    // every screen or so.
    const qreal reach = std::max<qreal>(visible.height(), 256);
    // With 1000 to 1600 visible, the area reaches from 400 to 2200. If nothing is visible, it
    // shrinks to nothing at the top and hardly any glyphs are built.
    const qreal top = visible.isEmpty() ? 0 : visible.top() - reach;
    const qreal bottom = visible.isEmpty() ? 0 : visible.bottom() + reach;
    int first = 0, last = 0;
    {
        int lo = 0, hi = count;
        while (lo < hi) { // the first line that ends below `top`
            const int mid = lo + (hi - lo) / 2;
            const QTextLine line = layout->lineAt(mid);
            if (line.y() + line.height() <= top)
                lo = mid + 1;
            else
                hi = mid;
        }
        first = lo;
        // The second search goes on from the first line found, so the range cannot have a negative
        // length.
        hi = count;
        while (lo < hi) { // the first line that starts below `bottom`
            const int mid = lo + (hi - lo) / 2;
            if (layout->lineAt(mid).y() < bottom)
                lo = mid + 1;
            else
                hi = mid;
        }
        last = lo;
    }
    m_paintFirst = first;
    m_paintCount = last - first;
    m_paintedArea = QRectF(0, top, width(), bottom - top);
    update();
}

void TextBox::watchAncestors()
{
    // The chain starts with the box itself and goes up to the root. An unchanged chain keeps its
    // connections, so calling this on each scroll step costs no more than the walk.
    std::vector<QQuickItem*> chain;
    for (QQuickItem* item = this; item; item = item->parentItem())
        chain.push_back(item);
    if (chain == m_watchedAncestors)
        return;
    // The old connections must go first, or an ancestor in both chains would report each change
    // twice.
    for (const QMetaObject::Connection& c : m_ancestorWatch)
        disconnect(c);
    m_ancestorWatch.clear();
    m_watchedAncestors = chain;
    // The box or any ancestor that moves or changes size may change what the window shows.
    auto moved = [this] { choosePaintedLines(); };
    for (QQuickItem* item : chain) {
        m_ancestorWatch.push_back(connect(item, &QQuickItem::xChanged, this, moved));
        m_ancestorWatch.push_back(connect(item, &QQuickItem::yChanged, this, moved));
        m_ancestorWatch.push_back(connect(item, &QQuickItem::widthChanged, this, moved));
        m_ancestorWatch.push_back(connect(item, &QQuickItem::heightChanged, this, moved));
        if (item == this)
            continue;
        // The stored pointers would dangle once an ancestor is gone, so the whole chain is
        // forgotten. The next choosePaintedLines finds it empty and builds it again.
        m_ancestorWatch.push_back(connect(item, &QObject::destroyed, this, [this] {
            for (const QMetaObject::Connection& c : m_ancestorWatch)
                disconnect(c);
            m_ancestorWatch.clear();
            m_watchedAncestors.clear();
        }));
    }
}

void TextBox::itemChange(ItemChange change, const ItemChangeData& value)
{
    RenderBox::itemChange(change, value);
    // Under a new parent or window the chain and the visible part are different. Forgetting both
    // makes choosePaintedLines start afresh; it also disconnects the old connections, itself or
    // through watchAncestors. A box that was not watching has nothing to renew.
    if ((change == ItemParentHasChanged || change == ItemSceneChange) && !m_watchedAncestors.empty()) {
        m_watchedAncestors.clear();
        m_paintedArea = QRectF();
        choosePaintedLines();
    }
}

void TextBox::positionLines(qreal boxWidth)
{
    const bool rtl = m_paragraph.rightToLeft;
    // 0 stands for no multiple; each line then takes its natural height.
    const double multiple = m_paragraph.lineHeight.value_or(0);
    const qreal baseSize = m_baseFormat.font().pixelSize();
    const QFontMetricsF baseMetrics(m_baseFormat.font());
    const qreal baseNatural = baseMetrics.ascent() + baseMetrics.descent();
    qreal y = 0;
    for (int i = 0; i < shown()->lineCount(); ++i) {
        QTextLine line = shown()->lineAt(i);
        const qreal ascent = line.ascent();
        const qreal natural = line.ascent() + line.descent();
        qreal pitch = natural;
        if (multiple > 0 && std::isfinite(multiple) && baseNatural > 0) {
            // The multiple applies to the largest font on the line.
            pitch = multiple * baseSize * std::max<qreal>(1.0, natural / baseNatural);
        }
        // The extra room is shared above and below in proportion to ascent and descent.
        const qreal top = natural > 0 ? y + ascent * (pitch / natural - 1.0) : y;
        qreal x = 0;
        // Negative when the line is wider than the box: a right-aligned line then sticks out on
        // the left and a centred one on both sides.
        const qreal free = boxWidth - line.naturalTextWidth();
        switch (m_paragraph.align) {
        case TextAlign::left: x = 0; break;
        case TextAlign::right: x = free; break;
        case TextAlign::center: x = free / 2; break;
        case TextAlign::justify: x = rtl ? free : 0; break;
        case TextAlign::start: x = rtl ? free : 0; break;
        case TextAlign::end: x = rtl ? 0 : free; break;
        }
        // In justified text the lines before the last are stretched over the full width and start
        // at the left edge. The last one is not, and keeps the side the text starts from.
        if (m_paragraph.align == TextAlign::justify && i + 1 < shown()->lineCount())
            x = 0;
        line.setPosition({x, top});
        y += pitch;
        // The height of the text is the sum of the pitches, not the lower edge of the last line's
        // glyphs, so it includes the room that a line height adds.
        if (i + 1 == shown()->lineCount())
            m_lastLineBottom = y;
    }
    if (shown()->lineCount() == 0)
        m_lastLineBottom = 0;
}

int TextBox::lineCount() const
{
    // Zero before the first layout.
    return shown() ? shown()->lineCount() : 0;
}

int TextBox::lineTextStart(int line) const
{
    if (!shown() || line < 0 || line >= shown()->lineCount())
        return 0;
    return shown()->lineAt(line).textStart();
}

std::optional<qreal> TextBox::baseline() const
{
    // Without lines the ascent of the base font serves instead; a box that was given no content
    // has no baseline.
    if (!shown() || shown()->lineCount() == 0) {
        if (m_runs.empty() && m_text.isEmpty())
            return std::nullopt;
        return QFontMetricsF(m_baseFormat.font()).ascent();
    }
    const QTextLine first = shown()->lineAt(0);
    // The line's y already includes the room that the line height adds above it.
    return first.y() + first.ascent();
}

QString TextBox::displayedText() const
{
    if (!m_ellipsized)
        return m_text.left(m_shownLength);
    return m_text.left(m_shownLength) + kEllipsis;
}

int TextBox::runAt(int offset) const
{
    // Finds the first run that starts after the offset and steps back one: with starts 0 and 5,
    // offset 4 is in run 0 and offset 5 in run 1. An offset past the end gives the last run, and
    // -1 is returned when there are no runs.
    if (m_runStarts.empty())
        return -1;
    auto it = std::upper_bound(m_runStarts.begin(), m_runStarts.end(), offset);
    int index = int(it - m_runStarts.begin()) - 1;
    // Skip empty runs that start at the same offset.
    while (index >= 0 && index + 1 < int(m_runs.size()) && m_runs[index].text.isEmpty())
        ++index;
    return index;
}

int TextBox::offsetAt(QPointF pos) const
{
    if (!shown() || shown()->lineCount() == 0)
        return 0;
    // A point above the text goes to the first line and one below it to the last, so a drag that
    // leaves the box still selects.
    int index = 0;
    for (int i = 0; i < shown()->lineCount(); ++i) {
        const QTextLine line = shown()->lineAt(i);
        index = i;
        if (pos.y() < line.y() + line.height())
            break;
    }
    const QTextLine line = shown()->lineAt(index);
    // Gives the gap between characters nearest to the point. A point on the ellipsis yields the
    // end of the text kept and not an offset behind it.
    return std::min(line.xToCursor(pos.x(), QTextLine::CursorBetweenCharacters), m_shownLength);
}

QRectF TextBox::cursorRect(int offset) const
{
    if (!shown() || shown()->lineCount() == 0)
        return {};
    // The rectangle has no width and is as high as the line. A position that no line holds, such
    // as one behind the cut, gives an empty rectangle.
    const QTextLine line = shown()->lineForTextPosition(std::clamp(offset, 0, int(m_text.size())));
    if (!line.isValid())
        return {};
    return {line.cursorToX(offset), line.y(), 0, line.height()};
}

int TextBox::spanAt(QPointF pos) const
{
    if (!shown())
        return -1;
    // Stricter than offsetAt: a point beside or between the lines hits no span, and the character
    // under the point counts, not the nearest gap.
    for (int i = 0; i < shown()->lineCount(); ++i) {
        const QTextLine line = shown()->lineAt(i);
        if (pos.y() < line.y() || pos.y() >= line.y() + line.height())
            continue;
        if (pos.x() < line.x() || pos.x() > line.x() + line.naturalTextWidth())
            return -1;
        const int offset = line.xToCursor(pos.x(), QTextLine::CursorOnCharacter);
        if (offset < line.textStart() || offset >= line.textStart() + line.textLength())
            return -1;
        // The ellipsis belongs to the run it ends.
        const int run = runAt(std::min(offset, std::max(0, m_shownLength - 1)));
        // Offsets on the ellipsis were reduced to the last character kept, so the ellipsis reacts
        // like the span it cuts off.
        return run >= 0 ? m_runs[run].span : -1;
    }
    return -1;
}

QString TextBox::selectedText() const
{
    if (m_selBase < 0 || m_selBase == m_selExtent)
        return {};
    // The base is where the selection began and may lie after the extent when it was dragged
    // backwards.
    const int start = std::min(m_selBase, m_selExtent);
    const int end = std::max(m_selBase, m_selExtent);
    // Taken from m_text, so it holds the original "\n" characters and, after selecting everything,
    // the part hidden behind the ellipsis too.
    return m_text.mid(start, end - start);
}

void TextBox::select(int base, int extent, const QString& cause)
{
    base = std::clamp(base, 0, int(m_text.size()));
    extent = std::clamp(extent, 0, int(m_text.size()));
    // Offsets are clamped first, so a request beyond the text that ends up at the current
    // selection causes no callback either.
    if (base == m_selBase && extent == m_selExtent)
        return;
    m_selBase = base;
    m_selExtent = extent;
    update();
    // Called after the new offsets are stored, so a handler that asks for the selected text gets
    // the new one.
    if (onSelectionChanged)
        onSelectionChanged(TextSelectionChange{base, extent, cause});
}

QSGNode* TextBox::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    // Returning null after deleting the node tells the scene graph that the item has nothing to
    // show.
    if (!shown() || shown()->lineCount() == 0) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<QQuickTextNode*>(old);
    if (!node)
        node = new QQuickTextNode(this);
    // The node is reused but its content is built anew each time, as text, shadows and decorations
    // may all have changed.
    node->deleteContent();

    if ((m_fade != Fade::none || m_paintedAsImage) && window()) {
        QRectF area;
        const QImage image = fadedImage(window()->effectiveDevicePixelRatio(), area);
        if (!image.isNull()) {
            QSGImageNode* faded = window()->createImageNode();
            faded->setTexture(window()->createTextureFromImage(image));
            // The node then deletes the texture along with itself.
            faded->setOwnsTexture(true);
            faded->setRect(area);
            node->appendChildNode(faded);
        }
        return node;
    }
    // Child nodes are drawn in order, so the shadows go in before the glyphs and the decorations
    // after them.
    addShadows(node);

    int selStart = -1, selEnd = -1;
    if (m_selectable && m_selBase >= 0 && m_selBase != m_selExtent) {
        selStart = std::min(m_selBase, m_selExtent);
        // The node takes the last selected character, not the position after it: base 7 and extent
        // 3 become 3 to 6. Both stay -1 when nothing is selected.
        selEnd = std::max(m_selBase, m_selExtent) - 1;
    }
    node->addTextLayout({0, 0}, shown(), m_defaultColor, QQuickText::Normal, QColor(),
                        QColor(), m_selectionColor, m_defaultColor, selStart, selEnd,
                        m_paintFirst, m_paintCount);
    addDecorations(node);
    return node;
}

namespace {

// `layout` painted into an image of `area` (item coordinates) at `dpr`, moved by `offset`, with
// `margin` device pixels of room on every side.
QImage paintLayout(const QTextLayout& layout, QRectF area, QPointF offset, qreal dpr, int margin)
{
    // The margin is in device pixels and is not scaled: an area of 100 by 20 at a ratio of 2 with
    // a margin of 6 gives 212 by 52.
    const QSize size(int(std::ceil(area.width() * dpr)) + 2 * margin,
                     int(std::ceil(area.height() * dpr)) + 2 * margin);
    // Callers have to check for a null image, which stands for an empty or too large area.
    if (size.isEmpty() || size.width() > 8192 || size.height() > 8192)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The order matters: the margin is applied in device pixels before scaling, and the area's
    // corner in item coordinates after it.
    painter.translate(margin, margin);
    painter.scale(dpr, dpr);
    painter.translate(-area.topLeft() + offset);
    layout.draw(&painter, QPointF(0, 0));
    return image;
}

// The area the glyphs of `layout` may cover: its lines, with room for overhanging glyphs.
QRectF glyphArea(const QTextLayout& layout)
{
    const QRectF bounds = layout.boundingRect();
    // A quarter of the font size on each side. The pixel size is -1 for a font sized in points,
    // and a fixed 4 is used then.
    const qreal room = std::ceil(layout.font().pixelSize() > 0 ? layout.font().pixelSize() / 4.0
                                                               : 4.0);
    return bounds.adjusted(-room, -room, room, room);
}

} // namespace

std::vector<TextBox::RunShadow> TextBox::runShadows() const
{
    std::vector<RunShadow> out;
    const QColor transparent(Qt::transparent);
    // The run of the last character kept, which is the one the ellipsis belongs to.
    const int lastRun = m_shownLength > 0 ? runAt(m_shownLength - 1) : -1;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        if (!m_runs[i].style.shadows || m_runs[i].style.shadows->empty())
            continue;
        const int start = m_runStarts[i];
        const int end = std::min(m_shownLength, start + int(m_runs[i].text.size()));
        const bool endsWithEllipsis = m_ellipsized && int(i) == lastRun;
        // A run without visible characters casts no shadow, unless the ellipsis stands for it.
        if (end <= start && !endsWithEllipsis)
            continue;
        // Each shadow gets a layout of the entire shown text in which the other runs are
        // transparent. Laying out the run alone would lose its place in the lines.
        for (const BoxShadow& shadow : *m_runs[i].style.shadows) {
            RunShadow item;
            item.color = toQColor(shadow.color);
            // Only this run's characters (and the ellipsis it ends with) in the shadow colour.
            QList<QTextLayout::FormatRange> formats = formatsFor(m_shownLength, &transparent);
            // formatsFor leaves out empty runs, so no second range starts at the same offset.
            for (QTextLayout::FormatRange& range : formats)
                if (range.start == start)
                    range.format.setForeground(item.color);
            QString shownText = m_text.left(m_shownLength);
            if (m_ellipsized) {
                shownText += kEllipsis;
                QTextCharFormat format = m_baseFormat;
                format.setForeground(endsWithEllipsis ? item.color : transparent);
                formats.push_back({m_shownLength, 1, format});
            }
            item.layout = std::make_unique<QTextLayout>();
            // Built with the width and line limit of the shown text, so that the lines break at
            // the same places.
            buildLayout(*item.layout, shownText, formats, m_lineWidth,
                        std::max(0, m_paragraph.maxLines));
            // A new layout has no line positions yet; copying them carries over alignment and line
            // height.
            for (int l = 0; l < item.layout->lineCount() && l < shown()->lineCount(); ++l)
                item.layout->lineAt(l).setPosition(shown()->lineAt(l).position());
            item.offset = QPointF(std::isfinite(shadow.offset.x) ? shadow.offset.x : 0,
                                  std::isfinite(shadow.offset.y) ? shadow.offset.y : 0);
            item.sigma = paint::convertRadiusToSigma(
                std::isfinite(shadow.blurRadius) ? std::max(0.0, shadow.blurRadius) : 0.0);
            out.push_back(std::move(item));
        }
    }
    return out;
}

namespace {

// A blurred shadow: its layout painted with room for the blur, blurred; `rect` is where the
// image goes in item coordinates.
QImage blurredShadow(const QTextLayout& layout, QPointF offset, double sigma, qreal dpr,
                     QRectF& rect)
{
    // The blur works on device pixels, so its sigma is scaled before the room for it is worked
    // out.
    const int margin = paint::blurExtent(sigma * dpr);
    const QRectF area = glyphArea(layout);
    QImage image = paintLayout(layout, area, QPointF(), dpr, margin);
    if (image.isNull())
        return image;
    paint::gaussianBlur(image, sigma * dpr, sigma * dpr);
    // The offset is applied to the rectangle and not to the painting, and the margin is converted
    // back to item units. An area at -4 with an offset of 2 and a margin of 6 pixels at a ratio of
    // 2 starts at -5.
    rect = QRectF(area.topLeft() + offset - QPointF(margin, margin) / dpr,
                  QSizeF(image.size()) / dpr);
    return image;
}

} // namespace

void TextBox::addShadows(QQuickTextNode* node) const
{
    for (const RunShadow& shadow : runShadows()) {
        // Without blur the shadow is made of ordinary glyph nodes in its colour. A blurred one
        // needs the window to create its texture.
        if (shadow.sigma <= 0 || !window()) {
            node->addTextLayout(shadow.offset, shadow.layout.get(), shadow.color);
            continue;
        }
        QRectF rect;
        const QImage image = blurredShadow(*shadow.layout, shadow.offset, shadow.sigma,
                                           window()->effectiveDevicePixelRatio(), rect);
        if (image.isNull())
            continue;
        QSGImageNode* blurred = window()->createImageNode();
        blurred->setTexture(window()->createTextureFromImage(image));
        blurred->setOwnsTexture(true);
        blurred->setRect(rect);
        node->appendChildNode(blurred);
    }
}

QImage TextBox::fadedImage(qreal dpr, QRectF& area) const
{
    // The image covers exactly the box, so whatever reaches beyond the box is cut off.
    area = QRectF(0, 0, width(), height());
    QImage image(QSize(int(std::ceil(area.width() * dpr)), int(std::ceil(area.height() * dpr))),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || image.width() > 8192 || image.height() > 8192)
        return {};
    image.fill(Qt::transparent);
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // the image is returned.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(dpr, dpr);
        for (const RunShadow& shadow : runShadows()) {
            if (shadow.sigma <= 0) {
                shadow.layout->draw(&painter, shadow.offset);
                continue;
            }
            QRectF rect;
            const QImage blurred =
                blurredShadow(*shadow.layout, shadow.offset, shadow.sigma, dpr, rect);
            if (!blurred.isNull())
                painter.drawImage(rect, blurred);
        }
        shown()->draw(&painter, QPointF(0, 0));
        // Skipped when the image is needed merely for a gradient or an outline.
        if (m_fade != Fade::none) {
            // Fade out: full at the start of the fade, transparent at the box's edge.
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QLinearGradient gradient;
            if (m_fade == Fade::lineEnd) {
                // In a box 200 wide with a fade of 12, the text fades from 188 to 200, or from 12
                // down to 0 in right-to-left text.
                const qreal edge = m_paragraph.rightToLeft ? 0 : width();
                const qreal start = m_paragraph.rightToLeft ? m_fadeSize : width() - m_fadeSize;
                gradient = QLinearGradient(QPointF(start, 0), QPointF(edge, 0));
            } else {
                gradient = QLinearGradient(QPointF(0, height() - m_fadeSize), QPointF(0, height()));
            }
            // The composition mode multiplies what is painted by the gradient's alpha, so its
            // white never shows. Ahead of the start the gradient keeps its first colour and leaves
            // the text at full strength.
            gradient.setColorAt(0, QColor(255, 255, 255, 255));
            gradient.setColorAt(1, QColor(255, 255, 255, 0));
            painter.fillRect(area, gradient);
        }
    }
    return image;
}

void TextBox::setHoveredSpan(int span)
{
    if (span == m_hoveredSpan)
        return;
    // The new index is stored before the callbacks run, and the old span's exit comes before the
    // new span's enter. -1 means no span, and indexes are checked because the inputs may have
    // changed since.
    const int previous = m_hoveredSpan;
    m_hoveredSpan = span;
    if (previous >= 0 && previous < int(m_spanInputs.size()) && m_spanInputs[previous].exit &&
        onSpanExit)
        onSpanExit(previous);
    if (span >= 0 && span < int(m_spanInputs.size()) && m_spanInputs[span].enter && onSpanEnter)
        onSpanEnter(span);
    updateCursorShape();
}

void TextBox::updateCursorShape()
{
    // A span that asks for the hand wins over the text cursor of selectable text.
    const bool hand = m_hoveredSpan >= 0 && m_hoveredSpan < int(m_spanInputs.size()) &&
                      m_spanInputs[m_hoveredSpan].hand;
    if (hand)
        setCursor(QCursor(Qt::PointingHandCursor));
    else if (m_selectable)
        setCursor(QCursor(Qt::IBeamCursor));
    else
        unsetCursor();
}

void TextBox::hoverEnterEvent(QHoverEvent* event)
{
    setHoveredSpan(spanAt(event->position()));
}

void TextBox::hoverMoveEvent(QHoverEvent* event)
{
    setHoveredSpan(spanAt(event->position()));
}

void TextBox::hoverLeaveEvent(QHoverEvent*)
{
    // Leaving the box also ends the hover of the span last under the mouse.
    setHoveredSpan(-1);
}

void TextBox::mousePressEvent(QMouseEvent* event)
{
    // Remembered until the release, which counts as a tap if it lands on the same span. Spans that
    // take no taps are not remembered.
    m_pressedSpan = spanAt(event->position());
    const bool spanTap = m_pressedSpan >= 0 && m_pressedSpan < int(m_spanInputs.size()) &&
                         m_spanInputs[m_pressedSpan].tap;
    if (!spanTap)
        m_pressedSpan = -1;
    if (!spanTap && !m_selectable) {
        // An ignored press goes on to the items below, and this box gets no move or release for
        // it.
        event->ignore();
        return;
    }
    m_moved = false;
    if (m_selectable) {
        forceActiveFocus(Qt::MouseFocusReason);
        m_dragging = true;
        const int offset = offsetAt(event->position());
        // Starts an empty selection at the press without a callback; a drag or the release reports
        // it.
        m_selBase = m_selExtent = offset;
        update();
    }
    event->accept();
}

void TextBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const int offset = offsetAt(event->position());
    // Movement within the same gap between characters is not a drag, so a slightly unsteady click
    // still counts as a tap.
    if (offset != m_selExtent) {
        m_moved = true;
        select(m_selBase, offset, QStringLiteral("drag"));
    }
}

void TextBox::mouseReleaseEvent(QMouseEvent* event)
{
    const int released = spanAt(event->position());
    // The press state is copied and cleared first, so callbacks that run below find the box idle.
    const int pressed = m_pressedSpan;
    m_pressedSpan = -1;
    const bool wasDragging = m_dragging;
    m_dragging = false;
    if (wasDragging && !m_moved) {
        const int offset = offsetAt(event->position());
        // The press already stored this offset, so select would see no change and skip its
        // callback; resetting the base makes it report the tap.
        m_selBase = -1;
        select(offset, offset, QStringLiteral("tap"));
        if (onSelectableTap)
            onSelectableTap();
    }
    // A press that turned into a drag selection does not tap the span, even if it ends on the same
    // one.
    if (pressed >= 0 && pressed == released && !m_moved && onSpanTap)
        onSpanTap(pressed);
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_selectable) {
        event->ignore();
        return;
    }
    const int offset = offsetAt(event->position());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, m_text);
    finder.setPosition(offset);
    // At the start of a word the offset itself is taken, as stepping back would select the space
    // before it. In "one two" offset 5 lies inside the second word and gives 4 to 7, and offset 4
    // gives the same.
    int start = finder.isAtBoundary() && (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                    ? offset
                    : finder.toPreviousBoundary();
    // Looking for the start may have moved the finder, so it is set back before the end is
    // searched.
    finder.setPosition(offset);
    int end = finder.toNextBoundary();
    // The finder answers -1 when there is no boundary on that side; the end of the text on that
    // side is used then.
    if (start < 0)
        start = 0;
    if (end < 0)
        end = int(m_text.size());
    m_dragging = false;
    // Marks the click as handled: the release that follows would otherwise tap the span, and with
    // m_dragging cleared it does not collapse the new selection either.
    m_moved = true;
    select(start, end, QStringLiteral("doubleTap"));
}

void TextBox::mouseUngrabEvent()
{
    // Another item has taken over the mouse and no release will come, so a drag or tap in progress
    // is given up.
    m_dragging = false;
    m_pressedSpan = -1;
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    if (!m_selectable) {
        // Keys not used here are ignored so that they reach the parent items.
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        select(0, int(m_text.size()), QStringLiteral("keyboard"));
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        const QString text = selectedText();
        // Copying without a selection leaves the clipboard as it is.
        if (!text.isEmpty())
            QGuiApplication::clipboard()->setText(text);
        return;
    }
    event->ignore();
}

} // namespace zarn
