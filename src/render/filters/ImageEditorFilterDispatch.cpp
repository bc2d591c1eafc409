/*
 * Decides whether a filter has anything to do, turns its settings and intensity into kernel
 * arguments, and runs it on a whole image, on one area, or mixed back into its input. An explicit
 * setting takes precedence over the intensity, and the two predicates at the top settle the no-op
 * cases for applyFilter, filterOutputInside and applyBlended alike. The area path asks filterReach
 * how much surrounding image a kernel needs, filters that part through the same filteredImage as
 * the whole image, and crops the result. Its bytes match the whole image's only while filterReach
 * and the parameter helpers agree with what the kernels really read.
 */
#include "render/filters/ImageEditorFilterDispatch.h"

#include "pixels/GaussianBlur.h"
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

// An unset value satisfies none of these three tests. Unset means that the strength is derived
// from the intensity, which is not the same as an explicit 0.
bool isZero(const std::optional<double>& value) { return value && *value == 0; }
bool isNonZero(const std::optional<double>& value) { return value && *value != 0; }
bool isPositive(const std::optional<double>& value) { return value && *value > 0; }

// The explicit value that makes the filter change nothing, whatever the
// intensity.
bool leavesInputUnchanged(F kind, const ImageEditorFilterSettings& n)
{
    switch (kind) {
    case F::gaussianBlur:
        return isZero(n.gaussianBlurRadius);
    case F::sharpen:
        return isZero(n.sharpenAmountPercent);
    case F::vignette:
        return isZero(n.vignetteAmountPercent);
    case F::offset:
        // Both axes must be explicitly 0. With x = 0 and y unset, the filter is not yet known to
        // be a no-op and the intensity decides.
        return isZero(n.offsetXPixels) && isZero(n.offsetYPixels);
    case F::wave:
        return isZero(n.waveAmplitudePercent);
    case F::ripple:
        return isZero(n.rippleAmountPercent);
    case F::pinch:
        return isZero(n.pinchAmountPercent);
    case F::spherize:
        return isZero(n.spherizeAmountPercent);
    case F::lensCorrection:
        return isZero(n.lensDistortionAmountPercent);
    case F::liquifyPush:
        return isZero(n.liquifyPushXPixels) && isZero(n.liquifyPushYPixels);
    case F::liquifyTwirl:
        return isZero(n.liquifyTwirlAngleDegrees);
    case F::liquifyPuckerBloat:
        return isZero(n.liquifyBulgeAmountPercent);
    // The remaining filters have no value that is tested here, so only the intensity can stop
    // them.
    default:
        return false;
    }
}

// The explicit value that makes the filter run even at intensity 0.
bool runsWithoutIntensity(F kind, const ImageEditorFilterSettings& n)
{
    switch (kind) {
    case F::gaussianBlur:
        return isPositive(n.gaussianBlurRadius);
    case F::sharpen:
        return isPositive(n.sharpenAmountPercent);
    case F::addNoise:
        // Unlike the amounts around it, any explicit noise amount counts, 0 included; the same
        // holds for the high pass gain below.
        return n.addNoiseAmountPercent.has_value();
    case F::highPass:
        return n.highPassGainPercent.has_value();
    case F::vignette:
        return isNonZero(n.vignetteAmountPercent);
    case F::offset:
        // One moving axis is enough, the counterpart of the test above that needs both axes at 0.
        return isNonZero(n.offsetXPixels) || isNonZero(n.offsetYPixels);
    case F::wave:
        return isNonZero(n.waveAmplitudePercent);
    case F::ripple:
        return isNonZero(n.rippleAmountPercent);
    case F::pinch:
        return isNonZero(n.pinchAmountPercent);
    case F::spherize:
        return isNonZero(n.spherizeAmountPercent);
    case F::lensCorrection:
        return isNonZero(n.lensDistortionAmountPercent);
    case F::liquifyPush:
        return isNonZero(n.liquifyPushXPixels) || isNonZero(n.liquifyPushYPixels);
    case F::liquifyTwirl:
        return isNonZero(n.liquifyTwirlAngleDegrees);
    case F::liquifyPuckerBloat:
        return isNonZero(n.liquifyBulgeAmountPercent);
    // Filters that end here, pixelate and motionBlur among them, need an intensity above 0 even
    // when their size or distance is set explicitly.
    default:
        return false;
    }
}

// The luminance sharpen's own radius in pixels, before the rendering scale.
constexpr double sharpenDefaultRadius = 1.69;

// Clamped to 0...1, upper bound first, so NaN reads as 1.
double unitUpperFirst(double value) { return std::isnan(value) ? 1.0 : std::clamp(value, 0.0, 1.0); }

