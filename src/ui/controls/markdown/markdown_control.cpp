/*
 * Parses markdown into a tree of blocks and builds a tree of layout boxes from it. build() reads
 * the properties, parses again only if the text or the extensions changed, gathers the styles and
 * calls render(), which throws away the old boxes and makes new ones through blocks() and block();
 * quotes and lists call these again for their children. Boxes come from make(), which records them
 * in m_made for clear() to delete. Texts that can be selected or tapped go through watchText(),
 * which reports their events, and links are kept in one list that the text boxes index into.
 */
#include "ui/controls/markdown/markdown_control.h"

#include <algorithm>
#include <cmath>

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtGui/QAccessible>
#include <QtQuick/QQuickItem>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "services/links.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/images/image_box.h"
#include "ui/controls/images/image_control.h"
#include "ui/controls/layout/container_box.h"
#include "ui/controls/markdown/highlight_view.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/text/text_control.h"
#include "ui/controls/text/text_format.h"
#include "ui/host/layout_conversions.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/item_box.h"
#include "ui/layout/single_child_box.h"
#include "ui/look/accessibility.h"
#include "ui/paint/image_loader.h"

namespace zarn {

namespace {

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

// Quotes and code blocks: the content inside padding on a decoration.
void makeFrame(ContainerBox* frame, layout::RenderBox* content, const EdgeInsets& padding,
               const BoxDecoration& decoration)
{
    ContainerLook look;
    look.padding = toMargins(padding);
    look.decoration = decoration;
    frame->setLook(look);
    frame->setChild(content);
}

// The text alignment of a block aligned as a run of inline content would be.
TextAlign textAlignOf(WrapAlignment alignment)
{
    switch (alignment) {
    case WrapAlignment::start: return TextAlign::start;
    case WrapAlignment::end: return TextAlign::end;
    case WrapAlignment::center: return TextAlign::center;
    // Text has no counterpart for spreading pieces over a line, so the three spacing values become
    // justified text.
    case WrapAlignment::spaceBetween:
    case WrapAlignment::spaceAround:
    case WrapAlignment::spaceEvenly: return TextAlign::justify;
    }
    return TextAlign::start;
}

TextAlign cellAlignOf(const MarkdownBlock& cell, const MarkdownStyleSheet& sheet)
{
    switch (cell.align) {
    case MarkdownCellAlign::center: return TextAlign::center;
    case MarkdownCellAlign::right: return TextAlign::right;
    case MarkdownCellAlign::left: return TextAlign::left;
    // Means that the column sets no alignment of its own, so a header cell takes the sheet's and a
    // body cell the start.
    case MarkdownCellAlign::start: break;
    }
    return cell.kind == MarkdownBlock::Kind::tableHeaderCell ? sheet.tableHeadAlign
                                                             : TextAlign::start;
}

// The page address's scheme, host and port, without path, query or fragment.
std::string baseUriOf(const std::string& pageUri)
{
    const QUrl page(QString::fromStdString(pageUri));
    // An address without a scheme or a host has no base to resolve against, so the result is
    // empty.
    if (!page.isValid() || page.scheme().isEmpty() || page.host().isEmpty())
        return {};
    QUrl base;
    base.setScheme(page.scheme());
    base.setHost(page.host());
    // An address without a port gives -1, which setPort() takes as no port.
    base.setPort(page.port());
    return base.toString().toStdString();
}

// An image address may end in "#<width>x<height>" to give the image's size in logical pixels;
// the fragment is removed from the address.
struct SizedAddress {
    std::string address;
    std::optional<double> width, height;
};

SizedAddress sizedAddress(const std::string& address)
{
    // Both numbers are needed and must end the address: "pic.png#200x100.5" gives "pic.png", 200
    // and 100.5, while "pic.png#200" stays as it is, with no size.
    static const QRegularExpression size(QStringLiteral("#(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)$"));
    const QString text = QString::fromStdString(address);
    const QRegularExpressionMatch match = size.match(text);
    if (!match.hasMatch())
        return {address, std::nullopt, std::nullopt};
    return {text.left(match.capturedStart()).toStdString(), match.captured(1).toDouble(),
            match.captured(2).toDouble()};
}

} // namespace

// The body: the column of blocks, as tall as they are or as the room (shrinkWrap), and, where
// the room is wider than needed, as wide as its widest block or the room (fitContent).
class MarkdownControl::Body : public layout::SingleChildBox {
public:
    // The body lays the column out but does not delete it; ~MarkdownControl() does.
    explicit Body(layout::FlexBox* column) : m_column(column) { setChild(column); }

