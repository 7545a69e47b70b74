#pragma once
// Unpacking of the application archive that ships in the asset bundle ("app/app.zip" and its
// optional version text "app/app.zip.hash") into the application directory, once per version.

#include <optional>
#include <string>

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace zarn {

inline constexpr const char* kAppArchiveAsset = "app/app.zip";
inline constexpr const char* kAppArchiveHashAsset = "app/app.zip.hash";

// Returns `targetDir`, unpacked from `bundleDir`/app/app.zip unless its ".hash" file already
// holds the bundle's non-empty hash text. On failure the target directory is removed and
// std::runtime_error carries the reason.
QString extractAssetZip(const QString& bundleDir, const QString& targetDir);

// The application's name from the metadata entry "app.json" at the root of the bundle's
// archive, read before anything is unpacked; nothing when the archive, the entry or its name is
// missing or not valid (see appNameFromMetadata).
std::optional<std::string> archiveAppName(const QString& bundleDir);

// Writes every entry of the zip archive `zip` below `targetDir`. Entries whose path is absolute
// or leads outside `targetDir` after normalisation make the whole archive fail, as a corrupt
// one does. Throws std::runtime_error.
void unpackZip(const QByteArray& zip, const QString& targetDir);

// The file an entry name maps to below `targetDir` ("\" counts as a separator), or nothing for
// an entry that must be refused. The target directory itself is returned for "." entries.
std::optional<QString> archiveEntryPath(const QString& targetDir, const QString& entryName);

} // namespace zarn
