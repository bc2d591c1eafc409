#include "render/filters/ImageEditorFilterDispatch.h"

#include "pixels/ImageEditorImageProcessing.h"
#include "render/ColorFilterKernels.h"
#include "render/filters/ImageEditorFilterBlend.h"
#include "render/filters/ImageEditorFilterKernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nilt {

namespace {

using F = ImageEditorFilter;

bool isZero(const std::optional<double>& value) { return value && *value == 0; }
bool isNonZero(const std::optional<double>& value) { return value && *value != 0; }
bool isPositive(const std::optional<double>& value) { return value && *value > 0; }

// The explicit value that makes the filter change nothing, whatever the
// intensity.
bool leavesInputUnchanged(F kind, const ImageEditorFilterSettings& n)
{
    switch (kind) {
    case F::gaussianBlur: return isZero(n.gaussianBlurRadius);
    case F::sharpen: return isZero(n.sharpenAmountPercent);
    case F::vignette: return isZero(n.vignetteAmountPercent);
    case F::offset: return isZero(n.offsetXPixels) && isZero(n.offsetYPixels);
    case F::wave: return isZero(n.waveAmplitudePercent);
    case F::ripple: return isZero(n.rippleAmountPercent);
    case F::pinch: return isZero(n.pinchAmountPercent);
    case F::spherize: return isZero(n.spherizeAmountPercent);
    case F::lensCorrection: return isZero(n.lensDistortionAmountPercent);
    case F::liquifyPush: return isZero(n.liquifyPushXPixels) && isZero(n.liquifyPushYPixels);
    case F::liquifyTwirl: return isZero(n.liquifyTwirlAngleDegrees);
    case F::liquifyPuckerBloat: return isZero(n.liquifyBulgeAmountPercent);
    default: return false;
    }
}

// The explicit value that makes the filter run even at intensity 0.
bool runsWithoutIntensity(F kind, const ImageEditorFilterSettings& n)
{
    switch (kind) {
    case F::gaussianBlur: return isPositive(n.gaussianBlurRadius);
    case F::sharpen: return isPositive(n.sharpenAmountPercent);
    case F::addNoise: return n.addNoiseAmountPercent.has_value();
    case F::highPass: return n.highPassGainPercent.has_value();
    case F::vignette: return isNonZero(n.vignetteAmountPercent);
    case F::offset: return isNonZero(n.offsetXPixels) || isNonZero(n.offsetYPixels);
    case F::wave: return isNonZero(n.waveAmplitudePercent);
    case F::ripple: return isNonZero(n.rippleAmountPercent);
    case F::pinch: return isNonZero(n.pinchAmountPercent);
    case F::spherize: return isNonZero(n.spherizeAmountPercent);
    case F::lensCorrection: return isNonZero(n.lensDistortionAmountPercent);
    case F::liquifyPush: return isNonZero(n.liquifyPushXPixels) || isNonZero(n.liquifyPushYPixels);
    case F::liquifyTwirl: return isNonZero(n.liquifyTwirlAngleDegrees);
    case F::liquifyPuckerBloat: return isNonZero(n.liquifyBulgeAmountPercent);
    default: return false;
    }
}

// The luminance sharpen's own radius in pixels, before the rendering scale.
constexpr double sharpenDefaultRadius = 1.69;

// Clamped to 0...1, upper bound first, so NaN reads as 1.
double unitUpperFirst(double value) { return std::isnan(value) ? 1.0 : std::clamp(value, 0.0, 1.0); }

std::optional<PlatformImage> gaussianBlurred(const PlatformImage& image, const ImageEditorFilterSettings& n, double t)
{
    const double r = n.gaussianBlurRadius.value_or(18 * t);
    double radius = std::min(std::max(r, 0.0), 1000.0) * n.renderingScale;
    // The rendering scale comes from a stored sampling scale; a blur wider
    // than the image's diagonal is already flat, so a crafted scale cannot
    // make the work grow past that.
    const QSize pixels = image.pixelSize();
    radius = std::min(radius, std::hypot(double(std::max(1, pixels.width())), double(std::max(1, pixels.height()))));
    return ImageEditorImageProcessing::gaussianBlurredImage(radius, image);
}

std::optional<PlatformImage> sharpened(const PlatformImage& image, const ImageEditorFilterSettings& n, double t)
{
    if (!image.hasBitmap())
        return std::nullopt;
    const double s = n.sharpenAmountPercent.value_or(150 * t);
    auto bitmap = luminanceSharpened(image.bitmap, s / 100, sharpenDefaultRadius * n.renderingScale);
    if (!bitmap)
        return std::nullopt;
    return PlatformImage(image.size, std::move(*bitmap));
}

} // namespace

