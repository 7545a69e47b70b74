/*
 * Turns a card's attributes and theme into the decoration, margin and clipping of a ContainerBox
 * that holds the card's content. Most values are looked up in the same order: the control's own
 * attribute, then the card theme, then a default. Elevation works through levelAt, which feeds
 * both the shadows and the strength of the surface tint, so the two change together. The finished
 * look is handed to the box in one piece, and no decoded value is kept between builds. The
 * elevation and tint functions outside the anonymous namespace depend only on their arguments and
 * can be used without a card.
 */
#include "ui/controls/layout/card_control.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/colors.h"
#include "core/debug_log.h"
#include "decode/borders.h"
#include "decode/edge_insets.h"
#include "decode/named_choices.h"
#include "ui/host/layout_conversions.h"
#include "ui/controls/layout/container_box.h"

namespace zarn {

namespace {

// Material 3 elevation levels in logical pixels and their shadows: key shadow (y offset, blur)
// at 30 % and ambient shadow (y offset, blur, spread) at 15 % of the shadow colour.
struct LevelShadow {
    double elevation;
    double keyY, keyBlur;
    double ambientY, ambientBlur, ambientSpread;
    // Opacity from 0 to 1 at which the tint colour is laid over the surface.
    double tint;
};
// Rows must start at elevation 0 and rise strictly: levelAt takes the first row that reaches the
// elevation and divides by its distance from the row before.
constexpr std::array<LevelShadow, 6> kLevels{{
    {0, 0, 0, 0, 0, 0, 0.0},
    {1, 1, 2, 1, 3, 1, 0.05},
    {3, 1, 2, 2, 6, 2, 0.08},
    {6, 1, 3, 4, 8, 3, 0.11},
    {8, 2, 3, 6, 10, 4, 0.12},
    {12, 4, 4, 8, 12, 6, 0.14},
}};

// Elevations between two rows are interpolated linearly. For 2, between the rows for 1 and 3, t is
// 0.5, giving an ambient offset of 1.5, blur of 4.5 and spread of 1.5, and a tint of 0.065.
LevelShadow levelAt(double elevation)
{
    // Zero, negative, infinite and NaN elevations all give the flat level, which has no shadow and
    // no tint.
    if (!std::isfinite(elevation) || elevation <= 0)
        return kLevels[0];
    for (size_t i = 1; i < kLevels.size(); ++i) {
        if (elevation <= kLevels[i].elevation) {
            const LevelShadow& a = kLevels[i - 1];
            const LevelShadow& b = kLevels[i];
            const double t = (elevation - a.elevation) / (b.elevation - a.elevation);
            const auto mix = [t](double x, double y) { return x + (y - x) * t; };
            return {elevation,           mix(a.keyY, b.keyY),
                    mix(a.keyBlur, b.keyBlur), mix(a.ambientY, b.ambientY),
                    mix(a.ambientBlur, b.ambientBlur), mix(a.ambientSpread, b.ambientSpread),
                    mix(a.tint, b.tint)};
        }
    }
    // Past level 5 the shadows keep growing with the elevation.
    const LevelShadow& top = kLevels.back();
    // Elevation 24 doubles the top row: key offset 8 and blur 8, ambient offset 16, blur 24 and
    // spread 12. Growth stops at 200, and the tint stays at 0.14 throughout.
    const double f = std::min(elevation, 200.0) / top.elevation;
    return {elevation, top.keyY * f, top.keyBlur * f, top.ambientY * f, top.ambientBlur * f,
            top.ambientSpread * f, top.tint};
}

// The factor scales the alpha the colour already has: 255 at 0.15 becomes 38, and a translucent
// shadow colour gets fainter still.
Color scaleAlpha(Color color, double factor)
{
    return withAlpha(color, int(std::lround(colorAlpha(color) * factor)));
}

// Moves each colour channel towards the tint, so 200 towards 100 at 0.1 gives 190. The base's
// alpha is kept and the tint's is ignored, so callers must include it in `opacity`.
Color blendOver(Color base, Color tint, double opacity)
{
    const auto mix = [opacity](int a, int b) { return int(std::lround(a + (b - a) * opacity)); };
    return makeColor(colorAlpha(base), mix(colorRed(base), colorRed(tint)), mix(colorGreen(base), colorGreen(tint)),
                     mix(colorBlue(base), colorBlue(tint)));
}

} // namespace

std::vector<BoxShadow> materialElevationShadows(double elevation, Color shadowColor)
{
    const LevelShadow level = levelAt(elevation);
    if (level.elevation <= 0)
        return {};
    BoxShadow key;
    key.color = scaleAlpha(shadowColor, 0.30);
    key.offset = {0, level.keyY};
    key.blurRadius = level.keyBlur;
    BoxShadow ambient;
    ambient.color = scaleAlpha(shadowColor, 0.15);
    ambient.offset = {0, level.ambientY};
    ambient.blurRadius = level.ambientBlur;
    ambient.spreadRadius = level.ambientSpread;
    return {ambient, key};
}

double surfaceTintOpacity(double elevation)
{
    return levelAt(elevation).tint;
}

Color tintedSurface(Color surface, Color tint, double elevation)
{
    return blendOver(surface, tint, surfaceTintOpacity(elevation) * colorAlpha(tint) / 255.0);
}

CardControl::CardControl(ControlHost& host) : ControlElement(host), m_box(new ContainerBox()) {}

CardControl::~CardControl()
{
    delete m_box;
}

layout::RenderBox* CardControl::box() const
{
    return m_box;
}

void CardControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("Card build: ", controlId());
    const Theme& theme = themeOf(context);
    const ColorScheme& scheme = theme.colorScheme;

