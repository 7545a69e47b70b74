/*
 * Parses Markdown with md4c and builds a tree of blocks holding runs of inline text. parseMarkdown
 * sets up the callbacks and passes a Builder through them. Entering a block pushes it on a stack,
 * text goes to the block on top, and leaving a block moves it into its parent or, at the outermost
 * level, into the document. Open emphasis, links and images are tracked beside that stack and
 * stamped on each run as it is made. Enter and leave calls must stay paired, so whatever one side
 * ignores or counts, the other has to treat the same way.
 */
#include "decode/markdown.h"

#include <limits>

#include <md4c.h>

#include "core/conventions.h"

namespace zarn {

MarkdownExtensionSet parseMarkdownExtensionSet(ChoiceText text, MarkdownExtensionSet defaultValue)
{
    // The set none has no name here, so the text "none" gives defaultValue like other unmatched
    // text.
    static constexpr NamedValue<MarkdownExtensionSet> kSets[] = {
        {"commonmark", MarkdownExtensionSet::commonMark},
        {"githubweb", MarkdownExtensionSet::gitHubWeb},
        {"githubflavored", MarkdownExtensionSet::gitHubFlavored},
    };
    return matchName<MarkdownExtensionSet>(text, kSets).value_or(defaultValue);
}

namespace {

// Builds the document from md4c's callbacks with an explicit stack of open blocks.
class Builder {
public:
    explicit Builder(std::size_t documentSize) : m_maxPiece(documentSize) {}

    MarkdownDocument document;

    // The callbacks all return 0, because md4c stops parsing on any other value.
    int enterBlock(MD_BLOCKTYPE type, void* detail)
    {
        if (type == MD_BLOCK_DOC)
            return 0;
        // Head and body make no block of their own. They only set the flag that the following rows
        // copy into `header`, so rows become direct children of the table.
        if (type == MD_BLOCK_THEAD || type == MD_BLOCK_TBODY) {
            m_inHead = type == MD_BLOCK_THEAD;
            return 0;
        }
        // Limits the depth of the tree. Once one block is skipped, everything inside it is skipped
        // as well, which keeps the skipped blocks innermost and lets leaveBlock pair them by
        // count. Their text is not lost: text() adds it to the deepest block still open.
        if (m_skipped > 0 || int(m_open.size()) >= kMaxMarkdownNesting) {
            ++m_skipped;
            m_skippedTypes.push_back(type);
            return 0;
        }
        MarkdownBlock block;
        switch (type) {
        case MD_BLOCK_QUOTE: block.kind = MarkdownBlock::Kind::quote; break;
        case MD_BLOCK_UL:
            block.kind = MarkdownBlock::Kind::bulletList;
            block.tightList = static_cast<MD_BLOCK_UL_DETAIL*>(detail)->is_tight != 0;
            break;
        case MD_BLOCK_OL: {
            const auto* ol = static_cast<MD_BLOCK_OL_DETAIL*>(detail);
            block.kind = MarkdownBlock::Kind::orderedList;
            block.listStart = ol->start;
            block.tightList = ol->is_tight != 0;
            break;
        }
        case MD_BLOCK_LI: {
            const auto* li = static_cast<MD_BLOCK_LI_DETAIL*>(detail);
            block.kind = MarkdownBlock::Kind::listItem;
            // Only a task item sets this field: "[x]" or "[X]" stores true and "[ ]" stores false.
            // Any other item keeps the field's default.
            if (li->is_task)
                block.taskChecked = li->task_mark == 'x' || li->task_mark == 'X';
            break;
        }
        case MD_BLOCK_HR: block.kind = MarkdownBlock::Kind::rule; break;
        case MD_BLOCK_H:
            block.kind = MarkdownBlock::Kind::heading;
            block.headingLevel = int(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level);
            break;
        case MD_BLOCK_CODE: {
            const auto* code = static_cast<MD_BLOCK_CODE_DETAIL*>(detail);
            block.kind = MarkdownBlock::Kind::code;
            // md4c gives 0 as the fence character of an indented code block.
            block.fenced = code->fence_char != 0;
            // Copied, because md4c's detail data is only valid during the callback.
            block.language = attributeText(code->lang);
            break;
        }
        case MD_BLOCK_HTML: block.kind = MarkdownBlock::Kind::html; break;
        case MD_BLOCK_TABLE: block.kind = MarkdownBlock::Kind::table; break;
        case MD_BLOCK_TR:
            block.kind = MarkdownBlock::Kind::tableRow;
            block.header = m_inHead;
            break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD: {
            block.kind = type == MD_BLOCK_TH ? MarkdownBlock::Kind::tableHeaderCell
                                             : MarkdownBlock::Kind::tableCell;
            switch (static_cast<MD_BLOCK_TD_DETAIL*>(detail)->align) {
            case MD_ALIGN_LEFT: block.align = MarkdownCellAlign::left; break;
            case MD_ALIGN_CENTER: block.align = MarkdownCellAlign::center; break;
            case MD_ALIGN_RIGHT: block.align = MarkdownCellAlign::right; break;
            default: block.align = MarkdownCellAlign::start; break;
            }
            break;
        }
        // Only the plain paragraph is left at this point; the document and the two table sections
        // returned earlier.
        default: block.kind = MarkdownBlock::Kind::paragraph; break;
        }
        m_open.push_back(std::move(block));
        return 0;
    }

