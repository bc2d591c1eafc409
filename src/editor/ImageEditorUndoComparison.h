#pragma once

#include <QUuid>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Whether the layer differs between the current document and the newest undo
// step (a layer present in only one of them counts as changed); false with
// no step or no id. The live edits that record their step when they begin
// use it to tell a kept edit from one that changed nothing.
[[nodiscard]] bool layerChangedSinceNewestUndoStep(const ImageEditorViewModel& viewModel,
                                                   const std::optional<QUuid>& layerID);

} // namespace nilt
