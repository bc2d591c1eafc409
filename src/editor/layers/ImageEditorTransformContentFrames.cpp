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
    return QRectF(f.left() + rect.left() / iw * f.width(), f.top() + rect.top() / ih * f.height(),
                  side(f.width() * rect.width() / iw), side(f.height() * rect.height() / ih));
}

std::optional<QRectF> transformContentFrame(const ImageEditorViewModel& viewModel, qsizetype index)
{
    const ImageEditorLayer& layer = viewModel.document.get().layers[std::size_t(index)];
    if (layer.isTextLayer())
        return RectMath::standardized(layer.frame);
    const std::optional<QRectF> visible = ImageEditorTransformContentFrameCache::of(viewModel).visibleImageRect(layer);
    if (!visible)
        return std::nullopt;
    return canvasRectOfImageRect(*visible, layer.image.size, layer.frame);
}

} // namespace nilt
