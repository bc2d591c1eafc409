#include "selection/ImageEditorShapeLayerTransparency.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "platform/PlatformImage.h"

#include <algorithm>
#include <cmath>

namespace nilt {

namespace {

// Whether the layer's render is its shape's drawing at the image's size and
// nothing more: what renderedImage makes of it then.
bool isDrawnAsItsShapeAlone(const ImageEditorLayer& layer)
{
    const double fill = layer.fillOpacity;
    return !(layer.isMaskEnabled && layer.mask) && !(layer.isVectorMaskEnabled && layer.vectorMask)
           && !layer.postFilterCutoutMask && !layer.niltFigma->niltFigmaImageFill
           && std::ranges::none_of(layer.smartFilters,
                                   [](const ImageEditorSmartFilter& f) { return f.isEnabled && !f.appliesToBackdrop; })
           && !hasVisibleEffect(layer.style) && layer.blendIfSourceBlack == 0 && layer.blendIfSourceWhite == 1
           && (std::isnan(fill) || fill >= 1);
}

// The bitmap's pixels, along one side of `pixels`, that land on a canvas
// side of `canvas` whether the painter places the bitmap's left edge `at`
// on the whole pixel below or above it: an unscaled image between pixels is
// moved by one or the other, pixel for pixel. Empty when none does.
std::pair<int, int> landingEitherWay(double at, int pixels, int canvas)
{
    const double below = std::floor(at);
    const double first = std::max(0.0, -below);
    const double last = std::min(double(pixels - 1), double(canvas) - 2 - below);
    if (!(first <= last))
        return {0, -1};
    return {int(first), int(last)};
}

} // namespace

bool shapeLayerSurelyHasPixelAbove(int threshold, const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    const auto* shape = layer.kind.get<ImageEditorLayerKind::Shape>();
    const QSizeF canvas = document.canvasSize;
    if (!shape || !isDrawnAsItsShapeAlone(layer) || QSizeF(canvas.toSize()) != canvas)
        return false;
    const std::optional<QSize> pixels = pixelSizeForPoints(layer.image.size);
    const QRectF& frame = layer.frame;
    constexpr double reach = 1e8;
    if (!pixels || QSizeF(*pixels) != frame.size() || !(std::abs(frame.x()) < reach) || !(std::abs(frame.y()) < reach))
        return false;
    const auto [left, right] = landingEitherWay(frame.x(), pixels->width(), canvas.toSize().width());
    const auto [top, bottom] = landingEitherWay(frame.y(), pixels->height(), canvas.toSize().height());
    if (left > right || top > bottom)
        return false;
    // The middle of what lands, then the middle of the whole shape: inside
    // a rectangle or an ellipse that reaches the canvas, mostly.
    const QPoint landing((left + right) / 2, (top + bottom) / 2);
    const QPoint middle(pixels->width() / 2, pixels->height() / 2);
    if (shape->content.renderedAlphaAt(layer.image.size, landing) > threshold)
        return true;
    return middle != landing && middle.x() >= left && middle.x() <= right && middle.y() >= top && middle.y() <= bottom
           && shape->content.renderedAlphaAt(layer.image.size, middle) > threshold;
}

} // namespace nilt
