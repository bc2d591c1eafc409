#pragma once

#include "document/ImageEditorLayer.h"
#include "layers/ImageEditorLayerMergeCommands.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Merge down (or merge group, when the active layer is a group) and the two
// stamps, which add the composite of the visible or of the selected layers
// as a new layer and keep their sources.

void mergeDown(ImageEditorViewModel& viewModel);
void stampVisibleLayers(ImageEditorViewModel& viewModel);
void stampSelectedLayers(ImageEditorViewModel& viewModel);

// The merged layer of the lower layer L (at `lower`) and the upper layer U
// (at `upper`): L's copy holding both drawn as the canvas draws them, reset
// to a plain full-canvas pixel layer that keeps L's vector mask, blend-if,
// locks other than the full lock, label and group. Nothing for an index out
// of range or a canvas without pixels; each for its kind of U.
[[nodiscard]] std::optional<ImageEditorLayer> mergedAdjustmentLayer(const ImageEditorViewModel& viewModel,
                                                                    qsizetype lower, qsizetype upper);
[[nodiscard]] std::optional<ImageEditorLayer> mergedFilterLayer(const ImageEditorViewModel& viewModel, qsizetype lower,
                                                                qsizetype upper);
[[nodiscard]] std::optional<ImageEditorLayer> mergedLayerPair(const ImageEditorViewModel& viewModel, qsizetype lower,
                                                              qsizetype upper);

// The merge entry of a layer row's context menu: merge selected when the
// clicked row belongs to a selection of several layers, else merge down or
// merge group of the clicked layer.
[[nodiscard]] std::optional<ImageEditorLayerContextMergeAction>
contextMergeAction(const ImageEditorViewModel& viewModel, const QUuid& layerID);
[[nodiscard]] QString contextMergeActionTitleKey(const ImageEditorViewModel& viewModel, const QUuid& layerID);
bool performContextMerge(ImageEditorViewModel& viewModel, const QUuid& layerID);

} // namespace nilt
