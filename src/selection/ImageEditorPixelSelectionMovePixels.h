#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorSelection.h"
#include "pixels/ImageEditorPixelMoveCoverageBounds.h"

#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nilt {

// One premultiplied RGBA pixel over another, every paste of selected
// pixels goes through it: each destination byte becomes
// destination × (1 − alpha / 255 × opacity) + source × opacity, rounded.
// Indices outside their buffer or a non-finite opacity do nothing.
namespace ImageEditorPremultipliedPixelCompositing {
void sourceOver(std::span<const std::uint8_t> source, std::size_t sourcePixel, std::span<std::uint8_t> destination,
                std::size_t destinationPixel, double opacity);
}

// Cutting selected pixels out of a layer buffer and pasting them at an
// offset, and growing a layer so that moved pixels fit into it.
namespace ImageEditorPixelSelectionMovePixels {

// Width × height within the pixel limit every selection bitmap keeps.
[[nodiscard]] bool isWithinPixelLimit(qint64 width, qint64 height);

// The buffer with the covered pixels inside `box` lifted out: each byte
// scaled by 1 − coverage, rounded. The sizes must match (width × height
// coverage bytes, four pixel bytes each).
[[nodiscard]] std::vector<std::uint8_t> cutPixels(std::span<const std::uint8_t> pixels,
                                                  std::span<const std::uint8_t> coverage, int width,
                                                  const ImageEditorPixelMoveCoverageBounds& box);

// The buffer with the covered pixels lifted out (cutPixels) and composited,
// weighted by their coverage, at (dx, dy) pixels; a fractional offset
// resamples bilinearly. The offset is clamped to the buffer's size. Nothing
// for a buffer or coverage of the wrong length or a non-finite offset.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> movedPixels(std::span<const std::uint8_t> pixels,
                                                                   std::span<const std::uint8_t> coverage, int width,
                                                                   int height, double dx, double dy);

// The frame and bitmap a layer needs so that `rect` (canvas units) fits
// into it at the layer's own density; `origin` is where the old image's top
// left corner goes in the new bitmap, in pixels.
struct Expansion {
    QRectF frame;
    QSize pixelSize;
    QPoint origin;
};
// Nothing for unusable geometry or a bitmap beyond the pixel limit.
[[nodiscard]] std::optional<Expansion> expansion(const ImageEditorLayer& layer, const QRectF& rect);

// The starting layer grown so the selected region, moved by `delta`, stays
// inside it (with a feather the whole frame can move). The layer itself
// when it already covers it; nothing when it cannot grow, such as past the
// pixel limit.
[[nodiscard]] std::optional<ImageEditorLayer> layerExpandedForMove(const ImageEditorLayer& layer,
                                                                   const ImageEditorSelection& selection, QSizeF delta,
                                                                   QSizeF canvasSize, double feather);

// The layer grown to cover the selection's bounds (joined with a second
// selection's), each widened by three feathers, clipped to the canvas; or,
// with a destination rectangle, joined with that rectangle and not clipped.
// Nothing for a selection without bounds, an unusable destination, or a
// layer that cannot grow.
[[nodiscard]] std::optional<ImageEditorLayer>
layerExpandedForTransform(const ImageEditorLayer& layer, const ImageEditorSelection& selection,
                          const std::optional<ImageEditorSelection>& second, const std::optional<QRectF>& destination,
                          QSizeF canvasSize, double feather);

} // namespace ImageEditorPixelSelectionMovePixels

} // namespace nilt
