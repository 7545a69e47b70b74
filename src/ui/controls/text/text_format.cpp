/*
 * Builds the Qt font and character format of a text run from a decoded TextStyle. textCharFormat()
 * takes its font from textFont() and then layers colours on top, so later steps override earlier
 * ones. Numbers that are absent or not finite are replaced or skipped, and sizes, weights and
 * spacings are clamped before Qt sees them.
 */
#include "ui/controls/text/text_format.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QPen>

#include "ui/controls/canvas/canvas_shape.h"
#include "ui/controls/text/app_fonts.h"

namespace zarn {

namespace {

double finiteOr(const std::optional<double>& value, double fallback)
{
    return value && std::isfinite(*value) ? *value : fallback;
}

} // namespace

QFont textFont(const TextStyle& style, double textScale)
{
    QFont font;
    font.setFamilies(fontFamiliesFor(
        style.fontFamily ? QString::fromStdString(*style.fontFamily) : QString()));
    // A scale that is zero, negative or not finite counts as 1. For example, the default 14 at
    // scale 1.3 gives 18.2, which is set as 18 pixels.
    const double size = std::clamp(finiteOr(style.fontSize, kDefaultFontSize) *
                                       (std::isfinite(textScale) && textScale > 0 ? textScale : 1.0),
                                   1.0, 2000.0);
    font.setPixelSize(std::max(1, int(std::lround(size))));
    // Qt's weights are the CSS ones, 100 to 900. The "wght" axis of a variable font cannot be set
    // through QFont in this Qt; the weight picks the nearest face instead.
    font.setWeight(QFont::Weight(std::clamp(style.fontWeight.value_or(400), 100, 900)));
    font.setItalic(style.fontStyle == FontStyle::italic);
    if (style.letterSpacing && std::isfinite(*style.letterSpacing))
        font.setLetterSpacing(QFont::AbsoluteSpacing, std::clamp(*style.letterSpacing, -100.0, 100.0));
    if (style.wordSpacing && std::isfinite(*style.wordSpacing))
        font.setWordSpacing(std::clamp(*style.wordSpacing, -100.0, 1000.0));
    // The decorations are bits of one number, so several can be on at once.
    const int decoration = style.decoration.value_or(0);
    font.setUnderline(decoration & TextDecoration::underline);
    font.setOverline(decoration & TextDecoration::overline);
    font.setStrikeOut(decoration & TextDecoration::lineThrough);
    return font;
}

QTextCharFormat textCharFormat(const TextStyle& style, double textScale, const QColor& defaultColor)
{
    QTextCharFormat format;
    // FontPropertiesAll also writes the properties the style leaves unset, so they take the font's
    // defaults.
    format.setFont(textFont(style, textScale), QTextCharFormat::FontPropertiesAll);
    format.setForeground(style.color ? toQColor(*style.color) : defaultColor);
    // The foreground paint replaces the plain colour set just above, so it has to come after it.
    if (const std::optional<Paint>& paint = style.foreground) {
        // A stroke outlines the glyphs and leaves them empty; a fill paints them.
        if (paint->style == PaintingStyle::stroke) {
            const double width = std::isfinite(paint->strokeWidth) ? paint->strokeWidth : 0.0;
            QPen pen(paintBrush(*paint), std::clamp(width, 0.0, 100.0));
            // A width of zero, or one that was negative or not finite, becomes a cosmetic pen,
            // which keeps its width at any scale.
            pen.setCosmetic(width <= 0.0);
            format.setTextOutline(pen);
            format.setForeground(Qt::transparent);
        } else {
            format.setForeground(paintBrush(*paint));
        }
    }
    if (style.backgroundColor)
        format.setBackground(toQColor(*style.backgroundColor));
    if (style.decorationColor)
        format.setUnderlineColor(toQColor(*style.decorationColor));
    return format;
}

} // namespace zarn
