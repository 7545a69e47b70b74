#include "decode/fab_location.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "core/control.h"
#include "core/conventions.h"
#include "core/json_reader.h"
#include "decode/transforms.h"

namespace zarn {
namespace {

using K = FabLocationKind;

// Keys must stay in lower case, because the text is lower-cased for the match. `custom` has no
// entry, so a name can't select it; only an offset can.
constexpr NamedValue<FabLocationKind> kNames[] = {
    {"centerdocked", K::centerDocked},
    {"centerfloat", K::centerFloat},
    {"centertop", K::centerTop},
    {"endcontained", K::endContained},
    {"enddocked", K::endDocked},
    {"endfloat", K::endFloat},
    {"endtop", K::endTop},
    {"minicenterdocked", K::miniCenterDocked},
    {"minicenterfloat", K::miniCenterFloat},
    {"minicentertop", K::miniCenterTop},
    {"miniendfloat", K::miniEndFloat},
    {"miniendtop", K::miniEndTop},
    {"ministartdocked", K::miniStartDocked},
    {"ministartfloat", K::miniStartFloat},
    {"ministarttop", K::miniStartTop},
    {"startdocked", K::startDocked},
    {"startfloat", K::startFloat},
    {"starttop", K::startTop},
};

enum class Horizontal { start, center, end };
enum class Vertical { floating, docked, top, contained };

struct Placement {
    Horizontal horizontal;
    Vertical vertical;
    bool mini;
};

Placement placementOf(FabLocationKind kind)
{
    switch (kind) {
    case K::centerDocked: return {Horizontal::center, Vertical::docked, false};
    case K::centerFloat: return {Horizontal::center, Vertical::floating, false};
    case K::centerTop: return {Horizontal::center, Vertical::top, false};
    case K::endContained: return {Horizontal::end, Vertical::contained, false};
    case K::endDocked: return {Horizontal::end, Vertical::docked, false};
    case K::endFloat: return {Horizontal::end, Vertical::floating, false};
    case K::endTop: return {Horizontal::end, Vertical::top, false};
    case K::miniCenterDocked: return {Horizontal::center, Vertical::docked, true};
    case K::miniCenterFloat: return {Horizontal::center, Vertical::floating, true};
    case K::miniCenterTop: return {Horizontal::center, Vertical::top, true};
    case K::miniEndFloat: return {Horizontal::end, Vertical::floating, true};
    case K::miniEndTop: return {Horizontal::end, Vertical::top, true};
    case K::miniStartDocked: return {Horizontal::start, Vertical::docked, true};
    case K::miniStartFloat: return {Horizontal::start, Vertical::floating, true};
    case K::miniStartTop: return {Horizontal::start, Vertical::top, true};
    case K::startDocked: return {Horizontal::start, Vertical::docked, false};
    case K::startFloat: return {Horizontal::start, Vertical::floating, false};
    case K::startTop: return {Horizontal::start, Vertical::top, false};
    // `custom` has no placement of its own. fabTopLeft returns before asking for one, and the
    // fallback below matches endFloat.
    case K::custom: break;
    }
    return {Horizontal::end, Vertical::floating, false};
}

constexpr double kMargin = 16.0;
constexpr double kMiniAdjustment = 4.0;

} // namespace

std::optional<FloatingActionButtonLocation>
parseFloatingActionButtonLocation(const Control& control,
                                  std::optional<FloatingActionButtonLocation> defaultValue)
{
    const std::string* text = control.findAttr("floatingActionButtonLocation");
    if (!text)
        return defaultValue;
    std::string_view name = *text;
    const nlohmann::ordered_json json = readJsonOrDiscarded(*text);
    if (!json.is_discarded()) {
        if (json.is_array() || json.is_object()) {
            try {
                if (const auto offset = offsetFromJSON(json))
                    return FloatingActionButtonLocation{K::custom, offset->x, offset->y};
            } catch (const std::exception&) {
                return defaultValue;
            }
            return defaultValue;
        }
        if (json.is_string())
            name = json.get_ref<const std::string&>();
    }
    if (auto kind = matchName<FabLocationKind>(name, kNames))
        return FloatingActionButtonLocation{*kind, 0.0, 0.0};
    return defaultValue;
}

Offset fabTopLeft(const FloatingActionButtonLocation& location, const FabLayoutInput& in)
{
    // The offset is measured back from the bottom-right corner of the area; the button's size, the
    // bars and the text direction play no part.
    if (location.kind == K::custom)
        return {in.area.width - location.dx, in.area.height - location.dy};
    const Placement p = placementOf(location.kind);
    // Mini gives 16 - 4 = 12. The margin enters only the start, end and floating formulas, so
    // miniCenterDocked and miniCenterTop land exactly where their full-size forms do.
    const double margin = p.mini ? kMargin - kMiniAdjustment : kMargin;
    const double w = in.area.width, h = in.area.height;
    const double bw = in.button.width, bh = in.button.height;

    Horizontal horizontal = p.horizontal;
    // Right-to-left text swaps start and end before x is computed, so the cases below can treat
    // start as the left edge.
    if (in.rightToLeft && horizontal != Horizontal::center)
        horizontal = horizontal == Horizontal::start ? Horizontal::end : Horizontal::start;
    double x = 0;
    switch (horizontal) {
    case Horizontal::start: x = margin; break;
    case Horizontal::center: x = (w - bw) / 2.0; break;
    case Horizontal::end: x = w - margin - bw; break;
    }

    // Worked example: in a 400 x 800 area with an 80 high bottom bar and a 56 x 56 button,
    // contentBottom is 720. endFloat gives x = 400 - 16 - 56 = 328 and y = 720 - 16 - 56 = 648;
    // docked gives y = 720 - 28 = 692, and contained y = 720 + 24 / 2 = 732.
    const double contentBottom = h - in.bottomBarHeight;
    double y = 0;
    switch (p.vertical) {
    case Vertical::floating: y = contentBottom - margin - bh; break;
    case Vertical::docked: y = contentBottom - bh / 2.0; break;
    case Vertical::top: y = in.topBarHeight - bh / 2.0; break;
    case Vertical::contained: y = contentBottom + (in.bottomBarHeight - bh) / 2.0; break;
    }
    return {x, y};
}

} // namespace zarn
