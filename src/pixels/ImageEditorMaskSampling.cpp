/*
 * Turns fractional sizes into bitmap sizes that stay within the shared pixel limit. The covering
 * and resampling functions first work out a scaled width and height, then hand both to pixelSize,
 * which does the rounding and can still refuse the result. No state is kept between calls.
 */
#include "pixels/ImageEditorMaskSampling.h"

#include "platform/RectMath.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorMaskSampling {

namespace {

// A side as whole pixels, or nothing when it is not finite and positive.
std::optional<double> wholeSide(double value)
{
    if (!std::isfinite(value) || !(value > 0))
        return std::nullopt;
    const double rounded = std::round(value);
    // The tolerance absorbs floating-point noise: 300.0000000001 stays 300, while 300.2 becomes
    // 301. A tiny value such as 1e-10 rounds to 0, which the next line lifts to 1.
    const double whole = std::abs(value - rounded) < 1e-9 ? rounded : std::ceil(value);
    return std::max(whole, 1.0);
}

} // namespace

double samplingScale(std::optional<double> stored)
{
    if (stored && std::isfinite(*stored) && *stored > 0 && *stored <= maximumPixelCount)
        return *stored;
    return 1;
}

std::optional<QSize> pixelSize(double width, double height)
{
    const auto w = wholeSide(width);
    const auto h = wholeSide(height);
    // Both sides are at most 2^26 once the product passes, so they fit an int.
    if (!w || !h || *w * *h > maximumPixelCount)
        return std::nullopt;
    return QSize(int(*w), int(*h));
}

std::optional<QSize> coveringPixelSize(double baseWidth, double baseHeight, double targetWidth, double targetHeight)
{
    if (!(baseWidth > 0) || !(baseHeight > 0))
        return std::nullopt;
    const double ratio = std::max(targetWidth / baseWidth, targetHeight / baseHeight);
    if (std::isnan(ratio))
        return std::nullopt;
    // Base 100 × 50 with target 250 × 100 gives ratios 2.5 and 2, so factor 3 and 300 × 150. The
    // floor of 1 keeps a smaller target from shrinking the base.
    const double factor = std::max(std::ceil(ratio - 1e-9), 1.0);
    return pixelSize(baseWidth * factor, baseHeight * factor);
}

std::optional<QSize> resampledPixelSize(const PlatformImage& image, const QRectF& sourceFrame,
                                        const QRectF& destinationFrame)
{
    const QRectF source = RectMath::standardized(sourceFrame);
    const QRectF destination = RectMath::standardized(destinationFrame);
    if (!(source.width() > 0) || !(source.height() > 0))
        return std::nullopt;
    // The denser axis wins: an image size of 200 × 100 over a 100 × 100 source gives 2, so a 50 ×
    // 50 destination becomes 100 × 100.
    const double density = std::max(image.size.width() / source.width(), image.size.height() / source.height());
    const double width = std::max(std::round(destination.width() * density), 1.0);
    const double height = std::max(std::round(destination.height() * density), 1.0);
    return pixelSize(width, height);
}

} // namespace nilt::ImageEditorMaskSampling