    // Blocks that take any width they are given (rules, tables) and so do not widen the body.
    std::vector<layout::RenderBox*> flexibleWidth;

    void setFit(bool shrinkWrap, bool fitContent)
    {
        m_column->setMainAxisSize(shrinkWrap ? layout::MainAxisSize::Min
                                             : layout::MainAxisSize::Max);
        if (fitContent != m_fitContent) {
            // Only a changed flag asks for a new layout here, since performLayout() reads it
            // directly.
            m_fitContent = fitContent;
            markNeedsLayout();
        }
    }

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override
    {
        layout::BoxConstraints column = constraints;
        // Measuring makes sense only where there is a choice of width. With equal limits the width
        // is already fixed, and with an unbounded maximum there is no room to fit into.
        if (m_fitContent && constraints.minW < constraints.maxW &&
            std::isfinite(constraints.maxW)) {
            // Each block at its own width (unbounded, so that nothing inside stretches); then
            // all of them as wide as the widest, within the room.
            qreal width = constraints.minW;
            // In a room of 600, blocks of 180 and 320 make the body 320 wide, and a block of 900
            // makes it 600. A fenced code block answers an unbounded width with a fixed large one,
            // so it normally fills the room.
            const layout::BoxConstraints free{0, layout::kInfinity, 0, layout::kInfinity};
            for (QQuickItem* item : m_column->childItems()) {
                layout::RenderBox* block = layout::RenderBox::fromItem(item);
                // The comparison is with the column's direct children, so a block must be listed
                // by its outermost box, padding frame included.
                if (block && std::find(flexibleWidth.begin(), flexibleWidth.end(), block) ==
                                 flexibleWidth.end())
                    width = std::max(width, block->layout(free).width());
                // The room is already full, so measuring the remaining blocks could not change the
                // result.
                if (width >= constraints.maxW)
                    break;
            }
            column.minW = column.maxW = std::min(width, constraints.maxW);
        }
        // Lays the measured blocks out a second time, now at the final width, which replaces the
        // sizes from the measuring pass.
        const QSizeF size = m_column->layout(column);
        m_column->setPosition({0, 0});
        return size;
    }

private:
    layout::FlexBox* m_column;
    bool m_fitContent = true;
};

struct MarkdownControl::Style {
    MarkdownStyleSheet sheet;
    // Fenced code and raw HTML take their look from this sheet; code inside a line of text takes
    // it from `sheet`.
    MarkdownStyleSheet codeSheet;
    MarkdownCodeTheme codeTheme;
    // The colours here are fallbacks that build() replaces where the theme's scheme has a value.
    Color text = 0xFF1D1B20;
    // Behind inline code whose style has no background.
    Color codeBackground = 0xFFE6E0E9;
    Color codeText = 0xFF49454F;
};

// The text style and alignment of the paragraphs of the blocks being made.
struct MarkdownControl::Scope {
    // Points into the Style being rendered, so a Scope must not outlive it. Nothing made from it
    // keeps the pointer: text() copies the style into its runs.
    const TextStyle* body;
    WrapAlignment align;
};

// The body is built from m_box, so m_box has to be declared before m_body in the class.
MarkdownControl::MarkdownControl(ControlHost& host)
    : ControlElement(host), m_box(new layout::FlexBox()), m_body(new Body(m_box))
{
    makeColumn(m_box, 8);
}

MarkdownControl::~MarkdownControl()
{
    m_pageArgs.reset();
    // The column lets go of the blocks before clear() deletes them, and the body lets go of the
    // column before that is deleted in turn.
    m_box->setChildren({});
    clear();
    m_body->setChild(nullptr);
    delete m_box;
    delete m_body;
}

layout::RenderBox* MarkdownControl::box() const { return m_body; }

void MarkdownControl::clear()
{
    // Made before the boxes inside them, boxes go before their content.
    for (QQuickItem* item : m_made)
        delete item;
    // The lists below hold pointers to the boxes just deleted, or data that belongs to them, so
    // they are emptied together. The column must have let go of its children before this is
    // called.
    m_made.clear();
    m_texts.clear();
    m_codeViews.clear();
    m_images.clear();
    m_errors.clear();
    m_links.clear();
}

// A box made here belongs to m_made and lives until the next clear(). Arguments are passed by
// value, so hand over pointers rather than large objects.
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
    // m_parsed makes the first build parse even when the value is empty and equals the initial
    // field. The boxes are made anew on every build, parsed again or not, because the styles may
    // have changed.
    if (!m_parsed || value != m_value || extensions != m_extensions) {
        m_value = value;
        m_extensions = extensions;
        m_document = parseMarkdown(m_value, m_extensions);
        m_parsed = true;
    }
    // Selecting is off when the control or a parent is disabled, whatever the property says.
    m_selectable = control.attrBool("selectable", false) && !context.parentDisabled &&
                   !control.isDisabled();
    m_autoFollowLinks = control.attrBool("autoFollowLinks", false);
    m_linkTarget = control.attrString("autoFollowLinksTarget").value_or("");
    m_softLineBreak = control.attrBool("softLineBreak", false);
    m_body->setFit(control.attrBool("shrinkWrap", true), control.attrBool("fitContent", true));
    QColor selection = toQColor(theme.colorScheme.primary.value_or(0xFF6750A4));
    selection.setAlphaF(0.4f);
    m_selectionColor = selection;

