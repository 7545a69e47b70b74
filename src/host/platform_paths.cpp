/*
 * Resolves the client's directories and names from build settings, the environment and Qt, and
 * asks the system for a free port. The Qt locations for data and cache contain the application
 * name, so that must be set before they are queried.
 */
#include "host/platform_paths.h"

#include <stdexcept>

#include <QtCore/QCoreApplication>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QTcpServer>

#ifndef ZARN_PACKAGE_NAME
#define ZARN_PACKAGE_NAME "zarn_app"
#endif

namespace zarn {

QString packageName() { return QStringLiteral(ZARN_PACKAGE_NAME); }

QString appNameOrDefault(const std::optional<std::string>& name)
{
    return name ? QString::fromStdString(*name) : packageName();
}

QString assetBundleDir()
{
    const QString overridden = qEnvironmentVariable("ZARN_ASSET_BUNDLE");
    // A variable that is set but empty counts as absent.
    if (!overridden.isEmpty())
        return overridden;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/assets");
}

namespace {

QString writableLocation(QStandardPaths::StandardLocation location, const char* what)
{
    const QString path = QStandardPaths::writableLocation(location);
    // Failing here keeps an empty path from being joined into one that starts at the root.
    if (path.isEmpty())
        throw std::runtime_error(std::string("The platform reports no ") + what + " directory");
    return path;
}

} // namespace

QString applicationSupportDir()
{
    return writableLocation(QStandardPaths::AppDataLocation, "application support");
}

QString cacheDir() { return writableLocation(QStandardPaths::CacheLocation, "cache"); }

QString documentsDir() { return writableLocation(QStandardPaths::DocumentsLocation, "documents"); }

quint16 getUnusedPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0))
        throw std::runtime_error("Cannot find a free TCP port: " +
                                 server.errorString().toStdString());
    const quint16 port = server.serverPort();
    // The port is released so that the caller's program can bind it; the number is not reserved
    // meanwhile.
    server.close();
    return port;
}

} // namespace zarn
