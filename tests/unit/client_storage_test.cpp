// The client storage: operations and their result texts, what survives reopening, damaged files
// and the unfinished writes of a killed process.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include "decode/client_storage_file.h"
#include "services/client_storage.h"

using namespace zarn;

namespace {

// The fixture makes a new temporary folder for each test, so no test sees another's storage, and
// QTemporaryDir deletes the folder when the fixture is destroyed. The client_storage folder inside
// it does not exist at first: the first successful write has to create it.
class ClientStorageTest : public ::testing::Test {
protected:
    QString file() const { return dir.filePath(QStringLiteral("client_storage/app.json")); }
    // A file that cannot be opened reads as an empty array, just like an empty file, so a
    // before-and-after comparison means something only once a set has succeeded.
    QByteArray fileBytes() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

// The steps share one storage and run in table order, so an expected reply depends on the steps
// above it. Inserting or moving a step can change the key lists expected further down.
TEST_F(ClientStorageTest, OperationsReplyWithTheirResultTexts)
{
    struct Step {
        const char* operation;
        AttrMap arguments;
        ClientStorageReply reply;
    };
    // A reply carries a result text or an error text. The default reply with neither is the answer
    // of get for a missing key, which keeps it apart from a stored empty value, whose result is a
    // pair of quotes.
    const auto result = [](const char* text) { return ClientStorageReply{text, std::nullopt}; };
    const auto error = [](const char* text) { return ClientStorageReply{std::nullopt, text}; };
    // Results are JSON text: get gives back the value quoted and escaped, and getkeys gives an
    // array. The keys come sorted, so app.count precedes app.name although app.name was set first.
    // Removing a key that does not exist still replies true, and a missing key_prefix lists the
    // same keys as an empty one.
    const Step steps[] = {
        {"get", {{"key", "missing"}}, {}},
        {"containskey", {{"key", "missing"}}, result("false")},
        {"getkeys", {{"key_prefix", ""}}, result("[]")},
        {"set", {{"key", "app.name"}, {"value", "Zarn \"one\"\n"}}, result("true")},
        {"set", {{"key", "app.count"}, {"value", "3"}}, result("true")},
        {"set", {{"key", "other"}, {"value", ""}}, result("true")},
        {"get", {{"key", "app.name"}}, result(R"("Zarn \"one\"\n")")},
        {"get", {{"key", "other"}}, result(R"("")")},
        {"containskey", {{"key", "app.count"}}, result("true")},
        {"getkeys", {{"key_prefix", "app."}}, result(R"(["app.count","app.name"])")},
        {"getkeys", {}, result(R"(["app.count","app.name","other"])")},
        {"remove", {{"key", "app.count"}}, result("true")},
        {"remove", {{"key", "never there"}}, result("true")},
        {"getkeys", {{"key_prefix", ""}}, result(R"(["app.name","other"])")},
        // Missing arguments and unknown operations are errors, not silence.
        {"set", {{"key", "k"}}, error("clientStorage:set needs the argument \"value\"")},
        {"set", {{"value", "v"}}, error("clientStorage:set needs the argument \"key\"")},
        {"get", {}, error("clientStorage:get needs the argument \"key\"")},
        {"Get", {{"key", "app.name"}}, error("Unknown client storage operation: Get")},
        {"clear", {}, result("true")},
        {"getkeys", {{"key_prefix", ""}}, result("[]")},
    };
    ClientStorage storage(file());
    for (const Step& step : steps)
        EXPECT_EQ(runClientStorage(storage, step.operation, step.arguments), step.reply)
            << step.operation << " " << testing::PrintToString(step.arguments.size());
}

TEST_F(ClientStorageTest, WhatIsStoredSurvivesReopening)
{
    {
        ClientStorage storage(file());
        // set and remove return an error text or nothing, so a false result here means that the
        // operation succeeded.
        EXPECT_FALSE(storage.set("note", "kept \xe2\x9c\x93"));
        EXPECT_FALSE(storage.set("gone", "x"));
        EXPECT_FALSE(storage.remove("gone"));
    }
    // The first storage has gone out of scope, so what this one knows can come only from the file.
    ClientStorage reopened(file());
    EXPECT_EQ(reopened.get("note"), "kept \xe2\x9c\x93");
    EXPECT_FALSE(reopened.containsKey("gone"));
    EXPECT_EQ(reopened.keys(""), std::vector<std::string>{"note"});
}

TEST_F(ClientStorageTest, ADamagedFileIsMovedAsideAndTheStorageStartsEmpty)
{
    // The samples are JSON cut off in the middle, an array instead of an object, a value that is
    // not a string, and two bytes that are not text. The last one needs its explicit length,
    // because its first byte is zero and would otherwise end the array at once.
    for (const QByteArray& damaged : {QByteArray("{\"note\": \"cut sho"), QByteArray("[1, 2]"),
                                      QByteArray("{\"n\": 1}"), QByteArray("\x00\xff", 2)}) {
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("client_storage"))));
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damaged);
        out.close();

