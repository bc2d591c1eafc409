#pragma once

#include "document/ImageEditorLayerAttributeFilter.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <set>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorLayer;

// Commands that change which layers are selected and no layer itself. None
// records an undo step; each reports its result in the status line, and one
// that finds nothing to do leaves the status as it was.

// A Shift-click: the ids from the range anchor (else the active layer, else
// the target) to the target in `orderedIDs`, the order the caller shows.
// `extending` adds the range to the selection. The target becomes active.
void selectLayerRange(ImageEditorViewModel& viewModel, const QUuid& targetID, const std::vector<QUuid>& orderedIDs,
                      bool extending);
// The stack entries and rows those range selections read, in all.
[[nodiscard]] std::int64_t layerRangeSelectionEntriesRead();
void selectAllLayers(ImageEditorViewModel& viewModel);
void clearLayerSelection(ImageEditorViewModel& viewModel);
void invertLayerSelection(ImageEditorViewModel& viewModel);

// Selections by the state or an attribute of each layer, groups included.
void selectVisibleLayers(ImageEditorViewModel& viewModel);
void selectHiddenLayers(ImageEditorViewModel& viewModel);
void selectLockedLayers(ImageEditorViewModel& viewModel);
void selectUnlockedLayers(ImageEditorViewModel& viewModel);
void selectLayersMatchingAttribute(ImageEditorViewModel& viewModel, ImageEditorLayerAttributeFilter attribute,
                                   const QString& statusKey);
void selectMaskedLayers(ImageEditorViewModel& viewModel);
void selectStyledLayers(ImageEditorViewModel& viewModel);
void selectClippingLayers(ImageEditorViewModel& viewModel);
void selectSmartFilteredLayers(ImageEditorViewModel& viewModel);
// Selects `ids` with the topmost active; an empty set changes nothing.
void applyLayerSelection(ImageEditorViewModel& viewModel, const std::set<QUuid>& ids, const QString& statusKey);

// Selections by likeness to a reference layer, the reference included.
// True when the selection was set.
bool selectLayersOfSameKind(ImageEditorViewModel& viewModel, const ImageEditorLayer& reference);
bool selectSimilarLayers(ImageEditorViewModel& viewModel, const ImageEditorLayer& reference);
bool selectLayersWithSameBlendMode(ImageEditorViewModel& viewModel, const ImageEditorLayer& reference);
// Fails with a status for an unlabelled reference.
bool selectLayersWithSameLabelColor(ImageEditorViewModel& viewModel, const ImageEditorLayer& reference);

// From the active layer: nothing without one (nor, for the label colour,
// when it has none).
void selectLayersOfSameKindForActiveLayer(ImageEditorViewModel& viewModel);
void selectSimilarLayersForActiveLayer(ImageEditorViewModel& viewModel);
void selectLayersWithSameBlendModeForActiveLayer(ImageEditorViewModel& viewModel);
void selectLayersWithSameLabelColorForActiveLayer(ImageEditorViewModel& viewModel);

// From a row's layer: an id that names no layer fails with a status.
bool selectLayersOfSameKindForLayerID(ImageEditorViewModel& viewModel, const QUuid& id);
bool selectSimilarLayersForLayerID(ImageEditorViewModel& viewModel, const QUuid& id);
bool selectLayersWithSameBlendModeForLayerID(ImageEditorViewModel& viewModel, const QUuid& id);
bool selectLayersWithSameLabelColorForLayerID(ImageEditorViewModel& viewModel, const QUuid& id);

// The layers a drag of a row moves: the selection when the row is in it,
// else the row alone. Unlike context actions, an empty selection does not
// fall back to the active layer.
[[nodiscard]] std::set<QUuid> dragLayerIDs(const ImageEditorViewModel& viewModel, const QUuid& id);

} // namespace nilt
