#pragma once

namespace nilt {

class ImageEditorViewModel;

// A rotation drag released where the canvas drew the turn apart keeps its
// step open while its full-size pixels are turned on a worker (see
// releaseLayerRotation).

// Whether such a turn is still being made.
[[nodiscard]] bool isLayerTurnBeingMade(const ImageEditorViewModel& viewModel);
// Lands that turn at once, for whoever reads the document's pixels or
// edits it: until then the turned frames hold the pixels unturned.
void finishLayerTurnBeingMade(ImageEditorViewModel& viewModel);

} // namespace nilt
