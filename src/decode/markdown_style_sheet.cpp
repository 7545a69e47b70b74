/*
 * Produces the markdown view's style sheet in two layers: defaults taken from the theme, then
 * overrides from a JSON object. The JSON step first builds the complete theme sheet and hands its
 * fields by reference to small read helpers, which write a field when their key yields a value and
 * otherwise leave the default standing. Overrides go to a local sheet, so an exception raised
 * midway discards it whole.
 */
#include "decode/markdown_style_sheet.h"

#include <string>

#include "decode/json_util.h"
#include "theme/theme.h"

namespace zarn {

using decode_detail::Json;

namespace {

// The blue swatch: its primary for links, shade 100 behind quotes (shade 900 in a dark theme,
// under its light text).
constexpr Color kBlue = 0xFF2196F3;
constexpr Color kBlue100 = 0xFFBBDEFB;
constexpr Color kBlue900 = 0xFF0D47A1;

// Replaces the whole style instead of merging into it. An "a_text_style" that gives just a size
// therefore loses the link's default blue, because the decoder is not shown the old field;
// properties to be kept must be repeated in the JSON.
void readStyle(const ColorScheme* colors, const Json& object, std::string_view key,
               TextStyle& field)
{
    const Json& value = decode_detail::member(object, key);
    if (value.is_null())
        return;
    if (auto style = textStyleFromJson(colors, value))
        field = *style;
}

void readInsets(const Json& object, std::string_view key, EdgeInsets& field)
{
    if (auto insets = edgeInsetsFromJson(decode_detail::member(object, key)))
        field = *insets;
}

// As with text styles, a decoration that is present replaces the default entirely: a
// "codeblock_decoration" with just a border drops the card colour and the corner radius taken from
// the theme.
void readDecoration(const ColorScheme* colors, const Json& object, std::string_view key,
                    const AssetLocation* pageArgs, BoxDecoration& field)
{
    if (auto decoration =
            boxDecorationFromJSON(colors, decode_detail::member(object, key), pageArgs))
        field = *decoration;
}

void readAlignment(const Json& object, std::string_view key, WrapAlignment& field)
{
    // The current value goes in as the parser's default, so the assignment can be made without
    // testing whether the key was there.
    field = parseWrapAlignment(jsonText(decode_detail::member(object, key)), field);
}

} // namespace

MarkdownStyleSheet markdownStyleSheetFromTheme(const Theme& theme)
{
    const TextTheme& type = theme.textTheme;
    MarkdownStyleSheet sheet;
    sheet.a.color = kBlue;
    sheet.p = type.bodyMedium;
    sheet.code = type.bodyMedium;
    // Set after the copy of the body style, which would overwrite it if the two lines were
    // swapped. The checkbox colour below depends on the same order.
    sheet.code.fontFamily = "monospace";
    // Index 0 is heading level 1, so level 3 takes titleLarge from index 2. The pointers refer
    // into the theme and are used up by the loop that follows, where the styles are copied.
    const TextStyle* headings[6] = {&type.headlineMedium, &type.headlineSmall, &type.titleLarge,
                                    &type.titleMedium,    &type.titleSmall,    &type.labelLarge};
    for (int i = 0; i < 6; ++i)
        sheet.h[i] = *headings[i];
    // Emphasis, strong and deleted text, like the table head below, set a single property on an
    // otherwise default style, unlike the entries that copy a complete theme style.
    sheet.em.fontStyle = FontStyle::italic;
    sheet.strong.fontWeight = 700;
    sheet.del.decoration = TextDecoration::lineThrough;
    sheet.blockquote = type.bodyMedium;
    sheet.img = type.bodyMedium;
    sheet.listBullet = type.bodyMedium;
    sheet.tableBody = type.bodyMedium;
    sheet.checkbox = type.bodyMedium;
    sheet.checkbox.color = theme.colorScheme.primary;
    sheet.tableHead.fontWeight = 600;
    // The background has to contrast with the quote's text, which comes from the theme's body
    // style and so is light when the theme is dark.
    sheet.blockquoteDecoration.color =
        theme.brightness == Brightness::dark ? kBlue900 : kBlue100;
    sheet.blockquoteDecoration.borderRadius = BorderRadius::circular(2.0);
    sheet.codeblockDecoration.color = theme.colors.card;
    sheet.codeblockDecoration.borderRadius = BorderRadius::circular(2.0);
    Border rule;
    // The rule is drawn as the top side of a box border; the other three sides keep their
    // defaults.
    rule.top = BorderSide{theme.colors.divider, 5.0, -1.0, BorderStyle::solid};
    sheet.horizontalRuleDecoration.border = rule;
    sheet.tableBorder = theme.colors.divider;
    return sheet;
}

std::optional<MarkdownStyleSheet> markdownStyleSheetFromJson(const Theme& theme, const Json& value,
                                                             const AssetLocation* pageArgs)
{
    // Null is answered before the object check, so it means no sheet at all, whereas an empty
    // object gives the unchanged theme sheet.
    if (value.is_null())
        return std::nullopt;
    decode_detail::expectObject(value, "markdown style sheet");
    const ColorScheme* colors = &theme.colorScheme;
    MarkdownStyleSheet sheet = markdownStyleSheetFromTheme(theme);
    readStyle(colors, value, "a_text_style", sheet.a);
    readStyle(colors, value, "p_text_style", sheet.p);
    readInsets(value, "p_padding", sheet.pPadding);
    readStyle(colors, value, "code_text_style", sheet.code);
    for (int i = 0; i < 6; ++i) {
        // Keys count from 1 and the arrays from 0: i = 2 builds "h3", so "h3_padding" lands in
        // hPadding[2].
        const std::string h = "h" + std::to_string(i + 1);
        readStyle(colors, value, h + "_text_style", sheet.h[i]);
        readInsets(value, h + "_padding", sheet.hPadding[i]);
        readAlignment(value, h + "_alignment", sheet.hAlign[i]);
    }
    readStyle(colors, value, "em_text_style", sheet.em);
    readStyle(colors, value, "strong_text_style", sheet.strong);
    readStyle(colors, value, "del_text_style", sheet.del);
    readStyle(colors, value, "blockquote_text_style", sheet.blockquote);
    readStyle(colors, value, "img_text_style", sheet.img);
    readStyle(colors, value, "list_bullet_text_style", sheet.listBullet);
    readStyle(colors, value, "table_body_text_style", sheet.tableBody);
    readStyle(colors, value, "checkbox_text_style", sheet.checkbox);
    // The field's present value is the fallback, which leaves 8.0 in place when the key is
    // missing.
    sheet.blockSpacing = decode_detail::doubleMember(value, "block_spacing", sheet.blockSpacing);
    sheet.listIndent = decode_detail::doubleMember(value, "list_indent", sheet.listIndent);
    readInsets(value, "list_bullet_padding", sheet.listBulletPadding);
    readStyle(colors, value, "table_head_text_style", sheet.tableHead);
    sheet.tableHeadAlign =
        *parseTextAlign(jsonText(decode_detail::member(value, "table_head_text_align")),
                        sheet.tableHeadAlign);
    readInsets(value, "table_padding", sheet.tablePadding);
    readInsets(value, "table_cells_padding", sheet.tableCellsPadding);
    readDecoration(colors, value, "table_cells_decoration", pageArgs, sheet.tableCellsDecoration);
    readInsets(value, "blockquote_padding", sheet.blockquotePadding);
    readDecoration(colors, value, "blockquote_decoration", pageArgs, sheet.blockquoteDecoration);
    readInsets(value, "codeblock_padding", sheet.codeblockPadding);
    readDecoration(colors, value, "codeblock_decoration", pageArgs, sheet.codeblockDecoration);
    readDecoration(colors, value, "horizontal_rule_decoration", pageArgs,
                   sheet.horizontalRuleDecoration);
    readAlignment(value, "blockquote_alignment", sheet.blockquoteAlign);
    readAlignment(value, "codeblock_alignment", sheet.codeblockAlign);
    readAlignment(value, "text_alignment", sheet.textAlign);
    readAlignment(value, "ordered_list_alignment", sheet.orderedListAlign);
    readAlignment(value, "unordered_list_alignment", sheet.unorderedListAlign);
    return sheet;
}

std::optional<MarkdownStyleSheet> parseMarkdownStyleSheet(const Control& control,
                                                          std::string_view attrName,
                                                          const Theme& theme,
                                                          const AssetLocation* pageArgs)
{
    auto json = attrJson(control, attrName);
    // A missing attribute and one holding JSON null both end as an absent sheet, leaving the
    // caller to pick its own.
    return json ? markdownStyleSheetFromJson(theme, *json, pageArgs) : std::nullopt;
}

} // namespace zarn
