#include "editor/selection/ImageEditorSelectionMatching.h"

#include "document/selection/ImageEditorSelectionRasterization.h"
#include "platform/PlatformImage.h"

#include <QRect>

namespace nilt {
namespace {

// The canvas pixels outside which a selection's rasterised mask selects
// nothing, and whether they are exactly those its selected bytes span: a
// mask of the canvas's pixels is its own rasterisation, whose bounds are
// kept once measured; a shape's coverage reaches no pixel its outline's box
// does not touch. Nothing where it is not told cheaply (an inverted
// selection, a mask of another size).
struct SelectedReach {
    QRect pixels;
    bool spanned = false;
};

std::optional<SelectedReach> selectedReach(const ImageEditorSelection& selection, QSizeF canvasSize)
{
    const std::optional<QSize> pixels = pixelSizeForPoints(canvasSize);
    if (selection.isInverted || !pixels || QSizeF(*pixels) != canvasSize)
        return std::nullopt;
    if (const std::optional<ImageEditorSelectionMask>& mask = selection.rasterMask) {
        if (!mask->isWellFormed() || mask->width != pixels->width() || mask->height != pixels->height())
            return std::nullopt;
        // At one mask byte a canvas pixel, the bounds are whole pixels.
        const std::optional<QRectF> bounds = boundsInCanvas(selection, canvasSize);
        if (!bounds)
            return std::nullopt;
        return SelectedReach{bounds->toAlignedRect(), true};
    }
    // A pixel of margin: the outline is drawn antialiased.
    return SelectedReach{selection.path().boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1), false};
}

// Whether one selects a pixel the other cannot: then they differ without
// rasterising either. A large mask against a small shape (Select > Similar
// of a box, landing) otherwise drew the shape on a canvas-sized bitmap and
// read back every pixel of both.
bool selectsBeyondTheOther(const ImageEditorSelection& a, const ImageEditorSelection& b, QSizeF canvasSize)
{
    const std::optional<SelectedReach> reachA = selectedReach(a, canvasSize);
    const std::optional<SelectedReach> reachB = selectedReach(b, canvasSize);
    if (!reachA || !reachB)
        return false;
    return (reachA->spanned && !reachB->pixels.contains(reachA->pixels))
           || (reachB->spanned && !reachA->pixels.contains(reachB->pixels));
}

} // namespace

ImageEditorSelection fullCanvasSelection(QSizeF canvasSize)
{
    ImageEditorSelection selection = ImageEditorSelection::fromRect(QRectF(QPointF(0, 0), canvasSize));
    selection.isPolygon = true;
    return selection;
}

bool selectionsMatch(const std::optional<ImageEditorSelection>& a, const std::optional<ImageEditorSelection>& b,
                     QSizeF canvasSize)
{
    if (!a || !b)
        return !a && !b;
    if (*a == *b)
        return true;
    if (selectsBeyondTheOther(*a, *b, canvasSize))
        return false;
    const std::optional<ImageEditorSelectionMask> maskA = rasterizedMask(*a, canvasSize);
    const std::optional<ImageEditorSelectionMask> maskB = rasterizedMask(*b, canvasSize);
    return maskA && maskB && *maskA == *maskB;
}

} // namespace nilt