    int leaveBlock(MD_BLOCKTYPE type)
    {
        // These are the types enterBlock did not push or count. Handling them here would close
        // some other block.
        if (type == MD_BLOCK_DOC || type == MD_BLOCK_THEAD || type == MD_BLOCK_TBODY)
            return 0;
        // Skipped blocks are the innermost ones, so they are used up first. Two blocks beyond the
        // limit raise m_skipped to 2; the next two leave calls bring it back to 0, and the third
        // closes a real block.
        if (m_skipped > 0) {
            --m_skipped;
            m_skippedTypes.pop_back();
            return 0;
        }
        if (m_open.empty())
            return 0;
        // The block is taken off the stack before it is attached, so that back() then names its
        // parent. By now its own children have all been closed and attached, and the whole subtree
        // moves at once.
        MarkdownBlock block = std::move(m_open.back());
        m_open.pop_back();
        // md4c ends every line of code with a line break; the block's text does not end with one.
        if (block.kind == MarkdownBlock::Kind::code && block.code.ends_with('\n'))
            block.code.pop_back();
        (m_open.empty() ? document.blocks : m_open.back().children).push_back(std::move(block));
        return 0;
    }

    // Each span leaves exactly one trace, in m_marks, m_links or m_image, which leaveSpan removes
    // again by type.
    int enterSpan(MD_SPANTYPE type, void* detail)
    {
        switch (type) {
        case MD_SPAN_EM: m_marks.push_back(MarkdownMark::emphasis); break;
        case MD_SPAN_STRONG: m_marks.push_back(MarkdownMark::strong); break;
        case MD_SPAN_DEL: m_marks.push_back(MarkdownMark::strikethrough); break;
        case MD_SPAN_CODE: m_marks.push_back(MarkdownMark::code); break;
        case MD_SPAN_U: m_marks.push_back(MarkdownMark::underline); break;
        case MD_SPAN_A:
            m_links.push_back(attributeText(static_cast<MD_SPAN_A_DETAIL*>(detail)->href));
            break;
        case MD_SPAN_IMG: {
            // The counter goes up for nested images too, so that their leave calls balance, but
            // only the outermost image makes a run.
            if (m_image++ > 0)
                break; // an image in an image's alternative text adds its own text only
            const auto* image = static_cast<MD_SPAN_IMG_DETAIL*>(detail);
            MarkdownInline run = run_(MarkdownInline::Kind::image);
            run.imageSource = attributeText(image->src);
            run.imageTitle = attributeText(image->title);
            append(std::move(run));
            break;
        }
        // A span of another type pushes 0, which adds nothing to the marks but gives leaveSpan an
        // entry to pop. Without it, the enclosing mark would be popped instead.
        default: m_marks.push_back(0); break;
        }
        return 0;
    }

    int leaveSpan(MD_SPANTYPE type)
    {
        if (type == MD_SPAN_A) {
            if (!m_links.empty())
                m_links.pop_back();
        } else if (type == MD_SPAN_IMG) {
            if (m_image > 0)
                --m_image;
        } else if (!m_marks.empty()) {
            m_marks.pop_back();
        }
        return 0;
    }

