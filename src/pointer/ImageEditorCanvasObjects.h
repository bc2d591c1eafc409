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

// A press on what the single selected layer inside a group shows, with
// nothing above it there, keeps that layer selected for the move instead of
// re-picking its group. Only in the tools tab, for a movable, visible layer.
[[nodiscard]] bool isPointOnSelectedLayerContent(const ImageEditorViewModel& viewModel, QPointF point);

} // namespace nilt
