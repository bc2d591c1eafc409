#pragma once

namespace nilt {

class ImageEditorViewModel;

// Throws away the loaded smart filter's pending edits (the controls take its
// stored values again) and reports it; false when nothing was pending.
//
// NOTE: only the "nothing loaded" answer is in place; comparing the controls
// with the stored filter arrives with the smart filter edits.
bool discardPendingSmartFilterChanges(ImageEditorViewModel& viewModel);

} // namespace nilt
