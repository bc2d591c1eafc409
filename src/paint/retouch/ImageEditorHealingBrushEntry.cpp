/*
 * Heals a stroke into a copy of the layer image. Both modes draw their images into premultiplied
 * byte buffers of the layer's pixel size, derive bounds, mask and source region from the stroke,
 * blur the source where diffusion asks for it, and let compositeHealing write into the layer
 * buffer, which then becomes the new image. The source mode is handed its offset, while the spot
 * mode searches for one first and reads a single buffer as both target and source. The point forms
 * wrap their points as samples without pressure and forward them. A step that yields nothing ends
 * the call with nothing.
 */
#include "paint/retouch/ImageEditorHealingBrushKernel.h"

#include "pixels/ImageEditorRGBAImage.h"

#include <QSize>

#include <vector>

namespace nilt::ImageEditorHealingBrushKernel {

namespace {

// The point forms have no stylus, so no sensitivity applies; this is the
// neutral (linear) value.
constexpr double pointFormSensitivity = 0.5;

// Both optional fields of each sample stay empty, so effectiveDiameter finds no pressure and uses
// the plain diameter.
std::vector<ImageEditorBrushStrokeSample> samplesOf(std::span<const QPointF> points)
{
    std::vector<ImageEditorBrushStrokeSample> samples;
    samples.reserve(points.size());
    for (const QPointF& p : points)
        samples.push_back({p, std::nullopt, std::nullopt});
    return samples;
}

// The geometry helpers work on bare positions, in the same order as the samples.
std::vector<QPointF> pointsOf(std::span<const ImageEditorBrushStrokeSample> samples)
{
    std::vector<QPointF> points;
    points.reserve(samples.size());
    for (const ImageEditorBrushStrokeSample& s : samples)
        points.push_back(s.point);
    return points;
}

// Level 1, or no source region inside the image, is the unblurred source,
// which the composite reads anyway where it has no diffused source: leaving
// it out spares a copy of the whole image.
bool blursSource(int diffusion, const std::optional<PixelBounds>& region)
{
    // Level 2 gives radius 0.5 and blurs; level 1 and anything below it gives 0 and does not.
    return diffusionBlurRadius(diffusion).radius > 0 && region;
}

} // namespace

std::optional<PlatformImage> healedImage(std::span<const ImageEditorBrushStrokeSample> samples,
                                         const PlatformImage& sourceImage, const PlatformImage& targetSampleImage,
                                         bool usesPressure, int diffusion, QPointF sourceOffset, double diameter,
                                         double opacity, double hardness, double pressureSensitivity,
                                         const PlatformImage& layerImage)
{
    if (samples.empty())
        return std::nullopt;
    const std::optional<QSize> size = pixelSizeForPoints(layerImage.size);
    if (!size)
        return std::nullopt;
    const int w = size->width();
    const int h = size->height();
    // Not const, because the composite writes into this buffer in place. All buffers are drawn at
    // the same w × h, so one index addresses the same pixel in each of them.
    std::optional<std::vector<std::uint8_t>> layer = ImageEditorRGBAImage::premultipliedBytes(layerImage, w, h);
    const std::optional<std::vector<std::uint8_t>> target =
        ImageEditorRGBAImage::premultipliedBytes(targetSampleImage, w, h);
    // One image under two names is drawn once and read for both sides.
    const bool shared = sourceImage == targetSampleImage;
    const std::optional<std::vector<std::uint8_t>> ownSource =
        shared ? std::nullopt : ImageEditorRGBAImage::premultipliedBytes(sourceImage, w, h);
    // An empty ownSource is a failure only when the images differ; with a shared image it is empty
    // on purpose.
    if (!layer || !target || (!shared && !ownSource))
        return std::nullopt;
    // A reference, not a copy: it stays valid because both optionals live until the function
    // returns.
    const std::vector<std::uint8_t>& source = shared ? *target : *ownSource;

    const std::vector<QPointF> points = pointsOf(samples);
    // The pressure-scaled size serves the bounds and the colour ring, while the mask gets the raw
    // diameter together with the samples and sensitivity. With diameter 40 and a largest pressure
    // factor of 0.5, d is 20: the bounds reach 10 pixels beyond the points and the ring runs from
    // 11 to 18.
    const double d = effectiveDiameter(samples, usesPressure, diameter, pressureSensitivity);
    const std::optional<PixelBounds> bounds = strokeBounds(w, h, points, d);
    const std::optional<StrokeMask> mask =
        strokeMask(w, h, samples, usesPressure, bounds, diameter, hardness, pressureSensitivity);
    if (!mask)
        return std::nullopt;
    // These are the pixels the composite will look up in the source, so the blur can be confined
    // to them.
    const std::optional<PixelBounds> region = offsetBounds(bounds, w, h, sourceOffset.x(), sourceOffset.y());
    std::optional<DiffusedSource> diffused;
    if (blursSource(diffusion, region)) {
        diffused = diffusedSource(source, w, h, diffusion, region);
        // A failed blur gives up the whole heal instead of falling back to the sharp source.
        if (!diffused)
            return std::nullopt;
    }
    compositeHealing(*layer, *target, source, diffused, *mask, sourceOffset, strokeCenter(points), d, opacity, w, h);
    // The result takes the layer image's own size, not w × h.
    return ImageEditorRGBAImage::image(w, h, *layer, layerImage.size);
}

std::optional<PlatformImage> healedImage(std::span<const QPointF> points, const PlatformImage& sourceImage,
                                         const PlatformImage& targetSampleImage, int diffusion, QPointF sourceOffset,
                                         double diameter, double opacity, double hardness,
                                         const PlatformImage& layerImage)
{
    // With usesPressure false the sensitivity has no influence on the effective diameter.
    return healedImage(samplesOf(points), sourceImage, targetSampleImage, false, diffusion, sourceOffset, diameter,
                       opacity, hardness, pointFormSensitivity, layerImage);
}

std::optional<PlatformImage> spotHealedImage(std::span<const ImageEditorBrushStrokeSample> samples,
                                             const PlatformImage& sampleImage, bool usesPressure, int diffusion,
                                             double diameter, double opacity, double hardness,
                                             double pressureSensitivity, const PlatformImage& layerImage)
{
    if (samples.empty())
        return std::nullopt;
    const std::optional<QSize> size = pixelSizeForPoints(layerImage.size);
    if (!size)
        return std::nullopt;
    const int w = size->width();
    const int h = size->height();
    std::optional<std::vector<std::uint8_t>> layer = ImageEditorRGBAImage::premultipliedBytes(layerImage, w, h);
    const std::optional<std::vector<std::uint8_t>> sample = ImageEditorRGBAImage::premultipliedBytes(sampleImage, w, h);
    if (!layer || !sample)
        return std::nullopt;

    const std::vector<QPointF> points = pointsOf(samples);
    const QPointF center = strokeCenter(points);
    const double d = effectiveDiameter(samples, usesPressure, diameter, pressureSensitivity);
    // The search has to come before the region and the blur, since both depend on where the
    // texture is taken from. Without a usable place there is no heal.
    const std::optional<QPointF> offset = spotSourceOffset(*sample, w, h, points, center, d);
    if (!offset)
        return std::nullopt;
    const std::optional<PixelBounds> bounds = strokeBounds(w, h, points, d);
    if (!bounds)
        return std::nullopt;
    const std::optional<PixelBounds> region = offsetBounds(bounds, w, h, offset->x(), offset->y());
    std::optional<DiffusedSource> diffused;
    if (blursSource(diffusion, region)) {
        diffused = diffusedSource(*sample, w, h, diffusion, region);
        if (!diffused)
            return std::nullopt;
    }
    const std::optional<StrokeMask> mask =
        strokeMask(w, h, samples, usesPressure, bounds, diameter, hardness, pressureSensitivity);
    if (!mask)
        return std::nullopt;
    // The sample buffer is passed twice, so both ring means come from the same pixels, one around
    // the centre and one around the centre moved by the offset.
    compositeHealing(*layer, *sample, *sample, diffused, *mask, *offset, center, d, opacity, w, h);
    return ImageEditorRGBAImage::image(w, h, *layer, layerImage.size);
}

std::optional<PlatformImage> spotHealedImage(std::span<const QPointF> points, const PlatformImage& sampleImage,
                                             int diffusion, double diameter, double opacity, double hardness,
                                             const PlatformImage& layerImage)
{
    return spotHealedImage(samplesOf(points), sampleImage, false, diffusion, diameter, opacity, hardness,
                           pointFormSensitivity, layerImage);
}

} // namespace nilt::ImageEditorHealingBrushKernel
