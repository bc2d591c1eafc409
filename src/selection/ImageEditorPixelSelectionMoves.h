#pragma once

#include <QPointF>
#include <QSizeF>
#include <Qt>

namespace nilt {

class ImageEditorViewModel;

// The move tool's drag of selected pixels: the pixels of the selected layer
// under the selection are lifted and shown moved with the selection; the
// commit (or cancel) of the open move ends it as one undo step.

// Opens the move when the point lies inside the selection, the move tool of
// the tools tab is in use outside quick mask, and one unlocked pixel layer
// is selected.
bool beginPixelSelectionMove(ImageEditorViewModel& viewModel, QPointF point);
// `delta` in canvas pixels, the whole offset since the start; rounded to
// whole pixels.
void updatePixelSelectionMove(ImageEditorViewModel& viewModel, Qt::KeyboardModifiers modifiers, QSizeF delta);

} // namespace nilt
