// Start-up in both modes and the Python program's exit codes: the environment map in its order,
// the PID file, the exit-code socket, and what each reported code leads to.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <zip.h>

#include "host/app_startup.h"
#include "host/exit_code_channel.h"
#include "host/kestrun.h"
#include "host/platform_paths.h"
#include "host/python_app.h"

namespace zarn {
namespace {

// Creates the application object that Qt's event loop relies on, unless one exists already, since
// a process may hold only one. The arguments are static because QCoreApplication keeps references
// to them for as long as it lives.
void ensureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "zarn-unit-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

struct ExitCodeCase {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores,
    // and must be unique within the suite.
    const char* name;
    QByteArray text;
    int code;
};

class ExitCodeTest : public testing::TestWithParam<ExitCodeCase> {};

// Blanks around the number are dropped, then the whole rest must be a decimal int. Anything else
// becomes 0, which is also the code of a normal end, so unreadable text is never reported as an
// error of its own.
TEST_P(ExitCodeTest, ParsesTrimmedDecimalTextAndCountsAnythingElseAsZero)
{
    EXPECT_EQ(parseExitCode(GetParam().text), GetParam().code);
}

// "3x" must not be read as 3, nor "0x10" as 16. 99999999999 has only digits but is beyond the
// largest 32-bit int, 2147483647, so it gives 0 instead of a wrapped value.
INSTANTIATE_TEST_SUITE_P(
    Host, ExitCodeTest,
    testing::Values(ExitCodeCase{"Zero", "0", 0}, ExitCodeCase{"Three", "3", 3},
                    ExitCodeCase{"Exception", "100", 100},
                    ExitCodeCase{"Whitespace", " \t42\r\n", 42},
                    ExitCodeCase{"Negative", "-1", -1}, ExitCodeCase{"Empty", "", 0},
                    ExitCodeCase{"Word", "None", 0}, ExitCodeCase{"TrailingText", "3x", 0},
                    ExitCodeCase{"Hex", "0x10", 0}, ExitCodeCase{"TooLarge", "99999999999", 0},
                    ExitCodeCase{"SignOnly", "-", 0}),
    [](const testing::TestParamInfo<ExitCodeCase>& info) { return info.param.name; });

// Sends `chunks` on a new connection to the channel, then closes it.
void report(quint16 port, const std::vector<QByteArray>& chunks)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    // A fatal assertion leaves only this helper, not the calling test; the caller then notices
    // through its own wait running out.
    ASSERT_TRUE(socket.waitForConnected(5000));
    for (const QByteArray& chunk : chunks) {
        socket.write(chunk);
        // Flushing and then running the event loop for a moment makes it likely that each chunk
        // arrives as a separate read, which is what the split code needs to be a real check.
        socket.flush();
        QTest::qWait(20);
    }
    // The end of the connection is what completes the code, so without this step the receiver
    // could not know that no more digits follow.
    socket.disconnectFromHost();
}

// Sends 100 in three pieces. A channel that parsed each read by itself would report 1 or 0, so the
// digits have to be collected until the connection ends. Afterwards the channel accepts nobody
// else: one run gives one report.
TEST(ExitCodeChannel, ReportsTheCodeOfAConnectionWhenItEndsAndStopsListening)
{
    ensureCoreApplication();
    ExitCodeChannel channel;
    channel.listen();
    EXPECT_EQ(channel.address(), "127.0.0.1:" + QString::number(channel.port()));
    // The spy has to be attached before anything is sent, or a quick report would be missed.
    QSignalSpy reported(&channel, &ExitCodeChannel::exitCodeReported);
    report(channel.port(), {"1", "0", "0"});
    // The wait runs the event loop, which the channel needs in order to receive data and emit its
    // signal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.count() == 1; }, 5000));
    EXPECT_EQ(reported.at(0).at(0).toInt(), 100);
    QTcpSocket late;
    late.connectToHost(QStringLiteral("127.0.0.1"), channel.port());
    EXPECT_FALSE(late.waitForConnected(1000));
}

// Records the runner call instead of starting an interpreter.
struct RecordedRun {
    QString appPath;
    EnvironmentMap environment;
    QString script;
    // Tells a run that never happened from one with empty arguments, and shows a second start as
    // well.
    int calls = 0;
};

class RecordingRunner : public KestrunPlatform {
public:
    // The pointer is borrowed. The record belongs to the fixture and must outlive this runner,
    // which is why the fixture removes the runner in TearDown while the record still exists.
    explicit RecordingRunner(RecordedRun* run) : m_run(run) {}
    void runProgram(const QString& appPath, const EnvironmentMap& environment,
                    const QString& script) override
    {
        m_run->appPath = appPath;
        m_run->environment = environment;
        m_run->script = script;
        ++m_run->calls;
    }

private:
    RecordedRun* m_run;
};

// Gives each test its own home, data, cache, config and bundle folders below a temporary
// directory, and a runner that only records. The environment and the platform instance belong to
// the whole process, so both are put back afterwards.
class StartupTest : public testing::Test {
protected:
    void SetUp() override
    {
        ensureCoreApplication();
        // Comes before any variable is changed: without a valid directory the paths below would
        // point outside the test's own area.
        ASSERT_TRUE(m_dir.isValid());
        // Qt's standard locations follow these variables.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME",
                                 "ZARN_ASSET_BUNDLE"})
            m_saved.emplace_back(name, qgetenv(name));
        // The old values were saved in the loop above; setting any of these earlier would save the
        // test's value in place of the real one.
        qputenv("HOME", m_dir.filePath("home").toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_dir.filePath("home/data").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", m_dir.filePath("home/cache").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("home/config").toLocal8Bit());
        qputenv("ZARN_ASSET_BUNDLE", m_dir.filePath("bundle").toLocal8Bit());
        QDir().mkpath(m_dir.filePath("home/config"));
        KestrunPlatform::setInstance(std::make_unique<RecordingRunner>(&m_run));
    }
    void TearDown() override
    {
        KestrunPlatform::setInstance(nullptr);
        for (const auto& [name, value] : m_saved) {
            // qgetenv returns a null array for a variable that was not set and an empty one for a
            // variable set to nothing. Checking for null restores that difference.
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    // Writes the app archive to the place in the bundle where embedded start-up looks for it. The
    // entries stay with the caller and must remain unchanged until this returns.
    void shipArchive(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        QDir().mkpath(m_dir.filePath("bundle/app"));
        int error = 0;
        // Truncating makes each call start from an empty archive, so a test that ships several in
        // a row does not inherit entries such as an earlier app.json.
        zip_t* archive = zip_open(m_dir.filePath("bundle/app/app.zip").toLocal8Bit().constData(),
                                  ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        // The last argument of zip_source_buffer, 0, leaves the memory with its owner, and libzip
        // reads it only when the archive is closed. Iterating by reference matters here: copies
        // made per iteration would be gone by then.
        for (const auto& [name, content] : entries)
            zip_file_add(archive, name.c_str(),
                         zip_source_buffer(archive, content.data(), content.size(), 0),
                         ZIP_FL_OVERWRITE);
        // The file is written at this point, so errors from the additions can surface here too.
        ASSERT_EQ(zip_close(archive), 0);
    }

    // Runs preparation to its end; returns the error text, or nothing when it completed.
    std::optional<QString> prepare(AppPreparation& preparation)
    {
        std::optional<QString> error;
        bool done = false;
        // Both signals are connected before the start, so that an outcome emitted directly from
        // start() is also seen.
        QObject::connect(&preparation, &AppPreparation::completed, [&] { done = true; });
        QObject::connect(&preparation, &AppPreparation::failed, [&](const QString& text) {
            error = text;
            done = true;
        });
        preparation.start();
        // Runs the event loop for at most ten seconds. A timeout is recorded as a failure, but the
        // function still returns, with no error text.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
        return error;
    }

    QTemporaryDir m_dir;
    RecordedRun m_run;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
    // Taken when the fixture is constructed, before the test body runs. Tests of embedded mode
    // return here after preparation, so later tests do not start from inside a temporary directory
    // that has been deleted.
    const QString m_workingDir = QDir::currentPath();
};

// Follows one embedded start from the archive to the runner call. Preparation unpacks the program
// and fills the environment map, then PythonApp adds the address of its exit-code socket and hands
// everything to the runner.
TEST_F(StartupTest, EmbeddedModeUnpacksFillsTheEnvironmentInOrderAndStartsTheProgram)
{
    shipArchive({{"gui_main.pyc", "code"}, {"assets/logo.svg", "<svg/>"}});
    AppPreparation preparation(parseCommandLine({"--debug"}), nullptr);
    const std::optional<QString> error = prepare(preparation);
    // Placed before the assertions, so that a failing one cannot leave the process in the wrong
    // directory.
    QDir::setCurrent(m_workingDir);
    ASSERT_FALSE(error) << error->toStdString();

    const StartupValues& values = preparation.values();
    EXPECT_TRUE(QFile::exists(values.appDir + "/gui_main.pyc"));
    EXPECT_TRUE(values.appDir.endsWith("/zarn/app"));
    EXPECT_EQ(values.assetsDir, values.appDir + "/assets");
    EXPECT_TRUE(values.pageUrl.startsWith("tcp://localhost:"));
    EXPECT_TRUE(values.outLogFilename.endsWith("/console.log"));

    PythonApp app;
    // Start-up adds to the map it is given, and the prepared values are read-only here, so it
    // works on a copy.
    StartupValues copy = values;
    app.start({"--debug"}, copy.appDir, copy.outLogFilename, copy.environmentVariables);
    ASSERT_EQ(m_run.calls, 1);
    EXPECT_EQ(m_run.appPath, values.appDir + "/gui_main.pyc");
    // Only the names are collected, in stored order, because the test fixes the sequence and not
    // just the presence of the variables. The callback address comes last, as it is added at the
    // start of the program.
    std::vector<QString> names;
    for (const auto& [name, value] : m_run.environment.entries())
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<QString>{"ZARN_APP_STORAGE_DATA", "ZARN_APP_STORAGE_TEMP",
                                           "ZARN_APP_CONSOLE", "ZARN_PLATFORM",
                                           "ZARN_SERVER_PORT",
                                           "ZARN_PYTHON_CALLBACK_SOCKET_ADDR"}));
    const EnvironmentMap& environment = m_run.environment;
    const QString dataDir = *environment.value("ZARN_APP_STORAGE_DATA");
    EXPECT_TRUE(dataDir.startsWith(m_dir.filePath("home/")));
    // This archive has no metadata entry, so the folder takes the package name.
    EXPECT_TRUE(dataDir.endsWith("/zarn/" + packageName())) << dataDir.toStdString();
    EXPECT_TRUE(QDir(dataDir).exists());
    EXPECT_EQ(environment.value("ZARN_APP_CONSOLE"), values.outLogFilename);
    EXPECT_EQ(environment.value("ZARN_PLATFORM"), "linux");
    // Rebuilds the URL from the port variable, which proves that the program and the page use the
    // same port without knowing its number.
    EXPECT_EQ("tcp://localhost:" + *environment.value("ZARN_SERVER_PORT"), values.pageUrl);
    EXPECT_TRUE(environment.value("ZARN_PYTHON_CALLBACK_SOCKET_ADDR")->startsWith("127.0.0.1:"));
    // The script runs the module with the arguments as received, "--debug" included.
    EXPECT_TRUE(m_run.script.contains(R"(sys.argv = ["--debug"])"));
    EXPECT_TRUE(m_run.script.contains(R"(runpy.run_module("gui_main", run_name="__main__"))"));
}

// The archive's metadata names the app's folders; a name that is missing or could point
// anywhere else gives the package name.
TEST_F(StartupTest, EmbeddedModeNamesItsFoldersAfterTheArchivesApp)
{
    // Preparation can change the application name, which is shared by the whole process, so the
    // old one is put back at the end.
    const QString before = QCoreApplication::applicationName();
    // The accepted name contains a hyphen, an underscore and a dot, so a dot alone is no reason
    // for refusal. "../escape" and ".." would lead out of the parent folder and fall back to the
    // package name, as does metadata that is not JSON.
    const struct {
        const char* metadata; // null: no app.json entry
        QString name;
    } cases[] = {
        {R"({"name": "todo-list_2.0"})", "todo-list_2.0"},
        {nullptr, packageName()},
        {R"({"name": "../escape"})", packageName()},
        {R"({"name": ".."})", packageName()},
        {"not json", packageName()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metadata ? c.metadata : "no metadata");
        std::vector<std::pair<std::string, std::string>> entries{{"gui_main.pyc", "code"}};
        if (c.metadata)
            entries.emplace_back("app.json", c.metadata);
        shipArchive(entries);
        AppPreparation preparation(parseCommandLine({}), nullptr);
        const std::optional<QString> error = prepare(preparation);
        QDir::setCurrent(m_workingDir);
        ASSERT_FALSE(error) << error->toStdString();
        const StartupValues& values = preparation.values();
        EXPECT_EQ(values.appName, c.name);
        // The same name has to appear in three separate places: the unpacked program under data,
        // the console log under cache, and the storage folder under Documents.
        EXPECT_EQ(values.appDir, m_dir.filePath("home/data/" + c.name + "/zarn/app"));
        EXPECT_EQ(values.outLogFilename, m_dir.filePath("home/cache/" + c.name + "/console.log"));
        EXPECT_EQ(values.environmentVariables.value("ZARN_APP_STORAGE_DATA"),
                  m_dir.filePath("home/Documents/zarn/" + c.name));
    }
    QCoreApplication::setApplicationName(before);
}

// One entry that would land outside the target folder fails the whole start, although the other
// entry is fine. The error has to name the entry.
TEST_F(StartupTest, EmbeddedModeWithARefusedEntryFailsToStart)
{
    shipArchive({{"gui_main.pyc", "code"}, {"../outside.py", "evil"}});
    AppPreparation preparation(parseCommandLine({}), nullptr);
    const std::optional<QString> error = prepare(preparation);
    QDir::setCurrent(m_workingDir);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains("../outside.py")) << error->toStdString();
    EXPECT_EQ(m_run.calls, 0);
}

