#pragma once
// Dismiss thresholds of a dismissible control: the fraction of its extent to drag in a direction
// before it is dismissed.

#include <map>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "decode/named_choices.h"

namespace zarn {

class Control;

using DismissThresholds = std::map<DismissDirection, double>;

// A non-object is taken as the value of the key "". Each key is split at ","; every trimmed
// piece naming a direction other than none gets the value (parseDouble, default 0.0). Pieces that
// name nothing are ignored.
DismissThresholds getDismissThresholdsFromJSON(const nlohmann::ordered_json& value);
// The attribute's thresholds; absent when the attribute is absent.
std::optional<DismissThresholds> getDismissThresholds(const Control& control,
                                                      std::string_view attrName);
// The attribute "dismissThresholds".
std::optional<DismissThresholds> parseDismissThresholds(const Control& control);

} // namespace zarn
