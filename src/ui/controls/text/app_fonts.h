#pragma once
// The fonts shipped inside the client: Roboto (the default family) and the icon fonts.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace zarn {

// Registers the embedded fonts with the text engine, once per process. Cheap after the first
// call; every text and icon item calls it before it lays out.
void ensureAppFonts();

// Registers the fonts and lays out and rasterises a line in the faces a first page most likely
// uses (the default family in the body and label styles, the plain icon font), so that the first
// frame finds the font files opened and the common glyphs cached. For idle time before a page.
void warmUpText();

// The family text uses when neither its style nor the theme names one.
inline QString defaultFontFamily() { return QStringLiteral("Roboto"); }

// The system's fixed-pitch family, which the generic family "monospace" stands for (the text
// engine matches families by name only).
QString monospaceFontFamily();

// The families a text in `family` asks the text engine for: that family first, then the default
// family, so that an unknown family, or one whose font failed to load, falls back to Roboto and
// not to the system's font. An empty family is the default family alone.
inline QStringList fontFamiliesFor(const QString& family)
{
    if (family.isEmpty() || family == defaultFontFamily())
        return {defaultFontFamily()};
    if (family.compare(QLatin1String("monospace"), Qt::CaseInsensitive) == 0)
        return {monospaceFontFamily(), defaultFontFamily()};
    return {family, defaultFontFamily()};
}

} // namespace zarn
