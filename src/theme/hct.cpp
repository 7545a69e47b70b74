/*
 * Converts between ARGB colours and hue, chroma and tone. Inwards, cam16FromArgb derives hue and
 * chroma from the linearised channels, while tone comes separately from luminance alone. Outwards,
 * solveToArgb answers greys and extreme tones directly, then lets findResultByJ iterate on
 * lightness, and falls back to bisectToLimit on the gamut boundary when that returns 0. The
 * viewing conditions and the critical planes are tables built on first use and only read
 * afterwards. Hct::from measures the colour it solved, so the object reports what was reached, not
 * what was requested.
 */
#include "theme/hct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

// CAM16 under the standard viewing conditions (D65 white, background L* 50, average surround)
// and the HCT solver that finds, for a hue, chroma and tone, the sRGB colour that keeps hue and
// tone and comes as close to the chroma as the gamut allows. The arithmetic follows the Material
// colour system step by step (including the order of operations) so that results agree to the
// last bit of the 8-bit channels.

namespace zarn::hct {
namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;
constexpr double kPi = std::numbers::pi;

constexpr Mat3 kSrgbToXyz{{{0.41233895, 0.35762064, 0.18051042},
                           {0.2126, 0.7152, 0.0722},
                           {0.01932141, 0.11916382, 0.95034478}}};
constexpr Mat3 kXyzToSrgb{{{3.2413774792388685, -1.5376652402851851, -0.49885366846268053},
                           {-0.9691452513005321, 1.8758853451067872, 0.04156585616912061},
                           {0.05562093689691305, -0.20395524564742123, 1.0571799111220335}}};
constexpr Vec3 kWhitePointD65{95.047, 100.0, 108.883};
constexpr Mat3 kXyzToCam16Rgb{{{0.401288, 0.650173, -0.051461},
                               {-0.250268, 1.204414, 0.045854},
                               {-0.002079, 0.048952, 0.953127}}};
// Folds several steps of cam16FromArgb into one matrix: linear RGB to XYZ, to CAM16 RGB, the
// white-point discount, and the scaling by fl / 100. It is valid only for the viewing conditions
// built below, so changing those means recomputing this matrix and its inverse,
// kLinrgbFromScaledDiscount.
constexpr Mat3 kScaledDiscountFromLinrgb{
    {{0.001200833568784504, 0.002389694492170889, 0.0002795742885861124},
     {0.0005891086651375999, 0.0029785502573438758, 0.0003270666104008398},
     {0.00010146692491640572, 0.0005364214359186694, 0.0032979401770712076}}};
constexpr Mat3 kLinrgbFromScaledDiscount{
    {{1373.2198709594231, -1100.4251190754821, -7.278681089101213},
     {-271.815969077903, 559.6580465940733, -32.46047482791194},
     {1.9622899599665666, -57.173814538844006, 308.7233197812385}}};
constexpr Vec3 kYFromLinrgb{0.2126, 0.7152, 0.0722};

// Rounds half up, as the reference arithmetic does.
double roundHalfUp(double x) { return std::floor(x + 0.5); }

// Restores the sign after a power is taken of a magnitude, because std::pow of a negative base
// with a fractional exponent gives NaN.
double signum(double x) { return x < 0 ? -1.0 : (x == 0 ? 0.0 : 1.0); }

double lerp(double start, double stop, double amount)
{
    return (1.0 - amount) * start + amount * stop;
}

Vec3 matrixMultiply(const Vec3& row, const Mat3& m)
{
    // Each result is the dot product of the vector with one row of m, so despite the parameter's
    // name this is matrix times column vector. Transposing a table would silently change every
    // colour.
    return {row[0] * m[0][0] + row[1] * m[0][1] + row[2] * m[0][2],
            row[0] * m[1][0] + row[1] * m[1][1] + row[2] * m[1][2],
            row[0] * m[2][0] + row[1] * m[2][1] + row[2] * m[2][2]};
}

// 8-bit channel to linear 0..100.
double linearized(double component)
{
    const double normalized = component / 255.0;
    // Dark values lie on the straight part of the sRGB curve. Code 10 gives 10 / 255 = 0.0392 and
    // the linear result 0.3035; code 11 gives 0.0431 and takes the power branch. The parameter is
    // a double so that criticalPlanes can ask for half codes.
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

// Linear 0..100 to an 8-bit channel, rounded and clamped.
int delinearized(double component)
{
    const double normalized = component / 100.0;
    double value = 0;
    // Negative input also lands in this branch, which keeps it away from std::pow; the final clamp
    // then turns it into 0.
    if (normalized <= 0.0031308)
        value = normalized * 12.92;
    else
        value = 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return std::clamp(static_cast<int>(roundHalfUp(value * 255.0)), 0, 255);
}

// Linear 0..100 to an unrounded 8-bit channel value.
double trueDelinearized(double component)
{
    // Left unrounded and unclamped because bisectToLimit needs to know where between two codes a
    // value lies.
    const double normalized = component / 100.0;
    double value = 0;
    if (normalized <= 0.0031308)
        value = normalized * 12.92;
    else
        value = 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return value * 255.0;
}

Color argbFromRgb(int r, int g, int b) { return makeColor(255, r, g, b); }

Color argbFromLinrgb(const Vec3& linrgb)
{
    return argbFromRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

double labF(double t)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    // The cube root holds above e and a straight line below it. They meet at t = e, where the root
    // is 6/29 and L* is 116 * 6/29 - 16 = 8, so tones up to 8 are on the line.
    if (t > e)
        return std::pow(t, 1.0 / 3.0);
    return (kappa * t + 16) / 116;
}

double labInvf(double ft)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    const double ft3 = ft * ft * ft;
    // The branch is tested on the cube, since e is a limit on t and not on ft. This keeps the
    // split the same as in labF.
    if (ft3 > e)
        return ft3;
    return (116 * ft - 16) / kappa;
}

struct ViewingConditions {
    double n, aw, nbb, ncb, c, nc, fl, fLRoot, z;
    Vec3 rgbD;
};

ViewingConditions makeDefaultViewingConditions()
{
    const Vec3& whitePoint = kWhitePointD65;
    // For L* 50, yFromLstar gives about 18.42, and 200 / pi * 18.42 / 100 is about 11.73.
    const double adaptingLuminance = (200.0 / kPi) * yFromLstar(50.0) / 100.0;
    // The lower bound keeps n above zero, which matters because nbb below divides by a power of n.
    const double backgroundLstar = std::max(0.1, 50.0);
    const double surround = 2.0;
    const Mat3& matrix = kXyzToCam16Rgb;
    const Vec3& xyz = whitePoint;
    const double rW = xyz[0] * matrix[0][0] + xyz[1] * matrix[0][1] + xyz[2] * matrix[0][2];
    const double gW = xyz[0] * matrix[1][0] + xyz[1] * matrix[1][1] + xyz[2] * matrix[1][2];
    const double bW = xyz[0] * matrix[2][0] + xyz[1] * matrix[2][1] + xyz[2] * matrix[2][2];
    // With surround 2.0, f is 1.0 and the first branch interpolates all the way to c = 0.69.
    const double f = 0.8 + surround / 10.0;
    const double c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0)
                              : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    // The degree of adaptation comes to about 0.845 here. Since it is below 1, rgbD moves each
    // channel most of the way, not fully, towards a white of 100.
    double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    d = d > 1.0 ? 1.0 : (d < 0.0 ? 0.0 : d);
    const double nc = f;
    const Vec3 rgbD{d * (100.0 / rW) + 1.0 - d, d * (100.0 / gW) + 1.0 - d,
                    d * (100.0 / bW) + 1.0 - d};
    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    const double fl =
        k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    const double n = yFromLstar(backgroundLstar) / whitePoint[1];
    const double z = 1.48 + std::sqrt(n);
    const double nbb = 0.725 / std::pow(n, 0.2);
    const double ncb = nbb;
    // Runs the white point through the same compression and weights that cam16FromArgb applies to
    // a colour. Keep the two in step: white has j = 100 only because its response equals aw.
    const Vec3 rgbAFactors{std::pow(fl * rgbD[0] * rW / 100.0, 0.42),
                           std::pow(fl * rgbD[1] * gW / 100.0, 0.42),
                           std::pow(fl * rgbD[2] * bW / 100.0, 0.42)};
    const Vec3 rgbA{400.0 * rgbAFactors[0] / (rgbAFactors[0] + 27.13),
                    400.0 * rgbAFactors[1] / (rgbAFactors[1] + 27.13),
                    400.0 * rgbAFactors[2] / (rgbAFactors[2] + 27.13)};
    const double aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * nbb;
    return {n, aw, nbb, ncb, c, nc, fl, std::pow(fl, 0.25), z, rgbD};
}

