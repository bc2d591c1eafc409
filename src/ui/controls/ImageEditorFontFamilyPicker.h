#pragma once

#include "ui/controls/ImageEditorOptionControls.h"

class QComboBox;

namespace nilt {

class ImageEditorViewModel;

// The text tool's font family pop-up, bound to the selected family. The
// family list is read from the font database once per process: reading it
// is slow and the installed fonts do not change under a running editor.
QComboBox* makeFontFamilyPicker(QWidget* parent, ImageEditorOptionControlUpdates& updates,
                                ImageEditorViewModel& viewModel);

} // namespace nilt
