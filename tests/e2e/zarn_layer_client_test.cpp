// Apps written on the zarn layer (peer/zarn) against the real client binary in developer mode:
// an exception in a handler shows the error banner over the page, the edit loop of
// `python3 -m zarn run` brings a saved change into the open client, and on a real X server the
// gallery's controls of every family run their handlers when clicked, and a dialog the gallery
// opens closes by Escape with its dismissal reaching the app.
//
// The apps run under tests/e2e/zarn_app_driver.py, which lets the test read the app's page tree
// (texts, the error banner) and move a control over the page to a known place for a click.
#include <cstdio>
#include <string>
#include <vector>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "client_process.h"
#include "peer_process.h"
#include "x_server.h"
#include "x_session.h"

namespace zarn::e2e {
namespace {

constexpr int kWaitMs = 30000;
// Generous: the edit loop takes well under a second here (see peer/README.md).
constexpr qint64 kEditLoopBoundMs = 10000;

QString sourceDir() { return QString::fromLocal8Bit(qgetenv("ZARN_SOURCE_DIR")); }

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text) == text.size();
}

// An app under the driver: main.py written into a folder of its own.
class DrivenApp {
public:
    explicit DrivenApp(const QString& mainPy)
    {
        writeFile(dir_.filePath(QStringLiteral("main.py")), mainPy.toUtf8());
        peer_ = std::make_unique<PeerProcess>(PeerProcess::Options{
            "", "", nullptr,
            {"tests/e2e/zarn_app_driver.py", dir_.filePath(QStringLiteral("main.py")).toStdString()}});
    }
    explicit DrivenApp(const std::string& mainPath)
        : peer_(std::make_unique<PeerProcess>(PeerProcess::Options{
              "", "", nullptr, {"tests/e2e/zarn_app_driver.py", mainPath}}))
    {
    }
    PeerProcess& driver() { return *peer_; }

    // True once a text below `id` contains `text`.
    bool waitText(const std::string& id, const std::string& text, double timeoutS = 15)
    {
        return driver()
            .command({{"cmd", "wait_text"}, {"id", id}, {"contains", text}, {"timeout", timeoutS}})
            .value("ok", false);
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<PeerProcess> peer_;
};

TEST(ZarnLayerClient, AnExceptionInAHandlerShowsItsBannerOverThePage)
{
    // The page asks for a route at start; the client reports it back as "route_change", and
    // that handler raises after changing the count.
    DrivenApp app(QStringLiteral(R"(import zarn

def main(page):
    count = zarn.Text("0", id="count")

    def route_changed(event):
        count.value = "changed"
        raise LookupError("route " + event.data + " is unknown")

    page.on_route_change = route_changed
    page.add(count)
    page.route = "/missing"
)"));
    ASSERT_TRUE(app.driver().running()) << app.driver().failure();
    ClientProcess client(app.driver().address(), true);
    ASSERT_TRUE(client.started());

    // The client builds the banner's controls over the page.
    ASSERT_TRUE(client.waitForLog("Text build: _zarn_error_heading", kWaitMs)) << client.log();
    const Json errors = app.driver().command({{"cmd", "errors"}});
    ASSERT_TRUE(errors.value("shown", false)) << errors.dump();
    const std::string text = errors.value("text", "");
    EXPECT_NE(text.find("LookupError in route_changed"), std::string::npos) << text;
    EXPECT_NE(text.find("File \"main.py\", line 8, in route_changed"), std::string::npos) << text;
    EXPECT_NE(text.find("raise LookupError(\"route \" + event.data + \" is unknown\")"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("LookupError: route /missing is unknown"), std::string::npos) << text;
    // What the handler changed before it raised is taken back.
    const Json texts = app.driver().command({{"cmd", "texts"}, {"id", "count"}});
    EXPECT_EQ(texts.value("texts", Json::array()), Json::array({"0"})) << texts.dump();
    EXPECT_TRUE(client.running());
}

quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QByteArray versionOfApp(const char* id, const char* label)
{
    return QByteArray("import zarn\n\n\ndef main(page):\n    page.add(zarn.Text(\"") + label +
           "\", id=\"" + id + "\"))\n\n\nif __name__ == \"__main__\":\n    zarn.run(main)\n";
}

TEST(ZarnLayerClient, TheEditLoopBringsEverySavedChangeIntoTheOpenClient)
{
    QTemporaryDir dir;
    const QString main = dir.filePath(QStringLiteral("main.py"));
    ASSERT_TRUE(writeFile(main, versionOfApp("version-0", "first")));
    const quint16 port = freePort();
    ASSERT_NE(port, 0);

    QProcess loop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PYTHONPATH"), sourceDir() + QStringLiteral("/peer"));
    environment.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    loop.setProcessEnvironment(environment);
    loop.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray loopOutput;
    QObject::connect(&loop, &QProcess::readyRead, [&] { loopOutput += loop.readAll(); });
    loop.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-m"), QStringLiteral("zarn"), QStringLiteral("run"), dir.path(),
                QStringLiteral("--port"), QString::number(port)});
    ASSERT_TRUE(loop.waitForStarted(10000));
    const QString address = QStringLiteral("tcp://127.0.0.1:%1").arg(port);
    // It says how to start the client.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loopOutput.contains(" " + address.toUtf8()); },
                                kWaitMs))
        << loopOutput.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loopOutput.contains("waiting for the client"); },
                                kWaitMs))
        << loopOutput.toStdString();

    ClientProcess client(address.toStdString(), true);
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(client.waitForLog("Text build: version-0", kWaitMs)) << client.log();

    // Three saves, each shown by the same client.
    for (int version = 1; version <= 3; ++version) {
        const std::string id = "version-" + std::to_string(version);
        QElapsedTimer timer;
        timer.start();
        ASSERT_TRUE(writeFile(main, versionOfApp(id.c_str(), "changed")));
        ASSERT_TRUE(client.waitForLog("Text build: " + id, kWaitMs))
            << loopOutput.toStdString() << client.log();
        const qint64 elapsed = timer.elapsed();
        std::printf("edit loop: save to new page built in %lld ms\n",
                    static_cast<long long>(elapsed));
        EXPECT_LT(elapsed, kEditLoopBoundMs);
    }
    EXPECT_TRUE(client.running());
    loop.terminate();
    EXPECT_TRUE(loop.waitForFinished(10000));
}

