#pragma once

#include <QtGlobal>
#include <QUuid>

#include <map>
#include <set>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The layers a row button acts on: the whole selection when asked to, the
// clicked layer is part of it and more than one layer is selected; else the
// clicked layer alone (nothing when no layer has the id).
[[nodiscard]] std::vector<qsizetype> rowToggleTargetIndices(const ImageEditorViewModel& viewModel, const QUuid& layerID,
                                                            bool appliesToSelection);

// The eye button of a row.
void toggleLayerVisibility(ImageEditorViewModel& viewModel, const QUuid& layerID, bool appliesToSelection);
[[nodiscard]] bool canShowSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canHideSelectedLayers(const ImageEditorViewModel& viewModel);
void setSelectedLayersVisible(ImageEditorViewModel& viewModel, bool visible);
inline void showSelectedLayers(ImageEditorViewModel& viewModel) { setSelectedLayersVisible(viewModel, true); }
inline void hideSelectedLayers(ImageEditorViewModel& viewModel) { setSelectedLayersVisible(viewModel, false); }
void showAllLayers(ImageEditorViewModel& viewModel);

// Isolation shows a set of layers with what they need to be seen (their
// groups, the bases they clip to) and hides the rest.
using LayerVisibilitySnapshot = std::map<QUuid, bool>;
[[nodiscard]] std::set<QUuid> isolationRequiredLayerIDs(const ImageEditorViewModel& viewModel,
                                                        const std::set<QUuid>& ids);
[[nodiscard]] std::set<QUuid> isolationKeptLayerIDs(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids);
[[nodiscard]] bool canIsolateSelectedLayers(const ImageEditorViewModel& viewModel);
// Whether isolating `ids` would show or hide at least one layer.
[[nodiscard]] bool canIsolateLayers(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids);
void isolateSelectedLayers(ImageEditorViewModel& viewModel);

// The Option-click on an eye: isolates the layer, remembering every layer's
// visibility from before; the same click again brings that back.
bool toggleLayerIsolation(ImageEditorViewModel& viewModel, const QUuid& layerID);
bool isolateLayer(ImageEditorViewModel& viewModel, const QUuid& layerID, const LayerVisibilitySnapshot& snapshot);
bool restoreLayerVisibility(ImageEditorViewModel& viewModel);
[[nodiscard]] LayerVisibilitySnapshot captureLayerVisibilitySnapshot(const ImageEditorViewModel& viewModel);
// A snapshot exists and names exactly the current layers.
[[nodiscard]] bool isLayerIsolationRestorable(const ImageEditorViewModel& viewModel);
void clearLayerIsolation(ImageEditorViewModel& viewModel);

} // namespace nilt
