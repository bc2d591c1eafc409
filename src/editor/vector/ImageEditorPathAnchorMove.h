#pragma once

namespace nilt {

class ImageEditorViewModel;

// The end of a path-anchor drag as the undo machinery drives it: a finish
// keeps the step (with its history entry) when the path changed, a cancel
// rolls the document back to it. The drag's start and updates arrive with
// the pen tools.
void finishPathAnchorMove(ImageEditorViewModel& viewModel);
bool cancelPathAnchorMove(ImageEditorViewModel& viewModel);

// Undo and redo of the points of the pen path being drawn.
void undoPendingPenPoint(ImageEditorViewModel& viewModel);
void redoPendingPenPoint(ImageEditorViewModel& viewModel);

} // namespace nilt
