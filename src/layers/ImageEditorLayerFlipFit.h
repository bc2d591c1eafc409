#pragma once

#include "document/ImageEditorLayer.h"

#include <QRectF>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>

namespace nilt {

class ImageEditorViewModel;

// One-shot transforms of the selected layers as a whole: mirror them inside
// their bounds, fit or fill the canvas or the selection with them, turn them
// by quarter and half turns. Each is one undo step with its own history
// entry and status, or changes nothing at all; every new layer is built
// before the document or the histories are touched.

// The layers mirrored as a whole inside `bounds`: each image, linked raster
// and vector mask and cutout mirrored, each frame moved to its mirror place,
// so the arrangement of several layers mirrors too. Nothing when an image
// cannot be mirrored.
[[nodiscard]] std::optional<std::map<QUuid, ImageEditorLayer>>
flipLayers(bool horizontal, const std::map<QUuid, ImageEditorLayer>& layers, const QRectF& bounds);

// The flip core: "layerLocked" without transformable targets and bounds,
// "layerTransformOutOfMemory" when an image cannot be mirrored.
bool flipSelectedLayers(ImageEditorViewModel& viewModel, bool horizontal, const QString& historyTitle,
                        const QString& statusText);
bool flipSelectedLayersHorizontally(ImageEditorViewModel& viewModel);
bool flipSelectedLayersVertically(ImageEditorViewModel& viewModel);

// The fit and fill core into `target` (canvas points): "layerLocked" without
// transformable targets, "layerFitTooLarge" for a result beyond the image
// limits, "layerTransformOutOfMemory" when the layers cannot be redrawn;
// silent when nothing would move.
bool fitSelectedLayers(ImageEditorViewModel& viewModel, bool fill, const QString& historyTitle,
                       const QString& statusText, const QRectF& target);
bool fitSelectedLayersToCanvas(ImageEditorViewModel& viewModel);
bool fillCanvasWithSelectedLayers(ImageEditorViewModel& viewModel);
// Without a selection rectangle: "noSelection".
bool fitSelectedLayersToSelection(ImageEditorViewModel& viewModel);
bool fillSelectionWithSelectedLayers(ImageEditorViewModel& viewModel);

// The bounds of the document's selection clipped to the canvas, when more
// than 0.1 wide and high.
[[nodiscard]] std::optional<QRectF> selectionFitRect(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canFitSelectedLayersToSelection(const ImageEditorViewModel& viewModel);

// A quarter turn counter-clockwise on screen, clockwise, and a half turn.
bool rotateSelectedLayersLeft90(ImageEditorViewModel& viewModel);
bool rotateSelectedLayersRight90(ImageEditorViewModel& viewModel);
bool rotateSelectedLayers180(ImageEditorViewModel& viewModel);

} // namespace nilt
