/*
 * Computes the adjusted bitmap for a kind, its settings and an amount, either for a whole image or
 * for one area of it. Both public paths meet in adjustedBitmap, which first serves the kinds that
 * need the amount alone and then normalises the settings for the others. The simple kinds are
 * small functions on channel values in 0…1, run over the pixels by PixelMapping; the rest go to
 * filter and colour helpers. The area path cuts out the area plus the margin a blur reads, adjusts
 * that part and trims the margin off again.
 */
#include "render/ImageEditorAdjustmentKernels.h"

#include "pixels/AdjustmentColorMath.h"
#include "pixels/GaussianBlur.h"
#include "pixels/PixelMapping.h"
#include "render/ColorFilterKernels.h"
#include "render/ImageEditorColorAdjustmentKernels.h"
#include "render/ImageEditorColorLookupKernels.h"
#include "render/adjustments/ImageEditorCurvesMapping.h"

#include <array>
#include <cmath>
#include <vector>

namespace nilt {

namespace {

using AdjustmentColorMath::clamped;
using AdjustmentColorMath::clamped01;
using AdjustmentColorMath::luma;
using AdjustmentColorMath::Rgb;
using AdjustmentColorMath::smoothstep;

// One levels map: input black, gamma, white, output black, output white.
struct LevelsMap {
    double black = 0;
    double gamma = 1;
    double white = 1;
    double outputBlack = 0;
    double outputWhite = 1;

    // Compared exactly with the defaults: an untouched map hands its input straight back, without
    // the clamp and the pow.
    bool isIdentity() const { return black == 0 && gamma == 1 && white == 1 && outputBlack == 0 && outputWhite == 1; }

