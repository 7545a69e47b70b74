// Reading attribute JSON: the order-keeping reader against nlohmann's own order-keeping parser
// on objects of 1,000 and 100,000 keys, and a state map of both sizes decoded into a
// state-dependent colour. A hundred times the keys should cost about a hundred times the time
// (the reference parser's grows with the square of the keys).

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

#include "core/control.h"
#include "core/json_reader.h"
#include "decode/widget_state.h"

namespace {

using namespace zarn;

std::string objectText(long keys)
{
    std::string text = "{";
    for (long i = 0; i < keys; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": \"red\"";
    return text + "}";
}

void BM_ReadJson(benchmark::State& state)
{
    const std::string text = objectText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(readJson(text));
}
BENCHMARK(BM_ReadJson)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_ReferenceParser(benchmark::State& state)
{
    const std::string text = objectText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
}
BENCHMARK(BM_ReferenceParser)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_StateColorMap(benchmark::State& state)
{
    Control control;
    control.attrs["color"] = objectText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(parseWidgetStateColor(nullptr, control, "color"));
}
BENCHMARK(BM_StateColorMap)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
