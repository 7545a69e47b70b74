#pragma once
// The card: a Material 3 surface with one child ("content") in one of three variants: elevated
// (the default), filled or outlined, each with its colour, elevation and outline from the design
// tokens; shape, colours, elevation and margin can be set.

#include <vector>

#include "decode/named_choices.h"
#include "decode/shadows.h"
#include "ui/host/control_element.h"

namespace zarn {

class ContainerBox;


// The shadows of a Material 3 surface raised `elevation` logical pixels: a key and an ambient
// shadow in `shadowColor`, as the elevation levels 0 to 5 (0, 1, 3, 6, 8, 12) define them, blended
// between levels. Nothing at 0.
std::vector<BoxShadow> materialElevationShadows(double elevation, Color shadowColor);

// The share of the surface tint laid over a surface at `elevation` (0 at level 0, 14 % at
// level 5).
double surfaceTintOpacity(double elevation);

// `surface` with the surface tint laid over it as at `elevation` (the tint's own alpha scales its
// share).
Color tintedSurface(Color surface, Color tint, double elevation);

class CardControl : public ControlElement {
public:
    explicit CardControl(ControlHost& host);
    ~CardControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ContainerBox* containerBox() const { return m_box; }

private:
    ContainerBox* m_box;
};

} // namespace zarn
