/*
 * Unpacks the zipped application into a directory and remembers its version there, so that later
 * starts can skip the work. The full path runs from a hash comparison through reading the whole
 * archive into memory to unpackZip, which maps each entry name with archiveEntryPath, and ends
 * with writing the hash. Reading the application name is a separate path that opens the archive
 * from disk and needs no earlier unpack. Unpacking reports failure by exception, while the name
 * lookup returns nothing instead.
 */
#include "host/asset_archive.h"

#include <memory>
#include <stdexcept>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <zip.h>

#include "core/app_metadata.h"
#include "core/debug_log.h"

namespace zarn {

namespace {

QString readTrimmed(const QString& path)
{
    // A file that cannot be opened and one holding only white space both give an empty text.
    // Trimming lets a hash with a final line feed equal one without.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

// Closes an archive without writing anything back, which suits archives that are only read.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

// Throwing unwinds the archive's unique_ptr, but zip_error_t and zip_file_t have no such guard, so
// callers release those by hand before calling this.
[[noreturn]] void fail(const std::string& text) { throw std::runtime_error(text); }

} // namespace

std::optional<QString> archiveEntryPath(const QString& targetDir, const QString& entryName)
{
    QString name = entryName;
    name.replace(u'\\', u'/');
    // A drive prefix such as "C:" is refused even where it would be an ordinary file name.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty() || name.startsWith(u'/') || drive.match(name).hasMatch())
        return std::nullopt;
    const QString root = QDir::cleanPath(targetDir);
    // Cleaning resolves ".." before the prefix test: with root "/data/app", the name "a/../../x"
    // becomes "/data/x" and is refused, while "a/../x" becomes "/data/app/x" and is accepted.
    const QString path = QDir::cleanPath(root + u'/' + name);
    if (path == root)
        return path;
    // The slash after the root matters: "../app2/x" cleans to "/data/app2/x", which starts with
    // "/data/app" but not with "/data/app/". A root of "/" already ends in one, and a second would
    // match no cleaned path.
    if (!path.startsWith(root.endsWith(u'/') ? root : root + u'/'))
        return std::nullopt;
    return path;
}

void unpackZip(const QByteArray& zip, const QString& targetDir)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the bytes owned by the caller: libzip reads them in place, so `zip` must
    // outlive the archive.
    zip_source_t* source = zip_source_buffer_create(zip.constData(), zip.size(), 0, &error);
    if (!source) {
        // The text is copied first because zip_error_fini may free it.
        const std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        fail(text);
    }
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!archive) {
        // An opened archive owns its source, but after a failed open it still belongs to this
        // function.
        zip_source_free(source);
        // libzip's own text for a file that is no archive at all already says so.
        const bool notZip = zip_error_code_zip(&error) == ZIP_ER_NOZIP;
        const std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        fail(notZip ? text : "Cannot read the zip archive: " + text);
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // Every name is checked before anything is written.
    std::vector<QString> paths;
    // A negative count is raised to 0, since the cast would turn it into a huge size.
    paths.reserve(static_cast<size_t>(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* rawName = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        if (!rawName)
            fail(std::string("Unreadable archive entry: ") + zip_strerror(archive.get()));
        const QString name = QString::fromUtf8(rawName);
        const std::optional<QString> path = archiveEntryPath(targetDir, name);
        if (!path)
            fail("Archive entry outside the target directory: " + name.toStdString());
        paths.push_back(*path);
    }

    // One buffer serves all entries. With full reads, an entry of 150000 bytes arrives as 65536,
    // 65536 and 18928 bytes, and then a read of 0 ends the loop.
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString& path = paths[static_cast<size_t>(i)];
        const char* rawName = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        // The raw name is needed here because cleaning has dropped the trailing slash from the
        // path. The last test catches names such as "." that map to the target directory itself.
        const bool isDirectory = QByteArray(rawName).endsWith('/') ||
                                 QByteArray(rawName).endsWith('\\') ||
                                 QDir::cleanPath(targetDir) == path;
        if (isDirectory) {
            if (!QDir().mkpath(path))
                fail("Cannot create directory " + path.toStdString());
            continue;
        }
        // An archive may list "a/b.txt" without an entry for "a/", so the parent is created for
        // every file.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            fail("Cannot create directory " + QFileInfo(path).absolutePath().toStdString());
        zip_file_t* entry = zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0);
        if (!entry)
            fail("Cannot read archive entry " + std::string(rawName) + ": " +
                 zip_strerror(archive.get()));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            zip_fclose(entry);
            fail("Cannot write " + path.toStdString() + ": " + out.errorString().toStdString());
        }
        for (;;) {
            const zip_int64_t read = zip_fread(entry, buffer.data(), buffer.size());
            if (read < 0) {
                // The message belongs to the open entry and must be copied before that is closed.
                const std::string text = zip_file_strerror(entry);
                zip_fclose(entry);
                fail("Cannot read archive entry " + std::string(rawName) + ": " + text);
            }
            if (read == 0)
                break;
            if (out.write(buffer.constData(), read) != read) {
                zip_fclose(entry);
                fail("Cannot write " + path.toStdString() + ": " +
                     out.errorString().toStdString());
            }
        }
        zip_fclose(entry);
    }
}