// The three positional arguments are the page URL, the PID file and the assets directory. In this
// mode nothing is unpacked and no variables are prepared for a Python program.
TEST_F(StartupTest, DeveloperModeWritesThePidFileAndTakesTheAssetsDirectory)
{
    const QString pid = m_dir.filePath("zarn.pid");
    AppPreparation preparation(parseCommandLine({"tcp://127.0.0.1:9", pid, "/srv/assets"}), nullptr);
    ASSERT_FALSE(prepare(preparation));
    EXPECT_EQ(preparation.values().pageUrl, "tcp://127.0.0.1:9");
    EXPECT_EQ(preparation.values().assetsDir, QString("/srv/assets"));
    QFile file(pid);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares the whole content, so even a newline after the number would fail.
    EXPECT_EQ(file.readAll(), QByteArray::number(QCoreApplication::applicationPid()));
    EXPECT_TRUE(preparation.values().environmentVariables.empty());
}

// The parent folder does not exist and must not be created silently. The failure arrives as error
// text with the path in it.
TEST_F(StartupTest, DeveloperModeFailsWhenThePidFileCannotBeWritten)
{
    AppPreparation preparation(
        parseCommandLine({"tcp://127.0.0.1:9", m_dir.filePath("missing/zarn.pid")}), nullptr);
    const std::optional<QString> error = prepare(preparation);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains("missing/zarn.pid"));
}

