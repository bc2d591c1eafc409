#pragma once

#include "editor/work/ImageEditorLayerTurnLanding.h"

namespace nilt {

class ImageEditorViewModel;

// Lands at once what released gestures still wait for, for whoever reads
// the document's pixels or edits it: a rotation's turn being made (see
// ImageEditorLayerTurnLanding.h) and what waits for it, a released move's
// or scale's group masks being mapped (registered as gestures that land
// first), and an undo or redo whose bitmaps are being made on a worker.
// Until then the document holds the gestures' frames without that work.
void finishLayerTurnBeingMade(ImageEditorViewModel& viewModel);
// For the composite of the document as it stands, which a move's masks
// being mapped do not hold up, what released gestures registered to land
// for it (ImageEditorLiveGestures::landForTheComposite) lands instead.

} // namespace nilt
