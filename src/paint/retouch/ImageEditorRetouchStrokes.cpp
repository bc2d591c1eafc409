/*
 * Applies dodge, burn, sponge, blur, sharpen and smudge strokes to an image. Apart from the
 * smudge, a stroke is first turned into a coverage over the working buffer and then handed with
 * its tool settings to an apply function. The smudge goes step by step from sample to sample: it
 * lifts a dab of pixels, moves it by the step and mixes it back in, so later steps can carry on
 * what earlier ones left. The overloads that take plain points wrap them as samples without
 * pressure and forward to the sample versions. An empty optional means that the stroke could not
 * be applied.
 */
#include "paint/retouch/ImageEditorRetouchKernel.h"

#include "document/styles/ImageEditorBlendMode.h"
#include "editor/paint/ImageEditorBrushStrokeSettings.h"
#include "paint/ImageEditorToneAirbrushStroke.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "paint/retouch/ImageEditorRetouchStrokeCoverage.h"
#include "pixels/ImageEditorRGBAImage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace nilt::ImageEditorRetouchKernel {
namespace {

// Limits to 0...1; NaN counts as 0.
double retouchStrokesUnit(double value) { return value > 0 ? std::min(value, 1.0) : 0.0; }

// Rounds to the nearest byte and holds the ends: 100.4 gives 100 and 300 gives 255. NaN fails the
// comparison and gives 0, so the cast never sees a value outside the byte range.
std::uint8_t retouchStrokesByteOf(double value)
{
    const double rounded = std::round(value);
    return std::uint8_t(rounded > 0 ? std::min(rounded, 255.0) : 0.0);
}

// The samples carry no pressure, so a stroke built from them takes the plain sweep in
// retouchStrokeCoverage.
std::vector<ImageEditorBrushStrokeSample> pointSamples(const std::vector<QPointF>& points)
{
    std::vector<ImageEditorBrushStrokeSample> samples;
    samples.reserve(points.size());
    for (const QPointF& point : points)
        samples.push_back(ImageEditorBrushStrokeSample{point, std::nullopt, std::nullopt});
    return samples;
}

// The stroke's coverage over the image's working buffer; nothing when it
// does not fill the buffer (no samples, or no size).
std::optional<Coverage> strokeCoverage(const PlatformImage& image,
                                       const std::vector<ImageEditorBrushStrokeSample>& samples, bool usesPressure,
                                       double diameter, double hardness, double pressureSensitivity)
{
    // The coverage is sized from the working buffer and not from image.size, as the apply
    // functions receive it together with the image.
    const std::optional<QSize> size = workingSize(image);
    if (!size)
        return std::nullopt;
    Coverage coverage = retouchStrokeCoverage(size->width(), size->height(), samples, usesPressure, diameter, hardness,
                                              pressureSensitivity);
    if (coverage.size() != std::size_t(size->width()) * std::size_t(size->height()))
        return std::nullopt;
    return coverage;
}

// One pulse is one dab of the pulse flow, laid where it fell.
ImageEditorBrushStrokeSettings pulseSettings(double diameter, double hardness, double pressureSensitivity,
                                             bool usesPressure)
{
    // Fields not set below keep the defaults of the settings type.
    ImageEditorBrushStrokeSettings settings{};
    settings.diameter = diameter;
    settings.hardness = hardness;
    settings.opacity = 1;
    settings.flow = ImageEditorToneAirbrushStroke::pulseFlow;
    settings.spacing = 1;
    settings.pressureControlsSize = usesPressure;
    settings.pressureSensitivity = pressureSensitivity;
    settings.minimumRoundness = 0.01;
    settings.scatterCount = 1;
    settings.tipRoundness = 1;
    return settings;
}

bool carriesPressure(const std::vector<ImageEditorBrushStrokeSample>& samples)
{
    return std::any_of(samples.begin(), samples.end(), [](const auto& sample) { return sample.pressure.has_value(); });
}

// Each sample's pressure, 0...1: the first known one before it, the last
// known one after (1 when none is known).
std::vector<double> filledPressures(const std::vector<ImageEditorBrushStrokeSample>& samples)
{
    // The result has one entry per sample, so both lists share an index. Pressures of none, 0.4,
    // none, 0.8 become 0.4, 0.4, 0.4, 0.8.
    const auto first =
        std::find_if(samples.begin(), samples.end(), [](const auto& sample) { return sample.pressure.has_value(); });
    double last = first == samples.end() ? 1.0 : clampUpperFirst(*first->pressure, 0, 1);
    std::vector<double> pressures;
    pressures.reserve(samples.size());
    for (const ImageEditorBrushStrokeSample& sample : samples) {
        if (sample.pressure)
            last = clampUpperFirst(*sample.pressure, 0, 1);
        pressures.push_back(last);
    }
    return pressures;
}

// NaN is tested first because std::max would hand it back: a comparison with NaN is false, which
// selects the first argument.
double atLeastOne(double diameter) { return std::isnan(diameter) ? 1.0 : std::max(diameter, 1.0); }

// A premultiplied RGBA buffer of W × H pixels.
struct Canvas {
    int width = 0;
    int height = 0;
    // Borrowed, not owned. The vector must outlive the canvas, and writes to it are seen by later
    // reads.
    std::vector<std::uint8_t>* bytes = nullptr;

