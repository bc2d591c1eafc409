#pragma once

#include "document/ImageEditorLayerLabelColor.h"

#include <QUuid>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDocument;

// What the label-colour, clipping-mask and layer-mask commands would act on.
// Index lists are ascending indices into the document's layers. The lock
// test is the full lock of the layer or an enclosing group; pixel and
// position locks do not block these commands.

// The selection set, or the active layer alone when the set is empty.
[[nodiscard]] std::set<QUuid> selectedOrActiveLayerIDs(const ImageEditorDocument& document);

enum class ImageEditorClippingMaskSelectionState { off, on, mixed };
enum class ImageEditorLayerClippingMaskContextAction { create, release };

// --- label colour ---------------------------------------------------------------
[[nodiscard]] std::optional<ImageEditorLayerLabelColor> activeLayerLabelColor(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool activeLayerHasLabelColor(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<ImageEditorLayerLabelColor> layerLabelColor(const ImageEditorViewModel& viewModel,
                                                                        const QUuid& id);
// The check mark of a colour in a row's menu: every context layer carries
// it (nothing checks only the nil colour).
[[nodiscard]] bool contextLabelColorIsApplied(const ImageEditorViewModel& viewModel, const QUuid& id,
                                              std::optional<ImageEditorLayerLabelColor> color);
// The enablement of a colour in a row's menu: some context layer differs.
[[nodiscard]] bool contextLabelColorWouldChange(const ImageEditorViewModel& viewModel, const QUuid& id,
                                                std::optional<ImageEditorLayerLabelColor> color);

// --- clipping masks -------------------------------------------------------------
[[nodiscard]] bool isActiveLayerClippingMask(const ImageEditorViewModel& viewModel);
// Over the selected layers other than groups.
[[nodiscard]] ImageEditorClippingMaskSelectionState clippingMaskSelectionState(const ImageEditorViewModel& viewModel);
// The active layer can be released, or clipped to a base below it.
[[nodiscard]] bool canToggleClippingMask(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::vector<qsizetype> clippingMaskCreationIndices(const ImageEditorViewModel& viewModel,
                                                                 const std::set<QUuid>& ids);
[[nodiscard]] std::vector<qsizetype> clippingMaskReleaseIndices(const ImageEditorViewModel& viewModel,
                                                                const std::set<QUuid>& ids);
using ImageEditorLayerIndexQuery =
    std::function<std::vector<qsizetype>(const ImageEditorViewModel&, const std::set<QUuid>&)>;
[[nodiscard]] bool hasClippingTargets(const ImageEditorViewModel& viewModel, const ImageEditorLayerIndexQuery& query);
[[nodiscard]] bool canCreateClippingMasksForSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canReleaseClippingMasksOfSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canChangeClippingMasks(const ImageEditorViewModel& viewModel);
// Create when a context layer can be clipped, else release when one can be
// released, else nothing.
[[nodiscard]] std::optional<ImageEditorLayerClippingMaskContextAction>
clippingMaskContextAction(const ImageEditorViewModel& viewModel, const QUuid& id);

// --- layer masks: the selection, or the active layer when none -----------------
[[nodiscard]] bool selectedLayersHaveMask(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::vector<qsizetype> layerMaskAdditionIndices(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::vector<qsizetype> layerMaskDeletionIndices(const ImageEditorViewModel& viewModel);
// Why layerMaskAdditionIndices is empty, as the key of the status text that
// tells the user: no layer, every target masked already, or the lock.
[[nodiscard]] const char* layerMaskAdditionRefusalKey(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canAddLayerMasks(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canDeleteLayerMasks(const ImageEditorViewModel& viewModel);

} // namespace nilt
