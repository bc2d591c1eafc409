#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"

#include <QString>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorEdit;
class ImageEditorViewModel;

// The path edits of the inspector and automation act on the document's
// selected layer when it is a path shape. This is that layer, read once,
// with its subpaths in canvas pixels.
struct ImageEditorSelectedPath {
    qsizetype layerIndex = 0;
    ImageEditorShapeContent content;
    std::vector<ImageEditorSubpath> subpaths; // canvas pixels
    bool arePixelsLocked = false;
};

// The path content of a layer, or nothing when it is not a path shape.
[[nodiscard]] const ImageEditorShapeContent* pathShapeContent(const ImageEditorLayer& layer);
// Every subpath of a path layer placed on the canvas.
[[nodiscard]] std::vector<ImageEditorSubpath> canvasPathSubpaths(const ImageEditorLayer& layer);

// The document's selected layer as a path, whatever the number of selected
// layers; nothing when it is not a path shape.
[[nodiscard]] std::optional<ImageEditorSelectedPath> selectedPathLayer(const ImageEditorViewModel& viewModel);
// The same, only while it is the one selected layer.
[[nodiscard]] std::optional<ImageEditorSelectedPath> singleSelectedPathLayer(const ImageEditorViewModel& viewModel);

// The selected subpath index when it lies inside `path`.
[[nodiscard]] std::optional<std::size_t> selectedSubpathIndexIn(const ImageEditorViewModel& viewModel,
                                                                const ImageEditorSelectedPath& path);

// The selected anchor of the selected path layer: the path, and the subpath
// and anchor the readouts name, when both lie inside it.
struct ImageEditorSelectedPathAnchor {
    ImageEditorSelectedPath path;
    std::size_t subpath = 0;
    std::size_t anchor = 0;
};
[[nodiscard]] std::optional<ImageEditorSelectedPathAnchor>
selectedPathAnchorTarget(const ImageEditorViewModel& viewModel);

// Commits the edit every path command ends with: its history entry, then
// the status, both by key.
void finishPathCommand(ImageEditorEdit& edit, const QString& historyKey, const QString& statusKey);

} // namespace nilt
