#pragma once

#include <QString>
#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDocument;
struct ImageEditorLayer;

// What deleting the selected layers leaves: the layers in order, the new
// selection and its primary layer.
struct ImageEditorLayerDeletionPlan {
    std::vector<ImageEditorLayer> layers;
    std::set<QUuid> selectedLayerIDs;
    std::optional<QUuid> primarySelectionID;
};

// Every selected layer that is not locked (by itself or an enclosing
// group) goes, and with a group goes everything inside it, locked or not.
// The layer that takes the selection is the nearest one left below the
// topmost deleted layer, else the nearest above. Nothing to delete: no
// plan.
[[nodiscard]] std::optional<ImageEditorLayerDeletionPlan> layerDeletionPlan(const ImageEditorDocument& document);

[[nodiscard]] bool documentHasSelection(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canDeleteSelectedLayers(const ImageEditorViewModel& viewModel);
// Deletes the selected layers as one undo step titled `historyTitle`; a
// document is never left without layers: a new empty one takes their place.
// False when nothing could be deleted (nothing changes then).
bool deleteLayers(ImageEditorViewModel& viewModel, const QString& historyTitle);
// The Delete key's layer delete: refused while a pixel selection exists
// (Delete then means its pixels).
bool deleteSelectedLayers(ImageEditorViewModel& viewModel);

} // namespace nilt