    int text(MD_TEXTTYPE type, const MD_CHAR* data, MD_SIZE size)
    {
        MarkdownBlock* block = current();
        if (!block || size > m_maxPiece)
            return 0;
        const std::string_view piece(data, size);
        // Code and HTML are kept as written: no entities are decoded and no inline runs are made.
        if (block->kind == MarkdownBlock::Kind::code || block->kind == MarkdownBlock::Kind::html) {
            block->code += piece;
            return 0;
        }
        // enterSpan has just appended the image's run, and text inside the image is added to that
        // run instead of making new ones, so it stays last until the image closes.
        if (m_image > 0 && !block->inlines.empty() &&
            block->inlines.back().kind == MarkdownInline::Kind::image) {
            // The alternative text of the open image.
            block->inlines.back().text += type == MD_TEXT_NULLCHAR ? "\xef\xbf\xbd" : piece;
            return 0;
        }
        // md4c reports a NUL character as a type of its own; U+FFFD takes its place, as CommonMark
        // asks. Text of the remaining types, inline code among them, is added as it is, with the
        // marks telling it apart.
        switch (type) {
        case MD_TEXT_BR: append(run_(MarkdownInline::Kind::hardBreak)); break;
        case MD_TEXT_SOFTBR: append(run_(MarkdownInline::Kind::softBreak)); break;
        case MD_TEXT_NULLCHAR: appendText("\xef\xbf\xbd"); break;
        case MD_TEXT_ENTITY: appendText(decodeEntity(piece)); break;
        default: appendText(piece); break;
        }
        return 0;
    }

private:
    // No piece of the document is longer than the document: md4c (0.4.8) can report a text of
    // a wrapped-around length for some inputs, which is dropped rather than read.
    std::string attributeText(const MD_ATTRIBUTE& attribute) const
    {
        if (!attribute.text || attribute.size > m_maxPiece)
            return {};
        return std::string(attribute.text, attribute.size);
    }

    // The pointer goes into a vector, so it must not be kept across a push or pop of m_open. It is
    // null outside any block.
    MarkdownBlock* current() { return m_open.empty() ? nullptr : &m_open.back(); }

    // A run carries the union of all open marks, so strong inside emphasis gives both and the
    // nesting order is not recorded. Of the open links, the innermost counts.
    MarkdownInline run_(MarkdownInline::Kind kind) const
    {
        MarkdownInline run;
        run.kind = kind;
        for (const int mark : m_marks)
            run.marks |= mark;
        if (!m_links.empty())
            run.link = m_links.back();
        return run;
    }

    void append(MarkdownInline run)
    {
        if (MarkdownBlock* block = current())
            block->inlines.push_back(std::move(run));
    }

    // Text joins the last run when that has the same marks and link.
    void appendText(std::string_view piece)
    {
        MarkdownBlock* block = current();
        if (!block)
            return;
        // Without this joining, "a &amp; b" would end as three runs, because md4c reports the
        // entity separately; here it becomes the single run "a & b".
        MarkdownInline run = run_(MarkdownInline::Kind::text);
        if (!block->inlines.empty()) {
            MarkdownInline& last = block->inlines.back();
            if (last.kind == MarkdownInline::Kind::text && last.marks == run.marks &&
                last.link == run.link) {
                last.text += piece;
                return;
            }
        }
        run.text = std::string(piece);
        block->inlines.push_back(std::move(run));
    }

