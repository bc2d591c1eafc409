/*
 * Applies tone, saturation, blur and sharpen effects to an image through a coverage of one byte
 * per pixel. The image is drawn into a Working buffer, the coverage size is checked before
 * anything is indexed by it, the buffer is changed in place and then wrapped as a new image.
 * Dodge, burn and sponge compute each pixel from its own bytes through forEachCoveredPixel; blur
 * and sharpen first process the whole image and let maskedOverlay blend it in. Bands of rows can
 * run at once without locks because each pixel writes only its own four bytes.
 */
#include "paint/retouch/ImageEditorRetouchKernel.h"

#include "document/filters/ImageEditorFilter.h"
#include "document/filters/ImageEditorFilterSettings.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorRGBAImage.h"
#include "platform/ParallelRows.h"
#include "render/filters/ImageEditorFilterDispatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace nilt::ImageEditorRetouchKernel {
namespace {

// Affects only how the work is split: no pixel reads another's result, so the output is the same
// for other band sizes.
constexpr int rowsPerBand = 64;

// Limits to 0...1; NaN counts as 0, so a lost setting changes nothing.
double unit(double value) { return value > 0 ? std::min(value, 1.0) : 0.0; }

// Rounded half away from zero and clamped to 0...255.
std::uint8_t byteOf(double value)
{
    // The limits come before the cast because converting an out-of-range double to a byte is
    // undefined. NaN fails the comparison and gives 0; 254.5 gives 255.
    const double rounded = std::round(value);
    return std::uint8_t(rounded > 0 ? std::min(rounded, 255.0) : 0.0);
}

// The buffer, its size and whether the coverages fit it.
struct Working {
    int width = 0;
    int height = 0;
    // Four bytes a pixel, rows packed without padding, so pixel (x, y) starts at (y × width + x) ×
    // 4.
    std::vector<std::uint8_t> pixels;

    // Widened before multiplying, so a large image does not overflow int.
    std::size_t pixelCount() const { return std::size_t(width) * std::size_t(height); }
};

std::optional<Working> workingBuffer(const PlatformImage& image)
{
    const std::optional<QSize> size = workingSize(image);
    if (!size)
        return std::nullopt;
    auto pixels = rgbaPixels(image, size->width(), size->height(), size->width() * 4);
    if (!pixels)
        return std::nullopt;
    return Working{size->width(), size->height(), std::move(*pixels)};
}

// Takes the point size from the input, not from the buffer: an image 100.4 points wide is worked
// on at 100 pixels and still comes back 100.4 points wide.
std::optional<PlatformImage> resultImage(const Working& working, const PlatformImage& input)
{
    return ImageEditorRGBAImage::image(working.width, working.height, working.pixels, input.size);
}

// Each pixel with coverage, by rows spread over the pool; `pixel` gets the
// pixel's four bytes and its index and changes them in place.
template <typename PixelFunction>
void forEachCoveredPixel(Working& working, std::span<const std::uint8_t> coverage,
                         std::optional<std::span<const std::uint8_t>> pulses, PixelFunction pixel)
{
    // Nothing here checks lengths: the caller must have made sure that the coverage, and the
    // pulses if given, hold one byte for each pixel.
    const int width = working.width;
    std::uint8_t* bytes = working.pixels.data();
    parallelRows(working.height, rowsPerBand, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const std::size_t rowStart = std::size_t(y) * std::size_t(width);
            for (int x = 0; x < width; ++x) {
                const std::size_t index = rowStart + std::size_t(x);
                const std::uint8_t m = coverage[index];
                const std::uint8_t p = pulses ? (*pulses)[index] : 0;
                std::uint8_t* px = bytes + index * 4;
                // A transparent pixel has no colour to work on.
                if ((m == 0 && p == 0) || px[3] == 0)
                    continue;
                pixel(px, m, p);
            }
        }
    });
}

