#pragma once
// An outlined button: no fill, an outline around the label.

#include "ui/controls/buttons/labelled_button.h"

namespace zarn {

class OutlinedButtonControl : public LabelledButton {
public:
    explicit OutlinedButtonControl(ControlHost& host) : LabelledButton(host, LabelledButtonKind::outlined) {}
};

} // namespace zarn
