/*
 * Decodes JSON into the paints and path elements of drawn shapes. A paint is read member by member
 * with a fallback for what is missing, and its gradient and dash pattern have decoders of their
 * own. Path elements are read by two functions that call each other, one for a list and one for a
 * single element, so that a sub-path can hold a further list. Broken structure raises DecodeError,
 * while unknown gradient types and unknown element types are passed over.
 */
#include "decode/paint.h"

#include "core/control.h"
#include "core/json_reader.h"
#include "decode/gradients.h"
#include "decode/json_util.h"
#include "decode/transforms.h"

namespace zarn {

using namespace decode_detail;

namespace {

constexpr NamedValue<PaintingStyle> kPaintingStyles[] = {{"fill", PaintingStyle::fill},
                                                         {"stroke", PaintingStyle::stroke}};

} // namespace

PaintingStyle parsePaintingStyle(ChoiceText text, PaintingStyle defaultValue)
{
    return matchName<PaintingStyle>(text, kPaintingStyles).value_or(defaultValue);
}

namespace {

// Turns an absent offset into an error naming the key, because the gradient's geometry has no
// sensible fallback point. The optional focal point is read without this helper.
Offset requiredOffset(const Json& object, std::string_view key)
{
    const auto offset = offsetFromJSON(member(object, key));
    if (!offset)
        throw DecodeError("paint gradient: \"" + std::string(key) + "\" is required");
    return *offset;
}

std::vector<double> dashPatternFromJSON(const Json& value)
{
    std::vector<double> pattern;
    // Anything but an array, null included, means no dashes.
    if (!value.is_array())
        return pattern;
    pattern.reserve(value.size());
    for (const Json& item : value)
        if (item.is_number())
            pattern.push_back(item.get<double>());
    return pattern;
}

} // namespace

std::optional<PaintGradient> paintGradientFromJSON(const ColorScheme* theme, const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    expectObject(value, "paint gradient");
    // A missing type compares unequal to each of the three names and falls through to the last
    // branch, which gives no gradient and raises no error.
    const auto type = jsonText(member(value, "type"));
    PaintGradient gradient;
    if (type == "linear") {
        gradient.kind = PaintGradient::Kind::linear;
        // The required points are read before the colours, so a gradient lacking one fails here
        // whatever else it contains.
        gradient.begin = requiredOffset(value, "begin");
        gradient.end = requiredOffset(value, "end");
    } else if (type == "radial") {
        gradient.kind = PaintGradient::Kind::radial;
        gradient.center = requiredOffset(value, "center");
        gradient.radius = doubleMember(value, "radius", 0.0);
        gradient.focal = offsetFromJSON(member(value, "focal"));
        gradient.focalRadius = doubleMember(value, "focal_radius", 0.0);
    } else if (type == "sweep") {
        gradient.kind = PaintGradient::Kind::sweep;
        gradient.center = requiredOffset(value, "center");
        gradient.startAngle = doubleMember(value, "start_angle", 0.0);
        gradient.endAngle = doubleMember(value, "end_angle", 0.0);
        gradient.rotation = parseRotation(member(value, "rotation"));
    } else {
        return std::nullopt;
    }
    // Colours, stops and tile mode are shared by the three kinds and are read once the type is
    // known to be valid.
    gradient.colors = parseColors(theme, member(value, "colors"));
    gradient.stops = parseStops(member(value, "color_stops"));
    gradient.tileMode = parseTileMode(jsonText(member(value, "tile_mode")));
    return gradient;
}

Paint paintFromJSON(const ColorScheme* theme, const Json& value)
{
    expectObject(value, "paint");
    Paint paint;
    // The default colour of Paint serves twice: as the decoder's own fallback, and again should
    // the decoder still return nothing.
    paint.color = colorFromJson(theme, member(value, "color"), paint.color).value_or(paint.color);
    paint.blendMode =
        parseBlendMode(jsonText(member(value, "blend_mode"))).value_or(BlendMode::srcOver);
    paint.antiAlias = parseBool(member(value, "anti_alias"), true);
    paint.blur = blurImageFilterFromJSON(member(value, "blur_image"));
    // An absent gradient, or one of unknown type, leaves this empty, and the colour read above
    // remains in the paint either way.
    paint.gradient = paintGradientFromJSON(theme, member(value, "gradient"));
    paint.strokeMiterLimit = doubleMember(value, "stroke_miter_limit", 4.0);
    paint.strokeWidth = doubleMember(value, "stroke_width", 0.0);
    paint.strokeCap =
        parseStrokeCap(jsonText(member(value, "stroke_cap"))).value_or(StrokeCap::butt);
    paint.strokeJoin = parseStrokeJoin(jsonText(member(value, "stroke_join")));
    paint.style = parsePaintingStyle(jsonText(member(value, "style")));
    paint.dashPattern = dashPatternFromJSON(member(value, "stroke_dash_pattern"));
    return paint;
}

Paint parsePaint(const ColorScheme* theme, const Control& control)
{
    auto json = attrJson(control, "paint");
    return json ? paintFromJSON(theme, *json) : Paint{};
}

// Reads the dash pattern straight from the attribute without decoding the rest of the paint, so a
// malformed gradient or colour raises no error on this route. Absence of the attribute gives an
// empty pattern.
std::vector<double> parsePaintStrokeDashPattern(const Control& control)
{
    auto json = attrJson(control, "paint");
    if (!json)
        return {};
    expectObject(*json, "paint");
    return dashPatternFromJSON(member(*json, "stroke_dash_pattern"));
}

// ---------------------------------------------------------------------------------------------
// Path elements.

namespace {

using Kind = PathElement::Kind;

constexpr NamedValue<Kind> kElementKinds[] = {
    {"moveto", Kind::moveTo}, {"lineto", Kind::lineTo},   {"arc", Kind::arc},
    {"arcto", Kind::arcTo},   {"oval", Kind::oval},       {"rect", Kind::rect},
    {"conicto", Kind::conicTo}, {"cubicto", Kind::cubicTo}, {"subpath", Kind::subpath},
    {"close", Kind::close},
};

double number(const Json& object, std::string_view key)
{
    // A missing coordinate becomes 0, so an incomplete element is kept and not rejected.
    return parseDouble(member(object, key), 0.0);
}

// Declared ahead because readElement calls it for sub-paths and it calls readElement for each
// item.
void readElements(const Json& list, std::vector<PathElement>& out, int depth);

// Gives absent for an item that is not an object or whose type is unknown; the caller then drops
// that item and carries on with the rest of the list.
std::optional<PathElement> readElement(const Json& item, int depth)
{
    if (!item.is_object())
        return std::nullopt;
    const auto type = jsonText(member(item, "type"));
    const auto kind = matchName<Kind>(type, kElementKinds);
    if (!kind)
        return std::nullopt;
    PathElement e;
    e.kind = *kind;
    // Read for every kind, including close and subpath, before the switch adds the members
    // particular to each kind.
    e.x = number(item, "x");
    e.y = number(item, "y");
    switch (e.kind) {
    case Kind::arc:
        e.width = number(item, "width");
        e.height = number(item, "height");
        e.startAngle = number(item, "start_angle");
        e.sweepAngle = number(item, "sweep_angle");
        break;
    case Kind::arcTo:
        e.radius = number(item, "radius");
        e.rotation = number(item, "rotation");
        e.largeArc = parseBool(member(item, "large_arc"), false);
        // The default is true, unlike large_arc, so an arc that runs the other way has to say so.
        e.clockwise = parseBool(member(item, "clockwise"), true);
        break;
    case Kind::oval:
        e.width = number(item, "width");
        e.height = number(item, "height");
        break;
    case Kind::rect:
        e.width = number(item, "width");
        e.height = number(item, "height");
        e.borderRadius =
            borderRadiusFromJSON(member(item, "border_radius"), BorderRadius::zero()).value_or(
                BorderRadius::zero());
        break;
    case Kind::conicTo:
        e.cp1x = number(item, "cp1x");
        e.cp1y = number(item, "cp1y");
        e.w = number(item, "w");
        break;
    case Kind::cubicTo:
        e.cp1x = number(item, "cp1x");
        e.cp1y = number(item, "cp1y");
        e.cp2x = number(item, "cp2x");
        e.cp2y = number(item, "cp2y");
        break;
    case Kind::subpath:
        // One level down: the depth passed on grows by 1 for each nested sub-path, which is what
        // lets readElements stop the recursion.
        readElements(member(item, "elements"), e.elements, depth + 1);
        break;
    case Kind::moveTo:
    case Kind::lineTo:
    case Kind::close:
        break;
    }
    return e;
}

void readElements(const Json& list, std::vector<PathElement>& out, int depth)
{
    // A subpath without "elements" arrives here as null and stays empty. Any other value that is
    // not an array is an error.
    if (list.is_null())
        return;
    if (!list.is_array())
        typeError("path elements", "a JSON array", list);
    // Bounds the recursion, and with it the stack used. The top list has depth 0, so a list whose
    // depth equals the limit is still read and the next level throws. The cast is sound because
    // depth starts at 0 and only grows.
    if (std::size_t(depth) > kMaxAttributeJsonDepth)
        throw DecodeError("path elements: sub-paths nested too deeply");
    // An upper bound, since skipped items add nothing: a moveto, an unknown type and a lineto give
    // two elements, in their original order.
    out.reserve(list.size());
    for (const Json& item : list)
        if (auto element = readElement(item, depth))
            out.push_back(std::move(*element));
}

} // namespace

std::vector<PathElement> pathElementsFromJSON(const Json& value)
{
    std::vector<PathElement> elements;
    readElements(value, elements, 0);
    return elements;
}

std::vector<PathElement> parsePathElements(const Control& control, std::string_view attrName)
{
    auto json = attrJson(control, attrName);
    return json ? pathElementsFromJSON(*json) : std::vector<PathElement>{};
}

} // namespace zarn
