#pragma once

#include "editor/pointer/NiltCanvasObject.h"

#include <QPointF>

#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The component objects of the document: each visible component instance
// group with at least one visible direct child. No particular order; sort
// by `frontIndex` for one.
[[nodiscard]] std::vector<NiltCanvasObject> canvasObjects(const ImageEditorViewModel& viewModel);

} // namespace nilt
