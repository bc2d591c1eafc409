#pragma once

#include "editor/state/ImageEditorDocumentLevelState.h"

namespace nilt {

class ImageEditorViewModel;

// The quick mask's overlay of a canvas past a frame's pixels, made whole on
// a worker while the window runs its work in the background: rasterising
// the selection and first touching tens of megabytes of overlay held the
// window's turn that turned Quick Mask on. The mode is on at once; the tint
// shows as the overlay lands, a frame or a few later, drawn as it would
// have been here. Until then the overlay shown before (none, or one of an
// older look) stays.
//
// False, with nothing started, where the overlay is to be made here. True
// otherwise: made, or being made (one at a time; one asked for meanwhile
// is caught up with as that one lands).
bool makeQuickMaskOverlayOnAWorker(ImageEditorViewModel& viewModel,
                                   const ImageEditorDocumentLevelState::QuickMaskOverlaySource& source);

// Whether an overlay is being made on a worker.
[[nodiscard]] bool isQuickMaskOverlayBeingMade(const ImageEditorViewModel& viewModel);

} // namespace nilt
