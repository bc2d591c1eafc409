/*
 * Turns the canvas commands into one target rectangle each and lets placeCanvas, or cropCanvas for
 * the central crop, carry it out. Crops to the selection leave the new canvas selected, while
 * resize, trim and reveal move the selection with the content. selectionCropRect and revealAllRect
 * serve both the commands and their can... tests, so the two agree on whether there is a
 * rectangle. Each command reports a status and leaves the document alone when its rectangle is
 * missing, out of range or would change nothing.
 */
#include "canvas/crop/ImageEditorCanvasCropCommands.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "canvas/crop/ImageEditorCanvasCrop.h"
#include "platform/L10n.h"
#include "render/ImageEditorLayerRendering.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace nilt {

void cropToCenter(ImageEditorViewModel& viewModel)
{
    const QSizeF size = viewModel.document.get().canvasSize;
    // 0.08 on both sides and 0.84 between add up to the full side: a 1000 x 500 canvas is cut to
    // 840 x 420 at (80, 40). Fractions are left to cropCanvas to make whole.
    cropCanvas(viewModel, QRectF(size.width() * 0.08, size.height() * 0.08, size.width() * 0.84, size.height() * 0.84));
}

std::optional<QRectF> selectionCropRect(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection || document.selection->isInverted)
        return std::nullopt;
    const QRectF canvas(QPointF(0, 0), document.canvasSize);
    const QRectF bounds = document.selection->polygonBounds().intersected(canvas);
    // Whole pixels: a partly covered pixel at an edge is kept.
    const QRectF pixels(QPointF(std::floor(bounds.left()), std::floor(bounds.top())),
                        QPointF(std::ceil(bounds.right()), std::ceil(bounds.bottom())));
    // Bounds that miss the canvas intersect to an empty rectangle and fail the size test.
    if (!(pixels.width() >= 1 && pixels.height() >= 1) || pixels == canvas)
        return std::nullopt;
    return pixels;
}

bool canCropToSelection(const ImageEditorViewModel& viewModel) { return selectionCropRect(viewModel).has_value(); }

void cropToSelection(ImageEditorViewModel& viewModel)
{
    // Tested apart from the rectangle so that no selection at all gets its own message; an
    // inverted, empty or canvas-wide one falls to the second.
    if (!viewModel.document.get().selection) {
        setStatus(viewModel, "imageEditor.status.noSelection");
        return;
    }
    const std::optional<QRectF> rect = selectionCropRect(viewModel);
    if (!rect) {
        setStatus(viewModel, "imageEditor.status.cropSelectionInvalid");
        return;
    }
    // Goes straight to placeCanvas, as the rectangle is already cut to the canvas and whole.
    placeCanvas(viewModel, *rect, CanvasSelection::wholeCanvas, "imageEditor.history.cropSelection",
                "imageEditor.status.cropSelectionInvalid");
}

void resizeCanvas(ImageEditorViewModel& viewModel, ImageEditorCanvasAnchor anchor, double width, double height)
{
    const QSizeF oldSize = viewModel.document.get().canvasSize;
    const double newWidth = std::round(width);
    const double newHeight = std::round(height);
    const auto inRange = [](double side) { return side >= minimumCanvasSide && side <= maximumCanvasSide; };
    // Rounding comes first, so 7.5 passes as 8 and 7.4 fails. NaN fails both comparisons of
    // inRange and is reported like any other bad size.
    if (!inRange(newWidth) || !inRange(newHeight)
        || (newWidth == std::round(oldSize.width()) && newHeight == std::round(oldSize.height()))) {
        setStatus(viewModel, "imageEditor.status.resizeInvalid");
        return;
    }
    // The anchors run row by row from the top left: column and row 0, 1, 2
    // move the content by none, half or all of the growth.
    const int index = int(anchor);
    // Relies on the numeric order of the enum's values. Index 5 is column 2, row 1, giving factors
    // 1 and 0.5: growing 100 x 100 to 200 x 300 moves the content by (100, 100).
    const double column = (index % 3) / 2.0;
    const double row = (index / 3) / 2.0;
    const QPointF contentOffset((newWidth - oldSize.width()) * column, (newHeight - oldSize.height()) * row);
    // The area starts at minus the content offset, since placeCanvas moves content against the
    // area's origin. When shrinking, the offset is negative and the area starts inside the old
    // canvas.
    placeCanvas(viewModel, QRectF(-contentOffset, QSizeF(newWidth, newHeight)), CanvasSelection::moveWithContent,
                "imageEditor.history.canvasResize", "imageEditor.status.resizeInvalid");
}

void resizeCanvasToTargets(ImageEditorViewModel& viewModel)
{
    resizeCanvas(viewModel, viewModel.readouts.selectedCanvasAnchor.get(), viewModel.readouts.targetCanvasWidth.get(),
                 viewModel.readouts.targetCanvasHeight.get());
}

