#pragma once

namespace nilt {

class ImageEditorViewModel;

// The option controls that mirror the active layer (adjustment, filter, text
// and shape), reloaded after a command changed which layer is active.
void reloadControlsFromActiveLayer(ImageEditorViewModel& viewModel);

} // namespace nilt
