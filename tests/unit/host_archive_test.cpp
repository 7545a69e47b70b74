// Unpacking the application archive: the hash rule, and entries that would land outside.
#include <gtest/gtest.h>

#include <map>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <zip.h>

#include "host/asset_archive.h"

namespace zarn {
namespace {

// Writes a zip archive with `entries` (name -> content; a name ending in "/" is a directory).
void writeZip(const QString& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, content] : entries) {
        if (!name.empty() && name.back() == '/') {
            ASSERT_GE(zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8), 0);
            continue;
        }
        // The last argument of 0 leaves the buffer with the caller. libzip reads it when the
        // archive is closed, so the strings in entries must live until then; the loop binds them
        // by reference and makes no copies.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8), 0)
            << zip_strerror(archive);
    }
    // The archive is written to disk here, so an error in an entry can first show up at this
    // point.
    ASSERT_EQ(zip_close(archive), 0);
}

void writeFile(const QString& path, const QByteArray& content)
{
    // Opening a file for writing does not create its directories, so they are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that does not exist apart from an empty one, which matters where an
    // empty hash is expected.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Gives each test its own temporary directory, removed at the end, with a bundle to unpack from
// and a target to unpack to. Neither exists until a test or ship() creates it.
class ArchiveTest : public testing::Test {
protected:
    QString bundle() const { return m_dir.filePath("bundle"); }
    // Lies three levels down, so entries that climb one or two levels out of it would still land
    // in the temporary directory, where a test can look for them.
    QString target() const { return m_dir.filePath("support/zarn/app"); }
    // No hash means that the hash file is absent; an empty hash writes an empty file.
    void ship(const std::vector<std::pair<std::string, std::string>>& entries,
              std::optional<QByteArray> hash)
    {
        QDir().mkpath(bundle() + "/app");
        writeZip(bundle() + "/app/app.zip", entries);
        if (hash)
            writeFile(bundle() + "/app/app.zip.hash", *hash);
        else
            QFile::remove(bundle() + "/app/app.zip.hash");
    }

    QTemporaryDir m_dir;
};

TEST_F(ArchiveTest, UnpacksEveryEntryBelowTheTargetAndRecordsTheHash)
{
    // The blanks and the line end around the hash are there to be trimmed: the recorded hash is
    // the bare text.
    ship({{"gui_main.pyc", "code"}, {"pkg/", ""}, {"pkg/mod.py", "x = 1"}, {"assets/a/b.txt", "b"}},
         QByteArray("  abc123\n"));
    EXPECT_EQ(extractAssetZip(bundle(), target()), target());
    EXPECT_EQ(readFile(target() + "/gui_main.pyc"), "code");
    EXPECT_EQ(readFile(target() + "/pkg/mod.py"), "x = 1");
    EXPECT_EQ(readFile(target() + "/assets/a/b.txt"), "b");
    EXPECT_EQ(readFile(target() + "/.hash"), "abc123");
}

// Describes one start of the application after an earlier one: the two hashes that are compared
// and what the target must hold afterwards.
struct HashCase {
    const char* name;
    std::optional<QByteArray> shippedHash; // the bundle's app.zip.hash
    QByteArray unpackedHash;               // the target's .hash from the earlier start
    bool unpacksAgain;
    QByteArray hashAfter;
};

class HashRuleTest : public ArchiveTest, public testing::WithParamInterface<HashCase> {};

TEST_P(HashRuleTest, UnpacksAgainUnlessTheSameNonEmptyHashWasUnpacked)
{
    const HashCase& c = GetParam();
    ship({{"gui_main.pyc", "new"}}, c.shippedHash);
    // An earlier unpack: older content, its hash, and a file the archive does not have.
    writeFile(target() + "/gui_main.pyc", "old");
    // Shows whether the target was cleared: unpacking again must remove it, and skipping must
    // leave it alone.
    writeFile(target() + "/left_over.txt", "x");
    writeFile(target() + "/.hash", c.unpackedHash);

    EXPECT_EQ(extractAssetZip(bundle(), target()), target());
    EXPECT_EQ(readFile(target() + "/gui_main.pyc"), c.unpacksAgain ? "new" : "old");
    EXPECT_EQ(QFile::exists(target() + "/left_over.txt"), !c.unpacksAgain);
    EXPECT_EQ(readFile(target() + "/.hash"), c.hashAfter);
}

// Both hashes are trimmed before they are compared, so " v1 \n" equals "v1\n". A skipped unpack
// leaves the recorded file as it was, line end included. An absent hash asset is recorded as an
// empty file, which makes the next start unpack as well.
INSTANTIATE_TEST_SUITE_P(
    Host, HashRuleTest,
    testing::Values(HashCase{"SameHash", QByteArray("v1"), "v1", false, "v1"},
                    HashCase{"SameHashWithSpaces", QByteArray(" v1 \n"), "v1\n", false, "v1\n"},
                    HashCase{"ChangedHash", QByteArray("v2"), "v1", true, "v2"},
                    HashCase{"MissingHashAsset", std::nullopt, "v1", true, ""},
                    // An empty hash never counts as unpacked: every start unpacks again.
                    HashCase{"BothEmpty", QByteArray(""), "", true, ""}),
    [](const testing::TestParamInfo<HashCase>& info) { return info.param.name; });

struct RefusedCase {
    const char* name;
    const char* entry;
};

class RefusedEntryTest : public ArchiveTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedEntryTest, FailsLikeACorruptArchiveAndRemovesTheDirectory)
{
    // An ordinary entry goes first, so the failure concerns an archive that is partly acceptable.
    ship({{"gui_main.pyc", "code"}, {GetParam().entry, "evil"}}, QByteArray("v1"));
    // Differs from the shipped hash, so the unpack cannot be skipped before it meets the refused
    // entry.
    writeFile(target() + "/.hash", "v0");
    try {
        extractAssetZip(bundle(), target());
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        // The error must quote the entry as it is written in the archive, not its normalised path.
        EXPECT_NE(std::string(error.what()).find(GetParam().entry), std::string::npos) << error.what();
    }
    // The whole target goes, including the hash from the earlier start, so a later start cannot
    // take it for a finished unpack.
    EXPECT_FALSE(QDir(target()).exists());
    // Nothing was written anywhere around the target either.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("support/zarn/evil.txt")));
    // This is where the second case would land: "assets/.." returns to the target, and two more
    // steps up reach support.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("support/evil.txt")));
    EXPECT_FALSE(QFile::exists("/evil_zarn_test.txt"));
}

