/*
 * Runs a Python child process and turns each call into a one-line JSON request on its stdin,
 * answered by one JSON line on its stdout. The constructor builds the arguments and hands them to
 * startProcess, which waits for the child's ready line and takes the address from it. After that
 * the helpers go through command, which writes a request and has readLine fetch the answer; only
 * their order pairs the two. A failed start does not throw: it leaves a failure text, which
 * command returns as an error reply.
 */
#include "peer_process.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcessEnvironment>
#include <QtTest/QTest>

namespace zarn::e2e {

namespace {

// Generous guard against a peer that hangs; the peer's own waits are shorter.
constexpr int kGuardMs = 30000;

// ZARN_SOURCE_DIR wins when set. Otherwise the path is built from this file's own:
// /src/tests/e2e/peer_process.cpp gives /src/tests/e2e/../../peer.
QString peerDirectory()
{
    const QByteArray source = qgetenv("ZARN_SOURCE_DIR");
    if (!source.isEmpty())
        return QString::fromLocal8Bit(source) + QStringLiteral("/peer");
    // This file lives in tests/e2e of the source tree.
    return QFileInfo(QStringLiteral(__FILE__))
        .absoluteDir()
        .absoluteFilePath(QStringLiteral("../../peer"));
}

QString pythonExecutable()
{
    const QByteArray python = qgetenv("ZARN_PYTHON");
    return python.isEmpty() ? QStringLiteral("/usr/bin/python3") : QString::fromLocal8Bit(python);
}

} // namespace

PeerProcess::PeerProcess(Options options)
{
    // With a script, the transport, page path and controls are ignored.
    if (!options.script.empty()) {
        QStringList arguments;
        for (const std::string& argument : options.script)
            arguments << QString::fromStdString(argument);
        // The first entry is relative to the source root, one level above the peer directory; the
        // remaining entries are passed on unchanged.
        arguments.front() = QDir(peerDirectory()).absoluteFilePath(QStringLiteral("../") +
                                                                   arguments.front());
        startProcess(arguments);
        return;
    }
    QStringList arguments{QStringLiteral("-m"), QStringLiteral("zarn_peer"),
                          QStringLiteral("--transport"), QString::fromStdString(options.transport),
                          QStringLiteral("--listen")};
    // Port 0 lets the system pick a free port, so the address to connect to is known only from the
    // ready line.
    if (options.transport == "unix")
        arguments << dir_.filePath(QStringLiteral("peer.sock"));
    else
        arguments << QStringLiteral("127.0.0.1:0");
    if (!options.pagePath.empty())
        arguments << QStringLiteral("--page-path") << QString::fromStdString(options.pagePath);
    if (!options.controls.is_null()) {
        const QString sessionFile = dir_.filePath(QStringLiteral("session.json"));
        QFile file(sessionFile);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QByteArray::fromStdString(Json{{"controls", options.controls}}.dump()));
            file.close();
        }
        arguments << QStringLiteral("--session") << sessionFile;
    }
    startProcess(arguments);
}

void PeerProcess::startProcess(const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // This replaces an inherited PYTHONPATH instead of extending it.
    environment.insert(QStringLiteral("PYTHONPATH"), peerDirectory());
    environment.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    process_.setProcessEnvironment(environment);
    // The child's stderr goes to the test's own, so stdout carries just the protocol lines.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(pythonExecutable(), arguments);
    if (!process_.waitForStarted(kGuardMs)) {
        failure_ = "cannot start the peer: " + process_.errorString().toStdString();
        return;
    }
    Json ready;
    // The order matters: after a timeout `ready` is still null, and value() throws on anything but
    // an object.
    if (!readLine(ready, kGuardMs) || !ready.value("ok", false)) {
        failure_ = "the peer did not report ready: " + ready.dump();
        return;
    }
    address_ = ready.value("address", "");
    ready_ = true;
}

PeerProcess::~PeerProcess()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    // Only a child that reported ready is asked to quit; one that fails to exit within five
    // seconds, or never got ready, is killed.
    if (ready_) {
        process_.write(QByteArrayLiteral("{\"cmd\":\"quit\"}\n"));
        process_.closeWriteChannel();
        if (process_.waitForFinished(5000))
            return;
    }
    process_.kill();
    process_.waitForFinished(5000);
}

bool PeerProcess::readLine(Json& out, int guardMs)
{
    // Watching the process state as well ends the wait as soon as the child dies, not after the
    // full guard time.
    const bool arrived = QTest::qWaitFor(
        [this] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; },
        guardMs);
    // A child that has exited may still have left a complete last line, so the buffer decides
    // here, not the process state.
    if (!arrived || !process_.canReadLine())
        return false;
    const QByteArray line = process_.readLine();
    try {
        out = Json::parse(line.toStdString());
        return true;
    } catch (const nlohmann::json::exception&) {
        // Filling `out` lets command tell an unreadable answer from a timeout, which leaves it
        // null.
        out = Json{{"ok", false}, {"error", "unreadable answer"}, {"line", line.toStdString()}};
        return false;
    }
}

Json PeerProcess::command(const Json& request)
{
    if (!ready_)
        return Json{{"ok", false}, {"error", failure_}};
    process_.write(QByteArray::fromStdString(request.dump() + "\n"));
    Json reply;
    if (!readLine(reply, kGuardMs) && reply.is_null())
        reply = Json{{"ok", false}, {"error", "no answer from the peer"}};
    return reply;
}

int PeerProcess::send(const Json& message)
{
    return command(Json{{"cmd", "send"}, {"message", message}}).value("clients", 0);
}

int PeerProcess::sendRaw(const std::string& text)
{
    return command(Json{{"cmd", "send_raw"}, {"text", text}}).value("clients", 0);
}

std::vector<Json> PeerProcess::waitFor(const Json& match, int count, double timeoutS)
{
    const Json reply =
        command(Json{{"cmd", "wait"}, {"match", match}, {"count", count}, {"timeout", timeoutS}});
    std::vector<Json> out;
    // Without a true "ok" the result is empty, even if the reply carries messages.
    if (reply.value("ok", false))
        for (const auto& message : reply["messages"])
            out.push_back(message);
    return out;
}

std::vector<Json> PeerProcess::received()
{
    const Json reply = command(Json{{"cmd", "received"}});
    std::vector<Json> out;
    if (reply.contains("messages"))
        for (const auto& message : reply["messages"])
            out.push_back(message);
    return out;
}

bool PeerProcess::waitClients(int count, double timeoutS)
{
    return command(Json{{"cmd", "wait_clients"}, {"count", count}, {"timeout", timeoutS}})
        .value("ok", false);
}

void PeerProcess::stop()
{
    command(Json{{"cmd", "stop"}});
}

void PeerProcess::start()
{
    command(Json{{"cmd", "start"}});
}

} // namespace zarn::e2e
