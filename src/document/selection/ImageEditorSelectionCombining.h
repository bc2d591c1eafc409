#pragma once

#include "document/ImageEditorSelection.h"
#include "document/ImageEditorSelectionMask.h"
#include "document/ImageEditorSelectionMode.h"
#include "platform/PlatformImage.h"

#include <QRect>
#include <QSizeF>

#include <optional>

namespace nilt {

// Byte by byte: replace n, add max(n, c), subtract min(c, 255 - n),
// intersect min(n, c). Nothing when the two masks differ in size or either
// is malformed.
std::optional<ImageEditorSelectionMask> combined(const ImageEditorSelectionMask& incoming,
                                                 ImageEditorSelectionMode mode,
                                                 const ImageEditorSelectionMask& current);

// `incoming` combined with `current` by `mode` at the canvas pixel size.
// Replace (and add onto nothing) keeps `incoming` as it is, so a shape
// stays a shape; subtract and intersect onto nothing give nothing; the other
// cases give a raster selection over the bounds of what is left, or nothing
// when nothing is.
std::optional<ImageEditorSelection> combined(const std::optional<ImageEditorSelection>& current,
                                             const ImageEditorSelection& incoming, ImageEditorSelectionMode mode,
                                             QSizeF canvasSize);

// A raster selection of `mask` over the bounds of its non-zero bytes;
// nothing when every byte is 0.
std::optional<ImageEditorSelection> rasterSelection(ImageEditorSelectionMask mask, QSizeF canvasSize);

// The alpha of an image drawn to fill `pixels` without interpolation, row r
// of the mask from bitmap row r (or height - 1 - r with `flipRows`).
// Nothing for an image without a bitmap or an unusable size.
std::optional<ImageEditorSelectionMask> fromImagePixels(const PlatformImage& image, QSize pixels, bool flipRows);
// The same at the canvas pixel size.
std::optional<ImageEditorSelectionMask> fromImageAlpha(const PlatformImage& image, QSizeF canvasSize, bool flipRows);

} // namespace nilt
