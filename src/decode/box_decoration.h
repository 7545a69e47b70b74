#pragma once
// Box decorations: background colour or gradient, image, border, corner radii and shadows.

#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/colors.h"
#include "decode/alignment.h"
#include "decode/borders.h"
#include "decode/color_filters.h"
#include "decode/gradients.h"
#include "decode/image_source.h"
#include "decode/named_choices.h"
#include "decode/shadows.h"

namespace zarn {

class Control;

struct DecorationImage {
    ImageSource source;
    std::optional<ColorFilter> colorFilter;
    std::optional<BoxFit> fit;
    Alignment alignment = Alignment::center();
    ImageRepeat repeat = ImageRepeat::noRepeat;
    bool matchTextDirection = false;
    double scale = 1.0;
    double opacity = 1.0;
    FilterQuality filterQuality = FilterQuality::medium;
    bool invertColors = false;
    bool antiAlias = false;
    bool operator==(const DecorationImage&) const = default;
};

// The blend mode applies only with a colour or a gradient, and a circle has no border radius:
// the decoders leave those fields empty.
struct BoxDecoration {
    std::optional<Color> color;
    std::optional<DecorationImage> image;
    std::optional<Border> border;
    std::optional<BorderRadius> borderRadius;
    std::vector<BoxShadow> shadows;
    std::optional<Gradient> gradient;
    std::optional<BlendMode> blendMode;
    BoxShape shape = BoxShape::rectangle;
    bool operator==(const BoxDecoration&) const = default;
};

// null gives absent; otherwise an object with "src" and "src_base64" (the image source, see
// imageProviderSource; no source gives absent), "color_filter", "fit", "alignment" (centre),
// "repeat" (no repeat), "match_text_direction" (false), "scale" (1.0), "opacity" (1.0),
// "filter_quality" (medium), "invert_colors" (false) and "anti_alias" (false).
std::optional<DecorationImage> decorationImageFromJSON(const ColorScheme* theme,
                                                       const nlohmann::ordered_json& value,
                                                       const AssetLocation* pageArgs);
// Reads the attribute "image" unless another name is given.
std::optional<DecorationImage> parseDecorationImage(const ColorScheme* theme,
                                                    const Control& control,
                                                    const AssetLocation* pageArgs,
                                                    std::string_view attrName = "image");

// null gives absent; otherwise an object with "shape" (rectangle), "border_radius", "color",
// "gradient", "blend_mode", "border" (side colour default opaque black), "shadow" and "image".
std::optional<BoxDecoration> boxDecorationFromJSON(const ColorScheme* theme,
                                                   const nlohmann::ordered_json& value,
                                                   const AssetLocation* pageArgs);
std::optional<BoxDecoration> parseBoxDecoration(const ColorScheme* theme, const Control& control,
                                                std::string_view attrName,
                                                const AssetLocation* pageArgs);

// Assembles a decoration from parts decoded elsewhere, with the two rules above; absent when
// every part is absent. No shape means rectangle.
std::optional<BoxDecoration>
boxDecorationFromDetails(std::optional<BlendMode> blendMode, std::optional<Border> border,
                         std::optional<BorderRadius> borderRadius,
                         std::optional<std::vector<BoxShadow>> shadows, std::optional<Color> color,
                         std::optional<Gradient> gradient, std::optional<DecorationImage> image,
                         std::optional<BoxShape> shape);

} // namespace zarn
