#pragma once

#include "platform/PlatformImage.h"

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The image the canvas shows in place of the document: the composite of
// the current document (rendered at most once per document change), or,
// while a layer move drag has moved, the composite with the moving layers
// at the drag's offset, and while a handle or the knob transforms layers,
// the picture of that drag; in its place the quick-mask grey view, a layer
// mask shown alone, a previewed alpha channel or one colour channel.
// `level` is how many times a view that draws it small would halve it: a
// drag's picture may come halved up to that many times. A composite
// refused memory throws std::bad_alloc, as currentImage does.
[[nodiscard]] PlatformImage canvasDisplayImage(ImageEditorViewModel& viewModel, int level = 0);
// The same, but nothing where only the composite would serve at `level`
// while it is being made on a worker: a view that can show what it drew
// before waits for it to land rather than composite the canvas; so too
// while the composite is refused memory.
[[nodiscard]] std::optional<PlatformImage> canvasDisplayImageUnlessComing(ImageEditorViewModel& viewModel, int level);

} // namespace nilt
