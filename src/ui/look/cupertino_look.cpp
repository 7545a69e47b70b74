/*
 * Supplies the colours, text styles, press fade, focus ring, thumb shadow and blurred backdrop
 * that iOS-style controls draw with. The palettes and the shadow image are function-local statics,
 * built on first use and shared from then on. The fade and the backdrop keep state: their setters
 * compare the request with what is stored and act only on a change. For the backdrop,
 * setBackground() and geometryChange() both end in refresh(), which updates the colour fill and
 * the blur area together so that they keep the same shape.
 */
#include "ui/look/cupertino_look.h"

#include <algorithm>
#include <array>

#include <QtCore/QVariantAnimation>
#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>
#include <QtQuick/QQuickItem>

#include "core/color_tables.h"
#include "theme/theme.h"
#include "ui/paint/decorated_box_item.h"
#include "ui/paint/gaussian_blur.h"

namespace zarn::look {

namespace {

// Keys are passed in lower case without separators. A key the table lacks gives opaque black
// rather than an error, so a misspelt key shows up only as a black colour.
Color system(std::string_view key, bool dark)
{
    const CupertinoColor* color = findCupertinoColor(key);
    return color ? color->resolve(dark) : 0xFF000000;
}

// Sets each field except white and black, which keep the defaults of the struct. A colour added to
// the struct needs a line here too, since the other fields have no initial value.
CupertinoPalette makePalette(bool dark)
{
    CupertinoPalette p;
    p.systemBackground = system("systembackground", dark);
    p.secondarySystemBackground = system("secondarysystembackground", dark);
    p.tertiarySystemBackground = system("tertiarysystembackground", dark);
    p.systemGroupedBackground = system("systemgroupedbackground", dark);
    p.secondarySystemGroupedBackground = system("secondarysystemgroupedbackground", dark);
    p.tertiarySystemGroupedBackground = system("tertiarysystemgroupedbackground", dark);
    p.label = system("label", dark);
    p.secondaryLabel = system("secondarylabel", dark);
    p.tertiaryLabel = system("tertiarylabel", dark);
    p.quaternaryLabel = system("quaternarylabel", dark);
    p.placeholderText = system("placeholdertext", dark);
    p.separator = system("separator", dark);
    p.opaqueSeparator = system("opaqueseparator", dark);
    p.systemFill = system("systemfill", dark);
    p.secondarySystemFill = system("secondarysystemfill", dark);
    p.tertiarySystemFill = system("tertiarysystemfill", dark);
    p.quaternarySystemFill = system("quaternarysystemfill", dark);
    p.systemBlue = system("systemblue", dark);
    p.systemGreen = system("systemgreen", dark);
    p.systemRed = system("systemred", dark);
    p.systemOrange = system("systemorange", dark);
    p.systemYellow = system("systemyellow", dark);
    p.systemIndigo = system("systemindigo", dark);
    p.systemTeal = system("systemteal", dark);
    p.systemGrey = system("systemgrey", dark);
    p.systemGrey2 = system("systemgrey2", dark);
    p.systemGrey3 = system("systemgrey3", dark);
    p.systemGrey4 = system("systemgrey4", dark);
    p.systemGrey5 = system("systemgrey5", dark);
    p.systemGrey6 = system("systemgrey6", dark);
    p.inactiveGray = system("inactivegray", dark);
    p.link = system("link", dark);
    return p;
}

// The iOS type ramp at the default content size: point size, weight, tracking and line height.
struct TextRole {
    double size;
    int weight;
    double tracking;
    double lineHeight;
};
// Indexed by the numeric value of CupertinoText, so the rows must stay in the order of that enum;
// cupertinoTextStyle() does no range check.
constexpr std::array<TextRole, 11> kTextRoles{{
    {34, 400, 0.37, 41}, // large title
    {28, 400, 0.36, 34}, // title 1
    {22, 400, 0.35, 28}, // title 2
    {20, 400, 0.38, 25}, // title 3
    {17, 600, -0.41, 22}, // headline
    {17, 400, -0.41, 22}, // body
    {16, 400, -0.32, 21}, // callout
    {15, 400, -0.24, 20}, // subheadline
    {13, 400, -0.08, 18}, // footnote
    {12, 400, 0, 16},     // caption 1
    {11, 400, 0.07, 13},  // caption 2
}};

} // namespace

// Both palettes are built on the first call, whichever brightness is asked for. The returned
// reference stays valid for the rest of the program, so callers may hold on to it.
const CupertinoPalette& cupertinoPalette(Brightness brightness)
{
    static const CupertinoPalette light = makePalette(false);
    static const CupertinoPalette dark = makePalette(true);
    return brightness == Brightness::dark ? dark : light;
}

const CupertinoPalette& cupertinoPalette(const CupertinoTheme& theme)
{
    return cupertinoPalette(theme.brightness);
}

TextStyle cupertinoTextStyle(const Theme& theme, CupertinoText role)
{
    const TextRole& r = kTextRoles[static_cast<std::size_t>(role)];
    // Starting from bodyLarge keeps the theme's font and whatever else the ramp does not set.
    TextStyle style = theme.textTheme.bodyLarge;
    style.fontSize = r.size;
    style.fontWeight = r.weight;
    style.letterSpacing = r.tracking;
    // The height is a multiple of the font size, not a length: the headline's 22 over 17 gives
    // about 1.29.
    style.height = r.lineHeight / r.size;
    style.color = cupertinoPalette(theme.brightness).label;
    return style;
}

// The item is both the QObject parent and the target, so the fade is deleted with it. Each
// animation step writes the item's opacity directly, replacing whatever opacity was set elsewhere.
PressedFade::PressedFade(QQuickItem* item)
    : QObject(item), m_item(item), m_animation(new QVariantAnimation(this))
{
    m_animation->setEasingCurve(QEasingCurve::InOutSine);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_item->setOpacity(value.toDouble()); });
}

