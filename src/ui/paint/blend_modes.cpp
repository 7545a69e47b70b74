/*
 * Blends pixels in one of two ways: by naming the QPainter mode that does the job, or by computing
 * the result itself in floating point. The per-pixel function handles every mode, with simple
 * weights for the Porter-Duff group and a general formula on unpremultiplied colours for the rest.
 * The image and filter functions first bring their images to premultiplied 32-bit pixels, because
 * they read scan lines directly as QRgb, and then call it for the pixels they touch.
 */
#include "ui/paint/blend_modes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zarn::paint {

// An absent result tells the caller to blend by hand, as with `blendImage`. The switch has no
// default label, so a compiler can warn when a new mode is not listed.
std::optional<QPainter::CompositionMode> compositionModeFor(BlendMode mode)
{
    using CM = QPainter::CompositionMode;
    switch (mode) {
    case BlendMode::clear:
        return CM::CompositionMode_Clear;
    case BlendMode::src:
        return CM::CompositionMode_Source;
    case BlendMode::dst:
        return CM::CompositionMode_Destination;
    case BlendMode::srcOver:
        return CM::CompositionMode_SourceOver;
    case BlendMode::dstOver:
        return CM::CompositionMode_DestinationOver;
    case BlendMode::srcIn:
        return CM::CompositionMode_SourceIn;
    case BlendMode::dstIn:
        return CM::CompositionMode_DestinationIn;
    case BlendMode::srcOut:
        return CM::CompositionMode_SourceOut;
    case BlendMode::dstOut:
        return CM::CompositionMode_DestinationOut;
    case BlendMode::srcATop:
        return CM::CompositionMode_SourceAtop;
    case BlendMode::dstATop:
        return CM::CompositionMode_DestinationAtop;
    case BlendMode::xorMode:
        return CM::CompositionMode_Xor;
    case BlendMode::plus:
        return CM::CompositionMode_Plus;
    case BlendMode::screen:
        return CM::CompositionMode_Screen;
    case BlendMode::overlay:
        return CM::CompositionMode_Overlay;
    case BlendMode::darken:
        return CM::CompositionMode_Darken;
    case BlendMode::lighten:
        return CM::CompositionMode_Lighten;
    case BlendMode::colorDodge:
        return CM::CompositionMode_ColorDodge;
    case BlendMode::colorBurn:
        return CM::CompositionMode_ColorBurn;
    case BlendMode::hardLight:
        return CM::CompositionMode_HardLight;
    case BlendMode::softLight:
        return CM::CompositionMode_SoftLight;
    case BlendMode::difference:
        return CM::CompositionMode_Difference;
    case BlendMode::exclusion:
        return CM::CompositionMode_Exclusion;
    case BlendMode::multiply:
        return CM::CompositionMode_Multiply;
    // Modulate is not the same as multiply: it also multiplies the alphas, so a transparent
    // destination gives a transparent result, where multiply would keep the source.
    case BlendMode::modulate:
    case BlendMode::hue:
    case BlendMode::saturation:
    case BlendMode::color:
    case BlendMode::luminosity:
        return std::nullopt;
    }
    return std::nullopt;
}