    const AssetLocation pageArgs = followPageArgs(m_pageArgs, services().store(), host());
    // Relative image paths resolve against the assets directory, else the page's base address.
    m_imageDir = AssetLocation{baseUriOf(pageArgs.pageUri), pageArgs.assetsDir};
    const ControlPtr errorChild = childInSlot(model, "error");
    m_errorChild = errorChild ? childBox(errorChild->id, childContext(model, context)) : nullptr;
    // The images are made anew below, so the error child is free again for the first one that
    // fails.
    m_errorChildTaken = false;
    Style style;
    // A sheet that the control does not set is replaced as a whole by the one derived from the
    // theme.
    style.sheet = parseMarkdownStyleSheet(control, "mdStyleSheet", theme, &pageArgs)
                      .value_or(markdownStyleSheetFromTheme(theme));
    style.codeSheet = parseMarkdownStyleSheet(control, "codeStyleSheet", theme, &pageArgs)
                          .value_or(markdownStyleSheetFromTheme(theme));
    style.codeTheme = parseMarkdownCodeTheme(control, &theme.colorScheme);
    const ColorScheme& scheme = theme.colorScheme;
    style.text = scheme.onSurface.value_or(style.text);
    style.codeBackground = scheme.surfaceContainerHighest.value_or(style.codeBackground);
    style.codeText = scheme.onSurfaceVariant.value_or(style.codeText);
    render(style);
}

void MarkdownControl::render(const Style& style)
{
    // The order matters: the column lets go of the old blocks, clear() deletes them, and only then
    // are new ones made and put in.
    m_box->setChildren({});
    clear();
    m_box->setSpacing(style.sheet.blockSpacing);
    const Scope scope{&style.sheet.p, style.sheet.textAlign};
    // Emptied before blocks() fills it again, as its pointers are to boxes that clear() has just
    // deleted.
    m_body->flexibleWidth.clear();
    m_box->setChildren(blocks(m_document.blocks, style, scope));
}

