#pragma once

#include "document/ImageEditorSelection.h"
#include "platform/PlatformImage.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <Qt>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The move tool's drag of selected pixels: the pixels of the selected layer
// under the selection are lifted and shown moved with the selection; the
// commit (or cancel) of the open move ends it as one undo step.

// The move tool of the tools tab outside quick mask and layer mask
// editing, a selection that meets the one selected layer, and that layer an
// unlocked pixel layer whose transparency is not locked.
[[nodiscard]] bool canMoveSelectedPixels(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMoveSelectedPixelsAt(const ImageEditorViewModel& viewModel, QPointF point);

// Opens the move (the document does not change yet); false while one is
// open or when the pixels cannot move. The second form also needs the
// point inside the selection.
bool beginPixelSelectionMove(ImageEditorViewModel& viewModel);
bool beginPixelSelectionMove(ImageEditorViewModel& viewModel, QPointF point);
// `delta` in canvas units, the whole offset since the start: constrained by
// Shift, rounded to whole units, and rendered afresh from the starting
// layer, which grows so no moved pixel is lost.
void updatePixelSelectionMove(ImageEditorViewModel& viewModel, Qt::KeyboardModifiers modifiers, QSizeF delta);
// Begin, one update and commit: an arrow key's move.
void nudgeSelectedPixels(ImageEditorViewModel& viewModel, QSizeF offset);

// The layer image with the pixels under `selection` (feathered, on the
// image's grid over `frame`) moved by `delta` canvas units; `image` itself
// when nothing is covered or the offset is under a pixel.
[[nodiscard]] std::optional<PlatformImage> movedLayerImage(const ImageEditorSelection& selection, QSizeF delta,
                                                           const QRectF& frame, QSizeF canvasSize, double feather,
                                                           const PlatformImage& image);

} // namespace nilt