    // The character of an entity ("&amp;", "&#169;", "&#x1F600;"); named entities beyond the
    // common ones stay as written.
    static std::string decodeEntity(std::string_view entity)
    {
        static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
            {"&amp;", "&"},   {"&lt;", "<"},          {"&gt;", ">"},
            {"&quot;", "\""}, {"&apos;", "'"},        {"&nbsp;", "\xc2\xa0"},
            {"&copy;", "\xc2\xa9"}, {"&reg;", "\xc2\xae"}, {"&mdash;", "\xe2\x80\x94"},
            {"&ndash;", "\xe2\x80\x93"}, {"&hellip;", "\xe2\x80\xa6"},
        };
        for (const auto& [name, value] : kNamed)
            if (entity == name)
                return std::string(value);
        // The shortest numeric form is one digit, as in "&#1;", hence at least 4 characters. This
        // also makes the index and the lengths below valid.
        if (entity.size() < 4 || !entity.starts_with("&#") || !entity.ends_with(';'))
            return std::string(entity);
        const bool hex = entity[2] == 'x' || entity[2] == 'X';
        // Cuts off the prefix and the semicolon: "&#169;" has 6 characters and gives 3 digits from
        // position 2; "&#x1F600;" has 9 and gives 5 from position 3.
        const std::string_view digits = entity.substr(hex ? 3 : 2, entity.size() - (hex ? 4 : 3));
        unsigned long code = 0;
        for (const char c : digits) {
            const int digit = c >= '0' && c <= '9'                ? c - '0'
                              : hex && c >= 'a' && c <= 'f'        ? c - 'a' + 10
                              : hex && c >= 'A' && c <= 'F'        ? c - 'A' + 10
                                                                   : -1;
            // Testing the code before it is multiplied keeps it at most 0x10FFFF * 16 + 15, which
            // fits in 32 bits however many digits follow.
            if (digit < 0 || code > 0x10FFFF)
                return std::string(entity);
            code = code * (hex ? 16 : 10) + unsigned(digit);
        }
        // Zero, values past the Unicode range and the surrogates have no valid character to stand
        // for, so they become U+FFFD.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        // UTF-8 by hand, one to four bytes: the lead byte tells the length and each further byte
        // carries six bits. 0xA9 gives C2 A9, and 0x1F600 gives F0 9F 98 80.
        std::string out;
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
        return out;
    }

    // The path of open blocks, outermost first; back() is the block that receives text.
    std::vector<MarkdownBlock> m_open;
    std::vector<int> m_marks;
    std::vector<std::string> m_links;
    std::vector<MD_BLOCKTYPE> m_skippedTypes;
    int m_skipped = 0;
    // Depth of open images, not a flag, since images can nest in alternative text.
    int m_image = 0;
    bool m_inHead = false;
    std::size_t m_maxPiece;
};

unsigned parserFlags(MarkdownExtensionSet extensions)
{
    switch (extensions) {
    case MarkdownExtensionSet::gitHubWeb:
    case MarkdownExtensionSet::gitHubFlavored:
        // Both GitHub sets parse alike. This dialect turns on tables, task lists and
        // strikethrough, so those blocks and marks do not arise with the CommonMark flags.
        return MD_DIALECT_GITHUB;
    case MarkdownExtensionSet::none:
    case MarkdownExtensionSet::commonMark:
        break;
    }
    return MD_DIALECT_COMMONMARK;
}

} // namespace

MarkdownDocument parseMarkdown(std::string_view text, MarkdownExtensionSet extensions)
{
    Builder builder(text.size());
    MD_PARSER parser{};
    parser.abi_version = 0;
    parser.flags = parserFlags(extensions);
    // md4c takes C function pointers, so these lambdas capture nothing and get the builder back
    // through the user data pointer.
    parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
        return static_cast<Builder*>(self)->enterBlock(type, detail);
    };
    parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) {
        return static_cast<Builder*>(self)->leaveBlock(type);
    };
    parser.enter_span = [](MD_SPANTYPE type, void* detail, void* self) {
        return static_cast<Builder*>(self)->enterSpan(type, detail);
    };
    parser.leave_span = [](MD_SPANTYPE type, void*, void* self) {
        return static_cast<Builder*>(self)->leaveSpan(type);
    };
    parser.text = [](MD_TEXTTYPE type, const MD_CHAR* data, MD_SIZE size, void* self) {
        return static_cast<Builder*>(self)->text(type, data, size);
    };
    // The size is checked first, so that the cast to MD_SIZE cannot cut it short. If parsing
    // fails, the partly built document is dropped and an empty one returned.
    if (text.size() > std::numeric_limits<MD_SIZE>::max() ||
        md_parse(text.data(), MD_SIZE(text.size()), &parser, &builder) != 0)
        return {};
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // tree would be copied.
    return std::move(builder.document);
}

} // namespace zarn
