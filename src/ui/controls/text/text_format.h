#pragma once
// Decoded text styles turned into the text engine's values.

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QTextCharFormat>

#include "decode/text_style.h"

namespace zarn {

// The font size of a style that sets none.
inline constexpr double kDefaultFontSize = 14.0;

// The font of `style`: its family (else the default family), size (else 14) times `textScale`,
// weight, italic, letter and word spacing and decorations.
QFont textFont(const TextStyle& style, double textScale = 1.0);

// The whole format of a run in `style`: the font, the colour (else `defaultColor`), the
// background colour and the decoration colour. A decoration style, thickness and the shadows are
// read from the style by the text item itself.
QTextCharFormat textCharFormat(const TextStyle& style, double textScale, const QColor& defaultColor);

inline QColor toQColor(Color argb) { return QColor::fromRgba(argb); }

} // namespace zarn
