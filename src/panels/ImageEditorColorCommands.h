#pragma once

namespace nilt {

class ImageEditorViewModel;

// The colour keys of the workspace (D, X, Option-X). Main thread; none of
// them touches the document or records history.

// Every colour sampler marker removed; answers how many there were. With
// none there is nothing to say, and the status line stays.
int clearColorSamplers(ImageEditorViewModel& viewModel);
// Black foreground over a white background.
void resetColorsToDefault(ImageEditorViewModel& viewModel);
// Foreground and background exchanged.
void swapColors(ImageEditorViewModel& viewModel);

} // namespace nilt
