#pragma once

namespace nilt {

class ImageEditorViewModel;

// A rotation drag released where the canvas drew the turn apart keeps its
// step open while its full-size pixels are turned on a worker (see
// releaseLayerRotation).

// Whether such a turn is still being made.
[[nodiscard]] bool isLayerTurnBeingMade(const ImageEditorViewModel& viewModel);
// Lands that turn at once, for whoever reads the document's pixels or
// edits it: until then the turned frames hold the pixels unturned. So too
// a released move's or scale's group masks being mapped (see
// ImageEditorGroupMaskLanding.h), and an undo or redo whose bitmaps are
// being made on a worker.
void finishLayerTurnBeingMade(ImageEditorViewModel& viewModel);
// The same for the composite of the document as it stands, which a move's
// masks being mapped do not hold up.
void finishLayerTurnBeingMadeForTheComposite(ImageEditorViewModel& viewModel);

} // namespace nilt
