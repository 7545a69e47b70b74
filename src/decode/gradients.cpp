/*
 * Decodes gradients from JSON and samples colours along them. The type text picks which geometry
 * fields are read, after which colours, stops, tile mode and rotation are read alike for all
 * kinds. Stops may end up differing in number from the colours, so both getSafeColorStops and
 * lerpGradient substitute positions of their own in that case, each by a different formula.
 */
#include "decode/gradients.h"

#include <algorithm>
#include <cmath>

#include "core/control.h"
#include "decode/json_util.h"

namespace zarn {

using namespace decode_detail;

namespace {

Alignment alignmentMember(const Json& object, std::string_view key, Alignment defaultValue)
{
    return alignmentFromJson(member(object, key), defaultValue).value_or(defaultValue);
}

} // namespace

std::vector<Color> parseColors(const ColorScheme* theme, const Json& value)
{
    std::vector<Color> colors;
    if (value.is_null())
        return colors;
    if (!value.is_array())
        typeError("gradient colors", "a JSON array", value);
    colors.reserve(value.size());
    for (const Json& item : value) {
        const auto text = jsonText(item);
        if (!text)
            typeError("gradient color", "a colour text", item);
        const auto color = parseColor(theme, *text);
        // One unreadable colour rejects the whole list, whereas parseStops merely skips an
        // unreadable stop.
        if (!color)
            throw DecodeError("Invalid gradient color: " + std::string(*text));
        colors.push_back(*color);
    }
    return colors;
}

std::vector<double> parseStops(const Json& value)
{
    std::vector<double> stops;
    if (value.is_null())
        return stops;
    if (!value.is_array())
        typeError("gradient stops", "a JSON array", value);
    stops.reserve(value.size());
    for (const Json& item : value) {
        // Skipping an entry shortens the list and shifts later stops down. The count may then no
        // longer match the colours, which makes getSafeColorStops fall back to even spacing.
        if (auto stop = parseDouble(item))
            stops.push_back(*stop);
    }
    return stops;
}

std::optional<double> parseRotation(const Json& value)
{
    return parseDouble(value);
}

Matrix4 rotationMatrix4(double radians, const Rect& rect)
{
    // Translate the centre to the origin, rotate, translate back.
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const Offset center = rect.center();
    // The translation is centre minus rotated centre, which keeps the centre fixed. For a quarter
    // turn about (50, 50), c = 0 and s = 1 give tx = 100 and ty = 0, so (100, 50) moves to (50,
    // 100): clockwise when y grows downwards.
    const double tx = center.x - c * center.x + s * center.y;
    const double ty = center.y - s * center.x - c * center.y;
    return {c, -s, 0.0, tx,  //
            s, c,  0.0, ty,  //
            0, 0,  1.0, 0.0, //
            0, 0,  0.0, 1.0};
}

std::optional<Matrix4> parseRotationToMatrix4(const Json& value, const Rect& rect)
{
    const auto radians = parseRotation(value);
    if (!radians)
        return std::nullopt;
    return rotationMatrix4(*radians, rect);
}

std::optional<Gradient> gradientFromJSON(const ColorScheme* theme, const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    expectObject(value, "gradient");
    const auto type = jsonText(member(value, "type"));
    Gradient gradient;
    if (type == "linear") {
        gradient.kind = GradientKind::linear;
        gradient.begin = alignmentMember(value, "begin", Alignment::centerLeft());
        gradient.end = alignmentMember(value, "end", Alignment::centerRight());
    } else if (type == "radial") {
        gradient.kind = GradientKind::radial;
        gradient.center = alignmentMember(value, "center", Alignment::center());
        gradient.radius = doubleMember(value, "radius", 0.5);
        // No default is passed, unlike for the other alignments, so a missing focal point can stay
        // absent.
        gradient.focal = alignmentFromJson(member(value, "focal"));
        gradient.focalRadius = doubleMember(value, "focal_radius", 0.0);
    } else if (type == "sweep") {
        gradient.kind = GradientKind::sweep;
        gradient.center = alignmentMember(value, "center", Alignment::center());
        gradient.startAngle = doubleMember(value, "start_angle", 0.0);
        // The default comes from the field's own initialiser, so the full-turn value is kept in
        // one place.
        gradient.endAngle = doubleMember(value, "end_angle", gradient.endAngle);
    } else {
        // An unknown or missing type returns before the colours are read, so bad colours raise
        // only for a recognised type.
        return std::nullopt;
    }
    gradient.colors = parseColors(theme, member(value, "colors"));
    gradient.stops = parseStops(member(value, "stops"));
    gradient.tileMode = parseTileMode(jsonText(member(value, "tile_mode")));
    gradient.rotation = parseRotation(member(value, "rotation"));
    return gradient;
}

std::optional<Gradient> parseGradient(const ColorScheme* theme, const Control& control,
                                      std::string_view attrName)
{
    auto json = attrJson(control, attrName);
    return json ? gradientFromJSON(theme, *json) : std::nullopt;
}

std::vector<double> getSafeColorStops(const Gradient& gradient)
{
    const std::size_t n = gradient.colors.size();
    if (!gradient.stops.empty() && gradient.stops.size() == n)
        return gradient.stops;
    // This also protects the division by n - 1 below. It runs only after matching stops were
    // returned, so one colour with one stop passes through. Three colours without stops give 0,
    // 0.5 and 1.
    if (n < 2)
        throw DecodeError("\"colors\" must have length > 1.");
    std::vector<double> stops(n);
    for (std::size_t i = 0; i < n; ++i)
        stops[i] = double(i) / double(n - 1);
    return stops;
}

Color lerpColor(Color a, Color b, double t)
{
    auto channel = [t](int from, int to) {
        const double v = std::round(from + (to - from) * t);
        // Converting NaN to int is undefined, so it falls back to `from`; clamping keeps a channel
        // within 0 to 255 when t lies outside [0, 1]. Halfway from 0 to 255 is 127.5, which rounds
        // to 128.
        return int(std::isnan(v) ? from : std::clamp(v, 0.0, 255.0));
    };
    return makeColor(channel(colorAlpha(a), colorAlpha(b)), channel(colorRed(a), colorRed(b)),
                     channel(colorGreen(a), colorGreen(b)), channel(colorBlue(a), colorBlue(b)));
}

Color lerpGradient(const std::vector<Color>& colors, const std::vector<double>& stops, double t)
{
    const std::size_t n = colors.size();
    if (n == 0)
        return 0x00000000;
    std::vector<double> positions = stops;
    if (positions.size() != n) {
        positions.resize(n);
        // Four colours get 0.25, 0.5, 0.75 and 1, so the first colour holds up to 0.25 rather than
        // only at 0.
        for (std::size_t i = 0; i < n; ++i)
            positions[i] = double(i + 1) / double(n);
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double from = positions[i];
        const double to = positions[i + 1];
        if (t <= from)
            return colors[i];
        // Here from < t < to, so the divisor is positive even when other neighbouring stops
        // coincide; coinciding stops give a hard edge. With two colours at 0.5 and 1, t = 0.75
        // blends them by 0.25 / 0.5 = 0.5.
        if (t < to)
            return lerpColor(colors[i], colors[i + 1], (t - from) / (to - from));
    }
    return colors.back();
}

} // namespace zarn
