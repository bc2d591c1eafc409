#pragma once

#include "document/ImageEditorTool.h"
#include "ui/controls/ImageEditorOptionControls.h"

class QLayout;

namespace nilt {

class ImageEditorViewModel;

// The compact menus of the painting tools' brush settings: tip shape, size
// jitter, scattering, transfer, tip finish (not for the pencil), smoothing
// and stylus dynamics. Each menu lists fixed presets of its settings as
// checkable items; a value between presets checks none.
void addBrushOptionMenus(QLayout& row, QWidget* parent, ImageEditorOptionControlUpdates& updates,
                         ImageEditorViewModel& viewModel, ImageEditorTool tool, bool afterSliders);

} // namespace nilt
