#pragma once
// The one way to turn a control type into its element.

#include <memory>
#include <string_view>
#include <vector>

namespace zarn {

class ControlElement;
class ControlHost;

// The element for `type`; the error element "Unknown control: <type>" for a type without one.
std::unique_ptr<ControlElement> createWidget(std::string_view type, ControlHost& host);

// Every type name the factory knows, built or not yet built; for tests and diagnostics.
const std::vector<std::string_view>& knownControlTypes();
// True when `type` has an element in this build.
bool hasControlElement(std::string_view type);

} // namespace zarn