const ViewingConditions& viewingConditions()
{
    // Initialised once on the first call, and C++ makes that initialisation thread-safe.
    static const ViewingConditions vc = makeDefaultViewingConditions();
    return vc;
}

struct Cam16 {
    double hue;
    double chroma;
};

Cam16 cam16FromArgb(Color argb)
{
    // Alpha is ignored; only the three colour channels enter the model.
    const ViewingConditions& vc = viewingConditions();
    const double redL = linearized(colorRed(argb));
    const double greenL = linearized(colorGreen(argb));
    const double blueL = linearized(colorBlue(argb));
    const double x = 0.41233895 * redL + 0.35762064 * greenL + 0.18051042 * blueL;
    const double y = 0.2126 * redL + 0.7152 * greenL + 0.0722 * blueL;
    const double z = 0.01932141 * redL + 0.11916382 * greenL + 0.95034478 * blueL;
    const double rC = 0.401288 * x + 0.650173 * y - 0.051461 * z;
    const double gC = -0.250268 * x + 1.204414 * y + 0.045854 * z;
    const double bC = -0.002079 * x + 0.048952 * y + 0.953127 * z;
    const double rD = vc.rgbD[0] * rC;
    const double gD = vc.rgbD[1] * gC;
    const double bD = vc.rgbD[2] * bC;
    // The magnitude is compressed here and the sign put back in the next step, as CAM16 channels
    // can be negative for saturated colours.
    const double rAF = std::pow((vc.fl * std::abs(rD)) / 100.0, 0.42);
    const double gAF = std::pow((vc.fl * std::abs(gD)) / 100.0, 0.42);
    const double bAF = std::pow((vc.fl * std::abs(bD)) / 100.0, 0.42);
    const double rA = (signum(rD) * 400.0 * rAF) / (rAF + 27.13);
    const double gA = (signum(gD) * 400.0 * gAF) / (gAF + 27.13);
    const double bA = (signum(bD) * 400.0 * bAF) / (bAF + 27.13);
    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;
    const double atanDegrees = std::atan2(b, a) * 180.0 / kPi;
    // atan2 returns -180 to 180 degrees, so negative angles are moved up a turn: -30 becomes 330.
    // Black has a and b of 0 and gets hue 0.
    const double hue = atanDegrees < 0 ? atanDegrees + 360.0
                       : atanDegrees >= 360 ? atanDegrees - 360.0
                                            : atanDegrees;
    const double ac = p2 * vc.nbb;
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
    // Adding a full turn leaves the cosine below unchanged apart from rounding, so findResultByJ,
    // which omits the shift, works with the same eHue.
    const double huePrime = hue < 20.14 ? hue + 360 : hue;
    const double eHue = 0.25 * (std::cos((huePrime * kPi) / 180.0 + 2.0) + 3.8);
    const double p1 = (50000.0 / 13.0) * eHue * vc.nc * vc.ncb;
    // The 0.305 keeps the divisor above zero for black, where u is 0. The solver carries the same
    // constant in its inverse.
    const double t = (p1 * std::sqrt(a * a + b * b)) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double c = alpha * std::sqrt(j / 100.0);
    return {hue, c};
}

