#pragma once

#include <QPointF>

namespace nilt {

class ImageEditorViewModel;

// A linear gradient from the foreground to the background colour (swapped
// when reversed) along the drag, over the whole selected layer and inside
// the selection; while its mask is edited, from white to clear into the
// mask instead. The tool opacity scales both colours. A drag shorter than a
// pixel, or one that changes no pixel, records nothing.
void applyGradientDrag(ImageEditorViewModel& viewModel, QPointF from, QPointF to);

} // namespace nilt
