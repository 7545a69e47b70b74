// The command line: modes, the "--debug" flag, the PID file and the assets directory.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "host/command_line.h"
#include "host/pid_file.h"

namespace zarn {
namespace {

// The expected results stand beside the input: args is what remains once the flag is taken out,
// and nullopt in the last two fields means that the argument was not given.
struct CommandLineCase {
    const char* name;
    QStringList arguments;
    QStringList args;
    bool debug;
    std::optional<QString> pidFile;
    std::optional<QString> assetsDir;
};

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, SplitsModeFlagAndPositionalArguments)
{
    const CommandLineCase& c = GetParam();
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.args, c.args);
    EXPECT_EQ(line.debug, c.debug);
    // One remaining positional argument is enough for developer mode; the flag does not count
    // towards it.
    EXPECT_EQ(line.developerMode(), !c.args.isEmpty());
    // The address is the first positional argument, so there is nothing to compare with in
    // embedded mode, where first() on the empty list would be invalid.
    if (line.developerMode())
        EXPECT_EQ(line.pageUrl(), c.args.first());
    EXPECT_EQ(line.pidFile(), c.pidFile);
    EXPECT_EQ(line.assetsDir(), c.assetsDir);
}

// Positions are counted after the flag is removed. In AllThreeWithDebugBetween "p.pid" is third on
// the command line but second in args, so it is the PID file. In SecondDebugStays the leftover
// "--debug" takes that second place and is reported as the PID file.
INSTANTIATE_TEST_SUITE_P(
    Host, CommandLineTest,
    testing::Values(
        CommandLineCase{"Empty", {}, {}, false, std::nullopt, std::nullopt},
        // "--debug" alone leaves no positional argument: embedded mode.
        CommandLineCase{"DebugAlone", {"--debug"}, {}, true, std::nullopt, std::nullopt},
        CommandLineCase{"AddressOnly", {"tcp://localhost:8550"}, {"tcp://localhost:8550"}, false,
                        std::nullopt, std::nullopt},
        CommandLineCase{"AddressAndPidFile", {"/tmp/app.sock", "/tmp/zarn.pid"},
                        {"/tmp/app.sock", "/tmp/zarn.pid"}, false, QString("/tmp/zarn.pid"),
                        std::nullopt},
        CommandLineCase{"AllThreeWithDebugBetween",
                        {"http://h/app", "--debug", "p.pid", "assets"},
                        {"http://h/app", "p.pid", "assets"}, true, QString("p.pid"),
                        QString("assets")},
        // Only the first "--debug" goes; a second one stays as a positional argument.
        CommandLineCase{"SecondDebugStays", {"--debug", "a", "--debug"}, {"a", "--debug"}, true,
                        QString("--debug"), std::nullopt},
        CommandLineCase{"FurtherArgumentsIgnored", {"a", "b", "c", "d"}, {"a", "b", "c", "d"},
                        false, QString("b"), QString("c")}),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

QByteArray readAll(const QString& path)
{
    // Opened without the Text flag, so a line end in the file would reach the comparison
    // unchanged.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(PidFile, HoldsTheProcessIdWithoutLineEndAndReplacesEarlierContent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zarn.pid");
    {
        // The inner block closes the file, which flushes the old content to disk before
        // writePidFile opens the same path.
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("123456789\nold content\n");
    }
    // Both new texts are shorter than what they replace. Without truncation the file would read
    // "432156789..." here and "7721" after the second write.
    writePidFile(path, 4321);
    EXPECT_EQ(readAll(path), QByteArray("4321"));
    writePidFile(path, 77);
    EXPECT_EQ(readAll(path), QByteArray("77"));
}

TEST(PidFile, MissingParentDirectoryIsAnErrorNamingThePath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("no/such/dir/zarn.pid");
    try {
        writePidFile(path, 1);
        // Reached only if no exception came. An exception of a type outside std::runtime_error is
        // not caught here and fails the test as well.
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(path.toStdString()), std::string::npos);
    }
    // The failed write must not create part of the missing path as a side effect, not even its
    // first level.
    EXPECT_FALSE(QDir(dir.filePath("no")).exists());
}

} // namespace
} // namespace zarn
