#pragma once
// The drop-down in its classic form: any visible child without a slot name is an option, the
// menu opens over the field, a tap on the field sends "click" and choosing an option sends
// "click" on the option too, before "change".

#include "ui/controls/inputs/dropdown_control.h"

namespace zarn {

class DropdownM2Control : public DropdownControl {
public:
    explicit DropdownM2Control(ControlHost& host) : DropdownControl(host, true) {}
};

} // namespace zarn
