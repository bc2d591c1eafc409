#pragma once

namespace nilt {

class ImageEditorViewModel;

// The text tool's settings from the selected text layer's content; nothing
// for any other layer.
void loadTextControlsFromSelectedLayer(ImageEditorViewModel& viewModel);
// The foreground colour, opacity and brush size from the selected shape
// layer's fill and stroke; nothing for any other layer.
void loadShapeControlsFromSelectedLayer(ImageEditorViewModel& viewModel);

} // namespace nilt
