#pragma once

class QWidget;

namespace nilt {

class ImageEditorViewModel;

// The guide check boxes of the inspector's guides block: each shows a view
// flag of the document and a click flips it through the canvas aid toggle.
QWidget* buildGuideCheckBoxes(ImageEditorViewModel& viewModel);

// The document size block's commit button: the canvas resized to the
// pending size at the pending anchor, as they are at the click.
QWidget* buildDocumentSizeButtons(ImageEditorViewModel& viewModel);

} // namespace nilt
