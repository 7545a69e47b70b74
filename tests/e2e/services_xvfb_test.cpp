// Service controls in the real window, against the reference peer: the file picker's dialog is
// the desktop's own (Qt's file dialog on this X server), driven with the keyboard as a user would,
// and the chosen file comes back in "result"; the semantics service's announcement reaches a
// screen reader listening on the desktop's accessibility bus. Skipped where Xvfb, xdotool or the
// session's programs are not installed.
#include <string>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include "desktop_session.h"
#include "page_messages.h"

namespace zarn::e2e {
namespace {

Json serviceControls()
{
    Json tree = pageTree({{"title", "Services"}});
    tree["v"]["c"] = Json::array({"fp", "ss"});
    tree["fp"] = record("fp", "v", "filepicker");
    tree["ss"] = record("ss", "v", "semanticsservice");
    return tree;
}

Json pickerUpdate(Json props)
{
    props["i"] = "fp";
    return {{"action", "updateControlProps"}, {"payload", {{"props", Json::array({props})}}}};
}

TEST(ServicesOnXServer, TheFilePickerReportsWhatTheUserChoseInTheDesktopsDialog)
{
    if (!QFileInfo::exists(QString::fromLatin1(XServer::kXvfb)) || !QFileInfo::exists(kXdotool))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    QTemporaryDir dir;
    QFile report(dir.filePath(QStringLiteral("report.txt")));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write(QByteArray(1234, 'r'));
    report.close();

    DesktopSession session(serviceControls(), QStringLiteral("Services"));
    ASSERT_TRUE(session.failure.empty()) << session.failure;
    PeerProcess& peer = *session.peer;
    const QString& display = session.server.display();

    struct Case {
        const char* title;
        Json props;
        QString typed;
        Json result;
    };
    const std::string folder = QDir(dir.path()).canonicalPath().toStdString();
    const Case cases[] = {
        {"Open a report",
         {{"state", "pickFiles"}, {"allowedextensions", R"(["txt"])"}},
         QStringLiteral("report.txt"),
         {{"path", nullptr},
          {"files", {{{"name", "report.txt"}, {"path", folder + "/report.txt"}, {"size", 1234}}}}}},
        {"Save the summary",
         {{"state", "saveFile"}, {"filename", "summary.txt"}},
         QString(),
         {{"path", folder + "/summary.txt"}, {"files", nullptr}}},
    };
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Json props = c.props;
        props["dialogtitle"] = c.title;
        props["initialdirectory"] = folder;
        peer.send(pickerUpdate(props));
        ++sent;
        // The dialog is a window of its own; the keyboard goes to it as a click would send it.
        std::string window;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                window = xdotool(display, {QStringLiteral("search"), QStringLiteral("--name"),
                                                    QStringLiteral("^") + QString::fromLatin1(c.title) +
                                                        QStringLiteral("$")});
                return !window.empty();
            },
            kSessionWaitMs))
            << "no file dialog showed";
        window = window.substr(0, window.find('\n'));
        QTest::qWait(500); // the dialog lists the folder
        xdotool(display, {"windowfocus", "--sync", QString::fromStdString(window)});
        if (!c.typed.isEmpty())
            xdotool(display, {"type", "--delay", "20", c.typed});
        xdotool(display, {"key", "Return"});
        const std::vector<Json> results =
            peer.waitFor({{"action", "pageEventFromWeb"}, {"payload.eventTarget", "fp"},
                          {"payload.eventName", "result"}},
                         sent, kSessionWaitMs / 1000.0);
        ASSERT_EQ(results.size(), size_t(sent));
        const Json data = Json::parse(
            results.back()["payload"].value("eventData", std::string()), nullptr, false);
        EXPECT_EQ(data, c.result) << data.dump();
    }
}

TEST(ServicesOnXServer, AnAnnouncementReachesAScreenReader)
{
    if (const std::string missing = screenReaderSessionMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    DesktopSession session(serviceControls(), QStringLiteral("Services"),
                           DesktopSession::withScreenReader);
    ASSERT_TRUE(session.failure.empty()) << session.failure;
    PeerProcess& peer = *session.peer;

    struct Case {
        const char* method;
        const char* message;
        const char* assertiveness;
        const char* role;
    };
    int calls = 0;
    for (const Case& c : {Case{"announce_message", "Saved three files", "polite", "notification"},
                          Case{"announce_message", "Connection lost", "assertive", "alert"}}) {
        SCOPED_TRACE(c.message);
        QProcess listener;
        listener.setProcessEnvironment(session.accessibility->environment());
        listener.start(QStringLiteral("/usr/bin/python3"),
                       {QString::fromLocal8Bit(qgetenv("ZARN_SOURCE_DIR")) +
                            QStringLiteral("/tests/e2e/atspi_announce.py"),
                        QString::fromLatin1(c.message), QString::number(kSessionWaitMs / 1000)});
        ASSERT_EQ(firstLine(listener), QStringLiteral("listening"));
        // The client learns of a new listener from the bus's registry a moment after it
        // registers, and tells no one before that: the announcement is made again each second
        // until the listener has heard it (a screen reader listens long before anything is said).
        std::string id;
        for (int attempt = 0; attempt < 10 && listener.state() != QProcess::NotRunning;
             ++attempt) {
            id = "m" + std::to_string(++calls);
            peer.send(
                {{"action", "invokeMethod"},
                 {"payload",
                  {{"methodId", id},
                   {"methodName", c.method},
                   {"controlId", "ss"},
                   {"arguments", {{"message", c.message}, {"assertiveness", c.assertiveness}}}}}});
            (void)QTest::qWaitFor([&] { return listener.state() == QProcess::NotRunning; }, 1000);
        }
        (void)QTest::qWaitFor([&] { return listener.state() == QProcess::NotRunning; },
                              2 * kSessionWaitMs);
        const Json heard = Json::parse(listener.readAllStandardOutput().toStdString(), nullptr, false);
        ASSERT_TRUE(heard.is_object());
        EXPECT_TRUE(heard.value("heard", false)) << heard.dump();
        EXPECT_EQ(heard.value("role", ""), c.role) << heard.dump();
        // Each call is answered, without an error.
        const std::vector<Json> answers = peer.waitFor(
            {{"action", "pageEventFromWeb"}, {"payload.eventName", "invoke_method_result"}}, calls,
            kSessionWaitMs / 1000.0);
        ASSERT_EQ(answers.size(), size_t(calls));
        const Json reply = Json::parse(
            answers.back()["payload"].value("eventData", std::string()), nullptr, false);
        EXPECT_EQ(reply.value("method_id", ""), id);
        EXPECT_TRUE(reply.value("error", Json()).is_null()) << reply.dump();
        stopProcess(listener);
    }
}

} // namespace
} // namespace zarn::e2e
