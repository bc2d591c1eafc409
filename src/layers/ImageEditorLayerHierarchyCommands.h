#pragma once

#include "document/ImageEditorDocumentLayers.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The structural commands on the selected layers (delete, duplicate, group,
// ungroup, moves into and out of groups): each asks its planner, and applies
// the plan as one undo step with one history entry, or changes nothing.

// The layers panel's rows, top row first: every layer whose enclosing groups
// are all expanded.
[[nodiscard]] std::vector<QUuid> layersPanelRowLayerIDs(const ImageEditorViewModel& viewModel);
// The context layers of a row: the whole selection when the clicked layer is
// part of it, else the clicked layer alone; empty when no layer has the id.
[[nodiscard]] std::set<QUuid> contextActionLayerIDs(const ImageEditorViewModel& viewModel, const QUuid& clickedID);
// Makes a clicked row outside the selection the only selected layer.
void selectLayerIfNeeded(ImageEditorViewModel& viewModel, const QUuid& clickedID);
// A layer inserted into a group shows in the panel: the group expands.
void expandInsertionParentGroup(ImageEditorDocumentLayers& layers, const std::optional<QUuid>& parentGroupID);

[[nodiscard]] bool canDeleteSelectedLayers(const ImageEditorViewModel& viewModel);
// Deletes with the given history title; false (and no change) without a plan.
// A delete of every layer leaves one fresh empty layer.
bool deleteLayers(ImageEditorViewModel& viewModel, const QString& historyTitle);
// False while a pixel selection exists: Delete then works on pixels.
bool deleteSelectedLayers(ImageEditorViewModel& viewModel);
// Deletes the selected layers whether or not a pixel selection exists, as
// automation and the canvas object selection ask.
void deleteLayersCommand(ImageEditorViewModel& viewModel);

[[nodiscard]] bool canDuplicateSelectedLayers(const ImageEditorViewModel& viewModel);
bool duplicateSelectedLayers(ImageEditorViewModel& viewModel);

[[nodiscard]] bool canGroupSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canUngroupSelectedLayers(const ImageEditorViewModel& viewModel);
bool groupSelectedLayers(ImageEditorViewModel& viewModel);
bool ungroupSelectedLayers(ImageEditorViewModel& viewModel);
bool moveSelectedLayersIntoGroup(ImageEditorViewModel& viewModel);
bool moveSelectedLayersOutOfGroup(ImageEditorViewModel& viewModel);

} // namespace nilt
