#pragma once

namespace nilt {

class ImageEditorViewModel;

// Makes the current document the saved baseline against which unsaved
// changes are judged. The project writer is not part of the program yet, so
// this leaves the empty save state, which is also what a failed encoding
// leaves; the project format replaces it with the encoded document.
void recordSavedBaseline(ImageEditorViewModel& viewModel);

} // namespace nilt
