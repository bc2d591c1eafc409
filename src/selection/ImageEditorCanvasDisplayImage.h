#pragma once

#include "platform/PlatformImage.h"

namespace nilt {

class ImageEditorViewModel;

// The image the canvas shows in place of the document: the composite of
// the current document (rendered at most once per document change), or,
// while a layer move drag has moved, the composite with the moving layers
// at the drag's offset. The mask, channel and quick-mask grey previews take
// its place here as they are built.
[[nodiscard]] PlatformImage canvasDisplayImage(ImageEditorViewModel& viewModel);

} // namespace nilt
