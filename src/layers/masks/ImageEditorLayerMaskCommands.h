#pragma once

#include "document/ImageEditorLayer.h"

#include <QSizeF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Raster layer masks of the selected layers (or of the active layer when
// none is selected) and the switch of the edit target to the mask. Layers
// locked in their hierarchy are left out.

// A white (revealing) mask on every target without one, as one undo step.
// "layerLocked" when no target is left.
void addLayerMasks(ImageEditorViewModel& viewModel);
// Removes the masks, leaving the mask settings clean for a later one; silent
// when no target has a mask.
void deleteLayerMasks(ImageEditorViewModel& viewModel);
// Paint, fills and filters write into the active layer's mask from now on,
// when some selected layer has one.
void editLayerMask(ImageEditorViewModel& viewModel);

// Flips `isMaskEnabled` of the masked targets: all off when any is on,
// otherwise all on.
void toggleLayerMasksEnabled(ImageEditorViewModel& viewModel);
[[nodiscard]] bool canToggleLayerMasksEnabled(const ImageEditorViewModel& viewModel);
// Bakes each enabled mask into its layer's pixels and removes it; a
// disabled mask is removed without touching the pixels. Groups, adjustment,
// filter and smart-object layers and pixel-locked layers are left out.
void applyLayerMasks(ImageEditorViewModel& viewModel);
[[nodiscard]] bool canApplyLayerMasks(const ImageEditorViewModel& viewModel);
// The layer with its raster mask applied and removed; nothing when the
// pixels cannot be made.
[[nodiscard]] std::optional<ImageEditorLayer> layerWithMaskApplied(const ImageEditorLayer& layer);

// The size a mask must have: the canvas for a group, else the layer's image.
[[nodiscard]] QSizeF layerContentSize(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer);

// The white, stroke-less closed path a vector mask is drawn with; the
// caller gives it its anchors.
[[nodiscard]] ImageEditorShapeContent vectorMaskPathContent();

} // namespace nilt
