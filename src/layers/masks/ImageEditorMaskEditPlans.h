#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorSelection.h"
#include "document/ImageEditorShapeContent.h"
#include "platform/PlatformImage.h"

#include <QUuid>

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The pure computations behind the layer-mask and vector-mask operations:
// each reads the current document and returns indices or a plan of
// (layer index, new mask) pairs in document order, and writes nothing. The
// availability tests ask whether a plan is empty; the operations write the
// plan they get, so a menu item offers exactly what its operation does.
// Routines taking optional ids fall back to the default target layers.
namespace ImageEditorMaskEditPlans {

using LayerIDs = std::optional<std::set<QUuid>>;
using RasterMaskPlan = std::vector<std::pair<qsizetype, PlatformImage>>;
using VectorMaskPlan = std::vector<std::pair<qsizetype, ImageEditorShapeContent>>;

enum class SelectionCombination { reveal, hide, intersect };

template <typename Plan>
struct CopyPlan {
    qsizetype sourceIndex = 0;
    std::optional<Plan> entries; // nothing when the copy fails as a whole
};

// The ids' layers that are not locked and have no raster mask.
[[nodiscard]] std::vector<qsizetype> unmaskedLayerIndices(const ImageEditorViewModel& viewModel,
                                                          const std::set<QUuid>& ids);
// A new mask from the selection for every unlocked target without one
// (inverted when hiding). Empty when nothing of the canvas is selected.
[[nodiscard]] RasterMaskPlan layerMasksFromSelection(const ImageEditorViewModel& viewModel,
                                                     const ImageEditorSelection& selection, bool hide,
                                                     const LayerIDs& ids = std::nullopt);
// Whether layerMasksFromSelection would find a target, without drawing a
// mask: a menu asks this each time it opens.
[[nodiscard]] bool hasLayerMaskFromSelectionTarget(const ImageEditorViewModel& viewModel,
                                                   const ImageEditorSelection& selection);
// Every unlocked target's mask combined byte by byte with the selection:
// max(m, s), min(m, 255 − s) or min(m, s). Unchanged masks stay listed.
[[nodiscard]] RasterMaskPlan layerMasksCombinedWithSelection(const ImageEditorViewModel& viewModel,
                                                             const ImageEditorSelection& selection,
                                                             SelectionCombination combination,
                                                             const LayerIDs& ids = std::nullopt);
// The source's raster mask stretched over each copy target's extent at the
// source's sampling scale; targets that already match are left out.
// Nothing when the source is missing or unmasked.
[[nodiscard]] std::optional<CopyPlan<RasterMaskPlan>>
layerMaskCopyPlan(const ImageEditorViewModel& viewModel, const QUuid& sourceID, const LayerIDs& ids = std::nullopt);
// Targets whose raster (or, with `vector`, drawable or disabled vector)
// mask can be applied to their pixels.
[[nodiscard]] std::vector<qsizetype> maskApplyTargetIndices(const ImageEditorViewModel& viewModel, bool vector,
                                                            const LayerIDs& ids = std::nullopt);
// A selection holding the stored mask pixels placed on the canvas; nothing
// for a mask that is 0 everywhere.
[[nodiscard]] std::optional<ImageEditorSelection>
selectionFromLayerMask(const ImageEditorViewModel& viewModel, const PlatformImage& mask, const ImageEditorLayer& layer);
// The source's vector mask scaled onto each copy target's content size.
[[nodiscard]] std::optional<CopyPlan<VectorMaskPlan>>
vectorMaskCopyPlan(const ImageEditorViewModel& viewModel, const QUuid& sourceID, const LayerIDs& ids = std::nullopt);
[[nodiscard]] RasterMaskPlan vectorMaskRasterizePlan(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids);
// Unlocked targets with a vector mask.
[[nodiscard]] std::vector<qsizetype> vectorMaskTargetIndices(const ImageEditorViewModel& viewModel,
                                                             const LayerIDs& ids = std::nullopt);

} // namespace ImageEditorMaskEditPlans

} // namespace nilt