namespace {

// Smallest rectangle in whole pixels that holds `rect`.
QRectF outwardPixels(const QRectF& rect)
{
    return QRectF(QPointF(std::floor(rect.left()), std::floor(rect.top())),
                  QPointF(std::ceil(rect.right()), std::ceil(rect.bottom())));
}

// The bounds of the pixels whose alpha is not zero, in the image's pixels.
std::optional<QRect> opaqueBounds(const QImage& image)
{
    // In this format each pixel is one 32-bit value with alpha in the top byte, so the shift below
    // reads alpha whatever format the image came in.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The edges start beyond the opposite side, so the first row with a visible pixel sets all
    // four; `right` still being -1 at the end means there was none.
    int left = argb.width();
    int right = -1;
    int top = argb.height();
    int bottom = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
        int first = -1;
        int last = -1;
        for (int x = 0; x < argb.width(); ++x) {
            if (row[x] >> 24) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first < 0)
            continue;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        // Rows are visited downwards, so the latest one with a visible pixel is the lowest and
        // needs no max.
        bottom = y;
    }
    if (right < 0)
        return std::nullopt;
    // QRect built from two points includes both corners: left 3 and right 7 give a width of 5, so
    // no 1 is added here.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

void trimCanvas(ImageEditorViewModel& viewModel)
{
    const PlatformImage composite = viewModel.currentImage();
    const std::optional<QRect> opaque = composite.hasBitmap() ? opaqueBounds(composite.bitmap) : std::nullopt;
    if (!opaque) {
        setStatus(viewModel, "imageEditor.status.trimNoVisiblePixels");
        return;
    }
    const QSizeF canvas = viewModel.document.get().canvasSize;
    // The composite may be rendered at another resolution than the canvas.
    const double sx = canvas.width() / composite.bitmap.width();
    // With a canvas 1000 wide and a bitmap 500 wide the factor is 2, and visible columns 10 to 109
    // become 20 to 220 on the canvas. Dividing is fine here, as visible pixels were found and the
    // bitmap so has both sides above zero.
    const double sy = canvas.height() / composite.bitmap.height();
    // Rounded outwards so that scaling cuts off no visible pixel, then intersected because the
    // rounding may step past a fractional canvas edge.
    const QRectF area =
        outwardPixels(QRectF(opaque->x() * sx, opaque->y() * sy, (opaque->width()) * sx, (opaque->height()) * sy))
            .intersected(QRectF(QPointF(0, 0), canvas));
    if (area == QRectF(QPointF(0, 0), canvas)) {
        setStatus(viewModel, "imageEditor.status.trimNoTransparentEdges");
        return;
    }
    placeCanvas(viewModel, area, CanvasSelection::moveWithContent, "imageEditor.history.trim",
                "imageEditor.status.trimNoVisiblePixels");
}

std::optional<QRectF> revealAllRect(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const QRectF canvas = outwardPixels(QRectF(QPointF(0, 0), document.canvasSize));
    // What shows: visible layers in visible groups, with their effects.
    std::optional<QRectF> shown;
    for (const ImageEditorLayer& layer : document.layers) {
        if (!document.isVisibleContentLayer(layer))
            continue;
        const QRectF bounds = outwardPixels(renderedBounds(layer, document.globalLightAngle).normalized());
        // Layers without an area are left out, so that their position alone cannot stretch the
        // result.
        if (bounds.width() <= 0.1 || bounds.height() <= 0.1)
            continue;
        shown = shown ? shown->united(bounds) : bounds;
    }
    if (!shown)
        return std::nullopt;
    // United with the canvas so that revealing only ever grows it. A layer from x -50.5 to 300 on
    // an 800 wide canvas gives -51 to 800, 851 wide.
    const QRectF all = outwardPixels(shown->united(canvas));
    // The union contains the canvas, so equal sizes mean it is the same rectangle and nothing lies
    // outside.
    if (all.width() <= canvas.width() && all.height() <= canvas.height())
        return std::nullopt;
    return all;
}

bool canRevealAll(const ImageEditorViewModel& viewModel) { return revealAllRect(viewModel).has_value(); }

void revealAll(ImageEditorViewModel& viewModel)
{
    const std::optional<QRectF> area = revealAllRect(viewModel);
    if (!area) {
        setStatus(viewModel, "imageEditor.status.revealAllNoHiddenPixels");
        return;
    }
    const auto inRange = [](double side) {
        return std::round(side) >= minimumCanvasSide && std::round(side) <= maximumCanvasSide;
    };
    // This path does not pass through resizeCanvas, so the side limits are tested here.
    // canRevealAll looks only for a rectangle, not at its size.
    if (!inRange(area->width()) || !inRange(area->height())) {
        setStatus(viewModel, "imageEditor.status.resizeInvalid");
        return;
    }
    placeCanvas(viewModel, *area, CanvasSelection::moveWithContent, "imageEditor.history.revealAll",
                "imageEditor.status.revealAllNoHiddenPixels");
}

} // namespace nilt
