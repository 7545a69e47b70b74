#pragma once
// A filled button: the strongest emphasis, a primary-coloured container.

#include "ui/controls/buttons/labelled_button.h"

namespace zarn {

class FilledButtonControl : public LabelledButton {
public:
    explicit FilledButtonControl(ControlHost& host) : LabelledButton(host, LabelledButtonKind::filled) {}
};

} // namespace zarn