struct Click {
    const char* target;   // the control clicked
    const char* reported; // what its handler writes into the gallery's status line
    int dx = 12;          // where in the control, from its top left corner
    int dy = 12;
};

TEST(GalleryOnXServer, OneControlOfEachFamilyRunsItsHandler)
{
    if (!QFileInfo::exists(QString::fromLatin1(XServer::kXvfb)) ||
        !QFileInfo::exists(kXdotool))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    XServer server(QStringLiteral("1280x1024x24"));
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    DrivenApp gallery((sourceDir() + QStringLiteral("/examples/gallery/main.py")).toStdString());
    ASSERT_TRUE(gallery.driver().running()) << gallery.driver().failure();
    ClientProcess client(gallery.driver().address(), true, server.display());
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(client.waitForLog("Text build: gallery-status", kWaitMs)) << client.log();

    // Where the window is on the screen.
    const std::optional<QPoint> position =
        windowPosition(server.display(), QStringLiteral("^Zarn gallery$"), kWaitMs);
    ASSERT_TRUE(position);
    const int windowX = position->x();
    const int windowY = position->y();

    // Each target is moved over the page to its own row, then clicked there with the mouse.
    const std::vector<Click> clicks = {
        {"gallery-family-layout", "Showing Layout"},
        {"layout-click-box", "Container clicked"},
        {"gallery-family-text", "Showing Text"},
        {"text-rich", "TextSpan clicked", 140, 8},
        {"gallery-family-buttons", "Showing Buttons"},
        {"buttons-filledbutton", "FilledButton clicked"},
        {"buttons-chip-cheese", "Chip Cheese selected; chosen: Bread, Cheese"},
        {"gallery-family-toggles", "Showing Toggles"},
        {"toggles-checkbox", "Checkbox changed: True", 24, 24},
        {"gallery-family-menus", "Showing Menus"},
        {"menus-popup", "Menu opened"},
        {"gallery-family-dialogs", "Showing Dialogs"},
        {"dialogs-open-alert", "Dialog opened"},
        {"gallery-family-cupertino", "Showing Cupertino"},
        {"cupertino-button", "CupertinoButton clicked"},
        {"gallery-theme", "Dark theme"},
    };
    int row = 0;
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.target);
        // Ten rows to a column, so that every row stays inside the 800-high window.
        const int left = 20 + 540 * (row / 10);
        const int top = 120 + 60 * (row++ % 10);
        const Json placed = gallery.driver().command(
            {{"cmd", "place"}, {"id", click.target}, {"left", left}, {"top", top}});
        ASSERT_TRUE(placed.value("ok", false)) << placed.dump();
        ASSERT_TRUE(client.waitForLog("Text build: " + placed.value("marker", ""), kWaitMs));
        QTest::qWait(200); // the frame that lays the moved control out
        // A click that lands before the moved control is laid out is made again.
        bool reported = false;
        for (int attempt = 0; attempt < 3 && !reported; ++attempt) {
            xdotool(server.display(),
                    {"mousemove", "--sync", QString::number(windowX + left + click.dx),
                     QString::number(windowY + top + click.dy), "click", "1"});
            reported = gallery.waitText("gallery-status", click.reported, 5);
        }
        EXPECT_TRUE(reported)
            << gallery.driver().command({{"cmd", "texts"}, {"id", "gallery-status"}}).dump();
        if (std::string(click.target) == "menus-popup") {
            xdotool(server.display(), {"key", "Escape"});
            EXPECT_TRUE(gallery.waitText("gallery-status", "Menu closed without a choice"));
        }
        if (std::string(click.target) == "dialogs-open-alert") {
            // Escape closes the dialog; the peer hears "dismiss" with "open" written back.
            QTest::qWait(500); // the dialog shows after the frame
            xdotool(server.display(), {"key", "Escape"});
            EXPECT_TRUE(gallery.waitText("gallery-status", "Dialog dismissed (open: False)"))
                << gallery.driver().command({{"cmd", "texts"}, {"id", "gallery-status"}}).dump();
        }
    }
    const Json errors = gallery.driver().command({{"cmd", "errors"}});
    EXPECT_FALSE(errors.value("shown", true)) << errors.dump();
    EXPECT_TRUE(client.running());
}

} // namespace
} // namespace zarn::e2e
