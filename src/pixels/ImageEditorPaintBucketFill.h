#pragma once

#include "platform/PlatformImage.h"
#include "platform/RGBAColor.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nilt {

// The paint bucket's fill of one image's own pixels (premultiplied RGBA,
// rows from the top, width × 4 bytes a row). A pixel matches the seed when
// the Euclidean distance of its four bytes / 255 from the seed's is at most
// the tolerance (held to 0...1); the contiguous fill takes the matching
// pixels 4-connected to the seed, the other every matching pixel. The fill
// has hard edges: a pixel is filled fully or not at all.
namespace ImageEditorPaintBucketFill {

// The seed pixel for a point in the image's point space: scaled to pixels,
// truncated and clamped into the bitmap. A coordinate that is not finite
// counts as 0, so automation input never reaches an integer conversion.
[[nodiscard]] QPoint seedPixel(QPointF point, QSizeF pointSize, int width, int height);

// 255 for each pixel to fill, 0 elsewhere. Nothing when the sizes are not
// positive or the buffer is not width × height × 4 bytes long.
[[nodiscard]] std::optional<std::vector<std::uint8_t>>
fillMask(std::span<const std::uint8_t> pixels, int width, int height, QPoint seed, double tolerance, bool contiguous);

// Source-over of the colour at `opacity` × its alpha on every masked pixel,
// in place. False, changing nothing, when the sizes do not agree.
bool fillMaskedPixels(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> mask, const RGBAColor& color,
                      double opacity);

} // namespace ImageEditorPaintBucketFill

// How a fill in place ended. The seed always matches itself, so a fill
// that ran reaches a pixel: it either changed one or changed none. It runs
// only short of memory: the working copy, its mask or its detached copy
// could not be made (a null bitmap is one its maker could not make).
enum class PaintBucketFillOutcome : std::uint8_t { filled, unchanged, shortOfMemory };

// Fills `bitmap` from `point` (in `pointSize`'s space) in place, detaching
// it only when a pixel changes, so an unchanged fill costs no copy. A
// refused allocation is answered, never thrown.
[[nodiscard]] PaintBucketFillOutcome paintBucketFillInPlace(QImage& bitmap, QSizeF pointSize, const RGBAColor& color,
                                                            bool contiguous, QPointF point, double opacity,
                                                            double tolerance);

// The image filled from `point` (its own point space, top-left origin): a
// new image of its point size, or nothing when it has no bitmap or the
// memory for the fill is not there.
[[nodiscard]] std::optional<PlatformImage> paintBucketFilledImage(const PlatformImage& image, const RGBAColor& color,
                                                                  bool contiguous, QPointF point, double opacity,
                                                                  double tolerance);

} // namespace nilt
