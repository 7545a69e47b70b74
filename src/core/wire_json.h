#pragma once
// Reading the JSON text of the wire protocol with simdjson, for the decoders in src/core only
// (the header is heavy; keep it out of other headers).
//
// `parseWireJson` validates the whole text (syntax, UTF-8, the nesting limit kMaxJsonDepth) into
// the parser's tape; the decoders then walk the tape straight into records. The returned
// element belongs to a parser of the calling thread and stays valid until that thread parses
// again.

#include <string_view>

#include <simdjson.h>

#include "core/control.h"

namespace zarn::wire {

using Element = simdjson::dom::element;

// Throws MessageDecodeError("invalid JSON: ...") on text that is not one JSON value.
Element parseWireJson(std::string_view text);

// A control record from its wire object; throws MessageDecodeError on a malformed record.
Control readControl(Element value);
ControlPtr readControlRecord(Element value);

} // namespace zarn::wire
