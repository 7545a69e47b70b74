// Control tree fuzz target: the bytes are a script of server messages (registrations, adds,
// replaces, updates, cleans, removes, batches, long chains, re-parented records, page status
// changes) over a small set of ids, so that loops, duplicate ids, missing children and parents
// and deep nesting come up often. Each message goes the real way: JSON text, the envelope
// decoder, the reducer, and the control hosts of an application mounted in an offscreen window,
// followed by a layout pass; each input ends with a drawn frame. Decoding errors are expected;
// a crash, a hang or a sanitizer report is a bug.
//
// Script: op byte (value % 10), then its arguments:
//   0 register     count, then `count` records (the page record first when count is odd)
//   1 add          count (1-4 records), records, trim count (0-1), trim ids
//   2 replace      id count (0-2), ids, remove flag, record count (1-3), records
//   3 update       count (1-3) of (id, attribute, value)
//   4 clean        id
//   5 remove       id
//   6 batch        count (1-4) of sub-ops 1, 3, 4 or 5 (byte % 4), each with its arguments
//   7 chain        parent id, length (two bytes, % 4096), type
//   8 page status  0 reconnecting, 1 crashed, 2 failed registration, 3 active again
//   9 page size    width byte, height byte
// A record is: id, parent id, type, child count (0-3) and child ids, flags (1: slot "content",
// 2: an "at" byte follows, 4: an attribute and a value follow).
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

#include <nlohmann/json.hpp>

#include "core/actions.h"
#include "core/message.h"
#include "ui/app/zarn_app_main.h"
#include "ui/app/zarn_app_services.h"

using namespace zarn;
using Json = nlohmann::ordered_json;

