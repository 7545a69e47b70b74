#pragma once
// The iOS-style slider, also what an adaptive "slider" builds on iOS and macOS: a 4-pixel track,
// in the accent colour up to a 28-pixel white thumb, at half opacity while disabled; no value
// label. It is the material slider's value logic: "min", "max", "divisions", the clamped
// "value", the value in the local store on every move and, 10 ms after the last, "change" to the
// Python side, with "change_start" and "change_end".

#include "ui/controls/toggles/slider_control.h"

namespace zarn {

class CupertinoSliderControl : public SliderControl {
public:
    explicit CupertinoSliderControl(ControlHost& host);

    void build(const ControlViewModel& model, const BuildContext& context) override;

protected:
    void refreshLook() override;
};

} // namespace zarn