    const std::uint8_t* at(int x, int y) const
    {
        // There is no bounds check here, so callers test the coordinates first. In a canvas 10
        // wide, pixel (3, 2) starts at byte 92.
        return bytes->data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    }
};

// The pick-up drawn moved by (dx, dy) and sampled at pixel (x, y), as a
// bitmap drawn at a fractional origin: bilinear between the four pixels
// around the source point, transparent beyond the edges.
void shiftedPixel(const Canvas& pickUp, double dx, double dy, int x, int y, double out[4])
{
    // The weights come from the step alone, the same for every pixel: taken
    // from x - dx, they would carry that difference's rounding, which hangs
    // on how far the pixel lies from the image's corner, and a tie between
    // two bytes would fall either way with where the image starts.
    const double fx0 = std::floor(-dx);
    const double fy0 = std::floor(-dy);
    // For dx = 2.25 the floor of -2.25 is -3 and the fraction 0.75, so pixel x reads column x - 3
    // with weight 0.25 and column x - 2 with weight 0.75.
    const double fx = -dx - fx0;
    const double fy = -dy - fy0;
    // The smudge loop drops steps larger than the image before it calls this, so the floors fit an
    // int.
    const int x0 = x + int(fx0);
    const int y0 = y + int(fy0);
    for (int c = 0; c < 4; ++c)
        out[c] = 0;
    // The order matches xs and ys below: top left, top right, bottom left, bottom right. The four
    // weights add up to 1.
    const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    const int xs[4] = {x0, x0 + 1, x0, x0 + 1};
    const int ys[4] = {y0, y0, y0 + 1, y0 + 1};
    for (int i = 0; i < 4; ++i) {
        // Neighbours outside the canvas add nothing and the other weights are not scaled up, which
        // is what fades the edge towards transparent.
        if (weights[i] == 0 || xs[i] < 0 || ys[i] < 0 || xs[i] >= pickUp.width || ys[i] >= pickUp.height)
            continue;
        const std::uint8_t* p = pickUp.at(xs[i], ys[i]);
        for (int c = 0; c < 4; ++c)
            out[c] += p[c] * weights[i];
    }
}

// `over` drawn source-over onto the pixel at fraction k.
void drawOver(std::uint8_t* pixel, const std::uint8_t over[4], double k)
{
    // The colours are premultiplied, so scaling all four channels by k also scales the alpha. With
    // an opaque 200 over 100 at k = 0.5, keep is 0.5 and the result is 100 + 50 = 150.
    const double keep = 1 - over[3] / 255.0 * k;
    for (int c = 0; c < 4; ++c)
        pixel[c] = retouchStrokesByteOf(over[c] * k + pixel[c] * keep);
}

} // namespace

std::optional<PlatformImage> dodgedOrBurnedImage(const PlatformImage& image,
                                                 const std::vector<ImageEditorBrushStrokeSample>& samples, bool isBurn,
                                                 ImageEditorToneRange range, bool protectTones, bool usesPressure,
                                                 const std::vector<ImageEditorBrushStrokeSample>& pulseSamples,
                                                 double diameter, double exposure, double hardness,
                                                 double pressureSensitivity)
{
    const std::optional<Coverage> coverage =
        strokeCoverage(image, samples, usesPressure, diameter, hardness, pressureSensitivity);
    if (!coverage)
        return std::nullopt;
    // Without pulses the apply step is told that there are none; it does not get a map of zeros.
    if (pulseSamples.empty())
        return applyDodgeBurn(image, *coverage, std::nullopt, isBurn, range, protectTones, exposure);
    // The size can be read without a test: the coverage above exists only if workingSize gave one.
    const QSize size = *workingSize(image);
    // The pulses are rasterized apart from the stroke at the same size, so both maps share their
    // pixel index.
    const Coverage pulses = ImageEditorBrushStrokeKernel::rasterizeStamps(
        size.width(), size.height(), pulseSamples,
        pulseSettings(diameter, hardness, pressureSensitivity, usesPressure));
    // The span only views the pulses, which stay alive until the call returns.
    return applyDodgeBurn(image, *coverage, std::span<const std::uint8_t>(pulses), isBurn, range, protectTones,
                          exposure);
}

