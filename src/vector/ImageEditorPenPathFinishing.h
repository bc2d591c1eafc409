#pragma once

namespace nilt {

class ImageEditorViewModel;

// Finishes a pending pen path open (Return); false when none is pending.
bool finishPendingPenPath(ImageEditorViewModel& viewModel);

} // namespace nilt
