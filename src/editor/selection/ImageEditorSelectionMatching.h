#pragma once

#include "document/ImageEditorSelection.h"

#include <QSizeF>

#include <optional>

namespace nilt {

// The selection of the whole canvas: its rectangle as a four-point polygon.
[[nodiscard]] ImageEditorSelection fullCanvasSelection(QSizeF canvasSize);

// Whether two selections select the same pixels of a canvas: both absent,
// or equal as values, or rasterised at the canvas size to equal masks (so a
// raster selection matches a shape that covers exactly its pixels).
[[nodiscard]] bool selectionsMatch(const std::optional<ImageEditorSelection>& a,
                                   const std::optional<ImageEditorSelection>& b, QSizeF canvasSize);

} // namespace nilt