void PressedFade::setPressed(bool pressed, double pressedOpacity)
{
    const double target = pressed ? std::clamp(pressedOpacity, 0.0, 1.0) : 1.0;
    // Compares targets, not pressed flags: a repeated press does not restart the fade, and a
    // release before any press does nothing because the target starts at 1.
    if (target == m_target)
        return;
    m_target = target;
    m_animation->stop();
    m_animation->setDuration(pressed ? kPressFadeOutMs : kPressFadeInMs);
    // Starting from the current opacity avoids a jump when a fade is interrupted. Released at 0.7
    // on the way to 0.4, the item goes from 0.7 back to 1 over the full 180 ms.
    m_animation->setStartValue(m_item->opacity());
    m_animation->setEndValue(target);
    m_animation->start();
}

Color focusRingFor(Color color)
{
    const QColor accent = QColor::fromRgba(color);
    // Only the hue of the accent survives; saturation, lightness and alpha are fixed. Qt reports a
    // hue of -1 for greys, which fromHslF() does not accept, so it is raised to 0.
    return QColor::fromHslF(std::max(0.0f, accent.hslHueF()), 0.835f, 0.69f, 0.8f).rgba();
}

// Colours are ARGB: alpha 0x26 is about 15 % black and 0x0F about 6 %. The soft shadow comes
// first, so thumbShadowImage() paints the hairline over it.
std::vector<BoxShadow> thumbShadows()
{
    BoxShadow soft;
    soft.color = 0x26000000;
    soft.offset = {0, 3};
    soft.blurRadius = 8;
    BoxShadow line;
    line.color = 0x0F000000;
    line.offset = {0, 3};
    line.blurRadius = 1;
    return {soft, line};
}

