#include "canvas/ImageEditorCanvasMapping.h"
#include "document/ImageEditorColorSamplerPoint.h"
#include "document/ImageEditorSelection.h"
#include "document/ImageEditorSelectionMode.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "import/ImageEditorCropGeometry.h"
#include "layers/ImageEditorLayerMove.h"
#include "paint/ImageEditorStylusToolOverride.h"
#include "panels/ImageEditorZoomOperations.h"
#include "pointer/ImageEditorObjectDragAxisLock.h"
#include "selection/ImageEditorMarqueeDragIntent.h"
#include "selection/ImageEditorMarqueeSelection.h"
#include "ui/input/canvas/ImageEditorCanvasDragTools.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <algorithm>
#include <cmath>

namespace nilt {

ImageEditorCanvasDragSample makeCanvasDragSample(const ImageEditorView& view, const ImageEditorCanvasDragValue& value,
                                                 QSizeF viewSize)
{
    const ImageEditorViewModel& viewModel = view.viewModel();
    ImageEditorCanvasDragSample sample;
    sample.value = value;
    sample.viewSize = viewSize;
    sample.tool = ImageEditorStylusToolOverride::effectiveTool(viewModel, view.state().stylusProximity);
    sample.point = imagePointInsideCanvas(viewModel, value.location, viewSize);
    sample.startPoint = imagePointInsideCanvas(viewModel, value.startLocation, viewSize);
    sample.clampedPoint = mapPointThroughCanvasRect(viewModel, &ImageEditorCanvasGeometry::clampedImagePoint,
                                                    value.location, viewSize);
    sample.unclampedPoint =
        mapPointThroughCanvasRect(viewModel, &ImageEditorCanvasGeometry::imagePoint, value.location, viewSize);
    sample.liveFlags = value.modifiers;
    const QSizeF t = value.translation();
    sample.dragLength = std::hypot(t.width(), t.height());
    return sample;
}

void panCanvasByDragTranslation(ImageEditorView& view, QSizeF translation)
{
    const QSizeF delta = translation - view.state().lastPanTranslation;
    if (delta.width() != 0 || delta.height() != 0)
        panCanvas(view.viewModel(), delta.width(), delta.height());
    view.updateState([&](ImageEditorViewState& state) { state.lastPanTranslation = translation; });
}

void beginMarqueeDrag(ImageEditorView& view, Qt::KeyboardModifiers flags, QPointF point)
{
    if (view.state().dragStart)
        return;
    const ImageEditorViewModel& viewModel = view.viewModel();
    const ImageEditorDocument& document = viewModel.document.get();
    const bool inside = document.selection && document.selection->contains(point, document.canvasSize);
    const bool moves = inside && viewModel.selectionSettings.selectionMode.get() == ImageEditorSelectionMode::replace
        && !flags.testFlag(Qt::ShiftModifier) && !flags.testFlag(Qt::AltModifier);
    view.updateState([&](ImageEditorViewState& state) {
        state.dragStart = point;
        state.dragEnd = point;
        state.marqueeDragIntent =
            moves ? ImageEditorMarqueeDragIntent::moveExistingSelection : ImageEditorMarqueeDragIntent::createSelection;
    });
}

void finishMarqueeDrag(ImageEditorView& view, Qt::KeyboardModifiers flags, QPointF point)
{
    const std::optional<QPointF> start = view.state().dragStart;
    const std::optional<ImageEditorMarqueeDragIntent> intent = view.state().marqueeDragIntent;
    view.updateState([](ImageEditorViewState& state) {
        state.dragStart.reset();
        state.dragEnd.reset();
        state.marqueeDragIntent.reset();
    });
    if (!start)
        return;
    ImageEditorViewModel& viewModel = view.viewModel();
    if (intent == ImageEditorMarqueeDragIntent::moveExistingSelection) {
        moveSelection(viewModel, marqueeMoveDelta(flags, *start, point, viewModel.document.get().canvasSize));
        return;
    }
    createMarqueeSelection(viewModel, flags.testFlag(Qt::AltModifier), flags.testFlag(Qt::ShiftModifier),
                           selectionModeFromModifierFlags(flags, viewModel.selectionSettings.selectionMode.get()),
                           *start, point);
}

void applyObjectMoveDrag(ImageEditorView& view, QSizeF translation, QSizeF viewSize, Qt::KeyboardModifiers flags)
{
    ImageEditorViewModel& viewModel = view.viewModel();
    const QRectF rect = displayedCanvasRect(viewModel, viewSize);
    if (!(rect.width() > 0) || !(rect.height() > 0))
        return;
    const ImageEditorViewState& state = view.state();
    const std::optional<ImageEditorObjectDragAxis> axis =
        objectDragAxisLock(state.objectMoveAxisLock, flags.testFlag(Qt::ShiftModifier), translation);
    const QSizeF step = objectDragConstrainedStep(axis, translation, state.lastMoveTranslation);
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    const QSizeF delta(step.width() * canvasSize.width() / rect.width(),
                       step.height() * canvasSize.height() / rect.height());
    view.updateState([&](ImageEditorViewState& s) { s.objectMoveAxisLock = axis; });
    moveSelectedLayersBy(viewModel, true, axis, delta);
    view.updateState([&](ImageEditorViewState& s) { s.lastMoveTranslation = translation; });
}

double cropHandleHitTolerance(const ImageEditorView& view, QSizeF viewSize)
{
    const ImageEditorViewModel& viewModel = view.viewModel();
    const double scale =
        displayedCanvasRect(viewModel, viewSize).width() / std::max(viewModel.document.get().canvasSize.width(), 1.0);
    if (!(scale > 0.01))
        return 1000;
    return std::max(10 / scale, 6.0);
}

bool beginCropHandleDrag(ImageEditorView& view, QPointF startPoint, QSizeF viewSize)
{
    const std::optional<QRectF> rect = view.state().pendingCropRect;
    if (!rect)
        return false;
    const std::optional<ImageEditorCropHandle> handle =
        ImageEditorCropGeometry::handleAt(startPoint, *rect, cropHandleHitTolerance(view, viewSize));
    if (!handle)
        return false;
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
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        const QPointF marker = mapPointThroughCanvasRect(viewModel, &ImageEditorCanvasGeometry::viewPoint,
                                                         it->point, viewSize);
        if (std::hypot(marker.x() - location.x(), marker.y() - location.y()) <= hitRadius)
            return it->id;
    }
    return std::nullopt;
}

} // namespace nilt