// fmod keeps the sign of its argument, so four turns are added first. An angle of -pi/2 becomes
// 7.5 pi and then 1.5 pi. Differences of two atan2 results stay well within that margin.
double sanitizeRadians(double angle) { return std::fmod(angle + kPi * 8, kPi * 2); }

double chromaticAdaptation(double component)
{
    // No fl or division by 100 appears here because the scaled-discount matrix has already applied
    // both.
    const double af = std::pow(std::abs(component), 0.42);
    return signum(component) * 400.0 * af / (af + 27.13);
}

double hueOf(const Vec3& linrgb)
{
    const Vec3 scaledDiscount = matrixMultiply(linrgb, kScaledDiscountFromLinrgb);
    const double rA = chromaticAdaptation(scaledDiscount[0]);
    const double gA = chromaticAdaptation(scaledDiscount[1]);
    const double bA = chromaticAdaptation(scaledDiscount[2]);
    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    return std::atan2(b, a);
}

bool areInCyclicOrder(double a, double b, double c)
{
    // True when, going upwards from a, b is met before c, even across the wrap. In degrees, 350,
    // 10, 30 gives 20 < 40, so it holds. When a equals c the result is false.
    return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

double intercept(double source, double mid, double target)
{
    return (mid - source) / (target - source);
}

Vec3 lerpPoint(const Vec3& source, double t, const Vec3& target)
{
    return {source[0] + (target[0] - source[0]) * t, source[1] + (target[1] - source[1]) * t,
            source[2] + (target[2] - source[2]) * t};
}

Vec3 setCoordinate(const Vec3& source, double coordinate, const Vec3& target, int axis)
{
    // Moves along the whole segment until one channel reaches the coordinate. From 20 to 60, a
    // target of 30 gives t = 0.25, and the other channels also move a quarter. Luminance is linear
    // in these channels, so two ends of equal Y give a point of that Y. The ends must differ on
    // this axis, or intercept divides by zero.
    return lerpPoint(source, intercept(source[axis], coordinate, target[axis]), target);
}

bool isBounded(double x) { return 0.0 <= x && x <= 100.0; }

// The n-th vertex of the plane of constant Y cut through the RGB cube; {-1,-1,-1} when outside.
Vec3 nthVertex(double y, int n)
{
    const double kR = kYFromLinrgb[0], kG = kYFromLinrgb[1], kB = kYFromLinrgb[2];
    // The cube has twelve edges. Each group of four n values solves for one channel, and these two
    // fix the others at 0 or 100. For n = 5 and y = 50: b = 0, r = 100 and g = (50 - 21.26) /
    // 0.7152, about 40.18, which is in range.
    const double coordA = n % 4 <= 1 ? 0.0 : 100.0;
    const double coordB = n % 2 == 0 ? 0.0 : 100.0;
    if (n < 4) {
        const double g = coordA, b = coordB;
        const double r = (y - g * kG - b * kB) / kR;
        return isBounded(r) ? Vec3{r, g, b} : Vec3{-1.0, -1.0, -1.0};
    }
    if (n < 8) {
        const double b = coordA, r = coordB;
        const double g = (y - r * kR - b * kB) / kG;
        return isBounded(g) ? Vec3{r, g, b} : Vec3{-1.0, -1.0, -1.0};
    }
    const double r = coordA, g = coordB;
    const double b = (y - r * kR - g * kG) / kB;
    return isBounded(b) ? Vec3{r, g, b} : Vec3{-1.0, -1.0, -1.0};
}

std::array<Vec3, 2> bisectToSegment(double y, double targetHue)
{
    Vec3 left{-1.0, -1.0, -1.0};
    Vec3 right = left;
    double leftHue = 0, rightHue = 0;
    bool initialized = false, uncut = true;
    for (int n = 0; n < 12; ++n) {
        const Vec3 mid = nthVertex(y, n);
        // A channel in range is never negative, so testing the first one is enough to recognise
        // the -1 marker.
        if (mid[0] < 0)
            continue;
        const double midHue = hueOf(mid);
        if (!initialized) {
            // The first vertex serves as both ends, which stands for the full circle.
            // areInCyclicOrder would be false for such an interval, so uncut admits the next
            // vertex and makes the first cut.
            left = right = mid;
            leftHue = rightHue = midHue;
            initialized = true;
            continue;
        }
        if (uncut || areInCyclicOrder(leftHue, midHue, rightHue)) {
            uncut = false;
            // Keeps the part that contains the target hue. The vertices come in no particular hue
            // order, which is why each is first checked to lie inside the current interval.
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rightHue = midHue;
            } else {
                left = mid;
                leftHue = midHue;
            }
        }
    }
    return {left, right};
}

