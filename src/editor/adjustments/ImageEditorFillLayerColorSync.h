#pragma once

#include "document/ImageEditorDocument.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"

namespace nilt {

class ImageEditorViewModel;

// The window's foreground and background colours, as fill layers use them.
[[nodiscard]] ImageEditorFillLayerColors fillLayerColors(const ImageEditorViewModel& viewModel);

// Keeps the published fill colours on this window's colours as the user
// changes them, and drops the rendered caches when the document has layers
// that show them, so the canvas redraws in the new colours.
void installFillLayerColorSync(ImageEditorViewModel& viewModel);

} // namespace nilt
