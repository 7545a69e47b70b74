#pragma once
// Applies a decoded text style to a PlainText visual (a QML Text).

#include "decode/text_style.h"

class QQuickItem;

namespace zarn {

// Sets the font, colour, spacing, line height and decoration of `text` from `style`. Unset
// fields take the defaults: Roboto 14, black. Shadows, the background colour and
// the decoration colour, style and thickness are not shown by a plain Text.
void applyTextStyle(QQuickItem* text, const TextStyle& style);

} // namespace zarn