Vec3 midpoint(const Vec3& a, const Vec3& b)
{
    return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
}

// Plane i lies at code i + 0.5. A value of 100.2 has plane 99 (99.5) below it and plane 100
// (100.5) above it.
int criticalPlaneBelow(double x) { return static_cast<int>(std::floor(x - 0.5)); }
int criticalPlaneAbove(double x) { return static_cast<int>(std::ceil(x - 0.5)); }

// The linear value (0..100) halfway between 8-bit codes i and i + 1.
const std::array<double, 255>& criticalPlanes()
{
    // There are 256 codes and so 255 gaps between them. Crossing a plane is what changes the
    // rounded channel.
    static const std::array<double, 255> planes = [] {
        std::array<double, 255> out{};
        for (int i = 0; i < 255; ++i)
            out[i] = linearized(i + 0.5);
        return out;
    }();
    return planes;
}

Vec3 bisectToLimit(double y, double targetHue)
{
    const std::array<Vec3, 2> segment = bisectToSegment(y, targetHue);
    Vec3 left = segment[0];
    double leftHue = hueOf(left);
    Vec3 right = segment[1];
    for (int axis = 0; axis < 3; ++axis) {
        // With equal ends no plane is crossed on this axis, and setCoordinate would divide by
        // zero.
        if (left[axis] == right[axis])
            continue;
        int lPlane = -1, rPlane = 255;
        // Rounds outwards at both ends, so the planes enclose the segment whichever way the
        // channel runs.
        if (left[axis] < right[axis]) {
            lPlane = criticalPlaneBelow(trueDelinearized(left[axis]));
            rPlane = criticalPlaneAbove(trueDelinearized(right[axis]));
        } else {
            lPlane = criticalPlaneAbove(trueDelinearized(left[axis]));
            rPlane = criticalPlaneBelow(trueDelinearized(right[axis]));
        }
        // The widest span is from plane -1 to 255, or 256 steps, and eight halvings bring that
        // down to 1.
        for (int i = 0; i < 8; ++i) {
            if (std::abs(rPlane - lPlane) <= 1)
                break;
            const int mPlane = static_cast<int>(std::floor((lPlane + rPlane) / 2.0));
            const double midPlaneCoordinate = criticalPlanes()[std::clamp(mPlane, 0, 254)];
            const Vec3 mid = setCoordinate(left, midPlaneCoordinate, right, axis);
            const double midHue = hueOf(mid);
            // Only the left end's hue is needed for this test, so the right end's is not kept.
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rPlane = mPlane;
            } else {
                left = mid;
                leftHue = midHue;
                lPlane = mPlane;
            }
        }
    }
    // Averaging the ends keeps the luminance they share; the caller then rounds to 8 bits.
    return midpoint(left, right);
}

