// Page-method calls of the service layer through the whole session path: an "invokeMethod"
// message's text in, the one "invoke_method_result" message's text out (envelope and payload
// decoding, the reducer's dispatch, the desktop page methods, the reply's encoding).
//
// - Client storage "get" among 10 and 1,000 stored keys, against the least any client must do:
//   parse the same message, look the key up in a std::map, write the same reply.
// - Client storage "set", which rewrites the whole storage file durably (temporary file, sync,
//   rename, sync of the folder) before it answers, against writing the same bytes with
//   QSaveFile (temporary file, sync, rename).
#include <map>
#include <memory>
#include <string>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/zarn_store.h"
#include "services/client_storage.h"
#include "services/page_method_services.h"
#include "session/zarn_server.h"
#include "session/zarn_server_protocol.h"

namespace {

using Json = nlohmann::ordered_json;
using namespace zarn;

// A connection that is open at once and keeps the last message the client sent.
class CapturingProtocol final : public ZarnServerProtocol {
public:
    explicit CapturingProtocol(std::string* last) : m_last(last) {}
    void connect(ConnectCallback done) override { done(std::nullopt); }
    void send(std::string_view text) override { m_last->assign(text); }
    void disconnect() override {}
    bool isLocalConnection() const override { return true; }
    int defaultReconnectIntervalMs() const override { return 1000; }

private:
    std::string* m_last;
};

std::string keyOf(int n)
{
    return "settings.item" + std::to_string(n);
}

std::string valueOf(int n)
{
    return R"({"theme":"dark","size":)" + std::to_string(n) + R"(,"recent":["a.txt","b.txt"]})";
}

std::string callText(const std::string& id, const std::string& method, const Json& arguments)
{
    return Json{{"action", "invokeMethod"},
                {"payload",
                 {{"methodId", id}, {"methodName", method}, {"controlId", ""},
                  {"arguments", arguments}}}}
        .dump();
}

// A session whose page methods keep their storage in a temporary folder, filled with `keys`
// entries.
struct StorageSession {
    explicit StorageSession(int keys)
        : methods(QDir(folder.path()).filePath(QStringLiteral("app.json")), [] {})
    {
        ZarnServer::Options options;
        options.pageMethodServices = &methods;
        options.protocolFactory = [this](const std::string&, ZarnServerProtocol::DisconnectCallback,
                                         ZarnServerProtocol::MessageCallback) {
            return std::make_unique<CapturingProtocol>(&lastSent);
        };
        server = std::make_unique<ZarnServer>(store, std::move(options));
        server->connect("bench");
        QCoreApplication::processEvents();
        for (int n = 0; n < keys; ++n)
            methods.storage().set(keyOf(n), valueOf(n));
    }
    QTemporaryDir folder;
    DesktopPageMethods methods;
    ZarnStore store;
    std::unique_ptr<ZarnServer> server;
    std::string lastSent;
};

void BM_StorageGetCall(benchmark::State& state)
{
    const int keys = int(state.range(0));
    StorageSession session(keys);
    const std::string call = callText("m1", "clientStorage:get", {{"key", keyOf(keys / 2)}});
    for (auto _ : state) {
        session.server->_onMessage(call);
        benchmark::DoNotOptimize(session.lastSent.data());
    }
    if (session.lastSent.find("recent") == std::string::npos)
        state.SkipWithError(("no value in the reply: " + session.lastSent).c_str());
}
BENCHMARK(BM_StorageGetCall)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_StorageGetFloor(benchmark::State& state)
{
    const int keys = int(state.range(0));
    std::map<std::string, std::string, std::less<>> stored;
    for (int n = 0; n < keys; ++n)
        stored.emplace(keyOf(n), valueOf(n));
    const std::string call = callText("m1", "clientStorage:get", {{"key", keyOf(keys / 2)}});
    std::string reply;
    for (auto _ : state) {
        const Json message = Json::parse(call);
        const Json& payload = message["payload"];
        const auto found = stored.find(payload["arguments"]["key"].get<std::string>());
        reply = Json{{"action", "pageEventFromWeb"},
                     {"payload",
                      {{"eventTarget", "page"},
                       {"eventName", "invoke_method_result"},
                       {"eventData", Json{{"method_id", payload["methodId"]},
                                          {"result", Json(found->second).dump()},
                                          {"error", nullptr}}
                                         .dump()}}}}
                    .dump();
        benchmark::DoNotOptimize(reply.data());
    }
}
BENCHMARK(BM_StorageGetFloor)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_StorageSetCall(benchmark::State& state)
{
    const int keys = int(state.range(0));
    StorageSession session(keys);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string call =
            callText("m" + std::to_string(++n), "clientStorage:set",
                     {{"key", keyOf(n % keys)}, {"value", valueOf(n)}});
        state.ResumeTiming();
        session.server->_onMessage(call);
    }
    if (session.lastSent.find("invoke_method_result") == std::string::npos)
        state.SkipWithError("no reply");
}
BENCHMARK(BM_StorageSetCall)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_StorageSetFloor(benchmark::State& state)
{
    const int keys = int(state.range(0));
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("app.json"));
    Json stored = Json::object();
    for (int n = 0; n < keys; ++n)
        stored[keyOf(n)] = valueOf(n);
    int n = 0;
    for (auto _ : state) {
        stored[keyOf(++n % keys)] = valueOf(n);
        const std::string text = stored.dump();
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text.data(), qint64(text.size()));
        if (!file.commit())
            state.SkipWithError("cannot write");
    }
}
BENCHMARK(BM_StorageSetFloor)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
