/*
 * Builds box decorations and their images, either from JSON or from parts that are already
 * decoded. The attribute readers fetch the JSON and hand it to the matching JSON decoder, and the
 * decoration decoder passes its members on to the decoders for radius, colour, gradient, border,
 * shadows and image. Both ways of building a decoration apply the blend mode and circle rules in
 * their own code, so a change to either rule has to be made twice.
 */
#include "decode/box_decoration.h"

#include "core/control.h"
#include "decode/json_util.h"

namespace zarn {

using namespace decode_detail;

std::optional<DecorationImage> decorationImageFromJSON(const ColorScheme* theme, const Json& value,
                                                       const AssetLocation* pageArgs)
{
    if (value.is_null())
        return std::nullopt;
    expectObject(value, "decoration image");
    const auto src = jsonText(member(value, "src"));
    const auto srcBase64 = jsonText(member(value, "src_base64"));
    // The source is resolved first because nothing else matters without it: when there is none,
    // the function returns before the members below are decoded, so a malformed one among them
    // goes unnoticed.
    auto source = imageProviderSource(src.value_or(""), srcBase64.value_or(""), pageArgs);
    if (!source)
        return std::nullopt;
    DecorationImage image;
    image.source = std::move(*source);
    image.colorFilter = colorFilterFromJSON(member(value, "color_filter"), theme);
    image.fit = parseBoxFit(jsonText(member(value, "fit")));
    // The alignment decoder returns an optional even when given a default, so value_or unwraps it
    // with the same centre.
    image.alignment = alignmentFromJson(member(value, "alignment"), Alignment::center())
                          .value_or(Alignment::center());
    image.repeat = parseImageRepeat(jsonText(member(value, "repeat")));
    image.matchTextDirection = parseBool(member(value, "match_text_direction"), false);
    image.scale = doubleMember(value, "scale", 1.0);
    image.opacity = doubleMember(value, "opacity", 1.0);
    image.filterQuality = parseFilterQuality(jsonText(member(value, "filter_quality")));
    image.invertColors = parseBool(member(value, "invert_colors"), false);
    image.antiAlias = parseBool(member(value, "anti_alias"), false);
    return image;
}

std::optional<DecorationImage> parseDecorationImage(const ColorScheme* theme,
                                                    const Control& control,
                                                    const AssetLocation* pageArgs,
                                                    std::string_view attrName)
{
    auto json = attrJson(control, attrName);
    return json ? decorationImageFromJSON(theme, *json, pageArgs) : std::nullopt;
}

std::optional<BoxDecoration>
boxDecorationFromDetails(std::optional<BlendMode> blendMode, std::optional<Border> border,
                         std::optional<BorderRadius> borderRadius,
                         std::optional<std::vector<BoxShadow>> shadows, std::optional<Color> color,
                         std::optional<Gradient> gradient, std::optional<DecorationImage> image,
                         std::optional<BoxShape> shape)
{
    // Presence is what counts here, not content: an engaged but empty shadow list, or a shape
    // alone, is enough to give a decoration.
    if (!blendMode && !border && !borderRadius && !shadows && !color && !gradient && !image &&
        !shape)
        return std::nullopt;
    BoxDecoration decoration;
    decoration.shape = shape.value_or(BoxShape::rectangle);
    decoration.color = color;
    decoration.gradient = std::move(gradient);
    // This tests the stored gradient because the parameter has just been moved from. A blend mode
    // passed on its own therefore gives a decoration whose blend mode is empty.
    decoration.blendMode = (color || decoration.gradient) ? blendMode : std::nullopt;
    decoration.border = border;
    // Reads the resolved shape, so the shape has to be set before this line.
    decoration.borderRadius = decoration.shape == BoxShape::circle ? std::nullopt : borderRadius;
    if (shadows)
        decoration.shadows = std::move(*shadows);
    decoration.image = std::move(image);
    return decoration;
}

std::optional<BoxDecoration> boxDecorationFromJSON(const ColorScheme* theme, const Json& value,
                                                   const AssetLocation* pageArgs)
{
    if (value.is_null())
        return std::nullopt;
    expectObject(value, "box decoration");
    // From here on a decoration is returned unless a decoder raises: an empty object gives a plain
    // rectangle, whereas boxDecorationFromDetails gives absent when it has no parts.
    BoxDecoration decoration;
    decoration.shape = parseBoxShape(jsonText(member(value, "shape")), BoxShape::rectangle)
                           .value_or(BoxShape::rectangle);
    // Decoded even for a circle, so a malformed radius still raises; a circle then drops it.
    decoration.borderRadius = borderRadiusFromJSON(member(value, "border_radius"));
    if (decoration.shape == BoxShape::circle)
        decoration.borderRadius.reset();
    decoration.color = colorFromJson(theme, member(value, "color"));
    decoration.gradient = gradientFromJSON(theme, member(value, "gradient"));
    // Colour and gradient must be decoded before this test. Unlike the radius of a circle, a blend
    // mode without either is not even read.
    if (decoration.color || decoration.gradient)
        decoration.blendMode = parseBlendMode(jsonText(member(value, "blend_mode")));
    decoration.border = borderFromJSON(theme, member(value, "border"), 0xFF000000);
    // The field is a plain vector, so an absent list simply leaves it empty.
    if (auto shadows = boxShadowsFromJSON(theme, member(value, "shadow")))
        decoration.shadows = std::move(*shadows);
    decoration.image = decorationImageFromJSON(theme, member(value, "image"), pageArgs);
    return decoration;
}

std::optional<BoxDecoration> parseBoxDecoration(const ColorScheme* theme, const Control& control,
                                                std::string_view attrName,
                                                const AssetLocation* pageArgs)
{
    auto json = attrJson(control, attrName);
    return json ? boxDecorationFromJSON(theme, *json, pageArgs) : std::nullopt;
}

} // namespace zarn
