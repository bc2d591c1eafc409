#pragma once

namespace nilt {

class ImageEditorViewModel;

// Deleting the selected history entry from the keyboard: the history is cut
// back to the state before that entry, as the history panel's truncate does.
[[nodiscard]] bool canDeleteSelectedHistoryEntry(const ImageEditorViewModel& viewModel);
void deleteSelectedHistoryEntry(ImageEditorViewModel& viewModel);

} // namespace nilt
