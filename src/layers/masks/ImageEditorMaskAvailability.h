#pragma once

#include "document/ImageEditorSelection.h"

#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Loading the target layers' masks as one selection, and the tests that
// enable the Layer menu's mask items: each builds the plan its operation
// writes and asks whether it is empty.
namespace ImageEditorMaskAvailability {

// One raster selection per target mask that reveals something, in
// document order; enabled and locked masks alike.
[[nodiscard]] std::vector<ImageEditorSelection> selectionsFromTargetLayerMasks(const ImageEditorViewModel& viewModel);
// The same for closed path vector masks of at least three anchors.
[[nodiscard]] std::vector<ImageEditorSelection> selectionsFromTargetVectorMasks(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<ImageEditorSelection>
unionOfSelections(const ImageEditorViewModel& viewModel, const std::vector<ImageEditorSelection>& selections);
// The union combined by the editor's selection mode; true when it changed.
bool loadSelectedLayerMasksAsSelection(ImageEditorViewModel& viewModel);
bool loadSelectedVectorMasksAsSelection(ImageEditorViewModel& viewModel);

[[nodiscard]] bool canAddLayerMasksFromSelection(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canAddVectorMasksFromSelection(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canToggleLayerMasksLinked(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canInvertLayerMasks(const ImageEditorViewModel& viewModel);
// One test for reveal, hide and intersect: the reveal plan.
[[nodiscard]] bool canChangeLayerMasksBySelection(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canLoadSelectedLayerMasksAsSelection(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canEditVectorMasks(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canLoadSelectedVectorMasksAsSelection(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canCopyVectorMaskToSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canApplyVectorMasks(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canRasterizeVectorMasks(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canRasterizeVectorMasksOfLayers(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids);

} // namespace ImageEditorMaskAvailability

} // namespace nilt