    const CardVariant variant = parseCardVariant(choiceText(control.findAttr("variant")));
    const CardTheme& cardTheme = theme.components.card;
    // Token defaults per variant: container colour, elevation level, outline; the card theme
    // stands in for them, the card's own attributes win over both. A Material 2 card is the
    // theme's card colour at elevation 1 with corners of 4, whatever its variant asks.
    Color defaultColor = scheme.surfaceContainerLow.value_or(0xFFF7F2FA);
    double defaultElevation = 1;
    double defaultRadius = 12;
    // Tested before the variants, so a Material 2 card never reaches their defaults.
    if (!theme.useMaterial3) {
        defaultColor = theme.colors.card;
        defaultRadius = 4;
    } else if (variant == CardVariant::filled) {
        defaultColor = scheme.surfaceContainerHighest.value_or(0xFFE6E0E9);
        defaultElevation = 0;
    } else if (variant == CardVariant::outlined) {
        defaultColor = scheme.surface.value_or(0xFFFEF7FF);
        defaultElevation = 0;
    }
    Color color = attrColor(control, "color", &scheme)
                      .value_or(cardTheme.color.value_or(defaultColor));
    // The upper bound equals the cap in levelAt, so tint and shadows are computed from the same
    // limited elevation.
    const double elevation = std::clamp(
        control.attrDouble("elevation", cardTheme.elevation.value_or(defaultElevation)), 0.0,
        200.0);
    const Color shadowColor = attrColor(control, "shadowColor", &scheme)
                                  .value_or(cardTheme.shadowColor.value_or(
                                      scheme.shadow.value_or(0xFF000000)));
    // Tinting is opt-in: with no tint from the control or the card theme, the colour stays as
    // chosen. When there is one, it also applies to a colour set on the card itself.
    std::optional<Color> tint = attrColor(control, "surfaceTintColor", &scheme);
    if (!tint)
        tint = cardTheme.surfaceTintColor;
    if (tint)
        color = tintedSurface(color, *tint, elevation);

    // Medium corners (12; 4 in Material 2) unless a shape is given.
    std::optional<OutlinedBorder> shape = parseOutlinedBorder(control, "shape");
    if (!shape)
        shape = cardTheme.shape;
    BoxDecoration decoration;
    decoration.color = color;
    decoration.shadows = materialElevationShadows(elevation, shadowColor);
    if (!shape) {
        decoration.borderRadius = BorderRadius::circular(defaultRadius);
    } else if (shape->kind == OutlinedBorderKind::circle) {
        decoration.shape = BoxShape::circle;
    } else if (shape->kind == OutlinedBorderKind::stadium) {
        // A stadium's radius is half its shorter side, which is not known until layout, so a
        // radius far larger than an ordinary card stands in for it.
        decoration.borderRadius = BorderRadius::circular(1.0e4);
    } else {
        decoration.borderRadius = shape->radius;
    }
    std::optional<BoxDecoration> foreground;
    if (variant == CardVariant::outlined && theme.useMaterial3) {
        const BorderSide side{scheme.outlineVariant.value_or(0xFFCAC4D0), 1.0, -1.0,
                              BorderStyle::solid};
        const Border border{side, side, side, side};
        // The outline is drawn over the content unless "showBorderOnForeground" is false.
        if (control.attrBool("showBorderOnForeground", true)) {
            // The outline copies the radius and shape chosen above so that it follows the card's
            // edge. It is a separate decoration because the foreground is drawn after the content.
            BoxDecoration outline;
            outline.border = border;
            outline.borderRadius = decoration.borderRadius;
            outline.shape = decoration.shape;
            foreground = outline;
        } else {
            decoration.border = border;
        }
    }

    const ControlPtr content = childInSlot(model, "content");
    // An empty slot passes null, which clears a child left from an earlier build.
    m_box->setChild(content ? childBox(content->id, childContext(model, context)) : nullptr);

    ContainerLook look;
    look.margin = toMargins(parseEdgeInsets(control, "margin")
                                .value_or(cardTheme.margin.value_or(EdgeInsets{4, 4, 4, 4})));
    look.decoration = decoration;
    look.foreground = foreground;
    m_box->setLook(look);
    // The result is dereferenced directly, so parseClip has to return a value whenever it is given
    // a default. That default is the card theme's, or no clipping.
    m_box->setClipBehavior(*parseClip(choiceText(control.findAttr("clipBehavior")),
                                      cardTheme.clipBehavior.value_or(Clip::none)));
    // "isSemanticContainer" groups the card's content for screen readers; Qt Quick announces a
    // subtree's items in order either way.
}

} // namespace zarn
