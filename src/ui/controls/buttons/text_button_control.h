#pragma once
// A text button: the label alone, a state layer on interaction.

#include "ui/controls/buttons/labelled_button.h"

namespace zarn {

class TextButtonControl : public LabelledButton {
public:
    explicit TextButtonControl(ControlHost& host) : LabelledButton(host, LabelledButtonKind::text) {}
};

} // namespace zarn