double gaussianBlurSigma(const ImageEditorFilterSettings& n, double t, QSize pixels)
{
    // Without an explicit radius the intensity gives up to 18. At t = 0.5 and a rendering scale of
    // 2 that is 9 × 2 = 18 pixels. The limit of 1000 applies before scaling, the diagonal after
    // it: a radius of 1000 at scale 2 on a 300 × 400 image comes down from 2000 to 500.
    const double r = n.gaussianBlurRadius.value_or(18 * t);
    const double radius = std::min(std::max(r, 0.0), 1000.0) * n.renderingScale;
    // The rendering scale comes from a stored sampling scale; a blur wider
    // than the image's diagonal is already flat, so a crafted scale cannot
    // make the work grow past that.
    return std::min(radius, std::hypot(double(std::max(1, pixels.width())), double(std::max(1, pixels.height()))));
}

std::optional<PlatformImage> gaussianBlurred(const PlatformImage& image, const ImageEditorFilterSettings& n, double t)
{
    // The cap follows the pixels of the image passed in, so a cut-out part can get a smaller sigma
    // than the whole image would. filterOutputInside guards against that through
    // FilterReach::blurSigma.
    return ImageEditorImageProcessing::gaussianBlurredImage(gaussianBlurSigma(n, t, image.pixelSize()), image);
}

std::optional<PlatformImage> sharpened(const PlatformImage& image, const ImageEditorFilterSettings& n, double t)
{
    if (!image.hasBitmap())
        return std::nullopt;
    // A percentage, divided by 100 for the kernel: t = 0.5 gives 75, thus an amount of 0.75. Only
    // the amount follows the intensity; the radius depends on the rendering scale alone.
    const double s = n.sharpenAmountPercent.value_or(150 * t);
    auto bitmap = luminanceSharpened(image.bitmap, s / 100, sharpenDefaultRadius * n.renderingScale);
    if (!bitmap)
        return std::nullopt;
    return PlatformImage(image.size, std::move(*bitmap));
}

} // namespace

namespace {

double pixelateCellSize(const ImageEditorFilterSettings& n, double t)
{
    // The derived size runs from just above 2 to 34 pixels before scaling, so a faint intensity
    // still gives cells larger than one pixel.
    return n.pixelateCellSize.value_or(32 * t + 2) * n.renderingScale;
}

QPointF pixelateCenter(const PlatformImage& image)
{
    return QPointF(image.size.width() * 0.5, image.size.height() * 0.5);
}

double motionBlurRadius(const ImageEditorFilterSettings& n, double t)
{
    // The distance is a length and follows the rendering scale; the angle below does not, since
    // scaling both axes alike leaves directions unchanged.
    return n.motionBlurDistance.value_or(28 * t) * n.renderingScale;
}

double motionBlurAngle(const ImageEditorFilterSettings& n)
{
    return n.motionBlurAngleDegrees.value_or(0) * std::numbers::pi / 180;
}

// applyFilter on an image whose top left pixel is `origin` of the layer the
// filter is run on, which only the noise's grain needs.
std::optional<PlatformImage> filteredImage(const PlatformImage& image, ImageEditorFilter kind,
                                           const ImageEditorFilterSettings& settings, double intensity, QPoint origin)
{
    const ImageEditorFilterSettings n = normalized(settings);
    // Tested before the intensity, so an explicit 0 wins even at intensity 1.
    if (leavesInputUnchanged(kind, n))
        return image;
    const double t = std::isnan(intensity) ? 0.0 : std::clamp(intensity, 0.0, 1.0);
    if (!runsWithoutIntensity(kind, n) && !(t > 0))
        return image;
    namespace K = ImageEditorFilterKernels;
    const double rs = n.renderingScale;
    // Kernels whose parameter is `settings` normalise it themselves and get the caller's settings;
    // offset and liquifyPush expect normalised ones and get n. There is no default case, so a kind
    // outside the enumeration falls through to the empty result at the end.
    switch (kind) {
    case F::gaussianBlur:
        return gaussianBlurred(image, n, t);
    case F::sharpen:
        return sharpened(image, n, t);
    case F::pixelate:
        return K::applyPixelate(image, pixelateCellSize(n, t), pixelateCenter(image));
    case F::motionBlur:
        return K::applyMotionBlur(image, motionBlurRadius(n, t), motionBlurAngle(n));
    case F::addNoise:
        // The grain is tied to positions on the layer, so a part must pass its own top left pixel,
        // or its noise would not line up with the whole image's.
        return K::applyAddNoiseAt(image, settings, t, origin);
    case F::median:
        return t > 0 ? K::applyMedian(image, t, rs) : image;
    case F::unsharpMask:
        return K::applyUnsharpMask(image, settings, t);
    case F::highPass:
        return K::applyHighPass(image, settings, t);
    case F::emboss:
        return K::applyEmboss(image, settings, t);
    case F::findEdges:
        return K::applyFindEdges(image, t, rs);
    case F::minimum:
        return K::applyMinimumMaximum(image, settings, t, false);
    case F::maximum:
        return K::applyMinimumMaximum(image, settings, t, true);
    case F::oilPaint:
        return K::applyOilPaint(image, settings, t);
    case F::vignette:
        return K::applyVignette(image, settings, t);
    case F::offset:
        return K::applyOffset(image, n, t);
    case F::wave:
        return K::applyWave(image, settings, t);
    case F::ripple:
        return K::applyRipple(image, settings, t);
    case F::pinch:
        return K::applyPinch(image, settings, t);
    case F::spherize:
        return K::applySpherize(image, settings, t);
    case F::lensCorrection:
        return K::applyLensCorrection(image, settings, t);
    case F::liquifyPush:
        return K::applyLiquifyPush(image, n, t);
    case F::liquifyTwirl:
        return K::applyLiquifyTwirl(image, settings, t);
    case F::liquifyPuckerBloat:
        return K::applyLiquifyPuckerBloat(image, settings, t);
    }
    return std::nullopt;
}

} // namespace

