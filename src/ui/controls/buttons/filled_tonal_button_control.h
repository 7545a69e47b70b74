#pragma once
// A filled tonal button: a secondary-container fill, between filled and outlined.

#include "ui/controls/buttons/labelled_button.h"

namespace zarn {

class FilledTonalButtonControl : public LabelledButton {
public:
    explicit FilledTonalButtonControl(ControlHost& host) : LabelledButton(host, LabelledButtonKind::filledTonal) {}
};

} // namespace zarn
