#pragma once
// Where the floating action button sits in a view.

#include <optional>

#include "decode/geometry.h"

namespace zarn {

class Control;

// The standard positions (named after the toolkit's: horizontal place, then vertical place; the
// "mini" forms align a small button with the same margins) and `custom`.
enum class FabLocationKind {
    centerDocked, centerFloat, centerTop, endContained, endDocked, endFloat, endTop,
    miniCenterDocked, miniCenterFloat, miniCenterTop, miniEndFloat, miniEndTop, miniStartDocked,
    miniStartFloat, miniStartTop, startDocked, startFloat, startTop, custom,
};

// A standard position, or for `custom` the button's top-left corner at
// (layout width - dx, layout height - dy).
struct FloatingActionButtonLocation {
    FabLocationKind kind = FabLocationKind::endFloat;
    double dx = 0.0;
    double dy = 0.0;
    bool operator==(const FloatingActionButtonLocation&) const = default;
};

// The attribute "floatingActionButtonLocation": an offset (an array of two numbers or an object
// with "x" and "y") is a custom location; otherwise the text (or the JSON string) lower-cased
// names a standard position ("endfloat", "minicentertop", ...). Absent or unknown gives
// `defaultValue`. Never raises.
std::optional<FloatingActionButtonLocation>
parseFloatingActionButtonLocation(const Control& control,
                                  std::optional<FloatingActionButtonLocation> defaultValue = {});

// The geometry a view gives the button.
struct FabLayoutInput {
    Size area;              // the view's layout area
    Size button;            // the button's size
    double topBarHeight = 0;    // app bar height (the top positions straddle its lower edge)
    double bottomBarHeight = 0; // bottom app bar / navigation bar height (0 without one)
    bool rightToLeft = false;
};

// The top-left corner of the button for `location`. Float positions keep a 16 pixel margin from
// the edges (above a bottom bar); docked positions centre the button on the bottom bar's top
// edge; top positions centre it on the app bar's bottom edge; contained sits inside the bottom
// bar. "Start" and "end" follow the text direction. Mini positions keep a margin 4 pixels
// smaller.
Offset fabTopLeft(const FloatingActionButtonLocation& location, const FabLayoutInput& input);

} // namespace zarn
