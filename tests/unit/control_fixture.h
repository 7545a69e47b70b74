#pragma once
// A control record with the given attributes, for decoder tests.

#include "core/control.h"

namespace zarn {

inline Control controlWith(AttrMap attrs)
{
    Control control;
    control.id = "c1";
    control.type = "container";
    control.attrs = std::move(attrs);
    return control;
}

} // namespace zarn
