// Envelope decoder fuzz target: text in, a decoded message or a MessageDecodeError out. Decoded
// messages are applied to a store (without a session) holding a small tree, and the attribute
// readers run over every resulting record. Text the decoder accepts must also be accepted by the
// JSON-value path (parseOrderedJson, Message::fromJson).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/actions.h"
#include "core/message.h"
#include "core/zarn_store.h"

using namespace zarn;

namespace {

ControlPtr record(const std::string& id, const std::string& pid, std::vector<std::string> children)
{
    auto control = std::make_shared<Control>();
    control->id = id;
    control->pid = pid;
    control->type = "column";
    control->childIds = std::move(children);
    control->attrs["value"] = "1";
    return control;
}

AppState seededState()
{
    AppState state = AppState::initial().copyWith({.isLoading = false});
    state.controls.set(record("page", "", {"_1", "_2"}));
    state.controls.set(record("_1", "page", {"_3"}));
    state.controls.set(record("_2", "page", {}));
    state.controls.set(record("_3", "_1", {}));
    return state;
}

void readAll(const Control& control)
{
    for (const auto& [name, value] : control.attrs) {
        (void)control.attrInt(name);
        (void)control.attrDouble(name);
        (void)control.attrBool(name);
        (void)control.attrDateTime(name);
        (void)control.attrTime(name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<Action> action;
    try {
        action = actionForMessage(Message::fromText(text), nullptr);
    } catch (const MessageDecodeError&) {
        return 0;
    }
    // What the text decoder accepts, the order-keeping JSON parser and the envelope reader for
    // JSON values accept too.
    try {
        (void)actionForMessage(Message::fromJson(parseOrderedJson(text)), nullptr);
    } catch (const MessageDecodeError&) {
        __builtin_trap();
    }
    if (!action)
        return 0;
    try {
        ZarnStore store(seededState());
        store.dispatch(std::move(*action));
        store.state().controls.forEach([](const ControlPtr& control) { readAll(*control); });
        (void)getAllDescendantIds(store.state().controls, "page");
    } catch (const MessageDecodeError&) {
    }
    return 0;
}
