#pragma once

#include <QtGlobal>

#include <functional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// A rotation drag released where the canvas drew the turn apart keeps its
// step open while its full-size pixels are turned on a worker (see
// releaseLayerRotation); input that edits meanwhile (a stroke released)
// waits here for the turn, in the order it came. The turn registers itself
// as it is made, so that this knows no gesture by name.

// How the gesture whose turn is being made lands it, and whether it is
// still open: a turn whose gesture ended otherwise lands for none.
struct ImageEditorLayerTurn {
    void (*land)(ImageEditorViewModel&) = nullptr;
    bool (*isOpen)(const ImageEditorViewModel&) = nullptr;
};
// The turn being made from now on, replacing any before it.
void beginLayerTurn(ImageEditorViewModel& viewModel, ImageEditorLayerTurn turn);
// No turn is being made any more (it landed, or lands for none); what waits
// for it lands with landWhatWaitsForLayerTurn.
void dropLayerTurn(ImageEditorViewModel& viewModel);
// Lands what waits for a turn no longer being made, in the order it came;
// what it queues meanwhile lands after it.
void landWhatWaitsForLayerTurn(ImageEditorViewModel& viewModel);

// Whether such a turn is still being made.
[[nodiscard]] bool isLayerTurnBeingMade(const ImageEditorViewModel& viewModel);
// Lands it at once, waiting for the worker; nothing when none is made.
void landLayerTurnBeingMade(ImageEditorViewModel& viewModel);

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