    double operator()(double x) const
    {
        if (isIdentity())
            return x;
        // The floor of 0.01 keeps the divisor positive when white is at or below black: with both
        // at 0.5 the map becomes a steep ramp from 0.5 to 0.51.
        const double t = clamped01((x - black) / std::max(white - black, 0.01));
        // A gamma above 1 lifts the midtones: t = 0.25 at gamma 2 gives 0.5. Gamma is a divisor,
        // so it must not be 0. An output black above the output white turns the ramp round.
        return outputBlack + (outputWhite - outputBlack) * std::pow(t, 1 / gamma);
    }
};

std::optional<QImage> brightnessContrastMapped(const QImage& bitmap, const ImageEditorAdjustmentSettings& settings)
{
    const double b = settings.brightnessContrastBrightness;
    const double k = settings.brightnessContrastContrast + 1;
    // Contrast turns about mid grey and brightness is added after it: c = 0.7 with contrast 0.5
    // and brightness 0.1 gives 0.2 × 1.5 + 0.5 + 0.1 = 0.9. A contrast of -1 makes k 0 and every
    // channel 0.5 + b.
    return PixelMapping::mapStraightChannels(
        bitmap, [b, k](int, double c) { return std::max(std::min((c - 0.5) * k + 0.5 + b, 1.0), 0.0); });
}

std::optional<QImage> exposureMapped(const QImage& bitmap, const ImageEditorAdjustmentSettings& stored,
                                     const ImageEditorAdjustmentSettings& settings, double a)
{
    // Asked of the stored record: only when all three exposure values are at their defaults does
    // the amount set the stops. An amount of 1 is then +2 stops, a gain of 4, which takes 0.2 to
    // 0.8.
    const bool isUntouched = stored.exposureEV == 0 && stored.exposureOffset == 0 && stored.exposureGamma == 1;
    const double ev = isUntouched ? clamped(2 * a, -5.0, 5.0) : settings.exposureEV;
    const double gain = std::pow(2.0, ev);
    const double offset = settings.exposureOffset;
    const double inverseGamma = 1 / settings.exposureGamma;
    return PixelMapping::mapStraightChannels(bitmap, [=](int, double c) {
        // Clamped before the pow, since a negative base with a fractional exponent gives NaN.
        const double v = std::max(std::min(c * gain + offset, 1.0), 0.0);
        return clamped01(std::pow(v, inverseGamma));
    });
}

std::optional<QImage> shadowsHighlightsMapped(const QImage& bitmap, const ImageEditorAdjustmentSettings& settings)
{
    const double shadows = settings.shadowsHighlightsShadows;
    const double highlights = settings.shadowsHighlightsHighlights;
    return PixelMapping::mapStraightPixels(bitmap, [=](const Rgb& c) {
        const double l = luma(c);
        // The shadow weight's argument runs from 0 to 1 as luma goes from 0.08 to 0.68, the
        // highlight weight's from 0.32 to 0.92, so midtones between 0.32 and 0.68 lie in both
        // ramps.
        const double sw = 0.78 * shadows * (1 - smoothstep((l - 0.08) / 0.6000000000000001));
        const double hw = highlights * smoothstep((l - 0.32) / 0.6000000000000001);
        // The shadow weight moves a value towards 1, then the highlight weight scales it down: v =
        // 0.2 with sw = 0.78 and hw = 0 gives 0.2 + 0.8 × 0.78 = 0.824. Both weights come from the
        // pixel's luma, so its three channels share one curve.
        const auto tone = [=](double v) { return (v + (1 - v) * sw) * (1 - 0.58 * hw); };
        return Rgb{tone(c.red), tone(c.green), tone(c.blue)};
    });
}

std::optional<QImage> invertMapped(const QImage& bitmap)
{
    return PixelMapping::mapStraightChannels(bitmap, [](int, double c) { return clamped01(1 - c); });
}

std::optional<QImage> thresholdMapped(const QImage& bitmap, double a)
{
    // The cutoff runs from 0.01 at -1 through 0.5 at 0 to 0.99 at 1. A luma equal to the cutoff
    // turns white.
    const double t = 0.5 + 0.49 * a;
    return PixelMapping::mapStraightPixels(bitmap, [t](const Rgb& c) {
        const double v = t <= luma(c) ? 1 : 0;
        return Rgb{v, v, v};
    });
}

std::optional<QImage> posterizeMapped(const QImage& bitmap, double amount)
{
    // `k` is the number of steps between levels. The level count is at least 2, so `k` is at least
    // 1 and can divide: with 4 levels, 0.4 gives round(1.2) / 3 = 1/3.
    const double k = posterizeLevelCount(amount) - 1;
    return PixelMapping::mapStraightChannels(bitmap, [k](int, double c) { return std::round(clamped01(c) * k) / k; });
}

std::optional<QImage> levelsMapped(const QImage& bitmap, const ImageEditorAdjustmentSettings& s)
{
    const LevelsMap composite{s.levelsBlackPoint, s.levelsGamma, s.levelsWhitePoint, s.levelsOutputBlackPoint,
                              s.levelsOutputWhitePoint};
    // Indexed by the channel number the mapping passes in, so the order must stay red, green,
    // blue.
    const std::array<LevelsMap, 3> channels{
        LevelsMap{s.levelsRedBlackPoint, s.levelsRedGamma, s.levelsRedWhitePoint, s.levelsRedOutputBlackPoint,
                  s.levelsRedOutputWhitePoint},
        LevelsMap{s.levelsGreenBlackPoint, s.levelsGreenGamma, s.levelsGreenWhitePoint, s.levelsGreenOutputBlackPoint,
                  s.levelsGreenOutputWhitePoint},
        LevelsMap{s.levelsBlueBlackPoint, s.levelsBlueGamma, s.levelsBlueWhitePoint, s.levelsBlueOutputBlackPoint,
                  s.levelsBlueOutputWhitePoint},
    };
    // The composite map runs first and the channel's own map takes its result. Swapping them
    // changes the picture whenever both are in use.
    return PixelMapping::mapStraightChannels(
        bitmap, [&](int channel, double x) { return channels[std::size_t(channel)](composite(x)); });
}

std::optional<QImage> curvesMapped(const QImage& bitmap, const ImageEditorAdjustmentSettings& s)
{
    using namespace ImageEditorCurvesMapping;
    // The control points are worked out once, before any pixel is visited. As with levels, the
    // combined curve comes first and each channel's curve reads its output.
    const auto composite = curvePoints(s.curvesRGBControlPoints, s.curvesShadows, s.curvesMidtones, s.curvesHighlights);
    const std::array channels{
        curvePoints(s.curvesRedControlPoints, s.curvesRedShadows, s.curvesRedMidtones, s.curvesRedHighlights),
        curvePoints(s.curvesGreenControlPoints, s.curvesGreenShadows, s.curvesGreenMidtones, s.curvesGreenHighlights),
        curvePoints(s.curvesBlueControlPoints, s.curvesBlueShadows, s.curvesBlueMidtones, s.curvesBlueHighlights),
    };
    return PixelMapping::mapStraightChannels(
        bitmap, [&](int channel, double x) { return output(channels[std::size_t(channel)], output(composite, x)); });
}

// The blur kinds' sigma for an amount, as adjustedBitmap runs them.
double adjustmentBlurSigma(double clampedAmount) { return double(float(std::max(clampedAmount, 0.0) * 18)); }
// Negative amounts count as 0, so this lies in 0…1.5. The area path asks the same function whether
// neighbours are read at all, so both must go on sharing it.
double adjustmentSharpness(double clampedAmount) { return double(float(std::max(clampedAmount, 0.0) * 1.5)); }
// luminanceSharpened's default radius, which the sharpen kind keeps.
constexpr double adjustmentSharpenSigma = 1.69;

std::optional<QImage> adjustedBitmap(const QImage& bitmap, ImageEditorAdjustment kind,
                                     const ImageEditorAdjustmentSettings& stored, double amount)
{
    const double a = clampedAdjustmentAmount(amount);
    // The filter-driven kinds take their one parameter as a 32-bit float.
    const auto parameter = [](double value) { return double(float(value)); };
    using Kind = ImageEditorAdjustment;
    switch (kind) {
    case Kind::brightness:
        return colorControlsFiltered(bitmap, {.brightness = parameter(a)});
    case Kind::contrast:
        // Shifts -1…1 to a factor of 0…2, where 1 is the neutral value at amount 0.
        return colorControlsFiltered(bitmap, {.contrast = parameter(a + 1)});
    case Kind::saturation:
        return colorControlsFiltered(bitmap, {.saturation = parameter(std::max(a + 1, 0.0))});
    case Kind::hue:
        return hueAdjusted(bitmap, parameter(a * 3.141592653589793));
    case Kind::blur:
        return gaussianBlurred(bitmap, adjustmentBlurSigma(a));
    case Kind::sharpen:
        return luminanceSharpened(bitmap, adjustmentSharpness(a), adjustmentSharpenSigma);
    case Kind::invert:
        return invertMapped(bitmap);
    case Kind::threshold:
        return thresholdMapped(bitmap, a);
    case Kind::posterize:
        // Takes the raw amount, because here it is a count of levels: the clamped `a` would turn 8
        // into 1, and so into two levels.
        return posterizeMapped(bitmap, amount);
    default:
        break;
    }
    const ImageEditorAdjustmentSettings settings = normalized(stored);
    switch (kind) {
    case Kind::brightnessContrast:
        return brightnessContrastMapped(bitmap, settings);
    case Kind::exposure:
        // Gets both records: the stored one to see whether exposure was touched, the normalised
        // one for the values.
        return exposureMapped(bitmap, stored, settings, a);
    case Kind::shadowsHighlights:
        return shadowsHighlightsMapped(bitmap, settings);
    case Kind::levels:
        return levelsMapped(bitmap, settings);
    case Kind::curves:
        return curvesMapped(bitmap, settings);
    case Kind::gradientMap:
        return gradientMapped(bitmap, settings);
    case Kind::colorLookup:
        return colorLookupMapped(bitmap, settings);
    case Kind::vibrance:
    case Kind::hueSaturation:
    case Kind::colorBalance:
    case Kind::blackWhite:
    case Kind::channelMixer:
    case Kind::photoFilter:
    case Kind::selectiveColor:
        return colorAdjusted(bitmap, kind, stored, settings, a);
    default:
        return std::nullopt;
    }
}

} // namespace

double clampedAdjustmentAmount(double amount) { return std::max(std::min(amount, 1.0), -1.0); }

int posterizeLevelCount(double amount)
{
    // Zero, negative and NaN amounts fall back to 4 levels. Otherwise the amount is rounded and
    // held in range: 2.6 gives 3, 1 gives 2 and 100 gives 32.
    const double levels = amount > 0 ? std::round(amount) : 4;
    return int(clamped(levels, 2.0, 32.0));
}

std::optional<QImage> adjustmentOutputInside(const PlatformImage& image, ImageEditorAdjustment kind,
                                             const ImageEditorAdjustmentSettings& settings, double amount,
                                             const QRect& area)
{
    const QImage& bitmap = image.bitmap;
    const QRect bounds = bitmap.rect();
    // Pixel size must equal point size here, so that `area` means the same in both. The area must
    // lie wholly inside, because QImage::copy fills what lies outside an image with blank pixels.
    if (!image.hasBitmap() || bitmap.format() != workingFormat || QSizeF(bitmap.size()) != image.size || area.isEmpty()
        || !bounds.contains(area))
        return std::nullopt;
    const double a = clampedAdjustmentAmount(amount);
    // How far the kind reads around a pixel, and the sigma of its blur
    // (before gaussianBlurred's cap at its image's diagonal).
    int reach = 0;
    double sigma = 0;
    switch (kind) {
    case ImageEditorAdjustment::blur:
        sigma = adjustmentBlurSigma(a);
        break;
    case ImageEditorAdjustment::sharpen:
        // No sharpness leaves every pixel to itself.
        if (adjustmentSharpness(a) != 0)
            sigma = adjustmentSharpenSigma;
        break;
    case ImageEditorAdjustment::gradientMap:
        // Decided on the normalised settings, the same ones adjustedBitmap hands to the gradient
        // map.
        if (gradientMapReadsPosition(normalized(settings)))
            return std::nullopt;
        break;
    default:
        break;
    }
    if (sigma > 0) {
        // The same cap the whole image's blur would meet, so the reach matches the blur that is
        // really run.
        const double diagonal = std::hypot(double(bounds.width()), double(bounds.height()));
        reach = gaussianBlurReach(std::min(sigma, diagonal));
    }
    // The outer band of this part is blurred without its true neighbours. The margin keeps that
    // band outside `area`, except at the image's own edges, where the whole image has no
    // neighbours either.
    const QRect read = area.adjusted(-reach, -reach, reach, reach).intersected(bounds);
    // A part whose diagonal is shorter than the sigma would have its blur
    // capped there, below the whole image's.
    if (read != bounds && std::hypot(double(read.width()), double(read.height())) < sigma)
        return std::nullopt;
    // Passes the amount unclamped, since posterize needs it so and adjustedBitmap clamps it for
    // the other kinds.
    const std::optional<QImage> adjusted = adjustedBitmap(bitmap.copy(read), kind, settings, amount);
    if (!adjusted || adjusted->size() != read.size())
        return std::nullopt;
    const QImage pixels = toWorkingFormat(*adjusted);
    // Moves the area into the part's own coordinates: an area starting at column 40 with a reach
    // of 15 was read from column 25, so it starts at column 15 here.
    return pixels.copy(area.translated(-read.topLeft()));
}

std::optional<PlatformImage> applyAdjustment(const PlatformImage& image, ImageEditorAdjustment kind,
                                             const ImageEditorAdjustmentSettings& settings, double amount)
{
    if (!image.hasBitmap())
        return std::nullopt;
    auto bitmap = adjustedBitmap(image.bitmap, kind, settings, amount);
    if (!bitmap)
        return std::nullopt;
    // The point size is carried over, so the ratio of pixels to points stays as it was.
    return PlatformImage(image.size, std::move(*bitmap));
}

} // namespace nilt
