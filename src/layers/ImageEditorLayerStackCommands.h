#pragma once

#include "document/ImageEditorLayer.h"
#include "platform/PlatformImage.h"

#include <QSizeF>
#include <QUuid>

#include <optional>

namespace nilt {

class ImageEditorEdit;
class ImageEditorViewModel;

// Where a new layer goes: into `parentGroupID` (none for the root level) at
// `index` of the bottom-first list. Inserting at a group's own index makes
// the layer the group's topmost member.
struct NewLayerInsertionContext {
    std::optional<QUuid> parentGroupID;
    qsizetype index = 0;

    friend bool operator==(const NewLayerInsertionContext&, const NewLayerInsertionContext&) = default;
};

// Directly above the active layer in its parent; inside an active group as
// its topmost member; at the top of the root level without an active layer.
[[nodiscard]] NewLayerInsertionContext newLayerInsertionContext(const ImageEditorViewModel& viewModel);
// Opens the group that receives a new layer, so its row shows; the document
// is written even when the group was open already.
void expandInsertionParentGroup(ImageEditorViewModel& viewModel, const NewLayerInsertionContext& context);
// The document's clipping masks left without a base stop clipping. Each
// release is written before the next layer is looked at, so a released layer
// can become the base of the one above it.
void releaseOrphanedClippingMasks(ImageEditorViewModel& viewModel);

// Puts a new layer (or group) where the insertion context says into the
// edit's document, opens the group it joins and selects it alone; mask
// editing ends. The caller commits the edit.
void insertNewLayer(ImageEditorEdit& edit, ImageEditorViewModel& viewModel, ImageEditorLayer layer);
// Whether a new layer where the insertion context says stays within the
// nesting limit; when not, the status says so.
[[nodiscard]] bool newLayerFitsNestingLimit(ImageEditorViewModel& viewModel);
// Whether a canvas-sized bitmap may be made for a new layer: the stored size
// can come from automation or a crafted file.
[[nodiscard]] bool canvasFitsImageLimits(QSizeF canvasSize);
// Both of the above for a new canvas-sized layer; a canvas past the limits
// sets the status "operationFailed".
[[nodiscard]] bool newCanvasLayerFits(ImageEditorViewModel& viewModel);

// An empty pixel layer of the canvas size where the insertion context says,
// selected alone, as one undo step. A canvas beyond the image limits is
// refused with "operationFailed" before anything is allocated.
void newLayer(ImageEditorViewModel& viewModel);

// The background layer is recognised, not flagged: see isBackgroundLayer.
[[nodiscard]] bool hasBackgroundLayer(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool isActiveLayerBackground(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMakeBackgroundFromLayer(const ImageEditorViewModel& viewModel);
// Renames and unlocks the background in place.
void layerFromBackground(ImageEditorViewModel& viewModel);
// Bakes the active layer over the background colour into a new background at
// the bottom of the root level; the layer keeps its id.
void backgroundFromLayer(ImageEditorViewModel& viewModel);
// The canvas-sized opaque image of the layer composited over the background
// colour with its blend mode, opacity and blend-if underlying range.
[[nodiscard]] std::optional<PlatformImage> flattenedBackgroundImage(const ImageEditorViewModel& viewModel,
                                                                    const ImageEditorLayer& layer);

} // namespace nilt
