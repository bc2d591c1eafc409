#pragma once

#include "document/ImageEditorLayer.h"

#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <map>
#include <optional>
#include <set>

namespace nilt {

class ImageEditorViewModel;

// What a layer shows, as opposed to the whole of its image: the box of its
// visible pixels on the canvas, and the trim that crops a pixel layer to it
// while its pixels stay where they are.

// A rectangle of the image (points, y from the top row) placed on the
// canvas through the layer's frame; each side at least 1.
[[nodiscard]] QRectF canvasRectOfImageRect(const QRectF& rect, QSizeF imageSize, const QRectF& frame);

// The canvas box of the visible pixels of the layer at `index` (valid); a
// text layer's frame as it is. Nothing for a layer without a visible pixel.
// Found once per document change: the scan reads every pixel.
[[nodiscard]] std::optional<QRectF> transformContentFrame(ImageEditorViewModel& viewModel, qsizetype index);

// A visible pixel layer, neither pixel- nor position-locked in its
// hierarchy, while no layer mask is being edited.
[[nodiscard]] bool isTrimCandidate(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer);
[[nodiscard]] bool canTrimSelectedLayer(const ImageEditorViewModel& viewModel);

// The layer cropped to `rect` of its image: image, raster mask and cutout
// cropped, vector mask moved, frame shrunk onto the kept pixels. Nothing
// when a crop cannot be made.
[[nodiscard]] std::optional<ImageEditorLayer> trimmedLayer(const ImageEditorLayer& layer, const QRectF& rect);

// The rectangle each of the layers is trimmed to, leaving out layers with
// nothing to trim. Nothing when a layer is missing, cannot be trimmed or
// shows no pixel, or when no layer has anything to trim.
[[nodiscard]] std::optional<std::map<QUuid, QRectF>> trimTransparentPixelsPlan(const ImageEditorViewModel& viewModel,
                                                                               const std::set<QUuid>& ids);
// Trims the selected layers (the active one when none is selected) as one
// undo step; silent when there is no plan.
bool trimTransparentPixelsOfSelectedLayers(ImageEditorViewModel& viewModel);
// The active layer alone, telling why when it cannot: "layerLocked",
// "layerTrimEmpty", "layerTrimNoTransparentPixels", "operationFailed".
void trimActiveLayerTransparentPixels(ImageEditorViewModel& viewModel);

} // namespace nilt
