#pragma once

#include "platform/PlatformImage.h"

#include <optional>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorLayer;
struct ImageEditorSelection;

// Edit > Stroke: the selection's outline (its points, not its mask) drawn in
// the foreground colour at the painting opacity, the brush size wide and
// blurred by the feather, over every selection edit target. It either
// changes nothing (a status only) or records one undo step and one history
// entry for all the layers it changed.
void strokeSelection(ImageEditorViewModel& viewModel);

// One layer with the stroke drawn over it, made over the whole canvas;
// nothing when the stroke does not reach it or an image cannot be made.
[[nodiscard]] std::optional<PlatformImage> strokedLayerImage(const ImageEditorViewModel& viewModel,
                                                             const ImageEditorLayer& layer,
                                                             const ImageEditorSelection& selection, double margin);

} // namespace nilt