std::vector<layout::RenderBox*> MarkdownControl::blocks(const std::vector<MarkdownBlock>& list,
                                                        const Style& style, const Scope& scope)
{
    std::vector<layout::RenderBox*> out;
    for (const MarkdownBlock& item : list)
        if (layout::RenderBox* box = block(item, style, scope))
            out.push_back(box);
    return out;
}

layout::RenderBox* MarkdownControl::padded(layout::RenderBox* content, const EdgeInsets& padding)
{
    // Without padding the content is returned as it is, which saves a box for each such block.
    if (padding == EdgeInsets{})
        return content;
    auto* frame = make<ContainerBox>();
    makeFrame(frame, content, padding, BoxDecoration{});
    return frame;
}

layout::RenderBox* MarkdownControl::block(const MarkdownBlock& item, const Style& style,
                                          const Scope& scope)
{
    using Kind = MarkdownBlock::Kind;
    const MarkdownStyleSheet& sheet = style.sheet;
    switch (item.kind) {
    case Kind::paragraph:
        return padded(inlineBlock(item.inlines, *scope.body, textAlignOf(scope.align), style),
                      sheet.pPadding);
    case Kind::heading: {
        // The style arrays count from 0: level 2 uses entry 1. Levels outside 1 to 6 are pulled to
        // the nearest end, so the index stays in range.
        const int level = std::clamp(item.headingLevel, 1, 6) - 1;
        // Images can split a heading into several texts. Those that inlineBlock() registers from
        // this position on are the heading's own.
        const size_t first = m_texts.size();
        layout::RenderBox* heading =
            inlineBlock(item.inlines, sheet.h[level], textAlignOf(sheet.hAlign[level]), style);
        // Screen readers hear headings as headings, with their level.
        for (size_t i = first; i < m_texts.size(); ++i) {
            m_texts[i]->setAccessibleRole(QAccessible::Heading);
            if (QObject* properties = look::accessibleProperties(m_texts[i]))
                properties->setProperty("description", QStringLiteral("level %1").arg(level + 1));
        }
        return padded(heading, sheet.hPadding[level]);
    }
    case Kind::quote: {
        auto* quote = make<ContainerBox>();
        auto* column = make<layout::FlexBox>();
        makeColumn(column, sheet.blockSpacing);
        // Paragraphs inside the quote take the quote's style and alignment through this scope;
        // headings in it keep their own.
        const Scope inner{&sheet.blockquote, sheet.blockquoteAlign};
        std::vector<layout::RenderBox*> children;
        // The quote's own text comes first, then its child blocks.
        if (!item.inlines.empty())
            children.push_back(inlineBlock(item.inlines, sheet.blockquote,
                                           textAlignOf(sheet.blockquoteAlign), style));
        for (layout::RenderBox* child : blocks(item.children, style, inner))
            children.push_back(child);
        column->setChildren(children);
        makeFrame(quote, column, sheet.blockquotePadding, sheet.blockquoteDecoration);
        return quote;
    }
    case Kind::bulletList:
    case Kind::orderedList:
        return list(item, style, scope);
    case Kind::listItem:
        return nullptr; // inside lists only
    case Kind::rule: {
        auto* rule = make<ContainerBox>();
        ContainerLook look;
        const BoxDecoration& decoration = sheet.horizontalRuleDecoration;
        const Border border = decoration.border.value_or(Border{});
        // Borders of 2 above and 1 below give a height of 3; thinner ones still give 1, so the
        // rule takes up some room.
        look.height = std::max(1.0, border.top.width + border.bottom.width);
        look.decoration = decoration;
        rule->setLook(look);
        m_body->flexibleWidth.push_back(rule);
        return rule;
    }
    case Kind::code:
    case Kind::html:
        return codeBlock(item, style);
    case Kind::table: {
        layout::RenderBox* box = table(item, style);
        // table() may wrap its column in padding, so the box it returns is the one to list, not
        // the column inside.
        m_body->flexibleWidth.push_back(box);
        return box;
    }
    case Kind::tableRow:
    case Kind::tableHeaderCell:
    case Kind::tableCell:
        return nullptr; // inside tables only
    }
    return nullptr;
}

