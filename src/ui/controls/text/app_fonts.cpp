/*
 * Loads the embedded fonts into Qt's font database, finds the system's fixed-pitch family and
 * draws sample text ahead of need. The first two do their work once, in function-local statics,
 * and the warm-up depends on the fonts being registered.
 */
#include "ui/controls/text/app_fonts.h"

#include <QtCore/QDir>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "core/debug_log.h"

// Q_INIT_RESOURCE declares an outside function, so it must be used outside any namespace; hence
// this wrapper.
static void initZarnFontsResource() { Q_INIT_RESOURCE(zarn_fonts); }

namespace zarn {

void ensureAppFonts()
{
    static const bool loaded = [] {
        initZarnFontsResource();
        const QDir dir(QStringLiteral(":/zarn/fonts"));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            // addApplicationFont returns -1 on failure; the loop logs that and goes on with the
            // other fonts.
            if (QFontDatabase::addApplicationFont(dir.filePath(name)) < 0)
                debugLog("Embedded font did not load: ", name.toStdString());
        }
        return true;
    }();
    Q_UNUSED(loaded);
}

QString monospaceFontFamily()
{
    static const QString family = [] {
        QFont font(QStringLiteral("monospace"));
        font.setStyleHint(QFont::TypeWriter);
        // QFontInfo reports the family actually matched, not the one asked for.
        return QFontInfo(font).family();
    }();
    return family;
}

void warmUpText()
{
    // Must come first, or the faces below could resolve to substitute fonts.
    ensureAppFonts();
    // The picture is thrown away; only the font work done while drawing matters.
    QImage canvas(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    const QString sample = QStringLiteral(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:;!?'\"-+()/%&#@");
    struct Face {
        QString family;
        int pixelSize;
        QFont::Weight weight;
        QString text;
    };
    const Face faces[] = {
        {defaultFontFamily(), 14, QFont::Normal, sample},  // body medium
        {defaultFontFamily(), 16, QFont::Normal, sample},  // body large
        {defaultFontFamily(), 14, QFont::Medium, sample},  // label large
        {QStringLiteral("Material Icons"), 24, QFont::Normal, QString(QChar(0xE145))}, // "add"
    };
    for (const Face& face : faces) {
        QFont font(face.family);
        font.setPixelSize(face.pixelSize);
        font.setWeight(face.weight);
        font.setHintingPreference(QFont::PreferNoHinting);
        painter.setFont(font);
        painter.drawText(QPointF(0, face.pixelSize), face.text);
    }
}

} // namespace zarn
