// Markdown text as the document the markdown view renders: each block and inline kind, the
// extension sets, and texts that must not break the parser or the client.
#include <gtest/gtest.h>

#include "decode/markdown.h"

using namespace zarn;

namespace {

using Kind = MarkdownBlock::Kind;

// The document as short text, one block per line: kind, details, then the inline runs.
std::string outline(const std::vector<MarkdownBlock>& blocks, int depth = 0)
{
    // The array is indexed by the number of the block's kind, so the names must stand in the order
    // in which Kind declares its values. A new kind needs its name at the matching place.
    static const char* const kNames[] = {
        "p", "h", "quote", "ul", "ol", "li", "hr", "code", "html", "table", "tr", "th", "td"};
    std::string out;
    for (const MarkdownBlock& block : blocks) {
        out += std::string(size_t(depth) * 2, ' ') + kNames[int(block.kind)];
        if (block.kind == Kind::heading)
            out += std::to_string(block.headingLevel);
        if (block.kind == Kind::orderedList)
            out += " from " + std::to_string(block.listStart);
        if ((block.kind == Kind::orderedList || block.kind == Kind::bulletList) && block.tightList)
            out += " tight";
        // The outer test asks whether the item is a task at all, the inner one whether it is
        // ticked. Ordinary list items have no value and print no box.
        if (block.taskChecked)
            out += *block.taskChecked ? " [x]" : " [ ]";
        // The bars show exactly where the code starts and ends, so a stray newline or space at
        // either end would make the comparison fail.
        if (block.kind == Kind::code)
            out += " " + block.language + (block.fenced ? " fenced" : "") + " |" + block.code + "|";
        if (block.kind == Kind::tableRow && block.header)
            out += " head";
        // The alignment is printed as its number. In the table case `:--` gives 1 and `--:` gives
        // 3, and the body cells repeat the alignment of their column.
        if (block.kind == Kind::tableHeaderCell || block.kind == Kind::tableCell)
            out += " align" + std::to_string(int(block.align));
        for (const MarkdownInline& run : block.inlines) {
            switch (run.kind) {
            case MarkdownInline::Kind::softBreak: out += " <soft>"; break;
            case MarkdownInline::Kind::hardBreak: out += " <br>"; break;
            case MarkdownInline::Kind::image:
                out += " <img " + run.imageSource + " '" + run.imageTitle + "' alt=" + run.text + ">";
                break;
            case MarkdownInline::Kind::text:
                out += " \"" + run.text + "\"";
                // The marks are printed as one number and left out when zero. The cases show 1 for
                // emphasis, 2 for strong, 4 for struck-through text and 8 for code.
                if (run.marks)
                    out += "#" + std::to_string(run.marks);
                break;
            }
            if (run.link)
                out += "->" + *run.link;
        }
        // The newline ends the block's own line before its children follow, two spaces deeper. A
        // block with both runs and children, such as a list item with a nested list, therefore
        // shows its text first.
        out += "\n" + outline(block.children, depth + 1);
    }
    return out;
}

TEST(Markdown, BlocksAndInlinesBecomeTheDocument)
{
    struct Case {
        const char* markdown;
        MarkdownExtensionSet extensions;
        const char* outline;
    };
    const auto none = MarkdownExtensionSet::none;
    const auto github = MarkdownExtensionSet::gitHubFlavored;
    const Case cases[] = {
        {"# Title\n\nSome *em* and **strong** `code`.\nNext line  \nbroken", none,
         "h1 \"Title\"\n"
         "p \"Some \" \"em\"#1 \" and \" \"strong\"#2 \" \" \"code\"#8 \".\" <soft> \"Next line\" "
         "<br> \"broken\"\n"},
        {"###### six\n\n---\n\n> quoted\n> > deeper", none,
         "h6 \"six\"\nhr\nquote\n  p \"quoted\"\n  quote\n    p \"deeper\"\n"},
        {"- a\n- b\n  1. one\n  2. two\n\n3) three\n\n4) four", none,
         "ul tight\n  li \"a\"\n  li \"b\"\n    ol from 1 tight\n      li \"one\"\n"
         "      li \"two\"\nol from 3\n  li\n    p \"three\"\n  li\n    p \"four\"\n"},
        {"```python\nif x:\n\tpass\n```\n\n    indented\n\n~~~\nunclosed", none,
         // md4c expands a leading tab to the next tab stop of 4.
         "code python fenced |if x:\n    pass|\ncode  |indented|\ncode  fenced |unclosed|\n"},
        {"[a *link*](https://x.org \"t\") and ![alt **text**](img.png \"Title\") &amp; &#169;",
         none,
         "p \"a \"->https://x.org \"link\"#1->https://x.org \" and \" <img img.png 'Title' "
         "alt=alt text> \" & \xc2\xa9\"\n"},
        {"~~gone~~ www.example.org", none, "p \"~~gone~~ www.example.org\"\n"},
        {"~~gone~~ www.example.org", github,
         "p \"gone\"#4 \" \" \"www.example.org\"->http://www.example.org\n"},
        {"- [x] done\n- [ ] open", github, "ul tight\n  li [x] \"done\"\n  li [ ] \"open\"\n"},
        {"| a | b |\n|:--|--:|\n| 1 | 2 |", github,
         "table\n  tr head\n    th align1 \"a\"\n    th align3 \"b\"\n  tr\n    td align1 \"1\"\n"
         "    td align3 \"2\"\n"},
        {"<div>raw</div>\n", none, "html\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outline(parseMarkdown(c.markdown, c.extensions).blocks), c.outline)
            << c.markdown;
}

TEST(Markdown, ExtensionSetsAreChosenByName)
{
    struct Case {
        // No value stands for an absent attribute, which must give the same set as an unknown
        // name.
        std::optional<std::string_view> text;
        MarkdownExtensionSet set;
    };
    // Case does not matter, but the whole name must match: `github` is only the start of two known
    // names and gives `none`.
    const Case cases[] = {
        {"commonMark", MarkdownExtensionSet::commonMark},
        {"GITHUBWEB", MarkdownExtensionSet::gitHubWeb},
        {"gitHubFlavored", MarkdownExtensionSet::gitHubFlavored},
        {"github", MarkdownExtensionSet::none},
        {std::nullopt, MarkdownExtensionSet::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseMarkdownExtensionSet(c.text), c.set) << c.text.value_or("absent");
    // The second argument is what an unknown name falls back to, in place of `none`.
    EXPECT_EQ(parseMarkdownExtensionSet("x", MarkdownExtensionSet::commonMark),
              MarkdownExtensionSet::commonMark);
}

// Depth of the deepest block.
int depthOf(const std::vector<MarkdownBlock>& blocks)
{
    // An empty list has depth 0, so a single block without children counts as 1.
    int deepest = 0;
    for (const MarkdownBlock& block : blocks)
        deepest = std::max(deepest, 1 + depthOf(block.children));
    return deepest;
}

TEST(Markdown, DeepNestingIsCutAndLargeTextsParse)
{
    // There are 5000 quote markers, one level each. The depth must equal the limit exactly, so
    // nesting is neither cut too early nor let past it.
    const std::string quotes = std::string(5000, '>') + " deep";
    const MarkdownDocument deep = parseMarkdown(quotes, MarkdownExtensionSet::none);
    EXPECT_EQ(depthOf(deep.blocks), kMaxMarkdownNesting);
    std::string lists;
    // Each item is indented two spaces more than the one before, which makes about 9 MB of text,
    // nearly all of it spaces. Only the upper bound is checked here.
    for (int i = 0; i < 3000; ++i)
        lists += std::string(size_t(i) * 2, ' ') + "- item\n";
    EXPECT_LE(depthOf(parseMarkdown(lists, MarkdownExtensionSet::none).blocks),
              kMaxMarkdownNesting);

    std::string large;
    // Each round adds 77 characters and three top-level blocks: heading, paragraph and code.
    // Passing 5 MiB takes about 68,000 rounds and gives some 204,000 blocks, well above the
    // 100,000 asked for below.
    while (large.size() < 5 * 1024 * 1024)
        large += "## Part\n\nText with *marks*, `code` and [links](https://x).\n\n```c\nint x;\n```\n\n";
    const MarkdownDocument document = parseMarkdown(large, MarkdownExtensionSet::gitHubFlavored);
    EXPECT_GT(document.blocks.size(), 100000u);
}

} // namespace
