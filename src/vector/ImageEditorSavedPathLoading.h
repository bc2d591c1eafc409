#pragma once

#include "document/ImageEditorLayer.h"
#include "document/vector/ImageEditorSavedPath.h"

#include <QUuid>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// A saved path turned back into an editable path layer: outlined (no fill)
// in the foreground colour with a stroke that follows the brush size, framed
// around its anchors and controls with room for the stroke, in the selected
// layer's group. Nothing when the first subpath has fewer than 2 anchors.
[[nodiscard]] std::optional<ImageEditorLayer> pathLayerFromSavedPath(const ImageEditorViewModel& viewModel,
                                                                     const ImageEditorSavedPath& path);

// Puts that layer directly above the selected layer (on top when none is
// selected), selects it and the saved path, as one undo step. The saved path
// itself is left as it is, so loading twice makes two layers.
std::optional<ImageEditorLayer> loadSavedPath(ImageEditorViewModel& viewModel, const QUuid& id);

} // namespace nilt
