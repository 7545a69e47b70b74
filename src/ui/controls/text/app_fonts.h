#pragma once
// The fonts shipped inside the client: Roboto (the default family) and the icon fonts.

#include <QtCore/QString>

namespace zarn {

// Registers the embedded fonts with the text engine, once per process. Cheap after the first
// call; every text and icon item calls it before it lays out.
void ensureAppFonts();

// The family text uses when neither its style nor the theme names one.
inline QString defaultFontFamily() { return QStringLiteral("Roboto"); }

} // namespace zarn