layout::RenderBox* MarkdownControl::codeBlock(const MarkdownBlock& item, const Style& style)
{
    const MarkdownStyleSheet& sheet = style.codeSheet;
    if (item.kind == MarkdownBlock::Kind::code) {
        auto* view = make<HighlightView>();
        HighlightViewSettings settings;
        settings.code = QString::fromStdString(item.code);
        settings.language = QString::fromStdString(item.language);
        settings.theme = style.codeTheme;
        settings.padding = sheet.codeblockPadding;
        settings.decoration = sheet.codeblockDecoration;
        settings.codeStyle = sheet.code;
        settings.selectable = m_selectable;
        settings.text = style.codeText;
        settings.background = style.codeBackground;
        // With a cached result this already shows the styled code; otherwise the view shows it
        // plain and restyles itself later.
        view->setSettings(std::move(settings));
        m_codeViews.push_back(view);
        // The view owns this text box and deletes it, so it joins m_texts but not m_made.
        watchText(view->textBox());
        return view;
    }
    // Raw HTML shows as it was written, in the code style.
    auto* frame = make<ContainerBox>();
    QString code = QString::fromStdString(item.code);
    code.replace(u'\n', kLineBreak);
    TextStyle codeStyle;
    codeStyle.color = style.codeText;
    // The sheet's code style goes over the theme's colour, so a colour set in the sheet wins.
    codeStyle = codeStyle.merge(sheet.code);
    auto* box = make<TextBox>();
    TextParagraph paragraph;
    paragraph.align = textAlignOf(sheet.codeblockAlign);
    box->setText(code, codeStyle, paragraph, toQColor(codeStyle.color.value_or(style.codeText)));
    watchText(box);
    makeFrame(frame, box, sheet.codeblockPadding, sheet.codeblockDecoration);
    return frame;
}

layout::RenderBox* MarkdownControl::inlineBlock(const std::vector<MarkdownInline>& inlines,
                                                const TextStyle& base, TextAlign align,
                                                const Style& style)
{
    const auto isImage = [](const MarkdownInline& piece) {
        return piece.kind == MarkdownInline::Kind::image;
    };
    // The usual case, empty content included: one text box and no column around it.
    if (std::none_of(inlines.begin(), inlines.end(), isImage))
        return text(inlines, base, align, style);
    // Images stand between the runs of text before and after them.
    std::vector<layout::RenderBox*> parts;
    std::vector<MarkdownInline> run;
    const auto flush = [&] {
        // A run of nothing but spaces, tabs and line breaks is dropped, as is an empty one, so an
        // image at the start or the end of a line does not get an empty text beside it.
        const bool blank = std::all_of(run.begin(), run.end(), [](const MarkdownInline& piece) {
            return piece.kind != MarkdownInline::Kind::text ||
                   piece.text.find_first_not_of(" \t") == std::string::npos;
        });
        if (!blank)
            parts.push_back(text(run, base, align, style));
        run.clear();
    };
    for (const MarkdownInline& piece : inlines) {
        if (!isImage(piece)) {
            run.push_back(piece);
            continue;
        }
        flush();
        parts.push_back(image(piece, style));
    }
    // The loop flushes only when it meets an image, so text after the last one is still waiting
    // here.
    flush();
    // A paragraph that is just one image needs no column.
    if (parts.size() == 1)
        return parts.front();
    auto* column = make<layout::FlexBox>();
    makeColumn(column, 4);
    // Replaces the stretching set by makeColumn(), so the parts keep their own widths.
    column->setCrossAxisAlignment(layout::CrossAxisAlignment::Start);
    column->setChildren(parts);
    return column;
}

