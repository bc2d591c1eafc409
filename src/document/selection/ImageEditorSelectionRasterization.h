#pragma once

#include "document/ImageEditorSelection.h"
#include "document/ImageEditorSelectionMask.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace nilt {

// The selection as a mask at the canvas pixel size (each side rounded half
// away from zero, at least 1): a raster mask redrawn at that size (inverted
// first when the selection is), otherwise the outline filled anti-aliased.
// Nothing when the canvas size is unusable.
std::optional<ImageEditorSelectionMask> rasterizedMask(const ImageEditorSelection& selection, QSizeF canvasSize);

// The bounding rectangle of the selected area in canvas units, clipped to the
// canvas; nothing when the canvas size is not positive or nothing of the
// canvas is selected.
std::optional<QRectF> boundsInCanvas(const ImageEditorSelection& selection, QSizeF canvasSize);

// The rectangle of a mask's non-zero bytes, scaled to canvas units.
std::optional<QRectF> canvasBounds(const ImageEditorSelectionMask& mask, QSizeF canvasSize);

} // namespace nilt
