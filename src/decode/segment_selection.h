#pragma once
// The selection of a segmented button: the attribute "selected" holds the JSON text of a list of
// the selected segments' values.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace zarn {

class Control;

// Each element of a JSON list as text: a string as it is, any other value as its JSON text
// (3 as "3", true as "true"); null elements are left out. Anything but a list raises
// DecodeError.
std::vector<std::string> segmentSelectionFromJSON(const nlohmann::ordered_json& value);
// The attribute "selected" (absent or null: nothing selected; malformed JSON raises DecodeError).
std::vector<std::string> parseSegmentSelection(const Control& control);

// The JSON text of a list of `values`, as the selection is written back.
std::string segmentSelectionJSON(const std::vector<std::string>& values);

} // namespace zarn