std::optional<PlatformImage> applyFilter(const PlatformImage& image, ImageEditorFilter kind,
                                         const ImageEditorFilterSettings& settings, double intensity)
{
    const ImageEditorFilterSettings n = normalized(settings);
    if (leavesInputUnchanged(kind, n))
        return image;
    const double t = std::isnan(intensity) ? 0.0 : std::clamp(intensity, 0.0, 1.0);
    if (!runsWithoutIntensity(kind, n) && !(t > 0))
        return image;
    namespace K = ImageEditorFilterKernels;
    const double rs = n.renderingScale;
    switch (kind) {
    case F::gaussianBlur: return gaussianBlurred(image, n, t);
    case F::sharpen: return sharpened(image, n, t);
    case F::pixelate:
        return K::applyPixelate(image, n.pixelateCellSize.value_or(32 * t + 2) * rs,
                                QPointF(image.size.width() * 0.5, image.size.height() * 0.5));
    case F::motionBlur:
        return K::applyMotionBlur(image, n.motionBlurDistance.value_or(28 * t) * rs,
                                  n.motionBlurAngleDegrees.value_or(0) * std::numbers::pi / 180);
    case F::addNoise: return K::applyAddNoise(image, settings, t);
    case F::median: return t > 0 ? K::applyMedian(image, t, rs) : image;
    case F::unsharpMask: return K::applyUnsharpMask(image, settings, t);
    case F::highPass: return K::applyHighPass(image, settings, t);
    case F::emboss: return K::applyEmboss(image, settings, t);
    case F::findEdges: return K::applyFindEdges(image, t, rs);
    case F::minimum: return K::applyMinimumMaximum(image, settings, t, false);
    case F::maximum: return K::applyMinimumMaximum(image, settings, t, true);
    case F::oilPaint: return K::applyOilPaint(image, settings, t);
    case F::vignette: return K::applyVignette(image, settings, t);
    case F::offset: return K::applyOffset(image, n, t);
    case F::wave: return K::applyWave(image, settings, t);
    case F::ripple: return K::applyRipple(image, settings, t);
    case F::pinch: return K::applyPinch(image, settings, t);
    case F::spherize: return K::applySpherize(image, settings, t);
    case F::lensCorrection: return K::applyLensCorrection(image, settings, t);
    case F::liquifyPush: return K::applyLiquifyPush(image, n, t);
    case F::liquifyTwirl: return K::applyLiquifyTwirl(image, settings, t);
    case F::liquifyPuckerBloat: return K::applyLiquifyPuckerBloat(image, settings, t);
    }
    return std::nullopt;
}

std::optional<PlatformImage> applyBlended(const PlatformImage& image, ImageEditorFilter kind,
                                          const ImageEditorFilterSettings& settings, double intensity, double opacity,
                                          ImageEditorBlendMode mode, const std::optional<PlatformImage>& mask)
{
    const ImageEditorFilterSettings n = normalized(settings);
    if (leavesInputUnchanged(kind, n))
        return image;
    if (!runsWithoutIntensity(kind, n) && !(intensity > 0))
        return image;
    const double o = unitUpperFirst(opacity);
    if (o <= 0)
        return image;
    const auto filtered = applyFilter(image, kind, settings, intensity);
    if (!filtered)
        return std::nullopt;
    if (mode == ImageEditorBlendMode::passThrough)
        mode = ImageEditorBlendMode::normal;
    if (!mask && o >= 1 && mode == ImageEditorBlendMode::normal)
        return filtered;
    if (auto blended = blendProcessedImage(image, *filtered, mask, mode, o))
        return blended;
    return image;
}

} // namespace nilt
