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

// What becomes of the selection when the canvas changes: the crop selects
// the new canvas, a resize carries the selection along with the content.
enum class CanvasSelection { wholeCanvas, moveWithContent };

// Makes `area` (in the current canvas's coordinates, possibly reaching past
// its edges) the new canvas as one undo step: layers, canvas-sized masks,
// guides, slices, hotspots, the saved selection and the alpha channels move
// with the content; guides, slices and hotspots that end up outside go. Reports `invalidStatusKey` and changes
// nothing when a slice or hotspot cannot follow.
void placeCanvas(ImageEditorViewModel& viewModel, const QRectF& area, CanvasSelection selection, const char* historyKey,
                 const char* invalidStatusKey);

} // namespace nilt
