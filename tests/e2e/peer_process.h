#pragma once
// Drives the Python reference peer (peer/zarn_peer) from a test: starts it as a child process and
// talks to it over its line-based JSON control channel on stdin/stdout. Every call spins the Qt
// event loop while it waits, so the client under test keeps running.
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <nlohmann/json.hpp>

namespace zarn::e2e {

using Json = nlohmann::ordered_json;

class PeerProcess {
public:
    struct Options {
        std::string transport;   // "tcp", "unix" or "ws"
        std::string pagePath;    // ws only: page path of the address (the endpoint adds "ws")
        Json controls = nullptr; // the session's control tree; null: an empty page
        // Instead of the peer, a Python script of the source tree speaking the same line
        // protocol, with its arguments (tests/e2e/zarn_app_driver.py and an app).
        std::vector<std::string> script;
    };

    explicit PeerProcess(Options options);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // False when the peer did not come up; `failure()` says why.
    bool running() const { return ready_; }
    const std::string& failure() const { return failure_; }
    // The page address for the client.
    const std::string& address() const { return address_; }

    // One command of the control channel and its one-line answer ({"ok": false, ...} when the
    // peer did not answer in time).
    Json command(const Json& request);

    int send(const Json& message);
    int sendRaw(const std::string& text);
    // Recorded client messages matching `match` (dotted paths to values), once `count` of them
    // are there; fewer if the peer's own wait (`timeoutS`) ran out.
    std::vector<Json> waitFor(const Json& match, int count = 1, double timeoutS = 5.0);
    std::vector<Json> received();
    bool waitClients(int count, double timeoutS = 5.0);
    void stop();
    void start();

private:
    void startProcess(const QStringList& arguments);
    bool readLine(Json& out, int guardMs);

    QTemporaryDir dir_;
    QProcess process_;
    std::string address_;
    std::string failure_;
    bool ready_ = false;
};

} // namespace zarn::e2e
