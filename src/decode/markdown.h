#pragma once
// Markdown text as a document of blocks and inline runs, parsed by md4c with the extensions of
// an extension set; the markdown view renders it. Qt-free, so that the parser's output can be
// checked and fuzzed on its own.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decode/named_choices.h"

namespace zarn {

enum class MarkdownExtensionSet { none, commonMark, gitHubWeb, gitHubFlavored };

// "commonmark", "githubweb" or "githubflavored" in any case; anything else gives `defaultValue`.
MarkdownExtensionSet parseMarkdownExtensionSet(ChoiceText text,
                                               MarkdownExtensionSet defaultValue =
                                                   MarkdownExtensionSet::none);

// Marks of an inline run; several combine.
namespace MarkdownMark {
inline constexpr int emphasis = 1;
inline constexpr int strong = 2;
inline constexpr int strikethrough = 4;
inline constexpr int code = 8;
inline constexpr int underline = 16;
} // namespace MarkdownMark

struct MarkdownInline {
    enum class Kind { text, softBreak, hardBreak, image };
    Kind kind = Kind::text;
    // The text; for an image its alternative text.
    std::string text;
    int marks = 0;
    // The target of the link the run is part of, when it is.
    std::optional<std::string> link;
    // Images only.
    std::string imageSource;
    std::string imageTitle;
    bool operator==(const MarkdownInline&) const = default;
};

enum class MarkdownCellAlign { start, left, center, right };

struct MarkdownBlock {
    enum class Kind {
        paragraph, heading, quote, bulletList, orderedList, listItem, rule, code, html,
        table, tableRow, tableHeaderCell, tableCell,
    };
    Kind kind = Kind::paragraph;
    int headingLevel = 0;         // 1 to 6
    unsigned listStart = 1;       // ordered lists
    bool tightList = false;       // lists: items without space between them
    std::optional<bool> taskChecked; // list items of a task list
    std::string language;         // fenced code: the first word of the fence's info text
    bool fenced = false;          // code: fenced rather than indented
    std::string code;             // code and raw HTML blocks: their text (code without its last
                                  // line break)
    MarkdownCellAlign align = MarkdownCellAlign::start; // table cells
    bool header = false;          // table rows of the head
    std::vector<MarkdownInline> inlines;
    std::vector<MarkdownBlock> children;
    bool operator==(const MarkdownBlock&) const = default;
};

struct MarkdownDocument {
    std::vector<MarkdownBlock> blocks;
    bool operator==(const MarkdownDocument&) const = default;
};

// Containers (quotes, lists, items, tables) nest at most this deep; the content of deeper ones
// joins the deepest kept container, so that no document makes the client recurse without end.
inline constexpr int kMaxMarkdownNesting = 48;

// Parses `text` with the extensions of `extensions`: none and CommonMark are plain CommonMark;
// the GitHub sets add tables, strikethrough, task lists and permissive autolinks. Never throws;
// a text md4c cannot parse gives an empty document.
MarkdownDocument parseMarkdown(std::string_view text, MarkdownExtensionSet extensions);

} // namespace zarn