namespace {

constexpr std::array<std::string_view, 11> kIds = {"page", "v", "a", "b", "c", "d",
                                                   "e",    "f", "g", "h", "o"};
constexpr std::array<std::string_view, 9> kTypes = {
    "column", "row", "stack", "container", "view", "page", "offstage", "nosuchthing", "column"};
constexpr std::array<std::string_view, 12> kAttrs = {
    "visible", "width", "height", "expand", "left", "bgcolor",
    "padding", "opacity", "rotate", "tooltip", "badge", "themeMode"};
constexpr std::array<std::string_view, 12> kValues = {
    "false", "true", "", "10", "-1", "1e9", "nan", "{\"l\":1}", "[", "red", "dark", "0x7fffffff"};

class Script {
public:
    Script(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool done() const { return m_at >= m_size; }
    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    int upTo(int count) { return byte() % count; }
    template <typename Table> std::string pick(const Table& table)
    {
        return std::string(table[byte() % table.size()]);
    }
    std::string id() { return pick(kIds); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

Json record(Script& in)
{
    Json r = {{"i", in.id()}, {"p", in.id()}, {"t", in.pick(kTypes)}};
    Json children = Json::array();
    for (int n = in.upTo(4); n > 0; --n)
        children.push_back(in.id());
    r["c"] = children;
    const int flags = in.byte();
    if (flags & 1)
        r["n"] = "content";
    if (flags & 2)
        r["at"] = std::to_string(in.upTo(5) - 1);
    if (flags & 4)
        r[in.pick(kAttrs)] = in.pick(kValues);
    return r;
}

Json records(Script& in, int count)
{
    Json out = Json::array();
    for (; count > 0; --count)
        out.push_back(record(in));
    return out;
}

Json ids(Script& in, int count)
{
    Json out = Json::array();
    for (; count > 0; --count)
        out.push_back(in.id());
    return out;
}

Json envelope(std::string_view action, Json payload)
{
    return {{"action", action}, {"payload", std::move(payload)}};
}

Json addMessage(Script& in)
{
    Json controls = records(in, 1 + in.upTo(4));
    return envelope("addPageControls", {{"controls", controls}, {"trimIDs", ids(in, in.upTo(2))}});
}

Json updateMessage(Script& in)
{
    Json props = Json::array();
    for (int n = 1 + in.upTo(3); n > 0; --n)
        props.push_back({{"i", in.id()}, {in.pick(kAttrs), in.pick(kValues)}});
    return envelope("updateControlProps", {{"props", props}});
}

Json chainMessage(Script& in)
{
    const std::string parent = in.id();
    const int length = ((in.byte() << 8) | in.byte()) % 4096;
    const std::string type = in.pick(kTypes);
    Json controls = Json::array();
    for (int i = 0; i < length; ++i) {
        const std::string id = "n" + std::to_string(i);
        Json r = {{"i", id},
                  {"p", i == 0 ? parent : "n" + std::to_string(i - 1)},
                  {"t", i % 3 == 0 ? type : "container"},
                  {"c", Json::array()},
                  {"n", "content"}};
        if (i + 1 < length)
            r["c"].push_back("n" + std::to_string(i + 1));
        controls.push_back(std::move(r));
    }
    return envelope("addPageControls", {{"controls", controls}, {"trimIDs", Json::array()}});
}

// The next message of the script, or null for an op that is not a message.
Json nextMessage(Script& in, int op)
{
    switch (op) {
    case 0: {
        const int count = in.upTo(8);
        Json controls = Json::object();
        if (count % 2)
            controls["page"] = {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", ids(in, 2)}};
        for (Json& r : records(in, count))
            controls[r["i"].get<std::string>()] = r;
        return envelope("registerWebClient",
                        {{"session", {{"id", "s"}, {"controls", controls}}}, {"appInactive", false}});
    }
    case 1:
        return addMessage(in);
    case 2: {
        Json removed = ids(in, in.upTo(3));
        const bool remove = in.byte() & 1;
        return envelope("replacePageControls", {{"ids", removed},
                                                {"controls", records(in, 1 + in.upTo(3))},
                                                {"remove", remove}});
    }
    case 3:
        return updateMessage(in);
    case 4:
        return envelope("cleanControl", {{"ids", ids(in, 1)}});
    case 5:
        return envelope("removeControl", {{"ids", ids(in, 1)}});
    case 6: {
        Json batch = Json::array();
        for (int n = 1 + in.upTo(4); n > 0; --n) {
            switch (in.upTo(4)) {
            case 0: batch.push_back(addMessage(in)); break;
            case 1: batch.push_back(updateMessage(in)); break;
            case 2: batch.push_back(envelope("cleanControl", {{"ids", ids(in, 1)}})); break;
            default: batch.push_back(envelope("removeControl", {{"ids", ids(in, 1)}})); break;
            }
        }
        return envelope("pageControlsBatch", batch);
    }
    case 7:
        return chainMessage(in);
    case 8:
        switch (in.upTo(4)) {
        case 0: return nullptr;
        case 1: return envelope("sessionCrashed", {{"message", "crashed"}});
        case 2:
            return envelope("registerWebClient", {{"appInactive", false}, {"error", "refused"}});
        default: return envelope("appBecomeActive", Json::object());
        }
    default:
        return nullptr;
    }
}

QQuickWindow* g_window = nullptr;
QQmlEngine* g_engine = nullptr;

} // namespace

// The QML engine keeps what it makes in heap pages of its own that the leak checker does not
// scan, so every input that makes a visual, and Qt's state at exit, would look like leaks. Leaks
// of the host tree are checked by the sanitizer test runs instead; this target runs without the
// leak checker (address and undefined-behaviour checks stay on).
extern "C" int __lsan_is_turned_off() { return 1; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    static int appArgc = 1;
    static char name[] = "fuzz_control_tree";
    static char* appArgv[] = {name, nullptr};
    // Never destroyed: the process ends without tearing Qt down from exit handlers.
    new QGuiApplication(appArgc, appArgv);
    g_engine = new QQmlEngine();
    g_window = new QQuickWindow();
    g_window->resize(320, 240);
    g_window->show();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Script in(data, size);
    auto services = std::make_unique<ZarnAppServices>(ZarnAppOptions{}, g_engine);
    auto* main = new ZarnAppMain(services.get(), g_window->contentItem());
    main->setSize(QSizeF(g_window->size()));
    for (int ops = 0; ops < 32 && !in.done(); ++ops) {
        const int op = in.upTo(10);
        try {
            const Json message = nextMessage(in, op);
            if (op == 8 && message.is_null()) {
                services->store().dispatch(PageReconnectingAction{200});
            } else if (op == 9) {
                const double width = in.byte();
                const double height = in.byte();
                services->store().dispatch(
                    PageSizeChangeAction{Size{width, height}, std::nullopt, nullptr});
            } else if (!message.is_null()) {
                if (auto action = actionForMessage(Message::fromText(message.dump()), nullptr))
                    services->store().dispatch(std::move(*action));
            }
        } catch (const std::exception&) {
            // A message the decoder refuses is dropped, as the session does.
        }
        QCoreApplication::processEvents();
        main->layoutNow();
    }
    (void)g_window->grabWindow();
    delete main;
    services.reset();
    QCoreApplication::processEvents();
    return 0;
}