// Moves the luminance to a target and adds the channel offsets back, all shrunk by one shared
// factor so the hue holds. The luminance weights sum to 1, so the weighted offsets cancel out and
// the result has the target luminance, before rounding and the alpha cap.
void dodgeOrBurnProtectingTones(std::uint8_t* px, double r, double g, double b, double luminance, double strength,
                                bool isBurn)
{
    constexpr double low = 1.0 / 255;
    constexpr double high = 254.0 / 255;
    const double target = isBurn ? luminance * (1 - strength) : luminance + (1 - luminance) * strength;
    const double m = std::clamp(target, low, high);
    const double offsets[3] = {r - luminance, g - luminance, b - luminance};
    double k = 1;
    // Finds the largest factor that keeps every channel in range. With m = 0.8 and an offset of
    // 0.4, k falls to about 0.196 / 0.4 = 0.49. A zero offset sets no limit and would divide by
    // zero.
    for (const double o : offsets) {
        if (o > 0)
            k = std::min(k, (high - m) / o);
        else if (o < 0)
            k = std::min(k, (m - low) / -o);
    }
    k = std::clamp(k, 0.0, 1.0);
    for (int c = 0; c < 3; ++c) {
        const double x = m + k * offsets[c];
        const std::uint8_t written = x >= high ? 254 : byteOf(std::max(x, low) * 255);
        px[c] = std::min(written, px[3]);
    }
}

} // namespace

std::optional<QSize> workingSize(const PlatformImage& image) { return pixelSizeForPoints(image.size); }

std::optional<std::vector<std::uint8_t>> rgbaPixels(const PlatformImage& image, int width, int height, int bytesPerRow)
{
    // The stride is only checked, not passed on, since the pixel loops rely on rows without
    // padding.
    if (width < 1 || bytesPerRow != width * 4)
        return std::nullopt;
    return ImageEditorRGBAImage::premultipliedBytes(image, width, height);
}

std::optional<PlatformImage> applyDodgeBurn(const PlatformImage& image, std::span<const std::uint8_t> coverage,
                                            std::optional<std::span<const std::uint8_t>> pulseCoverage, bool isBurn,
                                            ImageEditorToneRange range, bool protectTones, double exposure)
{
    std::optional<Working> working = workingBuffer(image);
    // The order matters: the buffer must exist before its pixel count is read, and the pulses are
    // compared with a coverage already known to fit.
    if (!working || coverage.size() != working->pixelCount()
        || (pulseCoverage && pulseCoverage->size() != coverage.size()))
        return std::nullopt;
    const double e = unit(exposure);
    forEachCoveredPixel(*working, coverage, pulseCoverage, [&](std::uint8_t* px, std::uint8_t m, std::uint8_t p) {
        const double r = px[0] / 255.0;
        const double g = px[1] / 255.0;
        const double b = px[2] / 255.0;
        // Measured on premultiplied bytes, so white at alpha 128 reads as about 0.5 and gets the
        // tone weight of a mid grey.
        const double luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        const double w = weight(range, luminance);
        const double a = m / 255.0 * e * w * 0.82;
        const double pulse = p / 255.0 * e * w * 0.82;
        // Joins the two strengths like stacked layers, so they build up without passing 1: 0.5 and
        // 0.5 give 0.75.
        const double strength = 1 - (1 - a) * (1 - pulse);
        if (!(strength > 0))
            return;
        if (protectTones) {
            dodgeOrBurnProtectingTones(px, r, g, b, luminance, strength, isBurn);
            return;
        }
        for (int c = 0; c < 3; ++c) {
            // At strength 0.5 a byte of 100 burns to 50 and dodges to 177.5, written as 178, or as
            // the alpha if that is lower.
            const double value = isBurn ? px[c] * (1 - strength) : px[c] + (255 - px[c]) * strength;
            px[c] = std::min(byteOf(value), px[3]);
        }
    });
    return resultImage(*working, image);
}

std::optional<PlatformImage> applySponge(const PlatformImage& image, std::span<const std::uint8_t> coverage,
                                         ImageEditorSpongeMode mode, bool vibrance, double strength)
{
    std::optional<Working> working = workingBuffer(image);
    if (!working || coverage.size() != working->pixelCount())
        return std::nullopt;
    const double s = unit(strength);
    const bool saturates = mode == ImageEditorSpongeMode::saturate;
    forEachCoveredPixel(*working, coverage, std::nullopt, [&](std::uint8_t* px, std::uint8_t m, std::uint8_t) {
        // Full coverage and strength reach 0.9, so desaturating leaves at least a tenth of each
        // channel's distance from grey.
        double h = m / 255.0 * s * 0.9;
        if (!(h > 0))
            return;
        const double r = px[0];
        const double g = px[1];
        const double b = px[2];
        if (vibrance) {
            const double sat = (std::max({r, g, b}) - std::min({r, g, b})) / 255;
            // At a spread of 0.5, saturating keeps a quarter of the effect. Desaturating at 0.04
            // keeps 0.22, and above about 0.83 the factor passes 1 and is clamped.
            const double protection = saturates ? (1 - sat) * (1 - sat) : 1.1 * std::sqrt(sat);
            h *= std::clamp(protection, 0.0, 1.0);
        }
        const double luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        const double f = saturates ? 1 + h : 1 - h;
        // With luminance 100 and h = 0.5, a channel of 200 goes to 250 when saturating and 150
        // when desaturating. The luminance was taken before the loop, so earlier writes do not
        // shift it.
        for (int c = 0; c < 3; ++c)
            px[c] = std::min(byteOf((px[c] - luminance) * f + luminance), px[3]);
    });
    return resultImage(*working, image);
}

