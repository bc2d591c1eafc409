#pragma once

#include "document/layers/ImageEditorLayerPredicate.h"

#include <QUuid>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDocument;
struct ImageEditorLayer;
struct ImageEditorPathAnchor;
class ImageEditorDocumentLayers;

// The two layer selections the editor keeps at once: the active layer
// (single-layer commands, the inspector) and the selection set (multi-layer
// commands). The set may be empty while a layer is active; counts then read
// an empty selection, context actions the active layer alone.

[[nodiscard]] bool isLayerSelected(const ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] bool isActiveLayer(const ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] bool layerExists(const ImageEditorViewModel& viewModel, const QUuid& id);
// Ids in the set that name no layer are not counted.
[[nodiscard]] qsizetype selectedLayerCount(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasMultipleSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasUnselectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasActiveLayer(const ImageEditorViewModel& viewModel);
// The positions of the selected layers `keep` holds for, bottom first, past
// those that `isLocked` (a lock test of the document, such as
// isLayerLockedInHierarchy) finds locked.
[[nodiscard]] std::vector<qsizetype>
selectedLayerIndicesWhere(const ImageEditorViewModel& viewModel, const ImageEditorLayerPredicate& keep,
                          bool (ImageEditorDocument::*isLocked)(const ImageEditorLayer&) const);
// Puts `layer` directly above the active layer, on top without one, and
// selects it alone; its group stays as the caller set it.
void insertAboveActiveLayer(ImageEditorDocument& document, ImageEditorLayer layer);
// Scans from the top of the stack down; nothing when the set names no layer.
[[nodiscard]] std::optional<QUuid> topmostSelectedLayerID(const ImageEditorDocument& document);

// The subpaths of a path-shape layer; nothing for any other layer.
[[nodiscard]] std::optional<std::vector<std::vector<ImageEditorPathAnchor>>>
pathShapeSubpaths(const std::optional<ImageEditorLayer>& layer);

// Selects a layer as a click on its row does. `selectsMask` aims edits at
// the layer's raster mask (when it has one); `togglesSelection` is the
// modifier-click that adds or removes the layer. The id is taken by value:
// callers often name it from a layer of the document this replaces.
void selectLayer(ImageEditorViewModel& viewModel, QUuid id, bool selectsMask = false, bool togglesSelection = false);
// The toggle of a modifier-click on a document value; the caller writes it
// back. A lone selected layer cannot be toggled off: toggling makes it
// active again.
void toggleLayerInSelection(ImageEditorDocument& document, const QUuid& id);
// Keeps the path-anchor selection pointing at an anchor of the active path
// layer, or resets it when the active layer has no anchors.
void syncPathSelectionWithActiveLayer(ImageEditorViewModel& viewModel);
void resetLayerSelectionAnchor(ImageEditorViewModel& viewModel);
// The option controls from the new active layer after a selection command:
// adjustments, filter, the solid, pattern and gradient fills, text and
// shape, then the path-anchor selection. A click (selectLayer) reloads the
// same but the fills.
void reloadControlsFromActiveLayer(ImageEditorViewModel& viewModel);

// A planner over the layers, the selection set and the lock predicate.
using ImageEditorLayerIDSetPlanner = std::function<std::set<QUuid>(
    const ImageEditorDocumentLayers&, const std::set<QUuid>&, const ImageEditorLayerPredicate&)>;
// Whether the planner finds anything to act on in the selection set.
[[nodiscard]] bool hasPlannedLayers(const ImageEditorViewModel& viewModel, const ImageEditorLayerPredicate& isLocked,
                                    const ImageEditorLayerIDSetPlanner& planner);

} // namespace nilt
