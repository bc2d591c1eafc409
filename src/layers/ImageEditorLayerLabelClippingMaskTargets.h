#pragma once

#include "document/ImageEditorLayerLabelColor.h"

#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// What the label-colour, clipping-mask and layer-mask commands would act on.
// Index lists are ascending indices into the document's layers. The lock test
// throughout is the full lock of a layer or an enclosing group; pixel and
// position locks do not stop these commands.

enum class ImageEditorLayerClippingMaskContextAction { create, release };

[[nodiscard]] std::optional<ImageEditorLayerLabelColor> activeLayerLabelColor(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<ImageEditorLayerLabelColor> layerLabelColor(const ImageEditorViewModel& viewModel,
                                                                        const QUuid& layerID);
// Whether some context layer of a row has a label other than `color` (no
// label differs from every colour, any label from none).
[[nodiscard]] bool contextLabelColorWouldChange(const ImageEditorViewModel& viewModel, const QUuid& layerID,
                                                std::optional<ImageEditorLayerLabelColor> color);

// The active layer is no group, is not locked, and either clips already (the
// toggle releases it) or has a clipping base below it.
[[nodiscard]] bool canToggleClippingMask(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::vector<qsizetype> clippingMaskCreationIndices(const ImageEditorViewModel& viewModel,
                                                                 const std::set<QUuid>& ids);
[[nodiscard]] std::vector<qsizetype> clippingMaskReleaseIndices(const ImageEditorViewModel& viewModel,
                                                                const std::set<QUuid>& ids);
[[nodiscard]] bool canCreateClippingMasksForSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canReleaseClippingMasksOfSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<ImageEditorLayerClippingMaskContextAction>
clippingMaskContextAction(const ImageEditorViewModel& viewModel, const QUuid& layerID);

// The mask targets are the selected layers, or the active layer alone when
// none is selected.
[[nodiscard]] bool selectedLayersHaveMask(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::vector<qsizetype> layerMaskAdditionIndices(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::vector<qsizetype> layerMaskDeletionIndices(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canAddLayerMasks(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canDeleteLayerMasks(const ImageEditorViewModel& viewModel);

} // namespace nilt
