#pragma once

#include "document/ImageEditorMarqueeShape.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace nilt {

class ImageEditorViewModel;

// The rectangle a marquee drag spans, in image coordinates: both points held
// on the canvas, square while the shape or the constrain flag asks for it,
// grown from the start point as centre when asked, and never beyond the
// canvas. A square keeps to the room the canvas leaves it.
[[nodiscard]] QRectF marqueeRect(ImageEditorMarqueeShape shape, bool fromCenter, bool constrain, QPointF start,
                                 QPointF end, QSizeF canvasSize);
// With the view model's marquee shape and canvas, Option drawing from the
// centre and Shift constraining.
[[nodiscard]] QRectF marqueeDragRect(const ImageEditorViewModel& viewModel, bool option, bool shift, QPointF start,
                                     QPointF end);

} // namespace nilt