namespace {

// The thumb the shared shadow image is drawn for, and the room its blur needs around it.
constexpr int kShadowThumb = 27;
// The image is 27 + 2 * 10 = 47 pixels square. With the offset of 3, the circle spans 13 to 40
// vertically, leaving 13 pixels above it and 7 below for the blur.
constexpr int kShadowMargin = 10;

const QImage& thumbShadowImage()
{
    static const QImage image = [] {
        const int side = kShadowThumb + 2 * kShadowMargin;
        // Each shadow gets a layer of its own because the blur works on a whole image and the two
        // radii differ.
        const auto layer = [&](const BoxShadow& shadow) {
            QImage circle(side, side, QImage::Format_ARGB32_Premultiplied);
            circle.fill(Qt::transparent);
            QPainter p(&circle);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(shadow.color));
            p.drawEllipse(QRectF(kShadowMargin + shadow.offset.x, kShadowMargin + shadow.offset.y,
                                 kShadowThumb, kShadowThumb));
            // The painter has to let go of the image before the blur changes its pixels.
            p.end();
            const double sigma = paint::convertRadiusToSigma(shadow.blurRadius);
            paint::gaussianBlur(circle, sigma, sigma);
            return circle;
        };
        QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter p(&out);
        for (const BoxShadow& shadow : thumbShadows())
            p.drawImage(0, 0, layer(shadow));
        p.end();
        return out;
    }();
    return image;
}

} // namespace

ThumbShadowItem::ThumbShadowItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

QSGNode* ThumbShadowItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    // Without an area or a window there is nothing to draw. The old node belongs to this function,
    // so it is deleted before null is returned.
    if (width() <= 0 || height() <= 0 || !window()) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<QSGImageNode*>(old);
    if (!node) {
        node = window()->createImageNode();
        // The node deletes the texture along with itself. The texture is made once per node; a
        // later resize only changes the rectangle below.
        node->setOwnsTexture(true);
        node->setTexture(window()->createTextureFromImage(thumbShadowImage()));
        node->setFiltering(QSGTexture::Linear);
    }
    // The image's margin scaled with the thumb.
    const double mx = kShadowMargin * width() / kShadowThumb;
    // A thumb 54 wide doubles the margin to 20, so the image covers -20 to 74 and its circle still
    // matches the thumb. The shadow therefore reaches outside the item's own bounds.
    const double my = kShadowMargin * height() / kShadowThumb;
    node->setRect(QRectF(-mx, -my, width() + 2 * mx, height() + 2 * my));
    return node;
}

std::optional<Blur> barBackdropBlur(Color background, bool wanted)
{
    // An opaque colour would hide the blur completely, so none is requested. Any lower alpha, even
    // 0, still gets one.
    if (!wanted || colorAlpha(background) == 0xFF)
        return std::nullopt;
    return Blur{kBarBlurSigma, kBarBlurSigma};
}

CupertinoBackdrop::CupertinoBackdrop(QQuickItem* parent)
    : paint::PaintEffectItem(parent), m_fill(new paint::DecoratedBoxItem(contentItem()))
{
    // Keeps the fill beneath content added to contentItem() at the default z, in whatever order it
    // is added.
    m_fill->setZ(-1);
}

void CupertinoBackdrop::setBackground(Color color, bool blur, double radius)
{
    if (color == m_color && blur == m_blur && radius == m_radius)
        return;
    m_color = color;
    m_blur = blur;
    m_radius = radius;
    refresh();
}

void CupertinoBackdrop::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    paint::PaintEffectItem::geometryChange(newGeometry, oldGeometry);
    refresh();
}

void CupertinoBackdrop::refresh()
{
    // The fill is sized by hand here, which is why geometryChange() has to call this method.
    m_fill->setSize(size());
    BoxDecoration fill;
    fill.color = m_color;
    if (m_radius > 0)
        fill.borderRadius = BorderRadius::circular(m_radius);
    m_fill->setDecoration(fill);
    const std::optional<Blur> blur = barBackdropBlur(m_color, m_blur);
    std::optional<paint::BoxShapeGeometry> area;
    if (blur) {
        // The blur takes the same rectangle and corner radius as the fill; otherwise blurred
        // pixels would show outside the rounded corners.
        paint::BoxShapeGeometry shape{QRectF(QPointF(0, 0), size()), {}, false};
        if (m_radius > 0)
            shape.radii = paint::CornerRadii::fromBorderRadius(BorderRadius::circular(m_radius));
        area = shape;
    }
    // Called without a blur as well, so that an earlier one is cleared when the colour turns
    // opaque or blur is switched off.
    setBackdropBlur(blur, area);
}

} // namespace zarn::look
