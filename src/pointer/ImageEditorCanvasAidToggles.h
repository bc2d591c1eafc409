#pragma once

namespace nilt {

class ImageEditorViewModel;

// The nine canvas aids of the View menu and their keys. Each flips one flag
// of the document and says so in the status line. The aids are state of the
// document, yet only locking the guides takes part in undo (it records a
// step and the history entry "imageEditor.history.guidesLocking"): undo
// keeps the window's other aids as they are.
void toggleExtras(ImageEditorViewModel& viewModel);
void toggleRulers(ImageEditorViewModel& viewModel);
void toggleGuides(ImageEditorViewModel& viewModel);
void toggleGuideSnapping(ImageEditorViewModel& viewModel);
void toggleGuidesLocked(ImageEditorViewModel& viewModel);
void toggleSelectionEdges(ImageEditorViewModel& viewModel);
void toggleTransformControls(ImageEditorViewModel& viewModel);
void toggleGrid(ImageEditorViewModel& viewModel);
// Turning grid snapping on also shows the extras and the grid, so what is
// snapped to can be seen.
void toggleGridSnapping(ImageEditorViewModel& viewModel);

} // namespace nilt