layout::RenderBox* MarkdownControl::image(const MarkdownInline& piece, const Style& style)
{
    const SizedAddress sized = sizedAddress(piece.imageSource);
    const std::string& address = sized.address;
    paint::BuildImageArgs args;
    args.pageArgs = m_imageDir;
    // Base64 data is tested first and exactly one of the two sources is set. An address that is
    // neither becomes an error box, and so does one that the classification below rejects.
    if (isBase64ImageString(address))
        args.srcBase64 = address;
    else if (isUrlOrPath(address))
        args.src = address;
    else
        return errorElement("Invalid image URI: " + address);
    const ImageElementSource source = classifyImageSource(args.src, args.srcBase64, m_imageDir);
    if (source.kind == ImageElementKind::error)
        return errorElement(source.errorMessage);
    args.semanticsLabel = QString::fromStdString(piece.text);
    args.width = sized.width;
    args.height = sized.height;

    auto* box = make<ImageBox>();
    // Until the "error" child takes the place of the first image that fails, a failed image
    // shows its alternative text.
    auto* alt = make<TextBox>();
    // The emphasis style goes over the image style and wins where both set a value.
    const TextStyle altStyle = style.sheet.img.merge(style.sheet.em);
    alt->setText(QString::fromStdString(piece.text), altStyle, TextParagraph{},
                 toQColor(altStyle.color.value_or(style.text)));
    box->setErrorBox(alt);
    const std::string id = controlId();
    // Connected before the arguments are applied, so that a load failing at once is still noticed.
    // With the box as the context, the connection ends when the box is deleted.
    QObject::connect(box, &ImageBox::loadFailed, box, [this, box, address, id] {
        debugLog("Markdown ", id, " image failed: ", address);
        // One error child can stand in only one place, so the first failure takes it and later
        // ones keep their alternative text.
        if (m_errorChild && !m_errorChildTaken) {
            m_errorChildTaken = true;
            box->setErrorBox(m_errorChild);
        }
    });
    paint::applyImageArgs(*box->image(), args, paint::ImageLoader::instance(),
                          primaryDevicePixelRatio());
    box->setRequestedSize(args.width, args.height);
    look::setAccessible(box, QAccessible::Graphic, args.semanticsLabel);
    m_images.push_back(box);
    // At its own size at the start of the line, not stretched across the column.
    auto* place = make<ContainerBox>();
    ContainerLook look;
    look.alignment = layout::Alignment{-1, -1};
    place->setLook(look);
    place->setChild(box);
    return place;
}

layout::RenderBox* MarkdownControl::errorElement(const std::string& message)
{
    debugLog("Markdown ", controlId(), ": ", message);
    auto* box = make<layout::ItemBox>();
    box->setHeightForWidth(true);
    if (QQuickItem* visual = services().createVisual(QStringLiteral("ErrorBox"))) {
        // Makes the box the owner of the visual, so deleting the box deletes it too. If no visual
        // can be created, the empty box still holds the place and the message is still recorded.
        visual->setParent(box);
        visual->setProperty("message", QString::fromStdString(message));
        box->setItem(visual);
    }
    m_errors.push_back(message);
    return box;
}