std::optional<PlatformImage> dodgedOrBurnedImage(const PlatformImage& image, const std::vector<QPointF>& points,
                                                 bool isBurn, ImageEditorToneRange range, bool protectTones,
                                                 const std::vector<QPointF>& pulsePoints, double diameter,
                                                 double exposure, double hardness)
{
    // With usesPressure false the stroke's coverage does not depend on the 0.5 passed as
    // sensitivity.
    return dodgedOrBurnedImage(image, pointSamples(points), isBurn, range, protectTones, false,
                               pointSamples(pulsePoints), diameter, exposure, hardness, 0.5);
}

std::optional<PlatformImage> spongedImage(const PlatformImage& image,
                                          const std::vector<ImageEditorBrushStrokeSample>& samples,
                                          ImageEditorSpongeMode mode, bool vibrance, bool usesPressure, double diameter,
                                          double strength, double hardness, double pressureSensitivity)
{
    const std::optional<Coverage> coverage =
        strokeCoverage(image, samples, usesPressure, diameter, hardness, pressureSensitivity);
    if (!coverage)
        return std::nullopt;
    // The coverage holds only the shape of the stroke. Strength and mode enter here, so neither
    // changes which pixels are covered.
    return applySponge(image, *coverage, mode, vibrance, strength);
}

std::optional<PlatformImage> spongedImage(const PlatformImage& image, const std::vector<QPointF>& points,
                                          ImageEditorSpongeMode mode, bool vibrance, double diameter, double strength,
                                          double hardness)
{
    // The 0.5 is only a filler: sensitivity is read on the pressure path, which these samples
    // never take.
    return spongedImage(image, pointSamples(points), mode, vibrance, false, diameter, strength, hardness, 0.5);
}

std::optional<PlatformImage> blurredStrokeImage(const PlatformImage& image,
                                                const std::vector<ImageEditorBrushStrokeSample>& samples,
                                                bool usesPressure, double diameter, double strength, double hardness,
                                                double blurRadius, double pressureSensitivity)
{
    const std::optional<Coverage> coverage =
        strokeCoverage(image, samples, usesPressure, diameter, hardness, pressureSensitivity);
    if (!coverage)
        return std::nullopt;
    // The blur radius is separate from the brush diameter: the diameter shapes the coverage, the
    // radius goes only to the apply step.
    return applyBlur(image, *coverage, strength, blurRadius);
}

std::optional<PlatformImage> blurredStrokeImage(const PlatformImage& image, const std::vector<QPointF>& points,
                                                double diameter, double strength, double hardness, double blurRadius)
{
    return blurredStrokeImage(image, pointSamples(points), false, diameter, strength, hardness, blurRadius, 0.5);
}

std::optional<PlatformImage> sharpenedStrokeImage(const PlatformImage& image,
                                                  const std::vector<ImageEditorBrushStrokeSample>& samples,
                                                  bool usesPressure, double diameter, double strength, double hardness,
                                                  double sharpenAmount, double pressureSensitivity)
{
    const std::optional<Coverage> coverage =
        strokeCoverage(image, samples, usesPressure, diameter, hardness, pressureSensitivity);
    if (!coverage)
        return std::nullopt;
    // As with the blur, strength and amount are passed on side by side and leave the coverage
    // alone.
    return applySharpen(image, *coverage, strength, sharpenAmount);
}

std::optional<PlatformImage> sharpenedStrokeImage(const PlatformImage& image, const std::vector<QPointF>& points,
                                                  double diameter, double strength, double hardness,
                                                  double sharpenAmount)
{
    return sharpenedStrokeImage(image, pointSamples(points), false, diameter, strength, hardness, sharpenAmount, 0.5);
}