// The program's report decides: 100 gives the console log, anything else the exit code.
struct ReportCase {
    const char* name;
    QByteArray report;
    std::optional<QByteArray> consoleLog; // nothing: no log file
    // Each case sets exactly one of this and the shown log, as a run ends either with a code or
    // with an exception.
    std::optional<int> exitCode;
    std::optional<QString> shownLog;
};

// The fixture already derives from testing::Test, so the parameter comes in through the interface
// class; TestWithParam would bring in a second copy of that base.
class ProgramEndTest : public StartupTest, public testing::WithParamInterface<ReportCase> {};

// The test plays the part of the Python program: the recording runner starts nothing, and the code
// is sent over the real socket by hand.
TEST_P(ProgramEndTest, EndsTheClientOrShowsTheConsoleLog)
{
    const ReportCase& c = GetParam();
    const QString log = m_dir.filePath("console.log");
    if (c.consoleLog) {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file closes at the end of this block, which flushes the text to disk before the app
        // could read it.
        file.write(*c.consoleLog);
    }
    PythonApp app;
    std::optional<int> exited;
    std::optional<QString> shown;
    QObject::connect(&app, &PythonApp::exited, [&](int code) { exited = code; });
    QObject::connect(&app, &PythonApp::endedWithException, [&](const QString& text) { shown = text; });
    EnvironmentMap environment;
    app.start({}, m_dir.path(), log, environment);
    // The map was empty before the start, so this address can only have been added by it. The part
    // after the colon is the port.
    const QString address = *environment.value("ZARN_PYTHON_CALLBACK_SOCKET_ADDR");
    report(address.section(':', 1).toUShort(), {c.report});
    ASSERT_TRUE(QTest::qWaitFor([&] { return exited || shown; }, 5000));
    // Both results are compared in every case, so a run that gives the right code but also shows a
    // log fails.
    EXPECT_EQ(exited, c.exitCode);
    EXPECT_EQ(shown, c.shownLog);
}

// "bye" ends the client with 0, like a normal end, and a log that exists is not shown for code 0.
// With 100 and no log file the exception is still announced, with empty text, so the client is not
// left waiting.
INSTANTIATE_TEST_SUITE_P(
    Host, ProgramEndTest,
    testing::Values(
        ReportCase{"NormalEnd", "0", QByteArray("hello\n"), 0, std::nullopt},
        ReportCase{"ExitThree", "3", std::nullopt, 3, std::nullopt},
        ReportCase{"NotANumber", "bye", std::nullopt, 0, std::nullopt},
        ReportCase{"Exception", "100", QByteArray("Traceback ...\nValueError: x\n"), std::nullopt,
                   QString("Traceback ...\nValueError: x\n")},
        ReportCase{"ExceptionWithoutLog", "100", std::nullopt, std::nullopt, QString("")}),
    [](const testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

} // namespace
} // namespace zarn