std::optional<std::string> archiveAppName(const QString& bundleDir)
{
    const QByteArray path = (bundleDir + u'/' + QLatin1String(kAppArchiveAsset)).toLocal8Bit();
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(path.constData(), ZIP_RDONLY, &error));
    if (!archive)
        return std::nullopt;
    const std::string entryName(kAppMetadataEntry);
    const zip_int64_t index = zip_name_locate(archive.get(), entryName.c_str(), 0);
    zip_stat_t stat;
    // The order counts: a negative index must not reach the unsigned cast, and the size is read
    // only once libzip marks it as valid. An oversized entry is turned away before its buffer is
    // allocated.
    if (index < 0 || zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || stat.size > kMaxAppMetadataBytes)
        return std::nullopt;
    zip_file_t* entry = zip_fopen_index(archive.get(), zip_uint64_t(index), 0);
    if (!entry)
        return std::nullopt;
    // One byte more than allowed is asked for, so that an entry whose size lied is noticed.
    std::string text(kMaxAppMetadataBytes + 1, '\0');
    const zip_int64_t read = zip_fread(entry, text.data(), text.size());
    zip_fclose(entry);
    if (read < 0)
        return std::nullopt;
    // Cuts the buffer to the bytes received, so the parser sees no zero padding.
    text.resize(size_t(read));
    std::optional<std::string> name = appNameFromMetadata(text);
    if (!name)
        debugLog("The archive's ", entryName, " names no valid application name");
    return name;
}

QString extractAssetZip(const QString& bundleDir, const QString& targetDir)
{
    const QString hashFile = targetDir + QStringLiteral("/.hash");
    const QString assetHash = readTrimmed(bundleDir + u'/' + QLatin1String(kAppArchiveHashAsset));
    QDir target(targetDir);
    if (target.exists()) {
        const QString unpackedHash = readTrimmed(hashFile);
        // An empty hash never matches, so a bundle without a hash file is unpacked again on each
        // call.
        if (!assetHash.isEmpty() && assetHash == unpackedHash) {
            debugLog("Application archive already unpacked to ", targetDir.toStdString());
            return targetDir;
        }
        // The old tree goes first, otherwise files that the new archive no longer contains would
        // stay beside the new ones.
        target.removeRecursively();
    }

    debugLog("extractAssetOrFile directory: ", targetDir.toStdString());
    if (!QDir().mkpath(targetDir))
        throw std::runtime_error("Cannot create directory " + targetDir.toStdString());
    debugLog("Start unpacking archive: ", kAppArchiveAsset);
    QElapsedTimer stopwatch;
    stopwatch.start();
    try {
        QFile archive(bundleDir + u'/' + QLatin1String(kAppArchiveAsset));
        if (!archive.open(QIODevice::ReadOnly))
            fail("Cannot read the asset " + std::string(kAppArchiveAsset) + " from " +
                 bundleDir.toStdString() + ": " + archive.errorString().toStdString());
        unpackZip(archive.readAll(), targetDir);
    } catch (const std::exception& error) {
        debugLog("Error unpacking archive: ", error.what());
        QDir(targetDir).removeRecursively();
        throw;
    }
    debugLog("Finished unpacking application archive in ", stopwatch.elapsed(), " ms");

    // Written after all entries, so an unpack cut short records no hash here and the next start
    // begins again.
    QFile hash(hashFile);
    if (!hash.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        hash.write(assetHash.toUtf8()) != assetHash.toUtf8().size()) {
        throw std::runtime_error("Cannot write " + hashFile.toStdString() + ": " +
                                 hash.errorString().toStdString());
    }
    return targetDir;
}

} // namespace zarn
