#pragma once
// An elevated button: a tonal surface lifted by a shadow.

#include "ui/controls/buttons/labelled_button.h"

namespace zarn {

class ElevatedButtonControl : public LabelledButton {
public:
    explicit ElevatedButtonControl(ControlHost& host) : LabelledButton(host, LabelledButtonKind::elevated) {}
};

} // namespace zarn