        ClientStorage storage(file());
        EXPECT_TRUE(storage.keys("").empty());
        // From the second round on, the copy set aside in the round before still lies under this
        // name. It has to be replaced, or the comparison below would find the older content.
        QFile aside(file() + QStringLiteral(".damaged"));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), damaged) << "the damaged content is kept for the user";
        EXPECT_FALSE(storage.set("k", "v"));
        // A second storage object reads the value back from disk, which shows that the fresh file
        // is usable after the damaged one was moved.
        EXPECT_EQ(ClientStorage(file()).get("k"), "v");
        QFile::remove(file());
    }
}

// A process killed while it wrote leaves its temporary file beside the storage, never a half
// file in its place: the storage reads the last complete content and drops the leftover.
TEST_F(ClientStorageTest, TheLeftoverOfAKilledWriteIsIgnoredAndRemoved)
{
    {
        ClientStorage storage(file());
        ASSERT_FALSE(storage.set("k", "old"));
    }
    // The storage file's own path, a dot and six characters: this is the shape of name that the
    // cleanup has to recognise as belonging to this storage.
    const QString leftover = file() + QStringLiteral(".a1B2c3");
    QFile partial(leftover);
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    partial.write("{\"k\": \"ne");
    partial.close();

    ClientStorage storage(file());
    EXPECT_EQ(storage.get("k"), "old");
    EXPECT_FALSE(QFile::exists(leftover));
}

TEST_F(ClientStorageTest, AFailedWriteChangesNeitherTheFileNorTheStorage)
{
    ClientStorage storage(file());
    ASSERT_FALSE(storage.set("k", "old"));
    const QByteArray before = fileBytes();
    // Too much to keep.
    const std::optional<std::string> full =
        storage.set("big", std::string(ClientStorage::kMaxBytes, 'x'));
    // The value alone has kMaxBytes characters, so together with its key and the JSON around it
    // the file would exceed the limit.
    ASSERT_TRUE(full);
    EXPECT_EQ(full->rfind("Client storage is full", 0), 0u) << *full;
    EXPECT_EQ(fileBytes(), before);
    // The value must be absent from memory too. Otherwise get would return something that is lost
    // at the next start.
    EXPECT_FALSE(storage.containsKey("big"));
    EXPECT_EQ(ClientStorage(file()).keys(""), std::vector<std::string>{"k"});

    // A folder that cannot be made (a file is in its place).
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The parent of this path is a plain file, so no folder can be created there and the write has
    // to fail. The error must come back from set, and the key must not stay behind in memory.
    ClientStorage blocked(dir.filePath(QStringLiteral("blocker/app.json")));
    EXPECT_TRUE(blocked.set("k", "v"));
    EXPECT_FALSE(blocked.containsKey("k"));
}

TEST(ClientStorageFile, NamesStayInsideTheStorageFolder)
{
    const QString base = QStringLiteral("/data");
    struct Case {
        QString app;
        QString file;
    };
    // Slashes, backslashes and spaces become underscores, and so does a leading dot, while later
    // dots stay. So ".." turns into "_." and, with the extension added, "_..json", which is an
    // ordinary file name. An empty app name falls back to "app".
    const Case cases[] = {
        {QStringLiteral("gallery"), QStringLiteral("/data/client_storage/gallery.json")},
        {QStringLiteral("my app.v2"), QStringLiteral("/data/client_storage/my_app.v2.json")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("/data/client_storage/_._.._etc_passwd.json")},
        {QStringLiteral(".."), QStringLiteral("/data/client_storage/_..json")},
        {QStringLiteral("a/b\\c"), QStringLiteral("/data/client_storage/a_b_c.json")},
        {QString(), QStringLiteral("/data/client_storage/app.json")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clientStorageFile(base, c.app), c.file) << c.app.toStdString();
}

TEST(ClientStorageFile, TextRoundTripsAndDamageIsDetected)
{
    // The entries cover an empty key, an empty value, characters that JSON must escape, and text
    // outside ASCII.
    const ClientStorageValues values{{"", "empty key"}, {"k\n\"q\"", "v\t\\"}, {"\xc3\xa9", ""}};
    EXPECT_EQ(parseClientStorageFile(clientStorageFileText(values)), values);
    EXPECT_EQ(parseClientStorageFile("{}"), ClientStorageValues{});
    // An empty object is a valid empty storage, but empty text is damage. So is a value that is
    // null or an array, since values have to be strings.
    for (const char* damaged : {"", "{", "null", "\"text\"", "{\"a\": null}", "{\"a\": [\"b\"]}"})
        EXPECT_FALSE(parseClientStorageFile(damaged)) << damaged;
}

} // namespace