std::optional<PlatformImage> smudgedImage(const PlatformImage& image,
                                          const std::vector<ImageEditorBrushStrokeSample>& samples, bool usesPressure,
                                          const std::optional<PlatformImage>& sampledImage,
                                          const std::optional<RGBAColor>& fingerPaintColor, double diameter,
                                          double strength, double hardness, double pressureSensitivity)
{
    // The smudge needs a direction, so a single sample gives nothing, even with a finger paint
    // colour.
    if (samples.size() < 2)
        return std::nullopt;
    // Gaps are filled so that each step can average the pressures of its two ends.
    const std::vector<double> pressures = filledPressures(samples);
    const bool pressureInUse = usesPressure && carriesPressure(samples);
    // Even at full strength a dab is mixed in at 0.86, which leaves part of the pixel beneath it.
    // A strength of 0.5 gives 0.43.
    const double k = retouchStrokesUnit(strength) * 0.86;
    const std::optional<QSize> size = workingSize(image);
    if (!size)
        return std::nullopt;
    const int width = size->width();
    const int height = size->height();
    const double sensitivity = pressureSensitivity;

    // The result is the layer being painted. The second buffer is filled only when a separate
    // image is sampled, and it decides where the dabs are read from.
    std::optional<std::vector<std::uint8_t>> result;
    std::optional<std::vector<std::uint8_t>> sampledPickUp;
    bool changed = false;
    // Finger painting lays one dab of the colour at the first point before any step, so the first
    // step already has paint to drag along.
    if (fingerPaintColor) {
        ImageEditorBrushStrokeSettings settings{};
        const double factor =
            pressureInUse ? ImageEditorBrushStrokeKernel::pressureFactor(pressures.front(), sensitivity) : 1.0;
        // Pressure is worked into the diameter here, from the first sample's filled value, as the
        // dab is drawn from a bare point.
        settings.diameter = atLeastOne(factor * diameter);
        settings.hardness = hardness;
        settings.opacity = k;
        settings.flow = 1;
        settings.spacing = 1;
        settings.pressureSensitivity = 0.5;
        settings.minimumRoundness = 0.01;
        settings.scatterCount = 1;
        settings.tipRoundness = 1;
        const std::vector<QPointF> first{samples.front().point};
        const auto dab = [&](const PlatformImage& onto) {
            return ImageEditorBrushStrokeKernel::renderPointStroke(onto, first, *fingerPaintColor, settings, false,
                                                                   ImageEditorBlendMode::normal);
        };
        // This dab goes onto the image that the steps will read from.
        const std::optional<PlatformImage> painted = dab(sampledImage ? *sampledImage : image);
        if (!painted)
            return std::nullopt;
        // With a sampled image the dab is painted twice: onto the sample, so that it is picked up,
        // and onto the layer, so that it shows in the result.
        if (sampledImage) {
            const std::optional<PlatformImage> paintedLayer = dab(image);
            if (!paintedLayer)
                return std::nullopt;
            sampledPickUp = rgbaPixels(*painted, width, height, width * 4);
            result = rgbaPixels(*paintedLayer, width, height, width * 4);
            if (!sampledPickUp)
                return std::nullopt;
        } else {
            result = rgbaPixels(*painted, width, height, width * 4);
        }
        // The painted dab counts as a change even if every step below is skipped.
        changed = true;
    } else {
        result = rgbaPixels(image, width, height, width * 4);
        if (sampledImage) {
            sampledPickUp = rgbaPixels(*sampledImage, width, height, width * 4);
            if (!sampledPickUp)
                return std::nullopt;
        }
    }
    if (!result)
        return std::nullopt;

    // Without a sample the layer picks up from itself: the pick-up is the
    // result as it grows.
    const Canvas pickUp{width, height, sampledPickUp ? &*sampledPickUp : &*result};
    // Reused for all steps and reset to zeros in each. From here on neither pixel buffer may be
    // replaced or resized, since pickUp refers to one of them.
    std::vector<std::uint8_t> dab;
    // Steps run in stroke order, and the order matters: each reads pixels that earlier steps may
    // have changed.
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const QPointF from = samples[i - 1].point;
        const QPointF to = samples[i].point;
        // A point that is not finite gives a difference that is not finite either. It fails the
        // size test below, so the int conversions see finite values only.
        const double dx = to.x() - from.x();
        const double dy = to.y() - from.y();
        // Samples repeated on one spot end here. Drawing their pixels back over themselves would
        // build up the alpha of half-transparent ones.
        if (std::abs(dx) <= 0.1 && std::abs(dy) <= 0.1)
            continue;
        // A step beyond the image moves nothing into it.
        if (!(std::abs(dx) < width + 1) || !(std::abs(dy) < height + 1))
            continue;
        // The width of a step follows the mean pressure of its two ends: 0.2 and 0.6 are read as
        // 0.4.
        const double factor =
            pressureInUse
                ? ImageEditorBrushStrokeKernel::pressureFactor((pressures[i - 1] + pressures[i]) / 2, sensitivity)
                : 1.0;
        // The cap is the one the soft profile applies itself, so the box below and the footprint
        // use the same radius.
        const double stepDiameter =
            std::min(atLeastOne(factor * diameter), ImageEditorBrushStrokeSettings::maximumDiameter);
        // Only the step's neighbourhood can change: the footprint is zero
        // beyond the brush radius around the segment.
        const double r = stepDiameter / 2;
        // With x going from 10 to 14 and a radius of 5, the box covers columns 5 to 19 and is 15
        // wide, unless the image edge cuts it.
        const double left = std::max(0.0, std::floor(std::min(from.x(), to.x()) - r));
        const double right = std::min(double(width - 1), std::ceil(std::max(from.x(), to.x()) + r));
        const double top = std::max(0.0, std::floor(std::min(from.y(), to.y()) - r));
        const double bottom = std::min(double(height - 1), std::ceil(std::max(from.y(), to.y()) + r));
        // A step whose brush stays outside the image is left out; the stroke goes on with the next
        // one.
        if (!(left <= right) || !(top <= bottom))
            continue;
        const int x0 = int(left);
        const int y0 = int(top);
        const int boxWidth = int(right) - x0 + 1;
        const int boxHeight = int(bottom) - y0 + 1;
        const QPointF origin(x0, y0);
        // The qualified name matters, as the helper above is also called strokeCoverage. Both ends
        // are moved into the box by whole pixels, so distances match a sweep over the full image.
        // They may lie outside a clipped box, which the sweep allows for.
        const Coverage footprint = ImageEditorHealingBrushKernel::strokeCoverage(
            boxWidth, boxHeight, {from - origin, to - origin}, stepDiameter, hardness);
        // A footprint of the wrong length, such as the empty one for a refused size, ends the
        // whole smudge without a result.
        if (footprint.size() != std::size_t(boxWidth) * std::size_t(boxHeight))
            return std::nullopt;

        // The dab is taken whole before anything is drawn, since the
        // pick-up may be the result itself.
        dab.assign(footprint.size() * 4, 0);
        for (int y = 0; y < boxHeight; ++y) {
            for (int x = 0; x < boxWidth; ++x) {
                const std::size_t index = std::size_t(y) * std::size_t(boxWidth) + std::size_t(x);
                const std::uint8_t m = footprint[index];
                // Pixels outside the footprint stay at the zeros set above, which the second pass
                // skips.
                if (m == 0)
                    continue;
                double shifted[4];
                shiftedPixel(pickUp, dx, dy, x0 + x, y0 + y, shifted);
                // The shifted value becomes a byte before the mask scales it and is rounded again:
                // 200.4 gives 200, and a mask of 128 then gives 100. All four channels are scaled
                // alike, so the dab stays premultiplied.
                for (int c = 0; c < 4; ++c)
                    dab[index * 4 + std::size_t(c)] =
                        retouchStrokesByteOf(retouchStrokesByteOf(shifted[c]) * (m / 255.0));
            }
        }
        for (int y = 0; y < boxHeight; ++y) {
            for (int x = 0; x < boxWidth; ++x) {
                const std::size_t index = std::size_t(y) * std::size_t(boxWidth) + std::size_t(x);
                const std::uint8_t* over = dab.data() + index * 4;
                // An all-zero dab pixel would leave its target unchanged, so skipping it only
                // saves work.
                if (over[3] == 0 && over[0] == 0 && over[1] == 0 && over[2] == 0)
                    continue;
                // Box coordinates are turned back into the full buffer's by adding the box origin.
                const std::size_t at = (std::size_t(y0 + y) * std::size_t(width) + std::size_t(x0 + x)) * 4;
                drawOver(result->data() + at, over, k);
                // The sampled buffer gets the same dab. Without this, later steps would lift the
                // untouched sample again and the colour would not be carried along.
                if (sampledPickUp)
                    drawOver(sampledPickUp->data() + at, over, k);
            }
        }
        changed = true;
    }
    // If every step was skipped, the input is handed back as it is and no new image is built.
    if (!changed)
        return image;
    // The new image keeps the point size of the input, whatever the size of its pixel buffer.
    return ImageEditorRGBAImage::image(width, height, *result, image.size);
}

std::optional<PlatformImage> smudgedImage(const PlatformImage& image, const std::vector<QPointF>& points,
                                          const std::optional<PlatformImage>& sampledImage,
                                          const std::optional<RGBAColor>& fingerPaintColor, double diameter,
                                          double strength, double hardness)
{
    // Usable with zero or one point too: the sample version then answers nothing.
    return smudgedImage(image, pointSamples(points), false, sampledImage, fingerPaintColor, diameter, strength,
                        hardness, 0.5);
}

} // namespace nilt::ImageEditorRetouchKernel
