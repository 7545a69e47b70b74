// The client binary in embedded mode: each test packs a tiny Python app with scripts/pack-app.sh
// into an asset bundle of its own, starts the client without an address, and watches how the app
// ends or what it shows. No peer is started by the test: the app runs inside the client.
#include <string>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace zarn::e2e {
namespace {

constexpr int kWaitMs = 60000;

class EmbeddedClient {
public:
    // Packs `mainPy` as the app's main.py and starts the client with `arguments`.
    explicit EmbeddedClient(const QString& mainPy, const QStringList& arguments = {"--debug"})
    {
        const QString source = QString::fromLocal8Bit(qgetenv("ZARN_SOURCE_DIR"));
        const QString appDir = m_dir.filePath("app-src");
        QDir().mkpath(appDir);
        QFile main(appDir + "/main.py");
        if (!main.open(QIODevice::WriteOnly))
            return;
        main.write(mainPy.toUtf8());
        main.close();

        QProcess pack;
        pack.setProcessChannelMode(QProcess::MergedChannels);
        pack.start(QStringLiteral("bash"), {source + "/scripts/pack-app.sh", appDir,
                                            m_dir.filePath("bundle/app")});
        if (!pack.waitForFinished(60000) || pack.exitCode() != 0) {
            m_failure = "pack-app.sh failed: " + pack.readAll().toStdString();
            return;
        }

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_QUICK_BACKEND", "software");
        // Unpacked app, data and cache directories inside the test's own directory.
        environment.insert("HOME", m_dir.filePath("home"));
        environment.insert("XDG_DATA_HOME", m_dir.filePath("home/data"));
        environment.insert("XDG_CACHE_HOME", m_dir.filePath("home/cache"));
        environment.insert("XDG_CONFIG_HOME", m_dir.filePath("home/config"));
        environment.insert("ZARN_ASSET_BUNDLE", m_dir.filePath("bundle"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_process, &QProcess::readyRead,
                         [this] { m_output += m_process.readAll(); });
        m_process.start(QString::fromLocal8Bit(qgetenv("ZARN_CLIENT")), arguments);
        if (!m_process.waitForStarted(10000))
            m_failure = "the client did not start";
    }
    ~EmbeddedClient()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    const std::string& failure() const { return m_failure; }
    bool running() const { return m_process.state() == QProcess::Running; }
    // The exit code, or nothing if the client is still running after `ms`.
    std::optional<int> waitForExit(int ms = kWaitMs)
    {
        if (!QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; }, ms))
            return std::nullopt;
        m_output += m_process.readAll();
        if (m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }
    bool waitForOutput(const QByteArray& text, int ms = kWaitMs)
    {
        return QTest::qWaitFor([&] { return m_output.contains(text); }, ms);
    }
    std::string output() const { return m_output.toStdString(); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_output;
    std::string m_failure;
};

struct ExitCase {
    const char* name;
    const char* program;
    int code;
};

class EmbeddedExitTest : public testing::TestWithParam<ExitCase> {};

TEST_P(EmbeddedExitTest, TheClientEndsWithTheProgramsExitCode)
{
    EmbeddedClient client(QString::fromUtf8(GetParam().program));
    ASSERT_TRUE(client.failure().empty()) << client.failure();
    const std::optional<int> code = client.waitForExit();
    ASSERT_TRUE(code) << "still running:\n" << client.output();
    EXPECT_EQ(*code, GetParam().code) << client.output();
}

INSTANTIATE_TEST_SUITE_P(
    Embedded, EmbeddedExitTest,
    testing::Values(
        // Exits with 3 only when the program sees what the client promised it: the arguments as
        // received, the six variables, and its own directory as the working directory.
        ExitCase{"SysExit", R"(import os, sys
names = ["ZARN_APP_STORAGE_DATA", "ZARN_APP_STORAGE_TEMP", "ZARN_APP_CONSOLE",
         "ZARN_PLATFORM", "ZARN_SERVER_PORT", "ZARN_PYTHON_CALLBACK_SOCKET_ADDR"]
ok = (sys.argv == ["--debug"] and all(os.environ.get(n) for n in names)
      and os.environ["ZARN_PLATFORM"] == "linux"
      and os.path.isfile(os.path.join(os.getcwd(), "gui_main.pyc")))
print("checked:", ok)
sys.exit(3 if ok else 1)
)",
                 3},
        ExitCase{"RaisedSystemExit", "raise SystemExit(5)\n", 5},
        ExitCase{"ProgramEndsNormally", "print('done')\n", 0}),
    [](const testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

TEST(EmbeddedApp, AnExceptionShowsTheConsoleLogUnderErrorRunningApp)
{
    EmbeddedClient client(R"(print("starting")
def fail():
    raise ValueError("the app broke")
fail()
)");
    ASSERT_TRUE(client.failure().empty()) << client.failure();
    ASSERT_TRUE(client.waitForOutput("Error screen: Error running app")) << client.output();
    ASSERT_TRUE(client.waitForOutput("ValueError: the app broke", 5000)) << client.output();
    const std::string output = client.output();
    const size_t screen = output.find("Error screen: Error running app");
    // The console log is the body: the program's own output, then the traceback.
    EXPECT_NE(output.find("starting", screen), std::string::npos) << output;
    EXPECT_NE(output.find("Traceback (most recent call last)", screen), std::string::npos) << output;
    EXPECT_NE(output.find("in fail", screen), std::string::npos) << output;
    // The error screen stays; the client does not end.
    QTest::qWait(500);
    EXPECT_TRUE(client.running());
}

TEST(EmbeddedApp, AnAppOnTheZarnLayerRendersItsPageInTheClient)
{
    EmbeddedClient client(R"(import zarn

def main(page):
    page.title = "Hello"
    label = zarn.Text("Hello from inside", id="hello-text")
    page.add(zarn.Container(label, id="greeting", padding=8, on_click=lambda e: None))

zarn.run(main)
)");
    ASSERT_TRUE(client.failure().empty()) << client.failure();
    // The client connected to the program's port, registered and built the served tree.
    EXPECT_TRUE(client.waitForOutput("Container build: greeting")) << client.output();
    EXPECT_TRUE(client.waitForOutput("Text build: hello-text", 10000)) << client.output();
    EXPECT_EQ(client.output().find("Error screen"), std::string::npos) << client.output();
    EXPECT_TRUE(client.running());
}

TEST(EmbeddedApp, AnExceptionInMainShowsTheErrorBannerOverThePage)
{
    EmbeddedClient client(R"(import zarn

def main(page):
    page.add(zarn.Text("half built", id="half"))
    raise RuntimeError("main broke")

zarn.run(main)
)");
    ASSERT_TRUE(client.failure().empty()) << client.failure();
    // The app keeps serving: the page it shows is the banner over the rolled-back page.
    EXPECT_TRUE(client.waitForOutput("Text build: _zarn_error_heading")) << client.output();
    EXPECT_EQ(client.output().find("Text build: half"), std::string::npos) << client.output();
    EXPECT_EQ(client.output().find("Error screen"), std::string::npos) << client.output();
    EXPECT_TRUE(client.running());
}

} // namespace
} // namespace zarn::e2e
