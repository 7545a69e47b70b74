#pragma once
// Gaussian blur approximated by three box blurs, on alpha masks and premultiplied ARGB images.

#include <array>

#include <QtGui/QImage>

namespace zarn::paint {

// The largest sigma (in pixels of the image being blurred) that a blur uses; larger values, and
// values from outside that are negative, infinite or NaN, are brought into [0, kMaxBlurSigma].
inline constexpr double kMaxBlurSigma = 200.0;
double sanitizeSigma(double sigma);

// The sigma of a shadow's blur radius, in the usual convention of box shadows: 0 for no blur,
// else radius * 0.57735 + 0.5.
double convertRadiusToSigma(double radius);

// How far (in pixels) a blur of `sigma` visibly spreads: three sigmas, rounded up.
int blurExtent(double sigma);

// The radii of the three box blurs whose succession approximates a Gaussian of `sigma`.
std::array<int, 3> boxBlurRadii(double sigma);

// How the blur reads beyond the image edges: as transparent pixels, or repeating the edge pixel.
enum class BlurEdge { transparent, clamp };

// Blurs an image in place: Format_Alpha8 and Format_Grayscale8 as one channel, every other format
// is converted to ARGB32_Premultiplied and its four channels blurred. Sigmas are sanitised.
void gaussianBlur(QImage& image, double sigmaX, double sigmaY,
                  BlurEdge edge = BlurEdge::transparent);

} // namespace zarn::paint
