// Feeds arbitrary trees of span records to the rich-text span reader. The first byte holds the
// flags (theme in effect, text disabled, events can be sent); the rest is a JSON tree whose
// nodes are objects: "type" (default "textspan"), "children" (an array of nodes), and any other
// key an attribute of the record (strings as they are, other values as their JSON text).
// Decoding errors are expected; anything else (a crash, a sanitizer report, another exception
// type, a span that reacts although it is disabled or has no event path) is a bug.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/control.h"
#include "core/conventions.h"
#include "core/decode_error.h"
#include "core/view_models.h"
#include "decode/text_style.h"
#include "fuzz_support.h"

namespace {

using namespace zarn;
using Json = nlohmann::ordered_json;

ControlTreeViewModel buildNode(const Json& node, int& nextId)
{
    auto control = std::make_shared<Control>();
    control->id = "s" + std::to_string(nextId++);
    control->type = "textspan";
    ControlTreeViewModel model;
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (key == "type") {
                if (value.is_string())
                    control->type = toLowerAscii(value.get<std::string>());
            } else if (key == "children") {
                if (value.is_array())
                    for (const Json& child : value)
                        model.children.push_back(buildNode(child, nextId));
            } else {
                control->attrs[toLowerAscii(key)] =
                    value.is_string() ? value.get<std::string>() : value.dump();
            }
        }
    }
    model.control = std::move(control);
    return model;
}

void check(const InlineSpan& span, bool canSendEvents)
{
    if ((span.disabled || !canSendEvents) &&
        (span.hasTap() || span.showsHand() || span.sendsEnter() || span.sendsExit()))
        std::abort();
    if (span.style)
        (void)TextStyle{}.merge(*span.style);
    for (const InlineSpan& child : span.children)
        check(child, canSendEvents);
}

void run(std::uint8_t flags, std::string_view text)
{
    const ColorScheme* theme = (flags & 1) ? &fuzz::scheme() : nullptr;
    const bool parentDisabled = (flags & 2) != 0;
    const bool canSendEvents = (flags & 4) != 0;
    const Json json = decodeJson(text, "fuzz");
    int nextId = 0;
    const ControlTreeViewModel root = buildNode(json, nextId);
    for (const InlineSpan& span : parseTextSpans(theme, root, parentDisabled, canSendEvents))
        check(span, canSendEvents);
    if (const auto span = parseInlineSpan(theme, root, parentDisabled, canSendEvents))
        check(*span, canSendEvents);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return zarn::fuzz::runSelected(data, size, run);
}
