#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "platform/PlatformImage.h"

#include <QRect>
#include <QRectF>

#include <cstdint>
#include <optional>
#include <span>

// The two kernels the selection fills composite with: a source over a layer
// image through a coverage, and a layer restored from another image placed
// by canvas frames. Both blend per pixel in `mode` at `opacity` (clamped to
// 0...1); `dissolve` paints a pixel fully or not at all by its fixed
// position threshold, so repeated fills give the same pattern.
namespace nilt {

// `coverage` is an image read on the layer's pixel grid; `source` holds the
// premultiplied RGBA bytes of the layer's pixel size. Nothing when the
// layer image has no pixels, the coverage cannot be read, or `source` has
// another length than width x height x 4 (never a read past it).
std::optional<PlatformImage> compositeSourcePixels(const PlatformImage& coverage, ImageEditorBlendMode mode,
                                                   const PlatformImage& layerImage,
                                                   std::span<const std::uint8_t> source, double opacity);

// The same blend of `box` (pixels of a layer image) written in place into
// its premultiplied pixels, rows `stride` bytes apart from `pixels` on (the
// box's top left); `source` likewise, rows `sourceStride` apart, and
// `coverage` a byte a pixel, box-sized row after row. The dissolve pattern
// reads the layer's positions, so a box gives the bytes the whole image
// would get there.
void compositeSourceBox(const QRect& box, std::uint8_t* pixels, qsizetype stride, const std::uint8_t* source,
                        qsizetype sourceStride, const std::uint8_t* coverage, ImageEditorBlendMode mode,
                        double opacity);

// `source` placed so that its canvas frame lines up with the layer's; where
// the coverage bytes (the layer's pixel size) are full the layer takes the
// source's pixels, alpha included, so transparent source clears the layer.
// Nothing for a layer frame without area, unreadable images, or coverage of
// another length than the layer's pixel count.
std::optional<PlatformImage> compositeHistorySourceLayer(const PlatformImage& source,
                                                         std::span<const std::uint8_t> coverage,
                                                         ImageEditorBlendMode mode, const QRectF& sourceFrame,
                                                         const QRectF& layerFrame, double opacity,
                                                         const PlatformImage& layerImage);

// compositeHistorySourceLayer's blend over `box` alone, into a premultiplied
// RGBA buffer holding the box (its first pixel the box's top left, rows
// `stride` bytes apart): `placed` holds the box's pixels of the source as
// that function places it, and `coverage` the box's coverage bytes, row
// after row. The same bytes there as the whole layer gets, positions (the
// box's own) included. False (nothing written) for an empty box, one left
// or above the layer, or buffers of other lengths.
bool compositeHistorySourceOverBox(std::uint8_t* boxPixels, qsizetype stride, const QRect& box,
                                   std::span<const std::uint8_t> placed, std::span<const std::uint8_t> coverage,
                                   ImageEditorBlendMode mode, double opacity);

} // namespace nilt
