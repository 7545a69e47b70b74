/*
 * Approximates a Gaussian blur with three box passes per direction, first along rows and then
 * along columns, in place on the caller's image. boxBlurRadii() turns sigma into the three box
 * sizes, and a running sum makes the cost per sample independent of the radius. The sigma helpers
 * bound the input, so the blur and those who reserve space for it work from the same limits.
 */
#include "ui/paint/gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zarn::paint {

// NaN, negative values and minus infinity mean no blur; plus infinity means the strongest one.
double sanitizeSigma(double sigma)
{
    if (!std::isfinite(sigma) || sigma <= 0.0)
        return sigma == INFINITY ? kMaxBlurSigma : 0.0;
    return std::min(sigma, kMaxBlurSigma);
}

double convertRadiusToSigma(double radius)
{
    if (!std::isfinite(radius) || radius <= 0.0)
        return radius == INFINITY ? kMaxBlurSigma : 0.0;
    return sanitizeSigma(radius * 0.57735 + 0.5);
}

// Three sigmas, rounded up to whole units, are taken as the reach of the blur.
int blurExtent(double sigma)
{
    return int(std::ceil(3.0 * sanitizeSigma(sigma)));
}

std::array<int, 3> boxBlurRadii(double sigma)
{
    sigma = sanitizeSigma(sigma);
    if (sigma < 0.5)
        return {0, 0, 0};
    // Three boxes of widths wl or wl + 2 whose variances add up to sigma^2.
    constexpr int n = 3;
    // Width of three equal boxes that would match sigma exactly. It is rarely an odd integer, so
    // it is rounded down to odd wl and mixed with wl + 2; odd widths keep each box centred on its
    // sample.
    const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
    int wl = int(std::floor(ideal));
    if (wl % 2 == 0)
        --wl;
    const int wu = wl + 2;
    const double mIdeal =
        (12.0 * sigma * sigma - n * wl * wl - 4.0 * n * wl - 3.0 * n) / (-4.0 * wl - 4.0);
    // The number of narrow boxes. For sigma 3 the ideal width is 6.08, so wl is 5 and wu is 7;
    // mIdeal is 1.5 and rounds to 2, which gives radii 2, 2 and 3.
    const int m = int(std::lround(mIdeal));
    std::array<int, 3> radii{};
    for (int i = 0; i < n; ++i)
        radii[i] = ((i < m ? wl : wu) - 1) / 2;
    return radii;
}

namespace {

// One box pass over `count` samples, `srcStride` bytes apart in `src` and `dstStride` bytes
// apart in `dst`.
void boxPass(const std::uint8_t* src, int srcStride, std::uint8_t* dst, int dstStride, int count,
             int radius, BlurEdge edge)
{
    const std::ptrdiff_t stride = srcStride;
    if (radius <= 0) {
        for (int i = 0; i < count; ++i)
            dst[i * std::ptrdiff_t(dstStride)] = src[i * stride];
        return;
    }
    const int width = 2 * radius + 1;
    // Samples past either end repeat the border sample with clamp and count as 0 otherwise.
    auto at = [&](int i) -> int {
        if (i < 0)
            return edge == BlurEdge::clamp ? src[0] : 0;
        if (i >= count)
            return edge == BlurEdge::clamp ? src[(count - 1) * stride] : 0;
        return src[i * stride];
    };
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += at(i);
    for (int i = 0; i < count; ++i) {
        // Adding half the width rounds to nearest. With radius 1 and no clamp, samples 0, 90, 0
        // become 30, 30, 30. The window then slides by adding the entering sample and dropping the
        // leaving one, which is still read from `src`, so `src` and `dst` must not overlap.
        dst[i * std::ptrdiff_t(dstStride)] = std::uint8_t((sum + width / 2) / width);
        sum += at(i + radius + 1) - at(i - radius);
    }
}

// Three passes along lines of `count` samples; `lines` lines start `lineStep` bytes apart.
void blurLines(std::uint8_t* data, int lines, int lineStep, int count, int stride,
               const std::array<int, 3>& radii, BlurEdge edge)
{
    if (radii[0] == 0 && radii[1] == 0 && radii[2] == 0)
        return;
    // Scratch lines hold the passes so that none writes over its own input; the result is copied
    // back at the end.
    std::vector<std::uint8_t> a(static_cast<std::size_t>(count)),
        b(static_cast<std::size_t>(count));
    for (int l = 0; l < lines; ++l) {
        std::uint8_t* line = data + std::ptrdiff_t(l) * lineStep;
        boxPass(line, stride, a.data(), 1, count, radii[0], edge);
        boxPass(a.data(), 1, b.data(), 1, count, radii[1], edge);
        boxPass(b.data(), 1, a.data(), 1, count, radii[2], edge);
        for (int i = 0; i < count; ++i)
            line[std::ptrdiff_t(i) * stride] = a[std::size_t(i)];
    }
}

} // namespace

void gaussianBlur(QImage& image, double sigmaX, double sigmaY, BlurEdge edge)
{
    if (image.isNull())
        return;
    const auto rx = boxBlurRadii(sigmaX);
    const auto ry = boxBlurRadii(sigmaY);
    int channels = 1;
    if (image.format() != QImage::Format_Alpha8 && image.format() != QImage::Format_Grayscale8) {
        // Any other format is replaced in the caller's image. This comes before the size, stride
        // and bits are read, since conversion makes a new buffer.
        if (image.format() != QImage::Format_ARGB32_Premultiplied)
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        channels = 4;
    }
    const int w = image.width(), h = image.height();
    const int bpl = int(image.bytesPerLine());
    std::uint8_t* bits = image.bits();
    // Each byte channel is blurred alone, with the channel count as the step between neighbours in
    // a row. Premultiplied colour keeps transparent pixels from bleeding their colour into the
    // result.
    for (int c = 0; c < channels; ++c) {
        blurLines(bits + c, h, bpl, w, channels, rx, edge); // rows
        blurLines(bits + c, w, channels, h, bpl, ry, edge); // columns
    }
    if (channels == 4) {
        // Rounding may leave a colour channel above its alpha; keep the pixels premultiplied.
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const int a = qAlpha(line[x]);
                line[x] = qRgba(std::min(qRed(line[x]), a), std::min(qGreen(line[x]), a),
                                std::min(qBlue(line[x]), a), a);
            }
        }
    }
}

} // namespace zarn::paint
