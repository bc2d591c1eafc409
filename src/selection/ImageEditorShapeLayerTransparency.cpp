#include "selection/ImageEditorShapeLayerTransparency.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "platform/PlatformImage.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <optional>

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

// How far around a pixel of the drawing the canvas may read it: a drawing
// placed at its frame (moved between pixels, scaled by half to twice) takes
// each canvas pixel from the nearest of the drawing's pixels or blends the
// two on each side of where its middle falls, within two of the pixel whose
// middle lands in it.
constexpr int reachAround = 2;
constexpr double leastScale = 0.5;
constexpr double mostScale = 2;

// One side of the placement: the drawing's pixels `pixels` long, its frame
// from `at` over `length` on a canvas side `canvas` long.
struct Side {
    double at = 0;
    double scale = 1;
    int pixels = 0;
    int canvas = 0;

    // The canvas coordinate a pixel's middle lands on.
    [[nodiscard]] double landing(int pixel) const { return at + (pixel + 0.5) * scale; }
    // Whether the canvas pixel the middle lands in and those it is read
    // beside lie on the canvas, and its neighbours within the drawing.
    [[nodiscard]] bool landsWell(int pixel) const
    {
        const double middle = landing(pixel);
        return pixel >= reachAround && pixel + reachAround < pixels && middle >= reachAround
               && middle <= canvas - reachAround;
    }
    // The drawing's pixel whose middle lands nearest the middle of what of
    // it lies on the canvas.
    [[nodiscard]] int middleOnTheCanvas() const
    {
        const double first = std::max(at, 0.0);
        const double last = std::min(at + pixels * scale, double(canvas));
        const double middle = ((first + last) / 2 - at) / scale - 0.5;
        return int(std::clamp(std::round(middle), 0.0, double(pixels - 1)));
    }
};

std::optional<Side> sideOf(double at, double length, int pixels, int canvas)
{
    constexpr double reach = 1e8;
    if (!(std::abs(at) < reach) || !(length > 0) || !(length < reach) || pixels < 1)
        return std::nullopt;
    const double scale = length / pixels;
    if (!(scale >= leastScale && scale <= mostScale))
        return std::nullopt;
    return Side{at, scale, pixels, canvas};
}

// Whether every pixel of the drawing around `pixel`, as far as the canvas
// may read it there, passes `threshold`.
bool passesAround(int threshold, const ImageEditorShapeContent& content, QSizeF size, QPoint pixel)
{
    const QRect around(pixel - QPoint(reachAround, reachAround), QSize(2 * reachAround + 1, 2 * reachAround + 1));
    const QImage drawn = content.renderedPixelsIn(size, around);
    if (drawn.isNull())
        return false;
    for (int y = 0; y < drawn.height(); ++y) {
        const uchar* row = drawn.constScanLine(y);
        for (int x = 0; x < drawn.width(); ++x) {
            if (row[4 * x + 3] <= threshold)
                return false;
        }
    }
    return true;
}

} // namespace

bool shapeLayerSurelyHasPixelAbove(int threshold, const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    const auto* shape = layer.kind.get<ImageEditorLayerKind::Shape>();
    const QSizeF canvas = document.canvasSize;
    if (!shape || !isDrawnAsItsShapeAlone(layer) || QSizeF(canvas.toSize()) != canvas)
        return false;
    const std::optional<QSize> pixels = pixelSizeForPoints(layer.image.size);
    if (!pixels)
        return false;
    const QRectF& frame = layer.frame;
    const std::optional<Side> across = sideOf(frame.x(), frame.width(), pixels->width(), canvas.toSize().width());
    const std::optional<Side> down = sideOf(frame.y(), frame.height(), pixels->height(), canvas.toSize().height());
    if (!across || !down)
        return false;
    // The middle of what lands on the canvas, then the middle of the whole
    // shape: inside a rectangle or an ellipse that reaches well onto it.
    const QPoint onTheCanvas(across->middleOnTheCanvas(), down->middleOnTheCanvas());
    const QPoint middle(pixels->width() / 2, pixels->height() / 2);
    for (const QPoint pixel : {onTheCanvas, middle}) {
        if (across->landsWell(pixel.x()) && down->landsWell(pixel.y())
            && passesAround(threshold, shape->content, layer.image.size, pixel))
            return true;
        if (middle == onTheCanvas)
            break;
    }
    return false;
}

} // namespace nilt
