#pragma once

#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Which layers a layer-mask or vector-mask action would touch. The target
// layers are the ids given; else the document's multi-selection when not
// empty; else the active layer alone; else none. Lists are ascending
// indices into the document's layers. A layer locked in its hierarchy (the
// full lock on it or an enclosing group) is left out; pixel, position and
// transparency locks alone do not exclude it.
namespace ImageEditorMaskTargets {

using LayerIDs = std::optional<std::set<QUuid>>;

[[nodiscard]] std::set<QUuid> targetLayerIDs(const ImageEditorViewModel& viewModel);
// Targets with a raster mask (enable and disable).
[[nodiscard]] std::vector<qsizetype> layerMaskTargetIndices(const ImageEditorViewModel& viewModel,
                                                            const LayerIDs& ids = std::nullopt);
// Targets with a raster or a vector mask (link and unlink).
[[nodiscard]] std::vector<qsizetype> maskLinkTargetIndices(const ImageEditorViewModel& viewModel,
                                                           const LayerIDs& ids = std::nullopt);
// Targets whose raster mask can be read back inverted.
[[nodiscard]] std::vector<qsizetype> layerMaskInvertTargetIndices(const ImageEditorViewModel& viewModel,
                                                                  const LayerIDs& ids = std::nullopt);
// The unlocked layers among the ids (the multi-selection by default) other
// than the source: a layer is never its own copy target.
[[nodiscard]] std::vector<qsizetype> maskCopyTargetIndices(const ImageEditorViewModel& viewModel, const QUuid& sourceID,
                                                           const LayerIDs& ids = std::nullopt);
// Whether one of the indices is the active layer; false without one.
[[nodiscard]] bool includesActiveLayer(const ImageEditorViewModel& viewModel, const std::vector<qsizetype>& indices);

} // namespace ImageEditorMaskTargets

} // namespace nilt
