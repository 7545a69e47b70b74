// The client binary in developer mode against reference peers over real sockets: it registers
// with its page's size, and a "zarnapp" control in its page runs a second application with its
// own connection, whose failure reaches the first peer as an event of that control.
#include <memory>
#include <string>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtNetwork/QTcpServer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "client_process.h"
#include "peer_process.h"

namespace zarn::e2e {
namespace {

// In seconds, as waitFor takes it; the QProcess wait below needs milliseconds and multiplies by
// 1000.
constexpr double kWaitS = 15.0;

// The children default to an empty array, so "c" is present even on a leaf.
Json record(const std::string& id, const std::string& parent, const std::string& type,
            Json children = Json::array())
{
    return {{"i", id}, {"p", parent}, {"t", type}, {"c", std::move(children)}};
}

// A page with one view holding `child`.
Json pageWith(Json child)
{
    // The id is read first because it serves three times: as the view's only child, as the key of
    // the control's entry, and inside the control itself. `child` is a by-value copy, so setting
    // its parent and children leaves the caller's object alone.
    const std::string id = child["i"];
    child["p"] = "v";
    if (!child.contains("c"))
        child["c"] = Json::array();
    return {{"page", record("page", "", "page", {"v"})},
            {"v", record("v", "page", "view", {id})},
            {id, child}};
}

// Expects the size as JSON text, such as "300"; a JSON number makes get throw, and text that is
// not numeric makes stod throw.
double number(const Json& text) { return std::stod(text.get<std::string>()); }

TEST(ClientBinary, NestedApplicationRegistersWithItsOwnPeerAtItsOwnSize)
{
    // Started before the outer peer, whose page must carry this peer's address as the control's
    // url.
    PeerProcess nested({"tcp", "", pageWith({{"i", "box"}, {"t", "container"}})});
    ASSERT_TRUE(nested.running()) << nested.failure();
    PeerProcess outer({"tcp", "",
                       pageWith({{"i", "na"},
                                 {"t", "zarnapp"},
                                 {"url", nested.address()},
                                 {"width", "300"},
                                 {"height", "200"}})});
    ASSERT_TRUE(outer.running()) << outer.failure();
    // The client is told only the outer address, so it can learn of the nested peer only from the
    // "zarnapp" control.
    ClientProcess client(outer.address());
    ASSERT_TRUE(client.started());

    const auto outerRegistration = outer.waitFor({{"action", "registerWebClient"}}, 1, kWaitS);
    ASSERT_EQ(outerRegistration.size(), 1u);
    EXPECT_EQ(outerRegistration[0]["payload"]["pageRoute"], "/");
    // Wider than the control's 300, so the outer page's width cannot be mistaken for the nested
    // one's.
    EXPECT_GT(number(outerRegistration[0]["payload"]["pageWidth"]), 300.0);

    const auto nestedRegistration = nested.waitFor({{"action", "registerWebClient"}}, 1, kWaitS);
    ASSERT_EQ(nestedRegistration.size(), 1u);
    EXPECT_EQ(number(nestedRegistration[0]["payload"]["pageWidth"]), 300.0);
    EXPECT_EQ(number(nestedRegistration[0]["payload"]["pageHeight"]), 200.0);
    // The nested application talks only to its own peer.
    int outerRegistrations = 0;
    // Counted after the nested registration has arrived; each comparison adds 0 or 1.
    for (const Json& message : outer.received())
        outerRegistrations += message.value("action", "") == "registerWebClient";
    EXPECT_EQ(outerRegistrations, 1);
}

TEST(ClientBinary, NestedApplicationFailureIsAnErrorEventOfItsControl)
{
    // Listening without a port lets the system pick a free one. Closing the socket after reading
    // the number leaves an address where nothing listens, so connecting fails.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const std::string closed = "tcp://127.0.0.1:" + std::to_string(probe.serverPort());
    probe.close();

    // Retrying every 50 ms for 400 ms makes the client give up well within the 15 s the test waits
    // for the event.
    PeerProcess outer({"tcp", "",
                       pageWith({{"i", "na"},
                                 {"t", "zarnapp"},
                                 {"url", closed},
                                 {"reconnectintervalms", "50"},
                                 {"reconnecttimeoutms", "400"}})});
    ASSERT_TRUE(outer.running()) << outer.failure();
    ClientProcess client(outer.address());
    ASSERT_TRUE(client.started());

    const auto events = outer.waitFor(
        {{"action", "pageEventFromWeb"}, {"payload.eventTarget", "na"}, {"payload.eventName", "error"}},
        1, kWaitS);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["payload"]["eventData"],
              "Error connecting to a Zarn service in a timely manner.");
}

// Without any display the client cannot open a window; asking for the usage needs none.
TEST(ClientBinary, HelpPrintsTheUsageWithoutADisplay)
{
    // The last case puts the flag after a page address: the usage must still win over connecting.
    for (const QStringList& arguments :
         {QStringList{"--help"}, QStringList{"-h"}, QStringList{"tcp://localhost:1", "--help"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // With both display variables gone and the xcb platform forced, creating a GUI application
        // would abort, so a clean exit shows the usage was printed before that.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QString::fromLocal8Bit(qgetenv("ZARN_CLIENT")), arguments);
        ASSERT_TRUE(process.waitForFinished(int(kWaitS * 1000)));
        // Checked apart from the exit code, which is meaningful only after a normal exit.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        // Standard error stays on its own channel by default, so warnings there cannot displace
        // the usage from the start of the output.
        EXPECT_TRUE(out.startsWith("Usage: zarn [page-address [pid-file [assets-dir]]] [--debug]"))
            << out.toStdString();
        EXPECT_TRUE(out.contains("--debug"));
    }
}

} // namespace
} // namespace zarn::e2e
