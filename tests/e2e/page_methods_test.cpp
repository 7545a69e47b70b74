// The client binary's page methods against the reference peer: every "invokeMethod" answered
// once with its result text or its error, links handed to the desktop's opener (a stand-in
// opener that records its arguments, on an X server: the offscreen platform opens no links) only
// when they are safe, and client storage that survives restarts and kills in the middle of its
// writes.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "client_process.h"
#include "peer_process.h"
#include "x_server.h"

namespace zarn::e2e {
namespace {

constexpr double kWaitS = 15.0;
// How long the test listens for answers that must not come.
constexpr double kQuietS = 0.5;

Json emptyPage()
{
    return {{"page", {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v"}}}},
            {"v", {{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", Json::array()}}}};
}

// A client with its own data folder (and so its own client storage) and, first on its PATH, an
// opener that writes each address it gets to a file instead of opening it.
class Desktop {
public:
    Desktop()
    {
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        QFile opener(dir.filePath(QStringLiteral("bin/xdg-open")));
        opener.open(QIODevice::WriteOnly);
        opener.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" +
                     QFile::encodeName(openedFile()) + "\"\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("PATH"),
                           dir.filePath(QStringLiteral("bin")) + u':' + qEnvironmentVariable("PATH"));
    }
    QString openedFile() const { return dir.filePath(QStringLiteral("opened.txt")); }
    // The addresses the opener got, waiting a little for a detached opener to write.
    QStringList opened(int expected) const
    {
        QStringList lines;
        for (int i = 0; i < 200; ++i) {
            QFile file(openedFile());
            lines.clear();
            if (file.open(QIODevice::ReadOnly))
                lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
            if (lines.size() >= expected)
                break;
            QTest::qWait(20);
        }
        return lines;
    }
    // On `display` when given (the offscreen platform opens no links), else offscreen.
    std::unique_ptr<ClientProcess> start(const std::string& address,
                                         const QString& display = {}) const
    {
        auto client = std::make_unique<ClientProcess>(address, false, display, environment);
        EXPECT_TRUE(client->started());
        return client;
    }

    QTemporaryDir dir;
    QProcessEnvironment environment;
};

// Sends invocations and reads their answers by method id.
class Caller {
public:
    explicit Caller(PeerProcess& peer) : peer_(peer) {}

    void send(const std::string& id, const std::string& name, const Json& arguments)
    {
        peer_.send({{"action", "invokeMethod"},
                    {"payload",
                     {{"methodId", id}, {"methodName", name}, {"controlId", ""},
                      {"arguments", arguments}}}});
        ++sent_;
    }
    // Every answer so far, once there are as many as calls were sent: by method id, counting
    // repeats.
    std::multimap<std::string, Json> answers(double timeoutS = kWaitS)
    {
        const auto results = peer_.waitFor(
            {{"action", "pageEventFromWeb"}, {"payload.eventName", "invoke_method_result"}},
            sent_, timeoutS);
        std::multimap<std::string, Json> out;
        for (const Json& message : results) {
            EXPECT_EQ(message["payload"]["eventTarget"], "page");
            const Json reply = Json::parse(message["payload"]["eventData"].get<std::string>());
            out.emplace(reply["method_id"].get<std::string>(), reply);
        }
        return out;
    }
    // The one answer to `name` called now.
    Json call(const std::string& name, const Json& arguments)
    {
        const std::string id = "c" + std::to_string(sent_ + 1);
        send(id, name, arguments);
        const auto all = answers();
        const auto found = all.find(id);
        return found == all.end() ? Json() : found->second;
    }
    int sent() const { return sent_; }

private:
    PeerProcess& peer_;
    int sent_ = 0;
};

bool registered(PeerProcess& peer, int count = 1)
{
    return peer.waitFor({{"action", "registerWebClient"}}, count, kWaitS).size() == size_t(count);
}

TEST(PageMethods, EveryCallIsAnsweredOnceWithItsResultOrItsError)
{
    Desktop desktop;
    QFile program(desktop.dir.filePath(QStringLiteral("tool")));
    program.open(QIODevice::WriteOnly);
    program.write("#!/bin/sh\ntouch ran\n");
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const std::string programUrl = "file://" + program.fileName().toStdString();
    QFile document(desktop.dir.filePath(QStringLiteral("notes.txt")));
    document.open(QIODevice::WriteOnly);
    document.write("notes\n");
    document.close();
    const std::string documentUrl = "file://" + document.fileName().toStdString();

    XServer x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    PeerProcess peer({"tcp", "", emptyPage()});
    ASSERT_TRUE(peer.running()) << peer.failure();
    const auto client = desktop.start(peer.address(), x.display());
    ASSERT_TRUE(registered(peer));

    struct Case {
        std::string name;
        Json arguments;
        Json result; // the answer's "result"
        Json error;  // its "error"; true: some error text
    };
    const Json none = nullptr;
    const Case cases[] = {
        {"setClipboard", {{"data", "copied \xe2\x9c\x93"}}, none, none},
        {"getClipboard", Json::object(), "copied \xe2\x9c\x93", none},
        {"setClipboard", Json::object(), none, none}, // no data: nothing happens
        {"getClipboard", Json::object(), "copied \xe2\x9c\x93", none},
        {"canLaunchUrl", {{"url", "https://example.org/a"}}, "true", none},
        {"canLaunchUrl", {{"url", documentUrl}}, "true", none},
        {"canLaunchUrl", {{"url", programUrl}}, "false", none},
        {"canLaunchUrl", {{"url", "javascript:alert(1)"}}, "false", none},
        {"launchUrl", {{"url", "https://example.org/a?b=c d"}}, none, none},
        {"launchUrl", {{"url", documentUrl}, {"web_window_name", "_blank"}}, none, none},
        {"launchUrl", {{"url", programUrl}}, none, true},
        {"launchUrl", {{"url", "https://example.org/popup"}, {"web_popup_window", "TRUE"}},
         none, none},
        {"launchUrl", Json::object(), none, true},
        {"closeInAppWebView", Json::object(), none, none},
        {"enableBrowserContextMenu", Json::object(), none, none},
        {"disableBrowserContextMenu", Json::object(), none, none},
        {"windowToFront", Json::object(), none, none},
        {"clientStorage:set", {{"key", "note"}, {"value", "kept \"here\""}}, "true", none},
        {"clientStorage:set", {{"key", "notes.b"}, {"value", ""}}, "true", none},
        {"clientStorage:get", {{"key", "note"}}, R"("kept \"here\"")", none},
        {"clientStorage:get", {{"key", "missing"}}, none, none},
        {"clientStorage:containskey", {{"key", "note"}}, "true", none},
        {"clientStorage:getkeys", {{"key_prefix", "notes"}}, R"(["notes.b"])", none},
        {"clientStorage:getkeys", {{"key_prefix", ""}}, R"(["note","notes.b"])", none},
        {"clientStorage:remove", {{"key", "notes.b"}}, "true", none},
        {"clientStorage:set", {{"key", "k"}}, none, "clientStorage:set needs the argument \"value\""},
        {"clientStorage:frobnicate", Json::object(), none,
         "Unknown client storage operation: frobnicate"},
        {"frobnicate", Json::object(), none, "Unknown page method: frobnicate"},
        {"clientStorage:clear", Json::object(), "true", none},
        {"clientStorage:getkeys", {{"key_prefix", ""}}, "[]", none},
    };
    Caller caller(peer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + c.arguments.dump());
        const Json reply = caller.call(c.name, c.arguments);
        ASSERT_TRUE(reply.is_object()) << "no answer";
        EXPECT_EQ(reply["result"], c.result);
        if (c.error == true)
            EXPECT_TRUE(reply["error"].is_string());
        else
            EXPECT_EQ(reply["error"], c.error);
    }
    // No call was answered twice.
    QTest::qWait(int(kQuietS * 1000));
    const auto all = caller.answers();
    EXPECT_EQ(all.size(), size_t(caller.sent()));

    // The opener got the two safe addresses, as arguments, and nothing else ran.
    const QStringList opened = desktop.opened(2);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("https://example.org/a?b=c%20d"),
                                   QString::fromStdString(documentUrl)}));
    EXPECT_FALSE(QFile::exists(desktop.dir.filePath(QStringLiteral("ran"))));
}

TEST(PageMethods, ClientStorageSurvivesRestartsAndKillsDuringWrites)
{
    Desktop desktop;
    PeerProcess peer({"tcp", "", emptyPage()});
    ASSERT_TRUE(peer.running()) << peer.failure();
    // A fresh client, with the peer's record of messages started anew.
    const auto restart = [&](std::unique_ptr<ClientProcess>& client) {
        if (client)
            client->kill();
        peer.command({{"cmd", "clear"}});
        client = desktop.start(peer.address());
        return registered(peer);
    };

    std::unique_ptr<ClientProcess> client;
    ASSERT_TRUE(restart(client));
    ASSERT_EQ(Caller(peer).call("clientStorage:set", {{"key", "note"}, {"value", "kept"}})["result"],
              "true");
    ASSERT_TRUE(restart(client));
    EXPECT_EQ(Caller(peer).call("clientStorage:get", {{"key", "note"}})["result"], "\"kept\"");

    // Floods of large writes, the client killed once some of them are answered: what the next
    // client reads is a whole value, at least as new as the last one answered.
    constexpr int kWrites = 24;
    const auto value = [](int round, int index) {
        return "r" + std::to_string(round) + "w" + std::to_string(index) + ":" +
               std::string(size_t(1) << 20, char('a' + index % 26));
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        peer.command({{"cmd", "clear"}});
        Caller writer(peer);
        for (int index = 0; index < kWrites; ++index)
            writer.send(std::to_string(index), "clientStorage:set",
                        {{"key", "big"}, {"value", value(round, index)}});
        // Killed once 1, 4 or 9 of the writes are answered.
        const int killAfter = 1 + round * (round + 2);
        const auto answered = peer.waitFor(
            {{"action", "pageEventFromWeb"}, {"payload.eventName", "invoke_method_result"}},
            killAfter, kWaitS);
        client->kill();
        ASSERT_GE(answered.size(), size_t(killAfter));
        int lastAnswered = -1;
        for (const Json& message : peer.received()) {
            if (message.value("action", "") != "pageEventFromWeb" ||
                message["payload"]["eventName"] != "invoke_method_result")
                continue;
            const Json reply = Json::parse(message["payload"]["eventData"].get<std::string>());
            EXPECT_EQ(reply["result"], "true");
            lastAnswered = std::max(lastAnswered, std::stoi(reply["method_id"].get<std::string>()));
        }

        ASSERT_TRUE(restart(client));
        Caller reader(peer);
        const Json read = reader.call("clientStorage:get", {{"key", "big"}});
        ASSERT_TRUE(read["result"].is_string());
        const std::string stored = Json::parse(read["result"].get<std::string>());
        int index = -1;
        for (int i = 0; i < kWrites; ++i)
            if (stored == value(round, i))
                index = i;
        EXPECT_GE(index, lastAnswered) << "read " << stored.substr(0, stored.find(':'))
                                       << ", last answered " << lastAnswered;
        EXPECT_EQ(reader.call("clientStorage:get", {{"key", "note"}})["result"], "\"kept\"");
    }
    // Never a damaged file set aside, and no leftover of a cut write once the storage reopened.
    QStringList files;
    const QDir data(desktop.dir.filePath(QStringLiteral("data")));
    for (const QString& app : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        files << QDir(data.filePath(app + QStringLiteral("/client_storage")))
                     .entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files.size(), 1) << files.join(u' ').toStdString();
}

} // namespace
} // namespace zarn::e2e
