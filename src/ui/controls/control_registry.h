#pragma once
// The table from control type name to the function that makes its element.

#include <memory>
#include <string_view>

namespace zarn {

class ControlElement;
class ControlHost;

using ControlFactory = std::unique_ptr<ControlElement> (*)(ControlHost& host);

// The factory of `type`, or null when this build has no element for it.
const ControlFactory* findControlFactory(std::string_view type);

// The iOS-style control a material control `type` turns into under the adaptive rule; empty for
// a type without such a twin in this build.
std::string_view adaptiveTwin(std::string_view type);

template <typename Element>
std::unique_ptr<ControlElement> makeControl(ControlHost& host)
{
    return std::make_unique<Element>(host);
}

} // namespace zarn
