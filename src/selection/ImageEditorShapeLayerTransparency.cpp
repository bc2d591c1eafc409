#include "selection/ImageEditorShapeLayerTransparency.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorLayerThumbnails.h"
#include "document/ImageEditorShapeContent.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "platform/PlatformImage.h"

#include <QImage>
#include <QPainter>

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
// Placed within a tenth of its own size, the pixels it is read from lie
// within one of that pixel.
constexpr int reachAround = 2;
constexpr int reachNearItsSize = 1;
constexpr double leastScale = 0.5;
constexpr double mostScale = 2;
constexpr double nearItsSize = 1.1;

// One side of the placement: the drawing's pixels `pixels` long, its frame
// from `at` over `length` on a canvas side `canvas` long.
struct Side {
    double at = 0;
    double scale = 1;
    int pixels = 0;
    int canvas = 0;
    int reach = reachAround;

    // The canvas coordinate a pixel's middle lands on.
    [[nodiscard]] double landing(int pixel) const { return at + (pixel + 0.5) * scale; }
    // Whether the canvas pixel the middle lands in and those it is read
    // beside lie on the canvas, and its neighbours within the drawing.
    [[nodiscard]] bool landsWell(int pixel) const
    {
        const double middle = landing(pixel);
        return pixel >= reach && pixel + reach < pixels && middle >= reach && middle <= canvas - reach;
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

// Whether every pixel of `drawn` (the drawing's pixels from `origin` on)
// around `pixel`, as far as the canvas may read it there, passes `threshold`.
bool passesAround(int threshold, const QImage& drawn, QPoint origin, QPoint pixel, int reach = reachAround)
{
    const QRect around(pixel - origin - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1));
    if (drawn.isNull() || !drawn.rect().contains(around))
        return false;
    for (int y = around.top(); y <= around.bottom(); ++y) {
        const uchar* row = drawn.constScanLine(y);
        for (int x = around.left(); x <= around.right(); ++x) {
            if (row[4 * x + 3] <= threshold)
                return false;
        }
    }
    return true;
}

QRect blockAround(QPoint pixel)
{
    return QRect(pixel - QPoint(reachAround, reachAround), QSize(2 * reachAround + 1, 2 * reachAround + 1));
}

// The placement of a layer drawn alone at its frame on a canvas of whole
// pixels, both sides; nothing for a placement the reading cannot follow.
std::optional<std::pair<Side, Side>> placementOf(const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    const QSizeF canvas = document.canvasSize;
    if (!isDrawnAsItsShapeAlone(layer) || QSizeF(canvas.toSize()) != canvas)
        return std::nullopt;
    const std::optional<QSize> pixels = pixelSizeForPoints(layer.image.size);
    if (!pixels)
        return std::nullopt;
    const QRectF& frame = layer.frame;
    const std::optional<Side> across = sideOf(frame.x(), frame.width(), pixels->width(), canvas.toSize().width());
    const std::optional<Side> down = sideOf(frame.y(), frame.height(), pixels->height(), canvas.toSize().height());
    if (!across || !down)
        return std::nullopt;
    return std::pair(*across, *down);
}

// The text's pixels within `pixels` of its bitmap, drawn alone as its
// content draws them all at the layer image's size.
QImage textPixelsIn(const ImageEditorLayer& layer, const ImageEditorTextContent& content, const QRect& pixels)
{
    const QSizeF size = layer.image.size;
    const std::optional<QSize> whole = pixelSizeForPoints(size);
    if (!whole || !(size.width() > 0) || !(size.height() > 0) || pixels.isEmpty())
        return {};
    QImage part(pixels.size(), workingFormat);
    if (part.isNull())
        return {};
    part.fill(Qt::transparent);
    QPainter painter(&part);
    painter.translate(-pixels.x(), -pixels.y());
    painter.scale(whole->width() / size.width(), whole->height() / size.height());
    drawTextContent(painter, content, layer);
    painter.end();
    return part;
}

} // namespace

bool shapeLayerSurelyHasPixelAbove(int threshold, const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    const auto* shape = layer.kind.get<ImageEditorLayerKind::Shape>();
    const std::optional<std::pair<Side, Side>> placement = shape ? placementOf(document, layer) : std::nullopt;
    if (!placement)
        return false;
    const auto& [across, down] = *placement;
    // The middle of what lands on the canvas, then the middle of the whole
    // shape: inside a rectangle or an ellipse that reaches well onto it.
    const QPoint onTheCanvas(across.middleOnTheCanvas(), down.middleOnTheCanvas());
    const QPoint middle(across.pixels / 2, down.pixels / 2);
    for (const QPoint pixel : {onTheCanvas, middle}) {
        if (across.landsWell(pixel.x()) && down.landsWell(pixel.y())) {
            const QRect block = blockAround(pixel);
            if (passesAround(threshold, shape->content.renderedPixelsIn(layer.image.size, block), block.topLeft(),
                             pixel))
                return true;
        }
        if (middle == onTheCanvas)
            break;
    }
    return false;
}

bool textLayerSurelyHasPixelAbove(int threshold, const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    const auto* text = layer.kind.get<ImageEditorLayerKind::Text>();
    const std::optional<std::pair<Side, Side>> placement = text ? placementOf(document, layer) : std::nullopt;
    if (!placement)
        return false;
    auto [across, down] = *placement;
    // Text mostly lands at about its own size, where its thin stems pass
    // around a pixel read a pixel further out.
    const auto isNearItsSize = [](const Side& side) {
        return side.scale >= 1 / nearItsSize && side.scale <= nearItsSize;
    };
    if (isNearItsSize(across) && isNearItsSize(down)) {
        across.reach = reachNearItsSize;
        down.reach = reachNearItsSize;
    }
    const int reach = across.reach;
    // The columns and rows of the text that land well on the canvas.
    const auto landing = [](const Side& side) {
        int first = 0;
        while (first < side.pixels && !side.landsWell(first))
            ++first;
        int last = side.pixels - 1;
        while (last >= first && !side.landsWell(last))
            --last;
        return std::pair(first, last);
    };
    const auto [left, right] = landing(across);
    const auto [top, bottom] = landing(down);
    if (left > right || top > bottom)
        return false;
    // Bands of those rows top first, each drawn alone with the rows around
    // it the reading needs, until a glyph's ink passes around a pixel: the
    // first line's letters mostly fill the first band or two. A text with
    // no such pixel in the first few bands (faint, thin or far down) is
    // drawn whole as before.
    constexpr int bandRows = 48;
    constexpr int bandsRead = 6;
    for (int band = 0, from = top; band < bandsRead && from <= bottom; ++band, from += bandRows) {
        const int to = std::min(bottom, from + bandRows - 1);
        const QRect block(QPoint(left - reachAround, from - reachAround),
                          QPoint(right + reachAround, to + reachAround));
        const QImage drawn = textPixelsIn(layer, text->content, block);
        if (drawn.isNull())
            return false;
        for (int y = from; y <= to; ++y) {
            const uchar* row = drawn.constScanLine(y - block.top());
            for (int x = left; x <= right; ++x) {
                if (row[4 * (x - block.left()) + 3] > threshold
                    && passesAround(threshold, drawn, block.topLeft(), QPoint(x, y), reach))
                    return true;
            }
        }
    }
    return false;
}

} // namespace nilt
