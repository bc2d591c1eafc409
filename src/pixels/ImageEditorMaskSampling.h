#pragma once

#include "platform/PlatformImage.h"

#include <QRectF>
#include <QSize>

#include <optional>

// Size rules for every bitmap the mask, selection and filter-mask code makes
// at a density other than a layer's own: one pixel-count limit for all of
// them, sanitised stored sampling scales, and whole-pixel sizes.
namespace nilt::ImageEditorMaskSampling {

inline constexpr double maximumPixelCount = 67108864; // 2^26

// A stored scale when it is set, finite, positive and at most
// maximumPixelCount; 1 otherwise.
double samplingScale(std::optional<double> stored);

// Whole pixels for a size that may be fractional: each side rounded to the
// nearest whole number when within 1e-9 of it, else rounded up, at least 1.
// Nothing when a side is not finite and positive or the area exceeds
// maximumPixelCount.
std::optional<QSize> pixelSize(double width, double height);

// The base size times the smallest whole factor that covers the target.
std::optional<QSize> coveringPixelSize(double baseWidth, double baseHeight, double targetWidth, double targetHeight);

// The pixel size of an image covering `sourceFrame` redrawn into
// `destinationFrame` at the same density.
std::optional<QSize> resampledPixelSize(const PlatformImage& image, const QRectF& sourceFrame,
                                        const QRectF& destinationFrame);

} // namespace nilt::ImageEditorMaskSampling
