/*
 * Edits the pending crop box held in the view state on behalf of the crop options bar, leaving the
 * box arithmetic to the crop geometry. The stored box may run backwards or hang off the canvas, so
 * what is shown, compared or cropped is first normalised against the canvas size. An empty
 * `pendingCropRect` means no crop is open: the box edits then return early, and confirming or
 * cancelling ends the crop by emptying it. The document itself changes only on confirming.
 */
#include "canvas/ImageEditorCropOptionsEdits.h"

#include "editor/ImageEditorViewModel.h"
#include "canvas/crop/ImageEditorCanvasCrop.h"
#include "canvas/crop/ImageEditorCropGeometry.h"
#include "workspace/state/ImageEditorViewState.h"

namespace nilt::ImageEditorCropOptionsEdits {
namespace {

// Exact on each side, whereas QRectF's own == allows a small tolerance.
bool sameRect(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

} // namespace

void endCropDrag(ImageEditorViewState& state)
{
    state.activeCropHandle.reset();
    state.cropInteractionStartPoint.reset();
    state.cropInteractionOriginalRect.reset();
}

std::optional<QRectF> displayedBox(const ImageEditorViewState& state, QSizeF canvasSize)
{
    if (!state.pendingCropRect)
        return std::nullopt;
    return ImageEditorCropGeometry::normalizedCropRect(*state.pendingCropRect, canvasSize);
}

void setPendingCropOrigin(ImageEditorViewState& state, QSizeF canvasSize, std::optional<double> x,
                          std::optional<double> y)
{
    if (!state.pendingCropRect)
        return;
    // The stored box is the one moved; the shown box only fills in the axis that was not typed.
    // With a stored x of -20 shown as 0, typing y alone passes 0 as the new x, matching what the
    // bar reads.
    const QRectF box = *state.pendingCropRect;
    const std::optional<QRectF> shown = ImageEditorCropGeometry::normalizedCropRect(box, canvasSize);
    // The typed coordinate, the shown one for the other axis. A box that
    // misses the canvas has nothing shown; the geometry leaves it as it is.
    const double newX = x ? *x : (shown ? shown->x() : box.x());
    const double newY = y ? *y : (shown ? shown->y() : box.y());
    state.pendingCropRect = ImageEditorCropGeometry::rectMovedToOrigin(box, newX, newY, canvasSize);
}

void setPendingCropSize(ImageEditorViewState& state, QSizeF canvasSize, std::optional<double> width,
                        std::optional<double> height)
{
    if (!state.pendingCropRect || (!width && !height))
        return;
    // One dimension is set per call, and width wins when both are given. The other side is left to
    // the geometry, which is told whether the aspect is locked.
    const ImageEditorCropSizeDimension dimension =
        width ? ImageEditorCropSizeDimension::width : ImageEditorCropSizeDimension::height;
    const double value = width ? *width : *height;
    state.pendingCropRect =
        ImageEditorCropGeometry::rectSettingDimension(dimension, state.isCropAspectRatioLocked, *state.pendingCropRect,
                                                      value, canvasSize, ImageEditorCropGeometry::minimumCropSide);
}

void swapPendingCropOrientation(ImageEditorViewState& state, QSizeF canvasSize)
{
    if (!state.pendingCropRect)
        return;
    state.pendingCropRect = ImageEditorCropGeometry::rectWithSwappedOrientation(*state.pendingCropRect, canvasSize);
    // The drag's original box was taken before the swap, so it is dropped along with the handle
    // and start point.
    endCropDrag(state);
}

void applyCropAspectPreset(ImageEditorViewState& state, QSizeF canvasSize, ImageEditorCropAspectPreset preset)
{
    if (!state.pendingCropRect)
        return;
    const std::optional<QSizeF> r = ratio(preset, canvasSize);
    if (!r) {
        // Without a ratio the box keeps its shape; only the lock is released.
        state.isCropAspectRatioLocked = false;
        return;
    }
    state.pendingCropRect = ImageEditorCropGeometry::rectFittedToAspect(*state.pendingCropRect, *r, canvasSize);
    state.isCropAspectRatioLocked = true;
}

void resetPendingCrop(ImageEditorViewState& state, QSizeF canvasSize)
{
    if (!state.pendingCropRect)
        return;
    state.pendingCropRect = ImageEditorCropGeometry::canvasBounds(canvasSize);
    endCropDrag(state);
}

bool canSwapOrientation(const std::optional<QRectF>& displayed)
{
    // A box that misses the canvas shows no size; 0 × 0 counts as square.
    const QRectF box = displayed.value_or(QRectF());
    return box.width() != box.height();
}

bool canReset(const std::optional<QRectF>& displayed, QSizeF canvasSize)
{
    // With nothing displayed the pending box misses the canvas, so reset stays available to bring
    // it back.
    return !displayed || !sameRect(*displayed, ImageEditorCropGeometry::canvasBounds(canvasSize));
}

void confirmPendingCrop(ImageEditorViewState& state, ImageEditorViewModel& viewModel, const QRectF& builtBox)
{
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    const std::optional<QRectF> onCanvas = ImageEditorCropGeometry::normalizedCropRect(builtBox, canvasSize);
    // A box off the canvas still goes to the crop, as an empty rect, so that the refusal is
    // reported there and not passed over silently here.
    cropCanvas(viewModel, onCanvas.value_or(QRectF()));
    state.pendingCropRect.reset();
}

void cancelPendingCrop(ImageEditorViewState& state) { state.pendingCropRect.reset(); }

} // namespace nilt::ImageEditorCropOptionsEdits
