#pragma once

#include <QRectF>

namespace nilt {

class ImageEditorViewModel;

// Crops the document to `rect` (canvas pixels) as one undo step with the
// history entry "imageEditor.history.crop". The rect is first standardised,
// cut to the canvas and made integral, so a box dragged backwards or partly
// off the canvas crops to the part that lies on it. A rect with less than one
// pixel on the canvas, or one covering the whole canvas, changes nothing and
// reports "imageEditor.status.cropInvalid". Layer pixels outside the new
// canvas stay in their layers.
void cropCanvas(ImageEditorViewModel& viewModel, const QRectF& rect);

} // namespace nilt
