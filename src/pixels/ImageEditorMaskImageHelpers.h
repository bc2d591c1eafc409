#pragma once

#include "platform/LargeImageBuffer.h"
#include "platform/PlatformImage.h"

#include <QSizeF>

#include <cstdint>
#include <optional>
#include <span>

namespace nilt {

// The image kept only where the mask is opaque: the image copied, then the
// mask stretched over it with destination-in. Nothing for an empty image.
std::optional<PlatformImage> imageApplyingMask(const PlatformImage& image, const PlatformImage& mask);

// The image shifted by (dx, dy) within its own size, in the bottom-left
// drawing space (y up); what leaves an edge is lost, the strip it uncovers
// transparent. A caller moving by (dx, dy) canvas units passes (dx, −dy).
std::optional<PlatformImage> offsetImage(const PlatformImage& image, double dx, double dy);

// A mask's bytes as opaque gray (v, v, v, 255), `width` × `height` pixels at
// `pointSize`; an empty image of the point size when the sides are not
// positive, the byte count differs, or the bitmap cannot be made. `reuse`
// is what becomes of a large bitmap's memory once it is let go.
PlatformImage opaqueGrayImage(qint64 width, qint64 height, std::span<const uint8_t> bytes, QSizeF pointSize,
                              LargeBufferReuse reuse = LargeBufferReuse::kept);

// A transparent w × h image with the image drawn centred (source-over) at its
// size times min(w / max(1, width), h / max(1, height)); small images are
// enlarged. An empty image of w × h when no bitmap can be made.
PlatformImage aspectFitThumbnail(double width, double height, const PlatformImage& image);

// A mask reduced nearest-neighbour to fit `targetSize` (whole pixels, half
// away from zero), centred, opaque gray where drawn and transparent around
// it; presented at the unrounded target size. An empty image of the target
// size when the sides are below 1 or the byte count differs.
PlatformImage fittedThumbnailImage(qint64 width, qint64 height, std::span<const uint8_t> bytes, QSizeF targetSize);

// A mask image with every alpha byte complemented (255 − a), in coverage
// form (v, v, v, v) at the bitmap's own pixel size, whatever the point size
// was. Nothing for an image without a bitmap.
std::optional<PlatformImage> invertedMaskImage(const PlatformImage& mask);

} // namespace nilt
