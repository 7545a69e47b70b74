/*
 * Loads fonts by family and source, from a file at once or over the network later, and registers
 * them with Qt's font database. loadPageFonts resolves the entries of the table and picks the
 * loader; a loader first claims its family and source in the process-wide registry, then fetches
 * the bytes and passes them to registerFont. Failures are logged and the claim stays, so the same
 * pair is not tried again.
 */
#include "ui/controls/text/user_fonts.h"

#include <set>
#include <stdexcept>

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include "core/debug_log.h"

namespace zarn {

namespace {

// Family joined with source; entries are never removed.
std::set<QString>& registry()
{
    static std::set<QString> keys;
    return keys;
}

// The QPointer turns null when the manager is destroyed, and network() then goes back to the
// shared one.
QPointer<QNetworkAccessManager>& networkOverride()
{
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

QNetworkAccessManager* network()
{
    if (networkOverride())
        return networkOverride();
    // Made on first use as a child of the application object, which therefore has to exist by
    // then.
    static QNetworkAccessManager* shared = [] {
        auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
        return manager;
    }();
    return shared;
}

// Adds the key; false when it was there already.
bool claim(const QString& family, const QString& source)
{
    // One insert both tests and adds: `second` is false when the key was already there.
    return registry().insert(family + source).second;
}

} // namespace

bool UserFonts::isRequested(const QString& family, const QString& source)
{
    return registry().count(family + source) > 0;
}

void UserFonts::setNetworkAccessManager(QNetworkAccessManager* manager)
{
    networkOverride() = manager;
}

bool UserFonts::registerFont(const QString& family, const QByteArray& bytes)
{
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    if (id < 0)
        return false;
    // A file can hold several families. If none has the page's name, the first one stands in for
    // it.
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // Text asks for the page's name; it resolves to the family inside the file.
    if (!families.isEmpty() && !families.contains(family))
        QFont::insertSubstitution(family, families.first());
    return true;
}

QByteArray UserFonts::fetchFontFromFile(const QString& path)
{
    QFile file(path);
    // loadFontFromFile catches this exception and logs its text.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Failed to load font " + path + ": " + file.errorString())
                                     .toStdString());
    return file.readAll();
}

void UserFonts::fetchFontFromUrl(const QString& address,
                                 std::function<void(QByteArray body, QString error)> done)
{
    QNetworkReply* reply = network()->get(QNetworkRequest(QUrl(address)));
    // The lambda copies the address and the callback because it runs after this function has
    // returned.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, address, done] {
        // The reply is still emitting its signal, so it is deleted later, which also leaves its
        // body readable below.
        reply->deleteLater();
        // Without an HTTP status, as after a failed connection, toInt() gives 0 and the reply
        // counts as failed.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::NoError && status == 200)
            done(reply->readAll(), QString());
        else
            done(QByteArray(), QStringLiteral("Failed to load font ") + address);
    });
}

void UserFonts::loadFontFromFile(const QString& family, const QString& path)
{
    debugLog("Load font from file: ", path.toStdString());
    // Claimed before loading, so a repeated request stops here even if the first one failed.
    if (!claim(family, path))
        return;
    try {
        if (!registerFont(family, fetchFontFromFile(path)))
            debugLog("Font file is not a font: ", path.toStdString());
    } catch (const std::exception& error) {
        debugLog(error.what());
    }
}

void UserFonts::loadFontFromUrl(const QString& family, const QString& address)
{
    debugLog("Load font from URL: ", address.toStdString());
    // The claim comes before the download, so a second request made while the first is still
    // running starts nothing.
    if (!claim(family, address))
        return;
    fetchFontFromUrl(address, [family, address](QByteArray body, QString error) {
        if (!error.isEmpty()) {
            debugLog(error.toStdString());
            return;
        }
        if (!registerFont(family, body))
            debugLog("Font at ", address.toStdString(), " is not a font");
    });
}

void loadPageFonts(const FontTable& fonts, const AssetLocation& pageArgs)
{
    for (const auto& [family, source] : fonts) {
        const AssetSrc src = getAssetSrc(source, pageArgs.pageUri, pageArgs.assetsDir);
        const QString name = QString::fromStdString(family);
        if (src.isFile)
            UserFonts::loadFontFromFile(name, QString::fromStdString(src.path));
        else
            UserFonts::loadFontFromUrl(name, QString::fromStdString(src.path));
    }
}

} // namespace zarn
