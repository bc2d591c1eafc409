#pragma once

#include "document/ImageEditorSelectionMode.h"
#include "layers/masks/ImageEditorMaskEditPlans.h"

#include <QUuid>

namespace nilt {

class ImageEditorViewModel;

// The raster layer-mask operations on the target layers (the selection,
// else the active layer), each one undo step with its history entry, and
// the single-layer toggles of a mask thumbnail. A refusal only sets the
// status. Adding and deleting plain masks and applying them live with the
// layer commands.
namespace ImageEditorLayerMaskOperations {

// A mask hiding everything on every unlocked target without one.
void addHideAllLayerMasks(ImageEditorViewModel& viewModel);
// A new mask showing (or hiding) the selection on every unlocked target
// without one.
void addLayerMasksFromSelection(ImageEditorViewModel& viewModel);
void addLayerMasksHidingSelection(ImageEditorViewModel& viewModel);
// The layer's stored mask pixels as the selection, combined by `mode`;
// true when the selection changed.
bool loadLayerMaskAsSelection(ImageEditorViewModel& viewModel, const QUuid& layerID, ImageEditorSelectionMode mode);
// Links (or unlinks) the raster and vector masks of the targets: all off
// when any is on.
void toggleLayerMasksLinked(ImageEditorViewModel& viewModel);
// 255 − alpha on every target's mask. Every inversion is made before the
// undo step, so a mask that cannot be inverted is neither recorded nor
// reported as inverted.
void invertLayerMasks(ImageEditorViewModel& viewModel);
// The active layer's mask and its settings onto the other selected layers.
[[nodiscard]] bool canCopyLayerMaskToSelectedLayers(const ImageEditorViewModel& viewModel);
void copyLayerMaskToSelectedLayers(ImageEditorViewModel& viewModel);
// The selection combined into the targets' existing masks.
void changeLayerMasksBySelection(ImageEditorViewModel& viewModel,
                                 ImageEditorMaskEditPlans::SelectionCombination combination);

// One layer's flag, refused for a missing or locked layer or one without
// the mask the flag belongs to. True when flipped.
bool toggleLayerMaskEnabled(ImageEditorViewModel& viewModel, const QUuid& layerID);
bool toggleLayerMaskLinked(ImageEditorViewModel& viewModel, const QUuid& layerID);
bool toggleVectorMaskEnabled(ImageEditorViewModel& viewModel, const QUuid& layerID);

} // namespace ImageEditorLayerMaskOperations

} // namespace nilt