double inverseChromaticAdaptation(double adapted)
{
    const double adaptedAbs = std::abs(adapted);
    // Inverts the compression x / (x + 27.13) * 400. A response beyond 400 would make the quotient
    // negative, and the bound turns it into 0 before the fractional power.
    const double base = std::max(0.0, 27.13 * adaptedAbs / (400.0 - adaptedAbs));
    return signum(adapted) * std::pow(base, 1.0 / 0.42);
}

// 0 when no colour of the requested J lies inside the gamut.
Color findResultByJ(double hueRadians, double chroma, double y)
{
    // A starting guess for lightness that the loop refines: y = 18.42 starts at about 47.2.
    double j = std::sqrt(y) * 11.0;
    const ViewingConditions& vc = viewingConditions();
    const double tInnerCoeff = 1 / std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double hSin = std::sin(hueRadians);
    const double hCos = std::cos(hueRadians);
    for (int round = 0; round < 5; ++round) {
        const double jNormalized = j / 100.0;
        // Avoids dividing by zero when the lightness estimate is 0.
        const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(jNormalized);
        const double t = std::pow(alpha * tInnerCoeff, 1.0 / 0.9);
        const double ac = vc.aw * std::pow(jNormalized, 1.0 / vc.c / vc.z);
        const double p2 = ac / vc.nbb;
        const double gamma =
            23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11 * t * hCos + 108.0 * t * hSin);
        // From here the forward model runs backwards: hue and gamma give a and b, these with p2
        // give the compressed channels, and undoing the compression leads back to linear RGB.
        const double a = gamma * hCos;
        const double b = gamma * hSin;
        const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
        const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
        const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
        const Vec3 scaled{inverseChromaticAdaptation(rA), inverseChromaticAdaptation(gA),
                          inverseChromaticAdaptation(bA)};
        const Vec3 linrgb = matrixMultiply(scaled, kLinrgbFromScaledDiscount);
        // A negative channel lies outside the gamut, so the search stops and leaves the colour to
        // bisectToLimit.
        if (linrgb[0] < 0 || linrgb[1] < 0 || linrgb[2] < 0)
            return 0;
        const double fnj =
            kYFromLinrgb[0] * linrgb[0] + kYFromLinrgb[1] * linrgb[1] + kYFromLinrgb[2] * linrgb[2];
        if (fnj <= 0)
            return 0;
        // The fifth round accepts its estimate even if luminance is not yet within 0.002. The
        // limit of 100.01 allows for rounding error, which delinearized clamps away.
        if (round == 4 || std::abs(fnj - y) < 0.002) {
            if (linrgb[0] > 100.01 || linrgb[1] > 100.01 || linrgb[2] > 100.01)
                return 0;
            return argbFromLinrgb(linrgb);
        }
        // A Newton step that treats luminance as proportional to j squared, hence the slope 2 *
        // fnj / j. With j = 50, fnj = 20 and y = 18, the next j is 50 - 2 * 50 / 40 = 47.5.
        j = j - (fnj - y) * j / (2 * fnj);
    }
    return 0;
}

} // namespace

