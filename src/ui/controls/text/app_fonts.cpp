#include "ui/controls/text/app_fonts.h"

#include <QtCore/QDir>
#include <QtGui/QFontDatabase>

#include "core/debug_log.h"

static void initZarnFontsResource() { Q_INIT_RESOURCE(zarn_fonts); }

namespace zarn {

void ensureAppFonts()
{
    static const bool loaded = [] {
        initZarnFontsResource();
        const QDir dir(QStringLiteral(":/zarn/fonts"));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            if (QFontDatabase::addApplicationFont(dir.filePath(name)) < 0)
                debugLog("Embedded font did not load: ", name.toStdString());
        }
        return true;
    }();
    Q_UNUSED(loaded);
}

} // namespace zarn
