#pragma once

namespace nilt {

class ImageEditorViewModel;

// Escape on the pen: the points placed so far, and those waiting for redo,
// are dropped. Answers whether there were any.
bool cancelPen(ImageEditorViewModel& viewModel);

} // namespace nilt