namespace {

using Vec3 = std::array<double, 3>;

// Weighted brightness; the weights add up to 1, so adding the same amount to all three channels
// raises the result by exactly that amount. `setLum` relies on this.
double lum(const Vec3& c)
{
    return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
}

// Pulls channels outside 0 to 1 back towards the luminosity, which stays unchanged. For (1.2, 0.5,
// 0.5) the luminosity is 0.71 and the factor 0.29 / 0.49, giving about (1.0, 0.586, 0.586). The
// 1e-12 checks avoid dividing by almost zero when the colour is grey.
Vec3 clipColor(Vec3 c)
{
    const double l = lum(c);
    const double n = std::min({c[0], c[1], c[2]});
    const double x = std::max({c[0], c[1], c[2]});
    for (double& v : c) {
        if (n < 0.0 && l - n > 1e-12)
            v = l + (v - l) * l / (l - n);
        if (x > 1.0 && x - l > 1e-12)
            v = l + (v - l) * (1.0 - l) / (x - l);
    }
    return c;
}

// Shifts all channels equally to reach luminosity `l`, then clips, since the shift can push a
// channel out of range.
Vec3 setLum(Vec3 c, double l)
{
    const double d = l - lum(c);
    for (double& v : c)
        v += d;
    return clipColor(c);
}

double sat(const Vec3& c)
{
    return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}

// Stretches the channels so that the smallest becomes 0 and the largest `s`, keeping their order:
// (0.2, 0.4, 0.6) with 0.8 gives (0, 0.4, 0.8). A grey has no hue to stretch and becomes black;
// callers restore the brightness with `setLum`.
Vec3 setSat(Vec3 c, double s)
{
    const double mx = std::max({c[0], c[1], c[2]});
    const double mn = std::min({c[0], c[1], c[2]});
    Vec3 out{0.0, 0.0, 0.0};
    if (mx - mn <= 1e-12)
        return out;
    for (int i = 0; i < 3; ++i)
        out[i] = (c[i] - mn) * s / (mx - mn);
    return out;
}

// One channel of B(Cs, Cb): `cs` is the source and `cb` the backdrop, both unpremultiplied and
// within 0 to 1. Modes not listed return the source.
double separable(BlendMode mode, double cs, double cb)
{
    switch (mode) {
    case BlendMode::multiply:
        return cs * cb;
    case BlendMode::screen:
        return cs + cb - cs * cb;
    // Overlay is hard light with the roles swapped, so the backdrop decides between darkening and
    // lightening.
    case BlendMode::overlay:
        return separable(BlendMode::hardLight, cb, cs);
    case BlendMode::darken:
        return std::min(cs, cb);
    case BlendMode::lighten:
        return std::max(cs, cb);
    // The order of the checks matters: a black backdrop stays black even under a full source, and
    // only then does a full source give 1, before the division by 1 - cs could hit zero.
    case BlendMode::colorDodge:
        if (cb <= 0.0)
            return 0.0;
        return cs >= 1.0 ? 1.0 : std::min(1.0, cb / (1.0 - cs));
    // Mirror image of dodge: a white backdrop stays white even when the source is 0. With cs 0.5
    // and cb 0.75 the result is 1 - 0.25 / 0.5 = 0.5.
    case BlendMode::colorBurn:
        if (cb >= 1.0)
            return 1.0;
        return cs <= 0.0 ? 0.0 : 1.0 - std::min(1.0, (1.0 - cb) / cs);
    case BlendMode::hardLight:
        // Both halves agree at cs = 0.5, where the result is the backdrop itself. With cs 0.75 and
        // cb 0.5 it is the screen of 0.5 and 0.5, so 0.75.
        return cs <= 0.5 ? cb * 2.0 * cs : separable(BlendMode::screen, cb, 2.0 * cs - 1.0);
    case BlendMode::softLight: {
        if (cs <= 0.5)
            return cb - (1.0 - 2.0 * cs) * cb * (1.0 - cb);
        // The two curves meet at cb = 0.25, where both give 0.5, so there is no visible step.
        const double d = cb <= 0.25 ? ((16.0 * cb - 12.0) * cb + 4.0) * cb : std::sqrt(cb);
        return cb + (2.0 * cs - 1.0) * (d - cb);
    }
    case BlendMode::difference:
        return std::abs(cs - cb);
    case BlendMode::exclusion:
        return cs + cb - 2.0 * cs * cb;
    default:
        return cs;
    }
}

int toByte(double v)
{
    return std::clamp(int(std::lround(v * 255.0)), 0, 255);
}

} // namespace

