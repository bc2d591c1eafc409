/*
 * Places a layer's visible-pixel box on the canvas and keeps the result by stack index. The index
 * slot is asked first, then the table of measured images, which scans what it does not know; text
 * layers skip measuring.
 */
#include "editor/layers/ImageEditorTransformContentFrames.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorTransformContentFrameCache.h"
#include "platform/RectMath.h"

#include <algorithm>

namespace nilt {

QRectF canvasRectOfImageRect(const QRectF& rect, QSizeF imageSize, const QRectF& frame)
{
    const QRectF f = RectMath::standardized(frame);
    const double iw = std::max(imageSize.width(), 1.0);
    const double ih = std::max(imageSize.height(), 1.0);
    const auto side = [](double value) { return value >= 1 ? value : 1.0; }; // NaN too
    // An image 200 wide in a frame at x = 50, 100 wide: a rect at 40, 100 wide, lands at 50 + 40 /
    // 200 * 100 = 70, 50 wide.
    return QRectF(f.left() + rect.left() / iw * f.width(), f.top() + rect.top() / ih * f.height(),
                  side(f.width() * rect.width() / iw), side(f.height() * rect.height() / ih));
}

std::optional<QRectF> transformContentFrame(const ImageEditorViewModel& viewModel, qsizetype index)
{
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    ImageEditorTransformContentFrameCache& cache = ImageEditorTransformContentFrameCache::of(viewModel);
    // The kept box may itself be empty, for a layer that shows nothing, so the pointer tells
    // whether there is an answer.
    if (const std::optional<QRectF>* kept = cache.keptCanvasFrame(layers, std::size_t(index)))
        return *kept;
    const ImageEditorLayer& layer = layers[std::size_t(index)];
    if (layer.isTextLayer()) {
        const QRectF frame = RectMath::standardized(layer.frame);
        cache.keepCanvasFrame(layers, std::size_t(index), frame);
        return frame;
    }
    const ImageEditorTransformContentFrameCache::Measured measured = cache.measured(layer);
    const std::optional<QRectF> frame =
        measured.visible ? std::optional(canvasRectOfImageRect(*measured.visible, layer.image.size, layer.frame))
                         : std::nullopt;
    cache.keepCanvasFrame(layers, std::size_t(index), frame, measured.pixels);
    return frame;
}

} // namespace nilt
