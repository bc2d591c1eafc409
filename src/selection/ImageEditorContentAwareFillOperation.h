#pragma once

#include "document/styles/ImageEditorBlendMode.h"

namespace nilt {

class ImageEditorViewModel;

// Replaces the selected pixels of every selection edit target with colours
// of its own unselected pixels; one undo step and history entry for all the
// layers that changed.
void contentAwareFillSelection(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode, bool preservesTransparency,
                               bool adaptsColor, double opacity);
// The menu command's fixed options: normal, colour adaptation, full opacity.
void contentAwareFillSelectionWithDefaults(ImageEditorViewModel& viewModel);

} // namespace nilt
