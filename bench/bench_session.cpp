// Throughput of small "updateControlProps" messages from the socket's bytes to the new state:
// frame reader, envelope and payload decoding, and the reducer, through the session controller's
// message callback. The byte stream is fed in chunks the size a socket read delivers.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/actions.h"
#include "core/message.h"
#include "core/zarn_store.h"
#include "session/frame_reader.h"
#include "session/zarn_server.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kMessagesPerStream = 2000;

// A session of `controls` text controls under one column.
std::string registration(int controls)
{
    Json tree = Json::object();
    Json ids = Json::array();
    for (int i = 0; i < controls; ++i) {
        const std::string id = "t" + std::to_string(i);
        ids.push_back(id);
        tree[id] = {{"i", id}, {"p", "col"}, {"t", "text"}, {"c", Json::array()}, {"value", "0"}};
    }
    tree["page"] = {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"col"}}};
    tree["col"] = {{"i", "col"}, {"p", "page"}, {"t", "column"}, {"c", ids}};
    return Json{
        {"action", "registerWebClient"},
        {"payload", {{"session", {{"id", "s1"}, {"controls", tree}}}, {"appInactive", false}}}}
        .dump();
}

// Frames of one-attribute updates spread over the controls, as one byte stream.
std::string updateStream(int controls)
{
    std::string stream;
    for (int i = 0; i < kMessagesPerStream; ++i) {
        const Json message = {{"action", "updateControlProps"},
                              {"payload",
                               {{"props",
                                 {{{"i", "t" + std::to_string((i * 7919) % controls)},
                                   {"value", std::to_string(i)}}}}}}};
        stream += zarn::encodeFrame(message.dump());
    }
    return stream;
}

void BM_UpdateMessages(benchmark::State& state)
{
    const auto chunkSize = static_cast<std::size_t>(state.range(0));
    const int controls = static_cast<int>(state.range(1));

    zarn::ZarnStore store;
    zarn::ZarnServer server(store);
    server._onMessage(registration(controls));
    if (store.state().isLoading) {
        state.SkipWithError("the session was not applied");
        return;
    }
    zarn::FrameReader reader([&](std::string_view text) { server._onMessage(text); });
    const std::string stream = updateStream(controls);

    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.size(); at += chunkSize)
            reader.feed(std::string_view(stream).substr(at, chunkSize));
    }
    benchmark::DoNotOptimize(store.state().controls.size());
    state.counters["messages"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kMessagesPerStream, benchmark::Counter::kIsRate);
    state.counters["bytes_per_message"] = static_cast<double>(stream.size()) / kMessagesPerStream;
}

// Chunk sizes: one TCP segment, a typical 64 KiB read. Session sizes: 100 and 10,000 controls.
BENCHMARK(BM_UpdateMessages)
    ->ArgNames({"chunk", "controls"})
    ->Args({1460, 100})
    ->Args({65536, 100})
    ->Args({65536, 10000})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