TextBox* MarkdownControl::text(const std::vector<MarkdownInline>& inlines, const TextStyle& base,
                               TextAlign align, const Style& style)
{
    const MarkdownStyleSheet& sheet = style.sheet;
    auto* box = make<TextBox>();
    std::vector<TextRun> runs;
    std::vector<TextSpanInput> inputs;
    for (const MarkdownInline& piece : inlines) {
        TextRun run;
        run.style = base;
        // The marks are merged in a fixed order, so where two styles set the same value the later
        // one wins: code over strikethrough over strong over emphasis, and a link's style over all
        // of these.
        if (piece.marks & MarkdownMark::emphasis)
            run.style = run.style.merge(sheet.em);
        if (piece.marks & MarkdownMark::strong)
            run.style = run.style.merge(sheet.strong);
        if (piece.marks & MarkdownMark::strikethrough)
            run.style = run.style.merge(sheet.del);
        // Added to the decoration already there, so text that is both struck through and
        // underlined keeps both lines.
        if (piece.marks & MarkdownMark::underline)
            run.style.decoration = run.style.decoration.value_or(0) | TextDecoration::underline;
        if (piece.marks & MarkdownMark::code) {
            run.style = run.style.merge(sheet.code);
            // A background from the sheet, or from a mark merged earlier, is kept; the theme's is
            // used only where there is none.
            if (!run.style.backgroundColor)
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
            run.style = run.style.merge(sheet.img).merge(sheet.em);
            break;
        }
        if (piece.link) {
            run.style = run.style.merge(sheet.a);
            // The pieces of one link (words in other marks) are one span: one tap target and
            // one link for screen readers.
            const bool sameLink = !runs.empty() && runs.back().span >= 0 &&
                                  runs.back().span == int(inputs.size()) - 1 &&
                                  m_links.back() == *piece.link;
            if (!sameLink) {
                // Both lists grow by one together; the index arithmetic below depends on that.
                inputs.push_back({true, true, false, false});
                m_links.push_back(*piece.link);
            }
            run.span = int(inputs.size()) - 1;
        }
        runs.push_back(std::move(run));
    }
    // Span indexes count from this box's first link.
    const int firstLink = int(m_links.size()) - int(inputs.size());
    TextParagraph paragraph;
    paragraph.align = align;
    box->setContent(std::move(runs), paragraph, toQColor(base.color.value_or(style.text)));
    box->setSpanInputs(std::move(inputs));
    box->onSpanTap = [this, firstLink](int span) {
        // The target is looked up at the time of the tap. m_links still grows while later texts
        // are made, so a pointer to an entry could go stale where an index does not.
        const int index = firstLink + span;
        if (span >= 0 && index < int(m_links.size()))
            linkTapped(m_links[size_t(index)]);
    };
    watchText(box);
    return box;
}

void MarkdownControl::watchText(TextBox* box)
{
    box->setSelectable(m_selectable);
    if (m_selectable)
        box->setSelectionColor(m_selectionColor);
    // The handlers capture the control itself, which works because the text boxes are deleted in
    // clear() at the latest, before the control is gone.
    box->onSelectableTap = [this] {
        debugLog("Markdown ", controlId(), " text tapped");
        backend().triggerControlEvent(controlId(), "tap_text");
    };
    box->onSelectionChanged = [this, box](const TextSelectionChange& change) {
        debugLog("Markdown ", controlId(), " selection changed");
        // The text is read when the event happens, so it is the box's current content, and only
        // that of this one box, not of the whole document.
        backend().triggerControlEvent(controlId(), "selection_change",
                                      textSelectionEventData(box->fullText().toStdString(), change));
    };
    m_texts.push_back(box);
}