std::optional<PlatformImage> maskedOverlay(const PlatformImage& image, const PlatformImage& processed,
                                           std::span<const std::uint8_t> coverage, double strength)
{
    std::optional<Working> working = workingBuffer(image);
    if (!working || coverage.size() != working->pixelCount())
        return std::nullopt;
    // Drawn at the working size, so one index addresses the same pixel in both buffers even if the
    // processed bitmap has other dimensions.
    const auto over = rgbaPixels(processed, working->width, working->height, working->width * 4);
    if (!over)
        return std::nullopt;
    const double k = unit(strength);
    const std::uint8_t* source = over->data();
    std::uint8_t* target = working->pixels.data();
    const int width = working->width;
    parallelRows(working->height, rowsPerBand, [&](int firstRow, int endRow) {
        for (std::size_t i = std::size_t(firstRow) * std::size_t(width); i < std::size_t(endRow) * std::size_t(width);
             ++i) {
            const std::uint8_t m = coverage[i];
            if (m == 0)
                continue;
            // The processed pixel kept in proportion to the coverage, as an
            // 8-bit canvas holds it, then drawn over at the fraction.
            std::uint8_t masked[4];
            // Alpha is scaled along with the colours, which keeps the pixel premultiplied.
            for (int c = 0; c < 4; ++c)
                masked[c] = byteOf(source[i * 4 + std::size_t(c)] * (m / 255.0));
            // What remains of the pixel below. For opaque pixels at full coverage and k = 0.5, 200
            // over 100 gives 200 × 0.5 + 100 × 0.5 = 150.
            const double keep = 1 - masked[3] / 255.0 * k;
            std::uint8_t* px = target + i * 4;
            for (int c = 0; c < 4; ++c)
                px[c] = byteOf(masked[c] * k + px[c] * keep);
        }
    });
    return resultImage(*working, image);
}

std::optional<PlatformImage> applyBlur(const PlatformImage& image, std::span<const std::uint8_t> coverage,
                                       double strength, double blurRadius)
{
    // NaN needs its own test, as std::max with NaN as its first argument returns NaN.
    const double radius = std::isnan(blurRadius) ? 0.5 : std::max(blurRadius, 0.5);
    // The whole image is blurred before masking, so pixels at the stroke's edge also take in
    // colour from outside it.
    const std::optional<PlatformImage> blurred = ImageEditorImageProcessing::gaussianBlurredImage(radius, image);
    if (!blurred)
        return std::nullopt;
    return maskedOverlay(image, *blurred, coverage, strength);
}

std::optional<PlatformImage> applySharpen(const PlatformImage& image, std::span<const std::uint8_t> coverage,
                                          double strength, double sharpenAmount)
{
    // An amount of 0.02 becomes 0.1 and 3 becomes 1; NaN counts as full intensity.
    const double a = std::max(std::isnan(sharpenAmount) ? 1.0 : std::min(sharpenAmount, 1.0), 0.1);
    const ImageEditorFilterSettings settings;
    const std::optional<PlatformImage> once = applyFilter(image, ImageEditorFilter::sharpen, settings, a);
    if (!once)
        return std::nullopt;
    // Runs on the first pass's result, so the sharpening compounds before the coverage cuts it to
    // the stroke.
    const std::optional<PlatformImage> twice = applyFilter(*once, ImageEditorFilter::sharpen, settings, a);
    return maskedOverlay(image, twice ? *twice : *once, coverage, strength);
}

} // namespace nilt::ImageEditorRetouchKernel
