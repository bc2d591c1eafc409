#pragma once

#include "document/ImageEditorSelection.h"
#include "document/ImageEditorSelectionMask.h"
#include "document/selection/ImageEditorSelectionMaskBounds.h"

#include <QPoint>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <vector>

namespace nilt {

// The selection as a mask at the canvas pixel size (each side rounded half
// away from zero, at least 1): a raster mask redrawn at that size (inverted
// first when the selection is), otherwise the outline filled anti-aliased.
// Nothing when the canvas size is unusable.
std::optional<ImageEditorSelectionMask> rasterizedMask(const ImageEditorSelection& selection, QSizeF canvasSize);

// The byte `rasterizedMask(selection, canvasSize)` holds at `pixel`, read
// without making the mask where the selection is an outline or a mask of
// the canvas's pixels (an outline over a 4096² canvas was drawn into 64 MB
// and read out into 16 MB for one byte); nothing where that gives nothing
// or the pixel lies outside it.
std::optional<std::uint8_t> rasterizedMaskAlphaAt(const ImageEditorSelection& selection, QSizeF canvasSize,
                                                  QPoint pixel);

// The bounding rectangle of the selected area in canvas units, clipped to the
// canvas; nothing when the canvas size is not positive or nothing of the
// canvas is selected.
std::optional<QRectF> boundsInCanvas(const ImageEditorSelection& selection, QSizeF canvasSize);

// How many pixels of outlines rasterizedMask and rasterizedMaskAlphaAt have
// rasterised so far, on any thread, for counting what a question costs.
[[nodiscard]] std::int64_t outlinePixelsRasterized();

// The rectangle of a mask's non-zero bytes, scaled to canvas units.
std::optional<QRectF> canvasBounds(const ImageEditorSelectionMask& mask, QSizeF canvasSize);

// The raster selection of a grown mask (width × height bytes, rows top
// first) whose selected bytes lie in `box`, its bounds that box in canvas
// units.
ImageEditorSelection rasterSelectionInBox(qint64 width, qint64 height, std::vector<std::uint8_t> alpha,
                                          const ImageEditorSelectionMaskBounds::PixelBounds& box, QSizeF canvasSize);

} // namespace nilt
