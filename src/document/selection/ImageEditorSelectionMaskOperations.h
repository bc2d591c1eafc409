#pragma once

#include "document/ImageEditorSelectionMask.h"

#include <QRect>
#include <QSizeF>
#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Reshaping one 8-bit selection mask. Every operation works on a copy and
// gives nothing for a malformed mask (a side not above 0, or a byte count
// other than width x height). The morphology and the box blur cost the same
// per pixel whatever the radius: a summed-area table and running sums.
namespace nilt::ImageEditorSelectionMaskOperations {

// Dilation (`expand`) or erosion with a square window of radius max(r, 1),
// clipped to the mask; outside the mask counts as unselected, so erosion
// clears every pixel within the radius of the mask edge. Any non-zero byte
// counts as selected; the result holds only 0 and 255.
std::optional<ImageEditorSelectionMask> morphologyFiltered(const ImageEditorSelectionMask& mask, qint64 radius,
                                                           bool expand);
std::optional<ImageEditorSelectionMask> dilated(const ImageEditorSelectionMask& mask, qint64 radius);
std::optional<ImageEditorSelectionMask> eroded(const ImageEditorSelectionMask& mask, qint64 radius);

// One box pass along rows (or columns): the window sum divided by 2r + 1,
// truncated, also at the ends, so edges fade as if zeros lay beyond. r <= 0
// copies. The bytes must already be well formed.
std::vector<std::uint8_t> boxBlurPass(std::span<const std::uint8_t> bytes, qint64 width, qint64 height, qint64 radius,
                                      bool alongRows);
// A row pass then a column pass with max(radius, 1).
std::optional<ImageEditorSelectionMask> boxBlurred(const ImageEditorSelectionMask& mask, qint64 radius);

// 255 between the erosion and the dilation of width r, else 0.
std::optional<ImageEditorSelectionMask> borderRing(const ImageEditorSelectionMask& mask, qint64 width);
// A closing then an opening with the radius clamped to 1...16.
std::optional<ImageEditorSelectionMask> smoothed(const ImageEditorSelectionMask& mask, qint64 radius);
// Zero bytes that no zero path from the mask border reaches become 255.
std::optional<ImageEditorSelectionMask> holesFilled(const ImageEditorSelectionMask& mask);
// Eight-connected islands of at most max(threshold, 1) pixels are cleared.
std::optional<ImageEditorSelectionMask> speckleRemoved(const ImageEditorSelectionMask& mask, qint64 threshold);

// The bytes moved by a canvas offset, converted to whole mask pixels; what
// leaves the mask is lost. Nothing for a malformed mask, a non-finite
// offset or a canvas side not above 0.
std::optional<std::vector<std::uint8_t>> translatedAlpha(std::span<const std::uint8_t> alpha, qint64 width,
                                                         qint64 height, double dx, double dy, double canvasWidth,
                                                         double canvasHeight);
std::optional<ImageEditorSelectionMask> translated(const ImageEditorSelectionMask& mask, double dx, double dy,
                                                   double canvasWidth, double canvasHeight);
// A mask of the old canvas on a canvas of another size, its content moved
// by the canvas offset (in whole mask pixels, one to one); what falls off
// the new canvas is lost, and the new area is empty. A malformed mask gives
// an empty one of the new size.
[[nodiscard]] ImageEditorSelectionMask placedOnCanvas(const ImageEditorSelectionMask& mask, QSizeF oldCanvas,
                                                      QSizeF newCanvas, double dx, double dy);

// Mirrored, or turned by quarter turns clockwise (y down), within the box of
// the non-zero bytes, which keeps its top-left corner; nothing without one.
std::optional<ImageEditorSelectionMask> flipped(const ImageEditorSelectionMask& mask, bool horizontal);
std::optional<ImageEditorSelectionMask> rotatedQuarterTurns(const ImageEditorSelectionMask& mask, qint64 quarterTurns);

struct ScaledMask {
    ImageEditorSelectionMask mask;
    // In mask pixels; the destination before clipping to the mask.
    QRect sourceBox;
    QRect destinationBox;
};
// The box scaled by the factor about its centre, nearest neighbour at pixel
// centres. Nothing for a factor that is not a finite number above 0, no
// box, or a destination wholly outside the mask.
std::optional<ScaledMask> scaledAboutCenter(const ImageEditorSelectionMask& mask, double factor);
// The mask of scaledAboutCenter; the input itself when the factor is not
// above 0.
std::optional<ImageEditorSelectionMask> scaled(const ImageEditorSelectionMask& mask, double factor);
// The box stretched over the whole mask, each axis on its own.
std::optional<ImageEditorSelectionMask> fittedToCanvas(const ImageEditorSelectionMask& mask);

} // namespace nilt::ImageEditorSelectionMaskOperations
