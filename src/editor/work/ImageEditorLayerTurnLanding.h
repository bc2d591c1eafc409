#pragma once

#include <QtGlobal>

#include <functional>
#include <vector>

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

// Runs `then` right after the turn being made lands (or is taken back),
// after whatever waits for it already: whatever lands the turn lands those
// too, in the order they came. At once when no turn is being made.
void afterLayerTurnLands(ImageEditorViewModel& viewModel, std::function<void(ImageEditorViewModel&)> then);
// The same, and besides after every reading whose copy of one of `bitmaps`
// (by their cache keys, sorted) a hold
// gave up (ImageEditorLentDocument::Hold) has ended, for a stroke that
// writes it: on a busy host such a reading hears its stop tens of
// milliseconds late, and a stroke written meanwhile copied the bitmap whole
// (or its release waited for the reading); an undo's write in place made
// the bitmap again. Whatever lands what waits for a turn lands it too, the
// reading or not.
void afterLayerTurnAndReadingsOf(ImageEditorViewModel& viewModel, const std::vector<qint64>& bitmaps,
                                 std::function<void(ImageEditorViewModel&)> then);
// Whether something waits so for the turn (or for such readings).
[[nodiscard]] bool isWaitingForLayerTurn(const ImageEditorViewModel& viewModel);
// Lands the turn and what waits for it when something does, for input that
// would edit the document meanwhile; nothing happens otherwise.
void landLayerTurnThatWorkWaitsFor(ImageEditorViewModel& viewModel);

} // namespace nilt
