#pragma once

#include <QRectF>
#include <QSizeF>
#include <QtGlobal>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The transform controls frame what a layer shows, not its whole image: the
// box of its visible pixels, placed on the canvas through its frame.

// A rectangle of the image (points, y from the top row) placed on the
// canvas through the layer's frame; each side at least 1.
[[nodiscard]] QRectF canvasRectOfImageRect(const QRectF& rect, QSizeF imageSize, const QRectF& frame);

// The canvas box of the visible pixels of the layer at `index` (valid); a
// text layer's frame as it is. Nothing for a layer without a visible pixel.
// The scan of each image is kept (ImageEditorTransformContentFrameCache), so
// repeated questions cost a lookup.
[[nodiscard]] std::optional<QRectF> transformContentFrame(const ImageEditorViewModel& viewModel, qsizetype index);

} // namespace nilt
