/*
 * Works out, in view points, what the move tool draws over the canvas: the outline and name tag of
 * the object under the pointer, and the box of an object selection drag with the frames it would
 * affect. Each `make` reads the gesture state, gives up at the first condition that fails, and
 * maps canvas coordinates to the view only once there is something to draw. Nothing is kept
 * between calls.
 */
#include "canvas/ImageEditorMoveToolOverlaysContent.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorCanvasGestureState.h"
#include "pointer/ImageEditorObjectBoxSelectionPolicy.h"
#include "pointer/ImageEditorMoveToolHitTesting.h"
#include "pointer/ImageEditorObjectPicking.h"
#include "workspace/state/ImageEditorViewState.h"

#include <algorithm>

namespace nilt {
namespace {

// Normalised rect between two view points.
QRectF rectBetween(QPointF a, QPointF b)
{
    // A drag can run in any direction, so the corners are sorted: (30, 10) and (5, 40) give a rect
    // from (5, 10) to (30, 40), never one of negative size.
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

} // namespace

// Keeps the tag in view while its object is partly outside. In a view 300 points high, an outline
// whose top is at 100 puts the centre at 110, a top at -50 puts it at 10, and a top at 400 puts it
// at 290.
QPointF ImageEditorMoveToolHoverOverlayContent::tagCenterFor(const QRectF& outline, QSizeF viewSize)
{
    const double halfWidth = tagMaximumWidth / 2;
    // std::clamp needs its lower bound to be no greater than its upper one, which fails in a view
    // narrower than the tag; there the tag is centred instead.
    const double x = viewSize.width() >= tagMaximumWidth
                         ? std::clamp(outline.center().x(), halfWidth, viewSize.width() - halfWidth)
                         : viewSize.width() / 2;
    // The lower bound wins in views under 20 points high.
    const double y = std::max(std::min(outline.top() + 10, viewSize.height() - 10), 10.0);
    return {x, y};
}

std::optional<ImageEditorMoveToolHoverOverlayContent>
ImageEditorMoveToolHoverOverlayContent::make(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state,
                                             QSizeF viewSize)
{
    if (!ImageEditorMoveToolHoverOutlinePolicy::shouldShowOutline(
            viewModel.workspace.selectedLeftSidebarTab.get(), viewModel.tool.selectedTool.get(),
            viewModel.tool.isMoveToolAutoSelectEnabled.get(), state.isPointerInsideCanvas, state.canvasModifierFlags,
            isCanvasInteractionInProgress(viewModel, state)))
        return std::nullopt;
    if (!state.hoverViewPoint)
        return std::nullopt;
    // The pointer can be in the view yet off the canvas, and then there is no image point to test
    // for a hit.
    const auto imagePoint = imagePointInsideCanvas(viewModel, *state.hoverViewPoint, viewSize);
    if (!imagePoint)
        return std::nullopt;
    const auto target = moveToolHoverTarget(viewModel, state.canvasModifierFlags, *imagePoint);
    if (!target)
        return std::nullopt;
    // An object already selected is framed by the transform box; it is
    // outlined again only when a Shift-click would deselect it.
    const bool isRemoving = target->selectionIntent == ImageEditorMoveToolHoverSelectionIntent::remove;
    if (viewModel.document.get().selectedLayerIDs.contains(target->id) && !isRemoving)
        return std::nullopt;

    const QRectF viewRect = mapRectThroughCanvasRect(viewModel, target->frame, viewSize);
    // Tiny or far zoomed-out objects still get an outline at least one point wide and high. It
    // grows about the centre: a width of 0.2 centred at 50 becomes 49.5 to 50.5.
    const QSizeF outlineSize(std::max(viewRect.width(), 1.0), std::max(viewRect.height(), 1.0));
    const QRectF outline(viewRect.center() - QPointF(outlineSize.width() / 2, outlineSize.height() / 2), outlineSize);
    return ImageEditorMoveToolHoverOverlayContent{outline,
                                                  target->isBlocked,
                                                  target->isBlocked || isRemoving,
                                                  target->selectionIntent,
                                                  target->name,
                                                  tagCenterFor(viewRect, viewSize)};
}

ImageEditorObjectBoxSelectionOverlayContent::TargetColor
ImageEditorObjectBoxSelectionOverlayContent::colorFor(ImageEditorObjectBoxSelectionMode mode)
{
    // There is no default case, so a compiler can warn when a new mode isn't handled; modes that
    // break out share the accent colour.
    switch (mode) {
    case ImageEditorObjectBoxSelectionMode::subtract:
        return TargetColor::red;
    case ImageEditorObjectBoxSelectionMode::intersect:
        return TargetColor::purple;
    case ImageEditorObjectBoxSelectionMode::replace:
    case ImageEditorObjectBoxSelectionMode::add:
        break;
    }
    return TargetColor::accent;
}

std::optional<ImageEditorObjectBoxSelectionOverlayContent>
ImageEditorObjectBoxSelectionOverlayContent::make(const ImageEditorViewModel& viewModel,
                                                  const ImageEditorViewState& state, QSizeF viewSize)
{
    if (!state.objectSelectionBoxDrag)
        return std::nullopt;
    const ImageEditorObjectSelectionBoxDrag& drag = *state.objectSelectionBoxDrag;
    // The drag is already in the state before it has moved far enough to count, so a plain click
    // shows no box.
    if (!ImageEditorObjectBoxSelectionPolicy::hasReachedDragThreshold(drag.viewTranslation))
        return std::nullopt;
    const auto rect = ImageEditorObjectBoxSelectionPolicy::selectionRect(drag.startCanvasPoint, drag.endCanvasPoint);
    if (!rect)
        return std::nullopt;

    const QRectF canvasRect = displayedCanvasRect(viewModel, viewSize);
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    // Box and targets go through the same canvas rect, so they stay aligned with each other at any
    // zoom.
    const auto toView = [&](QPointF imagePoint) {
        return ImageEditorCanvasGeometry::viewPoint(imagePoint, canvasRect, canvasSize);
    };
    ImageEditorObjectBoxSelectionOverlayContent content;
    content.boxRect = rectBetween(toView(rect->topLeft()), toView(rect->bottomRight()));
    content.targetColor = colorFor(drag.mode);
    // Targets are looked up with the canvas rect, not the view box, under the drag's own mode,
    // scope and inclusion. With no targets the box is still returned, with an empty list.
    for (const auto& target : objectBoxSelectionPreviewTargets(viewModel, drag.mode, drag.scope, drag.inclusion, *rect))
        content.targetRects.push_back(rectBetween(toView(target.frame.topLeft()), toView(target.frame.bottomRight())));
    return content;
}

} // namespace nilt
