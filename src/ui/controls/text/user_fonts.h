#pragma once
// Fonts the page names in its "fonts" attribute, loaded from files or addresses once per family
// and source for the whole run, and registered with the text engine under the page's family
// name.

#include <functional>
#include <string>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "decode/image_source.h"
#include "decode/text_style.h"

class QNetworkAccessManager;

namespace zarn {

class UserFonts {
public:
    // Each starts loading the font unless the registry already holds family + source; neither
    // waits for the bytes. A font that fails to load keeps its registry entry; text in its
    // family falls back to the default font.
    static void loadFontFromFile(const QString& family, const QString& path);
    static void loadFontFromUrl(const QString& family, const QString& address);

    // The whole file; throws std::runtime_error with the file system's error.
    static QByteArray fetchFontFromFile(const QString& path);
    // An HTTP GET; `done` gets the body for status 200, else the error "Failed to load font "
    // followed by the address.
    static void fetchFontFromUrl(const QString& address,
                                 std::function<void(QByteArray body, QString error)> done);

    // Whether family + source was requested in this run.
    static bool isRequested(const QString& family, const QString& source);
    // The network access the address loader uses (tests point it at a local server).
    static void setNetworkAccessManager(QNetworkAccessManager* manager);

    // Registers `bytes` as `family`; false when the text engine rejects them.
    static bool registerFont(const QString& family, const QByteArray& bytes);
};

// The page's font table applied: each source resolved against the page's address and assets
// folder, then loaded from the file or the address.
void loadPageFonts(const FontTable& fonts, const AssetLocation& pageArgs);

} // namespace zarn