// Works in the range 0 to 1 and rounds once at the end. The source and destination colours stay
// premultiplied, apart from the copies made for the general form.
QRgb blendPremultiplied(BlendMode mode, QRgb src, QRgb dst)
{
    const double sa = qAlpha(src) / 255.0, da = qAlpha(dst) / 255.0;
    const Vec3 s{qRed(src) / 255.0, qGreen(src) / 255.0, qBlue(src) / 255.0};
    const Vec3 d{qRed(dst) / 255.0, qGreen(dst) / 255.0, qBlue(dst) / 255.0};
    Vec3 rc{};
    double ra = 0.0;

    // Porter-Duff modes: result = s * fs + d * fd.
    auto porterDuff = [&](double fs, double fd) {
        for (int i = 0; i < 3; ++i)
            rc[i] = s[i] * fs + d[i] * fd;
        ra = sa * fs + da * fd;
    };

    switch (mode) {
    case BlendMode::clear:
        porterDuff(0, 0);
        break;
    case BlendMode::src:
        porterDuff(1, 0);
        break;
    case BlendMode::dst:
        porterDuff(0, 1);
        break;
    case BlendMode::srcOver:
        porterDuff(1, 1 - sa);
        break;
    case BlendMode::dstOver:
        porterDuff(1 - da, 1);
        break;
    case BlendMode::srcIn:
        porterDuff(da, 0);
        break;
    case BlendMode::dstIn:
        porterDuff(0, sa);
        break;
    case BlendMode::srcOut:
        porterDuff(1 - da, 0);
        break;
    case BlendMode::dstOut:
        porterDuff(0, 1 - sa);
        break;
    case BlendMode::srcATop:
        porterDuff(da, 1 - sa);
        break;
    case BlendMode::dstATop:
        porterDuff(1 - da, sa);
        break;
    case BlendMode::xorMode:
        porterDuff(1 - da, 1 - sa);
        break;
    case BlendMode::plus:
        for (int i = 0; i < 3; ++i)
            rc[i] = std::min(1.0, s[i] + d[i]);
        ra = std::min(1.0, sa + da);
        break;
    case BlendMode::modulate:
        for (int i = 0; i < 3; ++i)
            rc[i] = s[i] * d[i];
        ra = sa * da;
        break;
    case BlendMode::hue:
    case BlendMode::saturation:
    case BlendMode::color:
    case BlendMode::luminosity:
    default: {
        // General form on unpremultiplied colours:
        // result = (1 - da) * s + (1 - sa) * d + sa * da * B(Cs, Cb).
        Vec3 cs{}, cb{};
        for (int i = 0; i < 3; ++i) {
            // Dividing by alpha recovers the plain colour. Zero alpha has none, so 0 stands in,
            // and its weight sa * da is 0 anyway. The clamp catches pixels whose colour exceeds
            // their alpha.
            cs[i] = sa > 0 ? std::clamp(s[i] / sa, 0.0, 1.0) : 0.0;
            cb[i] = da > 0 ? std::clamp(d[i] / da, 0.0, 1.0) : 0.0;
        }
        Vec3 b{};
        switch (mode) {
        case BlendMode::hue:
            // Hue comes from the source, saturation and luminosity from the backdrop. Saturation
            // is set first because that step changes the luminosity.
            b = setLum(setSat(cs, sat(cb)), lum(cb));
            break;
        case BlendMode::saturation:
            b = setLum(setSat(cb, sat(cs)), lum(cb));
            break;
        case BlendMode::color:
            b = setLum(cs, lum(cb));
            break;
        case BlendMode::luminosity:
            b = setLum(cb, lum(cs));
            break;
        default:
            for (int i = 0; i < 3; ++i)
                b[i] = separable(mode, cs[i], cb[i]);
        }
        // With sa 0.5 over an opaque backdrop, the first term vanishes and the result is half
        // backdrop, half blended colour, with alpha 1.
        for (int i = 0; i < 3; ++i)
            rc[i] = (1 - da) * s[i] + (1 - sa) * d[i] + sa * da * b[i];
        ra = sa + da - sa * da;
        break;
    }
    }
    const int a = toByte(ra);
    // A premultiplied channel may not exceed its alpha, which separate rounding could otherwise
    // cause.
    auto channel = [a](double v) { return std::min(toByte(v), a); };
    return qRgba(channel(rc[0]), channel(rc[1]), channel(rc[2]), a);
}

void blendImage(QImage& dst, const QImage& src, QPoint at, BlendMode mode)
{
    if (dst.format() != QImage::Format_ARGB32_Premultiplied)
        dst = dst.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage s = src.format() == QImage::Format_ARGB32_Premultiplied
                         ? src
                         : src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Clipping to `dst` keeps both scan lines in range. With `at` at x = -3, painting starts at
    // column 0 and reads source column 3. No overlap gives an empty rectangle, and the loops do
    // not run.
    const QRect area = QRect(at, s.size()).intersected(dst.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* d = reinterpret_cast<QRgb*>(dst.scanLine(y));
        const auto* sl = reinterpret_cast<const QRgb*>(s.constScanLine(y - at.y()));
        for (int x = area.left(); x <= area.right(); ++x)
            d[x] = blendPremultiplied(mode, sl[x - at.x()], d[x]);
    }
}

void applyColorFilter(QImage& image, const ColorFilter& filter)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb src = qPremultiply(QRgb(filter.color));
    // Images hold few distinct colours at a time; remember the last pixel blended.
    QRgb lastIn = 0, lastOut = blendPremultiplied(filter.blendMode, src, 0);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != lastIn) {
                lastIn = line[x];
                lastOut = blendPremultiplied(filter.blendMode, src, lastIn);
            }
            line[x] = lastOut;
        }
    }
}

void invertColors(QImage& image)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // With alpha 128, a channel of 32 becomes 96; fully transparent pixels stay 0.
            const int a = qAlpha(line[x]);
            // Premultiplied: (a - c) is the premultiplied inverse of the colour c / a.
            line[x] = qRgba(a - qRed(line[x]), a - qGreen(line[x]), a - qBlue(line[x]), a);
        }
    }
}

} // namespace zarn::paint
