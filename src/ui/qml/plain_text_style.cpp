/*
 * Turns a TextStyle into a font, colour and line height and sets them on a Qt Quick text item by
 * property name. Each call on a non-null item writes all four properties, with defaults for absent
 * values, so nothing from an earlier style lingers.
 */
#include "ui/qml/plain_text_style.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtQuick/QQuickItem>

#include "ui/controls/text/app_fonts.h"

namespace zarn {

namespace {

// Values of QQuickText::LineHeightMode.
constexpr int kProportionalHeight = 0;
constexpr int kFixedHeight = 1;

// Also replaces NaN and infinity, since NaN would pass through a later std::clamp unchanged.
double finiteOr(const std::optional<double>& value, double fallback)
{
    return value && std::isfinite(*value) ? *value : fallback;
}

} // namespace

void applyTextStyle(QQuickItem* text, const TextStyle& style)
{
    if (!text)
        return;
    ensureAppFonts();
    QFont font;
    font.setFamilies(fontFamiliesFor(
        style.fontFamily ? QString::fromStdString(*style.fontFamily) : QString()));
    // The font gets this size rounded to whole pixels, while the line height below uses it
    // unrounded.
    const double size = std::clamp(finiteOr(style.fontSize, 14.0), 1.0, 1000.0);
    font.setPixelSize(std::max(1, int(std::lround(size))));
    if (style.fontWeight)
        font.setWeight(QFont::Weight(std::clamp(*style.fontWeight, 100, 900)));
    font.setItalic(style.fontStyle == FontStyle::italic);
    if (style.letterSpacing && std::isfinite(*style.letterSpacing))
        font.setLetterSpacing(QFont::AbsoluteSpacing, *style.letterSpacing);
    if (style.wordSpacing && std::isfinite(*style.wordSpacing))
        font.setWordSpacing(*style.wordSpacing);
    // A set of bit flags, so several lines can be on together; absent means none.
    const int decoration = style.decoration.value_or(0);
    font.setUnderline(decoration & TextDecoration::underline);
    font.setOverline(decoration & TextDecoration::overline);
    font.setStrikeOut(decoration & TextDecoration::lineThrough);
    text->setProperty("font", font);
    text->setProperty("color", QColor::fromRgba(style.color.value_or(0xFF000000)));
    // The line height is a multiple of the font size, not of Qt's natural line height.
    const double height = finiteOr(style.height, 0.0);
    // A height of 1.5 at size 14 gives fixed lines of 21 pixels. Absent, zero, negative or
    // non-finite heights take the natural line height instead.
    if (height > 0) {
        text->setProperty("lineHeightMode", kFixedHeight);
        text->setProperty("lineHeight", std::min(height * size, 10000.0));
    } else {
        text->setProperty("lineHeightMode", kProportionalHeight);
        text->setProperty("lineHeight", 1.0);
    }
}

} // namespace zarn
