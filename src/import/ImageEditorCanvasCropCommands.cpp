/*
 * Turns crop and canvas-size requests into one rectangle in canvas pixels, which cropCanvas or
 * placeCanvas then applies. selectionCropRect decides whether a selection can be cropped to, so
 * canCropToSelection and cropToSelection rest on the same test and cannot disagree. Selection
 * crops and resizes refused here only set the status text.
 */
#include "import/ImageEditorCanvasCropCommands.h"

#include "editor/ImageEditorViewModel.h"
#include "import/ImageEditorCanvasCrop.h"
#include "platform/L10n.h"

#include <cmath>

namespace nilt {

void cropToCenter(ImageEditorViewModel& viewModel)
{
    const QSizeF size = viewModel.document.get().canvasSize;
    cropCanvas(viewModel, QRectF(size.width() * 0.08, size.height() * 0.08, size.width() * 0.84, size.height() * 0.84));
}

std::optional<QRectF> selectionCropRect(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // An inverted selection is everything outside its polygons, so their bounds say nothing about
    // the area to keep.
    if (!document.selection || document.selection->isInverted)
        return std::nullopt;
    const QRectF canvas(QPointF(0, 0), document.canvasSize);
    const QRectF bounds = document.selection->polygonBounds().intersected(canvas);
    // Whole pixels: a partly covered pixel at an edge is kept.
    const QRectF pixels(QPointF(std::floor(bounds.left()), std::floor(bounds.top())),
                        QPointF(std::ceil(bounds.right()), std::ceil(bounds.bottom())));
    // Written as a negated test so that NaN sides are refused too. Bounds from 10.2 to 20.1 have
    // become 10 to 21 here, eleven pixels wide.
    if (!(pixels.width() >= 1 && pixels.height() >= 1) || pixels == canvas)
        return std::nullopt;
    return pixels;
}

bool canCropToSelection(const ImageEditorViewModel& viewModel)
{
    return selectionCropRect(viewModel).has_value();
}

void cropToSelection(ImageEditorViewModel& viewModel)
{
    if (!viewModel.document.get().selection) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.noSelection"));
        return;
    }
    const std::optional<QRectF> rect = selectionCropRect(viewModel);
    if (!rect) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.cropSelectionInvalid"));
        return;
    }
    cropCanvas(viewModel, *rect);
}

void resizeCanvas(ImageEditorViewModel& viewModel, ImageEditorCanvasAnchor anchor, double width, double height)
{
    const QSizeF oldSize = viewModel.document.get().canvasSize;
    const double newWidth = std::round(width);
    const double newHeight = std::round(height);
    // NaN fails both comparisons, so it is refused along with sizes out of range.
    const auto inRange = [](double side) { return side >= minimumCanvasSide && side <= maximumCanvasSide; };
    if (!inRange(newWidth) || !inRange(newHeight)
        || (newWidth == std::round(oldSize.width()) && newHeight == std::round(oldSize.height()))) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.resizeInvalid"));
        return;
    }
    // The anchors run row by row from the top left: column and row 0, 1, 2
    // move the content by none, half or all of the growth.
    const int index = int(anchor);
    // Index 5 gives column 2 / 2.0 = 1 and row 1 / 2.0 = 0.5: the content moves by all of the
    // width growth and half of the height growth.
    const double column = (index % 3) / 2.0;
    const double row = (index / 3) / 2.0;
    const QPointF contentOffset((newWidth - oldSize.width()) * column, (newHeight - oldSize.height()) * row);
    // The rect is the new canvas in old canvas coordinates, hence the minus sign: growing a side
    // from 100 to 200 about the centre gives an offset of 50 and a span from -50 to 150.
    placeCanvas(viewModel, QRectF(-contentOffset, QSizeF(newWidth, newHeight)), CanvasSelection::moveWithContent,
                "imageEditor.history.canvasResize", "imageEditor.status.resizeInvalid");
}

void resizeCanvasToTargets(ImageEditorViewModel& viewModel)
{
    resizeCanvas(viewModel, viewModel.readouts.selectedCanvasAnchor.get(), viewModel.readouts.targetCanvasWidth.get(),
                 viewModel.readouts.targetCanvasHeight.get());
}

} // namespace nilt