layout::RenderBox* MarkdownControl::list(const MarkdownBlock& list, const Style& style,
                                         const Scope& scope)
{
    const MarkdownStyleSheet& sheet = style.sheet;
    const bool ordered = list.kind == MarkdownBlock::Kind::orderedList;
    // The text style carries on from the surroundings, so a list in a quote keeps the quote's
    // style, while the alignment is the list's own.
    const Scope inner{scope.body, ordered ? sheet.orderedListAlign : sheet.unorderedListAlign};
    // Applies between the items and also between the blocks inside one item.
    const qreal spacing = list.tightList ? 2 : sheet.blockSpacing;
    auto* column = make<layout::FlexBox>();
    makeColumn(column, spacing);
    std::vector<layout::RenderBox*> rows;
    unsigned number = list.listStart;
    for (const MarkdownBlock& item : list.children) {
        if (item.kind != MarkdownBlock::Kind::listItem)
            continue;
        auto* row = make<layout::FlexBox>();
        row->setDirection(layout::Axis::Horizontal);
        row->setCrossAxisAlignment(layout::CrossAxisAlignment::Start);
        row->setMainAxisSize(layout::MainAxisSize::Max);
        // A task box takes precedence over the number, and the number over the bullet.
        const QString mark = item.taskChecked ? (*item.taskChecked ? QStringLiteral("\u2611")
                                                                   : QStringLiteral("\u2610"))
                             : ordered    ? QString::number(number) + u'.'
                                          : QStringLiteral("\u2022");
        // Task items count as well: from a start of 3, with a task as the second item, the marks
        // are "3.", a box and "5.".
        ++number;
        const TextStyle& markStyle = item.taskChecked ? sheet.checkbox : sheet.listBullet;
        auto* bullet = make<ContainerBox>();
        auto* bulletText = make<TextBox>();
        bulletText->setText(mark, markStyle, TextParagraph{},
                            toQColor(markStyle.color.value_or(style.text)));
        ContainerLook bulletLook;
        // The mark has a fixed width and the content takes the rest of the row, so the contents of
        // a list line up whatever the mark. A nested list sits inside that content and so moves in
        // by one more indent.
        bulletLook.width = sheet.listIndent;
        bulletLook.padding = toMargins(sheet.listBulletPadding);
        bullet->setLook(bulletLook);
        bullet->setChild(bulletText);
        auto* content = make<layout::FlexBox>();
        makeColumn(content, spacing);
        content->setFlex(1);
        std::vector<layout::RenderBox*> parts;
        if (!item.inlines.empty())
            parts.push_back(inlineBlock(item.inlines, *inner.body, textAlignOf(inner.align), style));
        for (layout::RenderBox* child : blocks(item.children, style, inner))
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
    const MarkdownStyleSheet& sheet = style.sheet;
    auto* column = make<layout::FlexBox>();
    makeColumn(column, 0);
    std::vector<layout::RenderBox*> rows;
    const BorderSide side{sheet.tableBorder, 1.0, -1.0, BorderStyle::solid};
    for (size_t r = 0; r < table.children.size(); ++r) {
        const MarkdownBlock& row = table.children[r];
        auto* line = make<layout::FlexBox>();
        line->setDirection(layout::Axis::Horizontal);
        // The cells of a row all become as tall as its tallest, so their bottom lines meet.
        line->setCrossAxisAlignment(layout::CrossAxisAlignment::Stretch);
        std::vector<layout::RenderBox*> cells;
        for (size_t c = 0; c < row.children.size(); ++c) {
            const MarkdownBlock& cell = row.children[c];
            const bool head = cell.kind == MarkdownBlock::Kind::tableHeaderCell;
            // The head style goes over the body style, so a header cell keeps whatever the head
            // style leaves open.
            const TextStyle cellStyle = head ? sheet.tableBody.merge(sheet.tableHead)
                                             : sheet.tableBody;
            layout::RenderBox* content =
                inlineBlock(cell.inlines, cellStyle, cellAlignOf(cell, sheet), style);
            // One line between cells: each cell draws its right and bottom sides, the first
            // row and column also the outer top and left.
            ContainerLook look;
            look.padding = toMargins(sheet.tableCellsPadding);
            BoxDecoration decoration = sheet.tableCellsDecoration;
            Border border;
            border.right = side;
            border.bottom = side;
            if (r == 0)
                border.top = side;
            if (c == 0)
                border.left = side;
            // Replaces a border from the sheet's cell decoration; the rest of that decoration
            // stays. In a table of two by two, the first cell draws four sides and the last only
            // its right and bottom.
            decoration.border = border;
            look.decoration = decoration;
            auto* frame = make<ContainerBox>();
            frame->setLook(look);
            frame->setChild(content);
            // Equal shares of the width: each row divides its room on its own, and the columns
            // line up because the rows have the same number of cells.
            frame->setFlex(1);
            cells.push_back(frame);
        }
        line->setChildren(cells);
        rows.push_back(line);
    }
    column->setChildren(rows);
    return padded(column, sheet.tablePadding);
}

void MarkdownControl::linkTapped(const std::string& target)
{
    debugLog("Markdown ", controlId(), " link tapped clicked");
    // Opening the link and reporting it are independent: the event goes out whether or not the
    // link is followed. An empty target is not opened, and its event carries no data.
    if (m_autoFollowLinks && !target.empty())
        openWebBrowser(target, m_linkTarget);
    backend().triggerControlEvent(controlId(), "tap_link",
                                  target.empty() ? std::nullopt : std::optional(target));
}

} // namespace zarn