std::optional<PlatformImage> applyFilter(const PlatformImage& image, ImageEditorFilter kind,
                                         const ImageEditorFilterSettings& settings, double intensity)
{
    // The image is the whole layer here, so its grain starts at the layer's first pixel.
    return filteredImage(image, kind, settings, intensity, QPoint(0, 0));
}

namespace {

// How far a filter reads around a pixel on a layer of `pixels`, and the
// sigma of the blur it runs, if any (before gaussianBlurred's cap at its
// image's diagonal).
struct FilterReach {
    int pixels = 0;
    double blurSigma = 0;
};

std::optional<FilterReach> filterReach(F kind, const ImageEditorFilterSettings& settings,
                                       const ImageEditorFilterSettings& n, double t, QSize pixels)
{
    namespace K = ImageEditorFilterKernels;
    const double rs = n.renderingScale;
    const double diagonal = std::hypot(double(pixels.width()), double(pixels.height()));
    // Passes on a kernel's own refusal to name a reach, and otherwise wraps the reach with no blur
    // sigma to check.
    const auto within = [](std::optional<int> reach) -> std::optional<FilterReach> {
        if (!reach)
            return std::nullopt;
        return FilterReach{*reach, 0};
    };
    switch (kind) {
    case F::gaussianBlur: {
        const double sigma = gaussianBlurSigma(n, t, pixels);
        return FilterReach{gaussianBlurReach(std::min(sigma, diagonal)), sigma};
    }
    case F::sharpen: {
        // The reach is computed from a sigma capped at the diagonal, while the uncapped sigma is
        // kept for the caller. If it exceeds the image's diagonal, it also exceeds that of every
        // smaller part, so filterOutputInside refuses them all.
        const double sigma = sharpenDefaultRadius * rs;
        return FilterReach{gaussianBlurReach(std::min(sigma, diagonal)), sigma};
    }
    case F::addNoise:
        // Noise reads no neighbours. Its dependence on position is met by the origin that
        // filteredImage receives.
        return FilterReach{};
    case F::median:
        return FilterReach{K::medianReach(t, rs, pixels), 0};
    case F::unsharpMask:
        return FilterReach{K::unsharpMaskReach(settings, t, pixels), 0};
    case F::highPass:
        return FilterReach{K::highPassReach(settings, t, pixels), 0};
    case F::emboss:
        return within(K::embossReach(settings, pixels));
    case F::findEdges:
        return FilterReach{K::findEdgesReach(rs, pixels), 0};
    case F::minimum:
    case F::maximum:
        return FilterReach{K::minimumMaximumReach(settings, t, pixels), 0};
    case F::oilPaint:
        return within(K::oilPaintReach(settings, t, pixels));
    // Run over the area alone from the whole image (filterOutputInside).
    case F::pixelate:
    case F::motionBlur:
    // Geometry relative to the image's size, or moves that reach across it.
    case F::vignette:
    case F::offset:
    case F::wave:
    case F::ripple:
    case F::pinch:
    case F::spherize:
    case F::lensCorrection:
    case F::liquifyPush:
    case F::liquifyTwirl:
    case F::liquifyPuckerBloat:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<QImage> filterOutputInside(const PlatformImage& image, ImageEditorFilter kind,
                                         const ImageEditorFilterSettings& settings, double intensity, const QRect& area)
{
    const QImage& bitmap = image.bitmap;
    const QRect bounds = bitmap.rect();
    // Point size and pixel size must be equal, because the part is later given its pixel size as
    // its point size and the pixelate centre is computed in points but used in pixels.
    if (!image.hasBitmap() || bitmap.format() != workingFormat || QSizeF(bitmap.size()) != image.size || area.isEmpty()
        || !bounds.contains(area))
        return std::nullopt;
    const ImageEditorFilterSettings n = normalized(settings);
    const double t = std::isnan(intensity) ? 0.0 : std::clamp(intensity, 0.0, 1.0);
    // The same decisions as in filteredImage, taken early so that a no-op costs only a copy of the
    // area and also works for filters that have no reach.
    if (leavesInputUnchanged(kind, n) || (!runsWithoutIntensity(kind, n) && !(t > 0)))
        return bitmap.copy(area);
    namespace K = ImageEditorFilterKernels;
    // Cells aligned on the image's centre, and lines sampled between pixels
    // at positions whose rounding depends on where the image starts: these
    // two read the whole image where they need to and write the area alone.
    if (kind == F::pixelate)
        return K::pixelatedInside(bitmap, pixelateCellSize(n, t), pixelateCenter(image), area);
    if (kind == F::motionBlur)
        return K::motionBlurredInside(bitmap, motionBlurRadius(n, t), motionBlurAngle(n), area);
    const std::optional<FilterReach> reach = filterReach(kind, settings, n, t, bitmap.size());
    if (!reach)
        return std::nullopt;
    const int r = reach->pixels;
    // Grown by the reach, then cut at the image's edges. An area at (5, 5) of 50 × 50 with a reach
    // of 10, on a 200 × 200 image, reads (0, 0) with 65 × 65 pixels.
    const QRect read = area.adjusted(-r, -r, r, r).intersected(bounds);
    // A part whose diagonal is shorter than the sigma would have its blur
    // capped there, below the whole image's.
    if (read != bounds && std::hypot(double(read.width()), double(read.height())) < reach->blurSigma)
        return std::nullopt;
    const PlatformImage part(QSizeF(read.size()), bitmap.copy(read));
    // The caller's settings and raw intensity go in, so the part passes through the same
    // normalising and clamping as a whole image.
    const std::optional<PlatformImage> filtered = filteredImage(part, kind, settings, intensity, read.topLeft());
    if (!filtered || !filtered->hasBitmap())
        return std::nullopt;
    const QImage pixels = toWorkingFormat(filtered->bitmap);
    // The crop below relies on the part's pixel grid, so a result of another size is refused.
    if (pixels.size() != read.size())
        return std::nullopt;
    // The area in the part's own coordinates. In the example above the part starts at (0, 0), so
    // the crop stays at (5, 5); for a part that starts at (90, 90), an area at (100, 100) is
    // cropped at (10, 10).
    return pixels.copy(area.translated(-read.topLeft()));
}

std::optional<int> filterReadReach(ImageEditorFilter kind, const ImageEditorFilterSettings& settings, double intensity,
                                   QSize pixels)
{
    const double t = std::isnan(intensity) ? 0.0 : std::clamp(intensity, 0.0, 1.0);
    // The no-op tests are not consulted, so a filter that would change nothing still reports its
    // kernel's reach. Pixelate and motionBlur give nothing here, although filterOutputInside can
    // serve them.
    const std::optional<FilterReach> reach = filterReach(kind, settings, normalized(settings), t, pixels);
    if (!reach)
        return std::nullopt;
    return reach->pixels;
}

std::optional<PlatformImage> applyBlended(const PlatformImage& image, ImageEditorFilter kind,
                                          const ImageEditorFilterSettings& settings, double intensity, double opacity,
                                          ImageEditorBlendMode mode, const std::optional<PlatformImage>& mask)
{
    const ImageEditorFilterSettings n = normalized(settings);
    if (leavesInputUnchanged(kind, n))
        return image;
    // These tests repeat those of filteredImage because a no-op must skip the mixing too: blending
    // an image with itself in a mode such as multiply would change its colours. The negated
    // comparison also catches a NaN intensity.
    if (!runsWithoutIntensity(kind, n) && !(intensity > 0))
        return image;
    // A NaN opacity counts as 1, whereas a NaN intensity counts as 0.
    const double o = unitUpperFirst(opacity);
    if (o <= 0)
        return image;
    const auto filtered = applyFilter(image, kind, settings, intensity);
    if (!filtered)
        return std::nullopt;
    // Replaced before the shortcut below, so that passThrough can take it as well.
    if (mode == ImageEditorBlendMode::passThrough)
        mode = ImageEditorBlendMode::normal;
    // With full weight everywhere, normal mode would only reproduce the filtered bytes.
    if (!mask && o >= 1 && mode == ImageEditorBlendMode::normal)
        return filtered;
    if (auto blended = blendProcessedImage(image, *filtered, mask, mode, o))
        return blended;
    return image;
}

} // namespace nilt
