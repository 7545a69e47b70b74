// Store benchmarks: the cost of one change must not grow with the size of the session.
//
// BM_UpdateOneAttribute/N   one "updateControlProps" action through appReducer, N controls
// BM_BatchOf100Updates/N    one batch of 100 attribute updates, N controls
// BM_RegisterSession/N      decode the text of a registration response of N controls and apply it
// BM_DecodeSession/N        only decode that text into its message
// BM_DropSession/N          only free the state the registration produced
// BM_ParseFloor/N           only parse that text with simdjson into its DOM: the floor for the above
// BM_AppendChildren/N       one "addPageControls" of N new children of one parent
// BM_RemoveChildren/N       one "removeControl" of those N children
// BM_AddParentOfChildren/N  one "addPageControls" of a new parent listing N new children
// The last three must grow linearly with N: compare N = 10000 with N = 1000 (ratio about 10).
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "core/actions.h"
#include "core/message.h"
#include "core/reducers.h"

using namespace zarn;

namespace {

// A page of rows of up to 100 texts each, in wire form.
nlohmann::ordered_json sessionControls(int count)
{
    nlohmann::ordered_json controls = nlohmann::ordered_json::object();
    nlohmann::ordered_json page = {
        {"i", "page"}, {"p", ""}, {"t", "page"}, {"c", nlohmann::ordered_json::array()}};
    int made = 1;
    for (int row = 0; made < count; ++row) {
        const std::string rowId = "row" + std::to_string(row);
        page["c"].push_back(rowId);
        nlohmann::ordered_json rowRecord = {{"i", rowId},
                                            {"p", "page"},
                                            {"t", "row"},
                                            {"c", nlohmann::ordered_json::array()},
                                            {"spacing", "10"}};
        ++made;
        for (int i = 0; i < 100 && made < count; ++i, ++made) {
            const std::string id = "_" + std::to_string(made);
            rowRecord["c"].push_back(id);
            controls[id] = {{"i", id},
                            {"p", rowId},
                            {"t", "text"},
                            {"c", nlohmann::ordered_json::array()},
                            {"value", "Item " + std::to_string(made)},
                            {"size", "14"},
                            {"color", "primary"}};
        }
        controls[rowId] = std::move(rowRecord);
    }
    controls["page"] = std::move(page);
    return controls;
}

std::string registrationText(int count)
{
    nlohmann::ordered_json payload = {
        {"session", {{"id", "bench"}, {"controls", sessionControls(count)}}},
        {"appInactive", false},
        {"error", ""}};
    return Message{MessageAction::registerWebClient, std::move(payload)}.toText();
}

AppState sessionState(int count)
{
    auto action = actionForText(registrationText(count), nullptr);
    return appReducer(AppState::initial(), *action).state;
}

// Ids of leaf controls to update, spread over the session.
std::vector<std::string> leafIds(const AppState& state, int wanted)
{
    std::vector<std::string> ids;
    state.controls.forEach([&](const ControlPtr& control) {
        if (control->type == "text" && int(ids.size()) < wanted)
            ids.push_back(control->id);
    });
    return ids;
}

void BM_UpdateOneAttribute(benchmark::State& bench)
{
    AppState state = sessionState(int(bench.range(0)));
    const std::vector<std::string> ids = leafIds(state, 64);
    std::vector<Action> actions;
    for (size_t i = 0; i < ids.size(); ++i)
        actions.push_back(
            UpdateControlPropsAction{{{{{"i", ids[i]}, {"value", "v" + std::to_string(i)}}}}});
    size_t next = 0;
    for (auto _ : bench) {
        ReduceResult result = appReducer(state, actions[next]);
        state = std::move(result.state);
        benchmark::DoNotOptimize(result.changedIds);
        next = (next + 1) % actions.size();
    }
}

void BM_BatchOf100Updates(benchmark::State& bench)
{
    AppState state = sessionState(int(bench.range(0)));
    const std::vector<std::string> ids = leafIds(state, 100);
    PageControlsBatchPayload batch;
    for (size_t i = 0; i < 100; ++i)
        batch.entries.emplace_back(UpdateControlPropsPayload{
            {{{"i", ids[i % ids.size()]}, {"value", "b" + std::to_string(i)}}}});
    const Action action = PageControlsBatchAction{std::move(batch)};
    for (auto _ : bench) {
        ReduceResult result = appReducer(state, action);
        state = std::move(result.state);
        benchmark::DoNotOptimize(result.changedIds);
    }
}

void BM_RegisterSession(benchmark::State& bench)
{
    const std::string text = registrationText(int(bench.range(0)));
    const AppState initial = AppState::initial();
    for (auto _ : bench) {
        Message message = Message::fromText(text);
        auto action = actionForMessage(std::move(message), nullptr);
        ReduceResult result = appReducer(initial, *action);
        benchmark::DoNotOptimize(result.state.controls.size());
    }
    bench.SetBytesProcessed(std::int64_t(bench.iterations()) * std::int64_t(text.size()));
}

// The parts of BM_RegisterSession, so that a change can be placed: decoding the text into the
// message (records and control map), and dropping the applied state (the whole tree freed).
void BM_DecodeSession(benchmark::State& bench)
{
    const std::string text = registrationText(int(bench.range(0)));
    for (auto _ : bench) {
        Message message = Message::fromText(text);
        benchmark::DoNotOptimize(message.action);
        bench.PauseTiming();
        message = Message{};
        bench.ResumeTiming();
    }
}

void BM_DropSession(benchmark::State& bench)
{
    const std::string text = registrationText(int(bench.range(0)));
    const AppState initial = AppState::initial();
    for (auto _ : bench) {
        bench.PauseTiming();
        std::optional<ReduceResult> result;
        {
            auto action = actionForMessage(Message::fromText(text), nullptr);
            result.emplace(appReducer(initial, *action));
        }
        bench.ResumeTiming();
        result.reset();
    }
}

void BM_ParseFloor(benchmark::State& bench)
{
    const std::string text = registrationText(int(bench.range(0)));
    simdjson::dom::parser parser;
    for (auto _ : bench) {
        simdjson::dom::element root;
        if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) {
            bench.SkipWithError("the registration text did not parse");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
    bench.SetBytesProcessed(std::int64_t(bench.iterations()) * std::int64_t(text.size()));
}

// A page with one empty column "col", and N text records: children of "col" (`top`), or of a
// new column "new" listed as its children, in which case "new" comes first.
struct ChildrenMessage {
    AppState state;
    std::vector<ControlPtr> records;
    std::vector<std::string> ids;
};

ChildrenMessage childrenMessage(int count, bool underNewParent)
{
    ChildrenMessage out;
    AppState state = AppState::initial();
    auto col = std::make_shared<Control>();
    col->id = "col";
    col->pid = "page";
    col->type = "column";
    addControls(state.controls, {col});
    out.state = state.copyWith({.isLoading = false});
    auto parent = std::make_shared<Control>();
    parent->id = "new";
    parent->pid = "col";
    parent->type = "column";
    for (int i = 0; i < count; ++i) {
        auto record = std::make_shared<Control>();
        record->id = "_" + std::to_string(i);
        record->pid = underNewParent ? "new" : "col";
        record->type = "text";
        record->attrs.insert_or_assign("value", "Item " + std::to_string(i));
        if (underNewParent)
            parent->childIds.push_back(record->id);
        out.ids.push_back(record->id);
        out.records.push_back(std::move(record));
    }
    if (underNewParent)
        out.records.insert(out.records.begin(), std::move(parent));
    return out;
}

void BM_AppendChildren(benchmark::State& bench)
{
    const ChildrenMessage message = childrenMessage(int(bench.range(0)), false);
    const Action action = AddPageControlsAction{{message.records, {}}};
    for (auto _ : bench) {
        ReduceResult result = appReducer(message.state, action);
        benchmark::DoNotOptimize(result.changedIds);
        bench.PauseTiming();
        result = {};
        bench.ResumeTiming();
    }
}

void BM_RemoveChildren(benchmark::State& bench)
{
    const ChildrenMessage message = childrenMessage(int(bench.range(0)), false);
    const AppState full =
        appReducer(message.state, AddPageControlsAction{{message.records, {}}}).state;
    const Action action = RemoveControlAction{{message.ids}};
    for (auto _ : bench) {
        ReduceResult result = appReducer(full, action);
        benchmark::DoNotOptimize(result.changedIds);
        bench.PauseTiming();
        result = {};
        bench.ResumeTiming();
    }
}

void BM_AddParentOfChildren(benchmark::State& bench)
{
    const ChildrenMessage message = childrenMessage(int(bench.range(0)), true);
    const Action action = AddPageControlsAction{{message.records, {}}};
    for (auto _ : bench) {
        ReduceResult result = appReducer(message.state, action);
        benchmark::DoNotOptimize(result.changedIds);
        bench.PauseTiming();
        result = {};
        bench.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_AppendChildren)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveChildren)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddParentOfChildren)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateOneAttribute)->Arg(100)->Arg(10000);
BENCHMARK(BM_BatchOf100Updates)->Arg(10000);
BENCHMARK(BM_RegisterSession)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSession)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropSession)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFloor)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
