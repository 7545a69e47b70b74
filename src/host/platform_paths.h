#pragma once
// Where the client finds its asset bundle and keeps its files, and the free-port helper.

#include <optional>
#include <string>

#include <QtCore/QString>

namespace zarn {

// The package name of the shipped app, a build setting (ZARN_PACKAGE_NAME).
QString packageName();
// `name` (an app name already checked by isValidAppName) or, when absent, packageName().
QString appNameOrDefault(const std::optional<std::string>& name);

// The asset bundle: the "assets" directory beside the executable, unless the environment
// variable "ZARN_ASSET_BUNDLE" names another one.
QString assetBundleDir();

// The platform's per-user locations (Qt's standard locations for this application).
QString applicationSupportDir();
QString cacheDir();
QString documentsDir();

// `getUnusedPort`: a TCP port that was free on 127.0.0.1 a moment ago (the system's pick for
// port 0). Throws std::runtime_error when nothing can be bound.
quint16 getUnusedPort();

} // namespace zarn
