#pragma once

namespace nilt {

class ImageEditorViewModel;

// Undo and redo as the window's input asks for them (the Edit menu, its
// keys, the options bar's buttons). Beside a reading of a lent copy of the
// document slow to stop (a worker a loaded host runs a tick in ten), a step
// that writes a layer the reading still reads waits for it in the queue a
// stroke released meanwhile waits in (afterLayerTurnAndReadingsOf), behind
// whatever waits there, and lands whole at the turn after it ends, in the
// layer's own bytes: the window's thread neither waits for the reading nor
// makes the layer again. ImageEditorViewModel::undo and redo land such a
// step now, for callers that read the document right after.
void undoAsInputAsks(ImageEditorViewModel& viewModel);
void redoAsInputAsks(ImageEditorViewModel& viewModel);

} // namespace nilt