double sanitizeDegrees(double degrees)
{
    // fmod keeps the sign, so -30 needs the extra turn to become 330, while 725 gives 5 directly.
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0)
        degrees += 360.0;
    return degrees;
}

double yFromLstar(double lstar) { return 100.0 * labInvf((lstar + 16.0) / 116.0); }

double lstarFromY(double y) { return labF(y / 100.0) * 116.0 - 16.0; }

double lstarFromArgb(Color argb)
{
    const Vec3 lin{linearized(colorRed(argb)), linearized(colorGreen(argb)),
                   linearized(colorBlue(argb))};
    // Uses only the Y row of the matrix, so tone is independent of the CAM16 viewing conditions.
    const double y = kSrgbToXyz[1][0] * lin[0] + kSrgbToXyz[1][1] * lin[1] +
                     kSrgbToXyz[1][2] * lin[2];
    return 116.0 * labF(y / 100.0) - 16.0;
}

Color argbFromLstar(double lstar)
{
    // The luminance weights add up to 1, so a grey's linear channel equals its Y. Tone 50 gives Y
    // 18.42 and channel 119. Tones below 0 or above 100 clamp to black or white.
    const int component = delinearized(yFromLstar(lstar));
    return argbFromRgb(component, component, component);
}

Color solveToArgb(double hueDegrees, double chroma, double lstar)
{
    // Non-finite requests have no colour; they give black rather than undefined arithmetic.
    if (!std::isfinite(hueDegrees) || !std::isfinite(chroma) || !std::isfinite(lstar))
        return 0xFF000000;
    // Without chroma the hue has no effect, and at either end of the tone scale only black or
    // white fits, so these requests skip the solver. Negative chroma is treated as grey too.
    if (chroma < 0.0001 || lstar < 0.0001 || lstar > 99.9999)
        return argbFromLstar(lstar);
    hueDegrees = sanitizeDegrees(hueDegrees);
    const double hueRadians = hueDegrees / 180 * kPi;
    const double y = yFromLstar(lstar);
    // Zero can signal failure because a solved colour has alpha 255 and is therefore never 0, not
    // even black.
    if (const Color exact = findResultByJ(hueRadians, chroma, y))
        return exact;
    return argbFromLinrgb(bisectToLimit(y, hueRadians));
}

Hct Hct::fromArgb(Color argb)
{
    // The stored colour is made opaque, so any transparency in the input is dropped.
    argb |= 0xFF000000u;
    const Cam16 cam = cam16FromArgb(argb);
    return {cam.hue, cam.chroma, lstarFromArgb(argb), argb};
}

Hct Hct::from(double hue, double chroma, double tone)
{
    // Measures the solved colour again, so chroma may come out lower than requested when the gamut
    // cannot reach it, and hue and tone may shift slightly through 8-bit rounding.
    return fromArgb(solveToArgb(hue, chroma, tone));
}

} // namespace zarn::hct
