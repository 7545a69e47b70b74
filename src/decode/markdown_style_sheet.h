#pragma once
// The style sheet of the markdown view: text styles, paddings, decorations and alignments of each
// kind of block, derived from the theme and overridden by a JSON object.

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "decode/box_decoration.h"
#include "decode/edge_insets.h"
#include "decode/named_choices.h"
#include "decode/text_style.h"

namespace zarn {

class Control;
struct Theme;

struct MarkdownStyleSheet {
    TextStyle a;
    TextStyle p;
    EdgeInsets pPadding;
    TextStyle code;
    TextStyle h[6];
    EdgeInsets hPadding[6];
    TextStyle em;
    TextStyle strong;
    TextStyle del;
    TextStyle blockquote;
    TextStyle img;
    TextStyle listBullet;
    TextStyle tableBody;
    TextStyle checkbox;
    double blockSpacing = 8.0;
    double listIndent = 24.0;
    EdgeInsets listBulletPadding{0.0, 0.0, 4.0, 0.0};
    TextStyle tableHead;
    TextAlign tableHeadAlign = TextAlign::center;
    EdgeInsets tablePadding{0.0, 0.0, 0.0, 4.0};
    EdgeInsets tableCellsPadding{16.0, 8.0, 16.0, 8.0};
    BoxDecoration tableCellsDecoration;
    EdgeInsets blockquotePadding = EdgeInsets::all(8.0);
    BoxDecoration blockquoteDecoration;
    EdgeInsets codeblockPadding = EdgeInsets::all(8.0);
    BoxDecoration codeblockDecoration;
    BoxDecoration horizontalRuleDecoration;
    WrapAlignment blockquoteAlign = WrapAlignment::start;
    WrapAlignment codeblockAlign = WrapAlignment::start;
    WrapAlignment hAlign[6] = {WrapAlignment::start, WrapAlignment::start, WrapAlignment::start,
                               WrapAlignment::start, WrapAlignment::start, WrapAlignment::start};
    WrapAlignment textAlign = WrapAlignment::start;
    WrapAlignment orderedListAlign = WrapAlignment::start;
    WrapAlignment unorderedListAlign = WrapAlignment::start;
    // Width 1 around and between all table cells.
    Color tableBorder = 0xFF000000;
    bool operator==(const MarkdownStyleSheet&) const = default;
};

// The sheet derived from the theme: paragraphs, quotes, image captions, bullets and table bodies
// in the body-medium style, headings from headline-medium down to label-large, code in body-medium
// "monospace", links blue, quotes on the blue swatch's shade 100 (shade 900 in a dark theme, whose
// text is light) and code blocks on the card
// colour (corners of 2), rules a top border of 5 and table borders in the divider colour.
MarkdownStyleSheet markdownStyleSheetFromTheme(const Theme& theme);

// null gives absent; otherwise the theme's sheet with each key of the object that is present
// ("a_text_style", "p_padding", "h3_alignment", "table_cells_decoration", ...) overriding its
// field. Another JSON type, or a malformed member, raises DecodeError.
std::optional<MarkdownStyleSheet> markdownStyleSheetFromJson(const Theme& theme,
                                                             const nlohmann::ordered_json& value,
                                                             const AssetLocation* pageArgs);
std::optional<MarkdownStyleSheet> parseMarkdownStyleSheet(const Control& control,
                                                          std::string_view attrName,
                                                          const Theme& theme,
                                                          const AssetLocation* pageArgs);

} // namespace zarn
