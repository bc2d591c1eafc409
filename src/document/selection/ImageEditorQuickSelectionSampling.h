#pragma once

#include "document/ImageEditorSelection.h"
#include "platform/PlatformImage.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <vector>

// The colour-distance sampler behind the magic wand and the quick selection
// brush: a seed pixel's colour, every pixel within a tolerance of it (or
// only those connected to the seed), as a hard-edged raster selection.
namespace nilt::ImageEditorQuickSelectionSampling {

// Premultiplied RGBA, 8 bits a channel, rows from the top, each exactly
// width x 4 bytes.
struct RGBABitmap {
    qint64 width = 0;
    qint64 height = 0;
    std::vector<std::uint8_t> bytes;

    // Positive sides and exactly width x height x 4 bytes.
    [[nodiscard]] bool isWellFormed() const;
};

// The image's own pixels, drawn without interpolation; nothing without a
// bitmap.
[[nodiscard]] std::optional<RGBABitmap> rgbaBitmap(const PlatformImage& image);

// The pixels whose premultiplied red, green, blue and alpha (each / 255) lie
// within `tolerance` (Euclidean, clamped to 0...1; NaN counts as 1) of the
// seed pixel under `point`, everywhere or only 4-connected to the seed.
// `imageSize` is the point size of the image the bitmap was drawn from, and
// the bounds are in units of `canvasSize`. Nothing for a malformed bitmap or
// a point that is not finite.
[[nodiscard]] std::optional<ImageEditorSelection> selection(bool contiguous, const RGBABitmap& bitmap, QPointF point,
                                                            QSizeF canvasSize, double tolerance, QSizeF imageSize);

// The points of one quick-selection drag thinned to at most `maximumCount`
// seeds inside `bounds`, at least `minimumSpacing` apart, spread evenly
// along the drag when there are too many.
[[nodiscard]] std::vector<QPointF> seedPoints(const std::vector<QPointF>& strokePoints, qint64 maximumCount,
                                              const QRectF& bounds, double minimumSpacing);

} // namespace nilt::ImageEditorQuickSelectionSampling
