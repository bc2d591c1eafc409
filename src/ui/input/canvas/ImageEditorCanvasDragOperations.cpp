/*
 * Translates pointer positions into document terms and holds the drag steps shared by the changed
 * and ended handlers. Progress is kept in the view state between calls: a pan applies only the
 * difference from the last total, while a crop handle drag is worked out afresh from the rect it
 * started with.
 */
#include "canvas/ImageEditorCanvasMapping.h"
#include "document/ImageEditorColorSamplerPoint.h"
#include "document/ImageEditorSelection.h"
#include "document/ImageEditorSelectionMode.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "canvas/crop/ImageEditorCropGeometry.h"
#include "layers/ImageEditorLayerMove.h"
#include "paint/ImageEditorStylusToolOverride.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "selection/ImageEditorMarqueeDragIntent.h"
#include "selection/ImageEditorMarqueeSelection.h"
#include "ui/input/canvas/ImageEditorCanvasDragTools.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <algorithm>
#include <cmath>

namespace nilt {

// Takes locations in view points and maps them to image points in three ways: empty off the
// canvas, clamped to it, or free to lie outside.
ImageEditorCanvasDragSample makeCanvasDragSample(const ImageEditorView& view, const ImageEditorCanvasDragValue& value,
                                                 QSizeF viewSize)
{
    const ImageEditorViewModel& viewModel = view.viewModel();
    ImageEditorCanvasDragSample sample;
    sample.value = value;
    sample.viewSize = viewSize;
    // A stylus near the canvas can override the chosen tool, so the handlers go by sample.tool.
    sample.tool = ImageEditorStylusToolOverride::effectiveTool(viewModel, view.state().stylusProximity);
    sample.point = imagePointInsideCanvas(viewModel, value.location, viewSize);
    sample.startPoint = imagePointInsideCanvas(viewModel, value.startLocation, viewSize);
    sample.clampedPoint =
        mapPointThroughCanvasRect(viewModel, &ImageEditorCanvasGeometry::clampedImagePoint, value.location, viewSize);
    sample.unclampedPoint =
        mapPointThroughCanvasRect(viewModel, &ImageEditorCanvasGeometry::imagePoint, value.location, viewSize);
    sample.liveFlags = value.modifiers;
    const QSizeF t = value.translation();
    // Straight-line length in view points: a translation of 30 by 40 gives 50.
    sample.dragLength = std::hypot(t.width(), t.height());
    return sample;
}

void panCanvasByDragTranslation(ImageEditorView& view, QSizeF translation)
{
    // translation is the total since the press. Totals of 10 and then 25 pan by 10 and then 15; an
    // unchanged total pans nothing.
    const QSizeF delta = translation - view.state().lastPanTranslation;
    if (delta.width() != 0 || delta.height() != 0)
        panCanvas(view.viewModel(), delta.width(), delta.height());
    view.updateState([&](ImageEditorViewState& state) { state.lastPanTranslation = translation; });
}

// False means there is no pending rect or no handle within reach, and the state is then untouched.
bool beginCropHandleDrag(ImageEditorView& view, QPointF startPoint, QSizeF viewSize)
{
    const std::optional<QRectF> rect = view.state().pendingCropRect;
    if (!rect)
        return false;
    const std::optional<ImageEditorCropHandle> handle =
        ImageEditorCropGeometry::handleAt(startPoint, *rect, view.cropHandleHitTolerance(viewSize));
    if (!handle)
        return false;
    // The three fields are set together because updateCropHandleDrag does nothing unless all of
    // them are present.
    view.updateState([&](ImageEditorViewState& state) {
        state.activeCropHandle = handle;
        state.cropInteractionStartPoint = startPoint;
        state.cropInteractionOriginalRect = rect;
    });
    return true;
}

void updateCropHandleDrag(ImageEditorView& view, QPointF point)
{
    const ImageEditorViewState& state = view.state();
    if (!state.activeCropHandle || !state.cropInteractionStartPoint || !state.cropInteractionOriginalRect)
        return;
    // Measured from the start of the drag and applied to the original rect, so errors don't add up
    // from sample to sample. Started at (100,100) and now at (130,90), the delta is (30,-10),
    // whatever earlier samples gave.
    const QPointF delta = point - *state.cropInteractionStartPoint;
    const QRectF rect = ImageEditorCropGeometry::draggedRect(
        *state.activeCropHandle, state.isCropAspectRatioLocked, *state.cropInteractionOriginalRect,
        QSizeF(delta.x(), delta.y()), view.viewModel().document.get().canvasSize);
    view.updateState([&](ImageEditorViewState& s) { s.pendingCropRect = rect; });
}

std::optional<QUuid> colorSamplerUnderPointer(const ImageEditorView& view, QPointF location, QSizeF viewSize)
{
    // The marker's disc and a little around it, in view points.
    constexpr double hitRadius = 8;
    const ImageEditorViewModel& viewModel = view.viewModel();
    const std::vector<ImageEditorColorSamplerPoint>& points = viewModel.colors.colorSamplerPoints.get();
    // Walked from the back, so of two overlapping markers the later one in the list is hit.
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        // Compared in view points, so the target keeps its size at any zoom. For a marker at
        // (50,50), a pointer at (55,56) is about 7.8 away and hits; at (56,56) it is about 8.5
        // away and misses.
        const QPointF marker =
            mapPointThroughCanvasRect(viewModel, &ImageEditorCanvasGeometry::viewPoint, it->point, viewSize);
        if (std::hypot(marker.x() - location.x(), marker.y() - location.y()) <= hitRadius)
            return it->id;
    }
    return std::nullopt;
}

} // namespace nilt
