#include "ui/controls/markdown/markdown_control.h"

#include <algorithm>

#include <QtQuick/QQuickItem>

#include "core/colors.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "services/links.h"
#include "ui/controls/layout/container_box.h"
#include "ui/controls/layout/divider_control.h"
#include "ui/controls/text/text_box.h"
#include "ui/layout/flex_box.h"

namespace zarn {

namespace {

// The blue of links (the blue swatch's primary).
constexpr Color kLinkColor = 0xFF2196F3;
constexpr qreal kBlockSpacing = 8;
constexpr qreal kListIndent = 24;

QColor toQColor(Color c)
{
    return QColor(colorRed(c), colorGreen(c), colorBlue(c), colorAlpha(c));
}

// Soft breaks join lines with a space unless they are to stay breaks; a hard break is a line
// separator in the text layout.
const QString kLineBreak = QString(QChar::LineSeparator);

// A column of blocks: as tall as they are, each as wide as the column.
void makeColumn(layout::FlexBox* column, qreal spacing)
{
    column->setDirection(layout::Axis::Vertical);
    column->setSpacing(spacing);
    column->setCrossAxisAlignment(layout::CrossAxisAlignment::Stretch);
    column->setMainAxisSize(layout::MainAxisSize::Min);
}

// Quotes and code blocks: 8 pixels around the content on a background with corners of 2.
void makeFrame(ContainerBox* frame, layout::RenderBox* content, Color background)
{
    ContainerLook look;
    look.padding = QMarginsF(8, 8, 8, 8);
    BoxDecoration decoration;
    decoration.color = background;
    decoration.borderRadius = BorderRadius::circular(2);
    look.decoration = decoration;
    frame->setLook(look);
    frame->setChild(content);
}

} // namespace

struct MarkdownControl::Style {
    const Theme* theme = nullptr;
    TextStyle paragraph;
    TextStyle headings[6];
    TextStyle code;
    Color text = 0xFF1D1B20;
    Color codeBackground = 0xFFE6E0E9;
    Color quoteBackground = 0xFFE6E0E9;
    Color divider = 0xFFCAC4D0;
    Color codeText = 0xFF49454F;
};

MarkdownControl::MarkdownControl(ControlHost& host)
    : ControlElement(host), m_box(new layout::FlexBox())
{
    makeColumn(m_box, kBlockSpacing);
}

MarkdownControl::~MarkdownControl()
{
    m_box->setChildren({});
    clear();
    delete m_box;
}

layout::RenderBox* MarkdownControl::box() const { return m_box; }

void MarkdownControl::clear()
{
    // Made before the boxes inside them, boxes go before their content.
    for (QQuickItem* item : m_made)
        delete item;
    m_made.clear();
    m_texts.clear();
    m_links.clear();
}

template <typename Box, typename... Args> Box* MarkdownControl::make(Args... args)
{
    auto* box = new Box(args...);
    m_made.push_back(box);
    return box;
}

void MarkdownControl::build(const ControlViewModel& model, const BuildContext& context)
{
    debugLog("Markdown build: ", controlId());
    const Control& control = *model.control;
    const Theme& theme = themeOf(context);
    const std::string value = control.attrString("value").value_or("");
    const MarkdownExtensionSet extensions =
        parseMarkdownExtensionSet(choiceText(control.findAttr("extensionSet")));
    if (!m_parsed || value != m_value || extensions != m_extensions) {
        m_value = value;
        m_extensions = extensions;
        m_document = parseMarkdown(m_value, m_extensions);
        m_parsed = true;
    }
    m_selectable = control.attrBool("selectable", false) && !context.parentDisabled &&
                   !control.isDisabled();
    m_autoFollowLinks = control.attrBool("autoFollowLinks", false);
    m_linkTarget = control.attrString("autoFollowLinksTarget").value_or("");
    m_softLineBreak = control.attrBool("softLineBreak", false);

    Style style;
    style.theme = &theme;
    const TextTheme& type = theme.textTheme;
    const ColorScheme& scheme = theme.colorScheme;
    style.text = scheme.onSurface.value_or(style.text);
    style.paragraph = type.bodyMedium;
    const TextStyle* headings[6] = {&type.headlineMedium, &type.headlineSmall, &type.titleLarge,
                                    &type.titleMedium,    &type.titleSmall,    &type.labelLarge};
    for (int i = 0; i < 6; ++i)
        style.headings[i] = *headings[i];
    style.code = type.bodyMedium;
    style.code.fontFamily = "monospace";
    style.codeBackground = scheme.surfaceContainerHighest.value_or(style.codeBackground);
    style.quoteBackground = style.codeBackground;
    style.divider = scheme.outlineVariant.value_or(style.divider);
    style.codeText = scheme.onSurfaceVariant.value_or(style.codeText);
    render(style);
}

void MarkdownControl::render(const Style& style)
{
    m_box->setChildren({});
    clear();
    m_box->setChildren(blocks(m_document.blocks, style));
}

std::vector<layout::RenderBox*> MarkdownControl::blocks(const std::vector<MarkdownBlock>& list,
                                                        const Style& style)
{
    std::vector<layout::RenderBox*> out;
    for (const MarkdownBlock& item : list)
        if (layout::RenderBox* box = block(item, style))
            out.push_back(box);
    return out;
}

layout::RenderBox* MarkdownControl::block(const MarkdownBlock& item, const Style& style)
{
    using Kind = MarkdownBlock::Kind;
    switch (item.kind) {
    case Kind::paragraph:
        return text(item.inlines, style.paragraph, style);
    case Kind::heading:
        return text(item.inlines, style.headings[std::clamp(item.headingLevel, 1, 6) - 1], style);
    case Kind::quote: {
        auto* quote = make<ContainerBox>();
        auto* column = make<layout::FlexBox>();
        makeColumn(column, kBlockSpacing);
        std::vector<layout::RenderBox*> children;
        if (!item.inlines.empty())
            children.push_back(text(item.inlines, style.paragraph, style));
        for (layout::RenderBox* child : blocks(item.children, style))
            children.push_back(child);
        column->setChildren(children);
        makeFrame(quote, column, style.quoteBackground);
        return quote;
    }
    case Kind::bulletList:
    case Kind::orderedList:
        return list(item, style);
    case Kind::listItem:
        return nullptr; // inside lists only
    case Kind::rule: {
        auto* rule = make<DividerBox>(layout::Axis::Horizontal);
        DividerBox::Look look;
        look.extent = 9;
        look.thickness = 1;
        look.color = toQColor(style.divider);
        rule->setLook(look);
        return rule;
    }
    case Kind::code:
    case Kind::html: {
        auto* frame = make<ContainerBox>();
        QString code = QString::fromStdString(item.code);
        code.replace(u'\t', QStringLiteral("        "));
        code.replace(u'\n', kLineBreak);
        TextStyle codeStyle = style.code;
        codeStyle.color = style.codeText;
        auto* box = make<TextBox>();
        TextParagraph paragraph;
        paragraph.softWrap = true;
        box->setText(code, codeStyle, paragraph, toQColor(style.codeText));
        box->setSelectable(m_selectable);
        m_texts.push_back(box);
        makeFrame(frame, box, style.codeBackground);
        return frame;
    }
    case Kind::table:
        return table(item, style);
    case Kind::tableRow:
    case Kind::tableHeaderCell:
    case Kind::tableCell:
        return nullptr; // inside tables only
    }
    return nullptr;
}

TextBox* MarkdownControl::text(const std::vector<MarkdownInline>& inlines, const TextStyle& base,
                               const Style& style)
{
    auto* box = make<TextBox>();
    std::vector<TextRun> runs;
    std::vector<TextSpanInput> inputs;
    for (const MarkdownInline& piece : inlines) {
        TextRun run;
        run.style = base;
        if (piece.marks & MarkdownMark::emphasis)
            run.style.fontStyle = FontStyle::italic;
        if (piece.marks & MarkdownMark::strong)
            run.style.fontWeight = 700;
        int decoration = run.style.decoration.value_or(0);
        if (piece.marks & MarkdownMark::strikethrough)
            decoration |= TextDecoration::lineThrough;
        if (piece.marks & MarkdownMark::underline)
            decoration |= TextDecoration::underline;
        if (decoration)
            run.style.decoration = decoration;
        if (piece.marks & MarkdownMark::code) {
            run.style.fontFamily = "monospace";
            run.style.backgroundColor = style.codeBackground;
        }
        switch (piece.kind) {
        case MarkdownInline::Kind::text: run.text = QString::fromStdString(piece.text); break;
        case MarkdownInline::Kind::softBreak:
            run.text = m_softLineBreak ? kLineBreak : QStringLiteral(" ");
            break;
        case MarkdownInline::Kind::hardBreak: run.text = kLineBreak; break;
        case MarkdownInline::Kind::image:
            // Images show their alternative text.
            run.text = QString::fromStdString(piece.text);
            run.style.fontStyle = FontStyle::italic;
            break;
        }
        if (piece.link) {
            run.style.color = kLinkColor;
            run.span = int(inputs.size());
            inputs.push_back({true, true, false, false});
            m_links.push_back(*piece.link);
        }
        runs.push_back(std::move(run));
    }
    // Span indexes count from this box's first link.
    const int firstLink = int(m_links.size()) - int(inputs.size());
    TextParagraph paragraph;
    box->setContent(std::move(runs), paragraph, toQColor(base.color.value_or(style.text)));
    box->setSpanInputs(std::move(inputs));
    box->onSpanTap = [this, firstLink](int span) {
        const int index = firstLink + span;
        if (span >= 0 && index < int(m_links.size()))
            linkTapped(m_links[size_t(index)]);
    };
    box->setSelectable(m_selectable);
    m_texts.push_back(box);
    return box;
}

layout::RenderBox* MarkdownControl::list(const MarkdownBlock& list, const Style& style)
{
    auto* column = make<layout::FlexBox>();
    makeColumn(column, list.tightList ? 2 : kBlockSpacing);
    std::vector<layout::RenderBox*> rows;
    unsigned number = list.listStart;
    for (const MarkdownBlock& item : list.children) {
        if (item.kind != MarkdownBlock::Kind::listItem)
            continue;
        auto* row = make<layout::FlexBox>();
        row->setDirection(layout::Axis::Horizontal);
        row->setCrossAxisAlignment(layout::CrossAxisAlignment::Start);
        row->setMainAxisSize(layout::MainAxisSize::Max);
        QString mark = item.taskChecked ? (*item.taskChecked ? QStringLiteral("\u2611")
                                                             : QStringLiteral("\u2610"))
                       : list.kind == MarkdownBlock::Kind::orderedList
                           ? QString::number(number) + u'.'
                           : QStringLiteral("\u2022");
        ++number;
        auto* bullet = make<ContainerBox>();
        auto* bulletText = make<TextBox>();
        bulletText->setText(mark, style.paragraph, TextParagraph{},
                            toQColor(style.paragraph.color.value_or(style.text)));
        ContainerLook bulletLook;
        bulletLook.width = kListIndent;
        bulletLook.padding = QMarginsF(0, 0, 4, 0);
        bullet->setLook(bulletLook);
        bullet->setChild(bulletText);
        auto* content = make<layout::FlexBox>();
        makeColumn(content, list.tightList ? 2 : kBlockSpacing);
        content->setFlex(1);
        std::vector<layout::RenderBox*> parts;
        if (!item.inlines.empty())
            parts.push_back(text(item.inlines, style.paragraph, style));
        for (layout::RenderBox* child : blocks(item.children, style))
            parts.push_back(child);
        content->setChildren(parts);
        row->setChildren({bullet, content});
        rows.push_back(row);
    }
    column->setChildren(rows);
    return column;
}

layout::RenderBox* MarkdownControl::table(const MarkdownBlock& table, const Style& style)
{
    auto* column = make<layout::FlexBox>();
    makeColumn(column, 0);
    std::vector<layout::RenderBox*> rows;
    for (const MarkdownBlock& row : table.children) {
        auto* line = make<layout::FlexBox>();
        line->setDirection(layout::Axis::Horizontal);
        line->setCrossAxisAlignment(layout::CrossAxisAlignment::Stretch);
        std::vector<layout::RenderBox*> cells;
        for (const MarkdownBlock& cell : row.children) {
            auto* frame = make<ContainerBox>();
            TextStyle cellStyle = style.paragraph;
            if (cell.kind == MarkdownBlock::Kind::tableHeaderCell)
                cellStyle.fontWeight = 600;
            TextBox* content = text(cell.inlines, cellStyle, style);
            TextParagraph paragraph;
            paragraph.align = cell.align == MarkdownCellAlign::center  ? TextAlign::center
                              : cell.align == MarkdownCellAlign::right ? TextAlign::right
                              : cell.align == MarkdownCellAlign::left  ? TextAlign::left
                              : cell.kind == MarkdownBlock::Kind::tableHeaderCell
                                  ? TextAlign::center
                                  : TextAlign::start;
            std::vector<TextRun> runs = content->runs();
            content->setContent(std::move(runs), paragraph,
                                toQColor(cellStyle.color.value_or(style.text)));
            ContainerLook look;
            look.padding = QMarginsF(16, 8, 16, 8);
            BoxDecoration decoration;
            const BorderSide side{style.divider, 1.0, -1.0, BorderStyle::solid};
            decoration.border = Border{side, side, side, side};
            look.decoration = decoration;
            frame->setLook(look);
            frame->setChild(content);
            frame->setFlex(1);
            cells.push_back(frame);
        }
        line->setChildren(cells);
        rows.push_back(line);
    }
    column->setChildren(rows);
    return column;
}

void MarkdownControl::linkTapped(const std::string& target)
{
    debugLog("Markdown ", controlId(), " link tapped clicked");
    if (m_autoFollowLinks && !target.empty())
        openWebBrowser(target, m_linkTarget);
    backend().triggerControlEvent(controlId(), "tap_link",
                                  target.empty() ? std::nullopt : std::optional(target));
}

} // namespace zarn
