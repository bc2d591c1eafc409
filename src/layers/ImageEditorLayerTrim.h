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

// The trim that crops a pixel layer to the box of its visible pixels while
// they stay where they are on the canvas.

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
// "layerTrimEmpty", "layerTrimNoTransparentPixels", "layerTrimOutOfMemory".
void trimActiveLayerTransparentPixels(ImageEditorViewModel& viewModel);

} // namespace nilt