// Backslashes count as separators and a drive letter is refused whatever the platform, so the same
// archive is judged alike everywhere.
INSTANTIATE_TEST_SUITE_P(
    Host, RefusedEntryTest,
    testing::Values(RefusedCase{"ParentDirectory", "../evil.txt"},
                    RefusedCase{"ParentAfterNormalisation", "assets/../../../evil.txt"},
                    RefusedCase{"Absolute", "/evil_zarn_test.txt"},
                    RefusedCase{"BackslashParent", "..\\evil.txt"},
                    RefusedCase{"DriveLetter", "C:/evil.txt"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST(ArchiveEntryPath, KeepsNamesThatStayInsideAfterNormalisation)
{
    // Normalising drops "." and lets ".." cancel "b", which leaves a/c.txt. A ".." is therefore
    // acceptable as long as the result stays below the target.
    EXPECT_EQ(archiveEntryPath("/t/app", "a/./b/../c.txt"), QString("/t/app/a/c.txt"));
    EXPECT_EQ(archiveEntryPath("/t/app", "a\\b.txt"), QString("/t/app/a/b.txt"));
    // A sibling whose name starts like the target is still outside it.
    EXPECT_EQ(archiveEntryPath("/t/app", "../app2/x"), std::nullopt);
    // An empty name would mean the target directory itself, which is not an entry below it.
    EXPECT_EQ(archiveEntryPath("/t/app", ""), std::nullopt);
}

TEST_F(ArchiveTest, CorruptArchiveFailsAndRemovesTheDirectory)
{
    // The hash file beside it is valid, so the failure can come from the archive alone.
    writeFile(bundle() + "/app/app.zip", "this is not a zip archive");
    writeFile(bundle() + "/app/app.zip.hash", "v1");
    EXPECT_THROW(extractAssetZip(bundle(), target()), std::runtime_error);
    EXPECT_FALSE(QDir(target()).exists());
}

TEST_F(ArchiveTest, MissingArchiveFails)
{
    // Nothing was shipped, so the bundle directory does not exist either. The call must raise and
    // leave no empty target behind.
    EXPECT_THROW(extractAssetZip(bundle(), target()), std::runtime_error);
    EXPECT_FALSE(QDir(target()).exists());
}

} // namespace
} // namespace zarn
