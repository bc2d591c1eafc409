#pragma once

#include "document/ImageEditorDocumentLayers.h"

#include <QRectF>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorGroupMaskMapping;

// The layers of the current document that have a target frame, finished for
// those frames: raster content follows its frame by itself; a group's linked
// masks are mapped from `fromBounds` to `toBounds`, an unlinked mask stays
// where it is on the canvas, and a post-filter cutout mask is resized in
// proportion. Computed from `sourceLayers` (the layers before the transform
// began), so a long drag never resamples an already resampled mask. All or
// nothing: nothing when any layer fails. With `deferred`, a group's linked
// masks are left as they are and the group's mapping appended there, for a
// drag whose picture shows them and which maps them once, as it ends.
[[nodiscard]] std::optional<std::map<QUuid, ImageEditorLayer>>
layersWithFrames(const ImageEditorViewModel& viewModel, const std::map<QUuid, QRectF>& targetFrames,
                 const ImageEditorDocumentLayers& sourceLayers, const QRectF& fromBounds, const QRectF& toBounds,
                 std::vector<ImageEditorGroupMaskMapping>* deferred = nullptr);
// The same for the layers `layers`, in place of the current document's:
// for work on another thread, which is handed copies.
[[nodiscard]] std::optional<std::map<QUuid, ImageEditorLayer>>
layersWithFrames(const ImageEditorDocumentLayers& layers, const std::map<QUuid, QRectF>& targetFrames,
                 const ImageEditorDocumentLayers& sourceLayers, const QRectF& fromBounds, const QRectF& toBounds,
                 std::vector<ImageEditorGroupMaskMapping>* deferred = nullptr);

// Scales the selected layers by `factor` about the centre of their bounds as
// one undo step ("layerScale"); each side stays at least 1 point. Nothing
// for a factor that changes no frame; "layerLocked" when the layers cannot
// be transformed; before anything is drawn, "layerFitTooLarge" for a factor
// that would make a side or a pixel count beyond the image limits and
// "operationFailed" for one that is not finite and positive;
// "layerTransformOutOfMemory" when the layers cannot be redrawn.
bool scaleSelectedLayers(ImageEditorViewModel& viewModel, double factor);

} // namespace nilt
