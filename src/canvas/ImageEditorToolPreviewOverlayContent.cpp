/*
 * Builds the preview of a running tool drag, a pending pen path and the selected path shape,
 * reading the view model and view state without changing them. content() fills the pen, conversion
 * and path shape parts first, since these do not depend on the general drag. Then, if both drag
 * ends are set, it adds either a line or a rectangle depending on the tool. Geometry is worked out
 * in document coordinates and passed through one Mapper as the last step, so that all parts share
 * the same canvas rect and size.
 */
#include "canvas/ImageEditorToolPreviewOverlayContent.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "editor/selection/ImageEditorSelectionEdgeGeometry.h"
#include "input/ImageEditorShiftConstrainedDrag.h"
#include "layers/ImageEditorLayerMove.h"
#include "platform/RectMath.h"
#include "selection/ImageEditorMarqueeRect.h"
#include "vector/ImageEditorPenPaths.h"
#include "vector/ImageEditorPenPointGeometry.h"
#include "workspace/state/ImageEditorViewState.h"

#include <cmath>

namespace nilt {
namespace {

using Content = ImageEditorToolPreviewOverlayContent;

// Carries the canvas rect and document size together, so the helpers cannot map points of one
// preview with different geometry.
struct Mapper {
    QRectF canvasRect;
    QSizeF canvasSize;

    QPointF operator()(QPointF p) const { return ImageEditorCanvasGeometry::viewPoint(p, canvasRect, canvasSize); }
    ImageEditorPathAnchor operator()(const ImageEditorPathAnchor& a) const
    {
        // Handles start out absent and are mapped only when the source has them, so an anchor
        // without handles stays that way on screen.
        ImageEditorPathAnchor mapped{(*this)(a.point), std::nullopt, std::nullopt};
        if (a.inControl)
            mapped.inControl = (*this)(*a.inControl);
        if (a.outControl)
            mapped.outControl = (*this)(*a.outControl);
        return mapped;
    }
};

std::optional<Content::PenPath> penPath(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state,
                                        ImageEditorTool tool, const Mapper& map)
{
    const std::vector<ImageEditorPathAnchor>& pending = viewModel.readouts.pendingPenPathAnchors.get();
    // A press under way is enough by itself: the first anchor of a path is previewed while the
    // pending list is still empty.
    if (tool != ImageEditorTool::pen || (pending.empty() && !state.pendingPenCreationAction))
        return std::nullopt;
    Content::PenPath path;
    path.anchors.reserve(pending.size());
    for (const ImageEditorPathAnchor& anchor : pending)
        path.anchors.push_back(map(anchor));
    if (const auto& action = state.pendingPenCreationAction) {
        ImageEditorPathAnchor placement{map(action->anchorPoint), std::nullopt, std::nullopt};
        if (action->symmetricControlDrag) {
            // The opposite handles are computed from document points and the canvas size, and
            // mapped afterwards. When no pair comes back, the placement is shown as a bare anchor.
            if (const auto controls = ImageEditorPenPointGeometry::symmetricControlPoints(
                    action->anchorPoint, *action->symmetricControlDrag, map.canvasSize)) {
                placement.inControl = map(controls->first);
                placement.outControl = map(controls->second);
            }
        }
        path.placement = placement;
    }
    // The rubber band needs the pointer inside the canvas as well as a hover point, so a hover
    // point kept after the pointer has left draws nothing.
    if (state.isPointerInsideCanvas && state.hoverViewPoint) {
        const std::optional<QPointF> hover =
            ImageEditorCanvasGeometry::imagePointInside(*state.hoverViewPoint, map.canvasRect, map.canvasSize);
        // Shift is read from the view state's canvas flags here, unlike the marquee below, which
        // uses the modifiers passed in by the caller.
        const bool shift = state.canvasModifierFlags.testFlag(Qt::ShiftModifier);
        if (const std::optional<QPointF> target = penPreviewTargetPoint(viewModel, hover, shift))
            path.rubberBandEnd = map(*target);
    }
    return path;
}

// Does not look at the tool: a conversion action with a control drag is what counts, unless the
// gesture is blocked. A press without a drag gives no handles and so no preview.
std::optional<Content::AnchorConversion> anchorConversion(const ImageEditorViewState& state, const Mapper& map)
{
    if (state.isPenAnchorConversionGestureBlocked || !state.penAnchorConversionAction
        || !state.penAnchorConversionAction->symmetricControlDrag)
        return std::nullopt;
    const auto& action = *state.penAnchorConversionAction;
    const auto controls = ImageEditorPenPointGeometry::symmetricControlPoints(
        action.anchorPoint, *action.symmetricControlDrag, map.canvasSize);
    if (!controls)
        return std::nullopt;
    return Content::AnchorConversion{map(action.anchorPoint), map(controls->first), map(controls->second)};
}

// Tools listed here preview their drag as a rectangle. A tool that is neither here nor handled as
// a line in content() gets no drag preview.
bool drawsDragRect(ImageEditorTool tool)
{
    switch (tool) {
    case ImageEditorTool::marquee:
    case ImageEditorTool::crop:
    case ImageEditorTool::text:
    case ImageEditorTool::rectangle:
    case ImageEditorTool::ellipse:
        return true;
    default:
        return false;
    }
}

} // namespace

std::vector<std::vector<ImageEditorPathAnchor>>
ImageEditorToolPreviewOverlayGeometry::selectedPathShapeViewSubpaths(const ImageEditorViewModel& viewModel,
                                                                     const QRectF& canvasRect)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    // No selected layer, or a layer that is not a path shape, gives an empty list, so the index is
    // not used before it is known to exist.
    if (!index)
        return {};
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    const std::optional<ImageEditorShapeContent> shape = layer.shapeContent();
    if (!shape || shape->kind != ImageEditorShapeKind::path)
        return {};
    const Mapper map{canvasRect, document.canvasSize};
    std::vector<std::vector<ImageEditorPathAnchor>> subpaths;
    // Anchors are placed by the frame's origin alone, as the path tools
    // edit them.
    QPointF origin = RectMath::standardized(layer.frame).topLeft();
    // A path carried by a move drag is drawn at the drag's offset until the
    // release writes it; its anchors go with it.
    if (viewModel.liveEdit.movingLayerIDs.contains(layer.id))
        origin += layerMoveOffset(viewModel).value_or(QPointF());
    for (const ImageEditorSubpath& subpath : shape->allSubpaths()) {
        std::vector<ImageEditorPathAnchor> anchors;
        anchors.reserve(subpath.size());
        for (const ImageEditorPathAnchor& anchor : subpath) {
            // Stored points and handles are relative to the frame's origin, so both need the same
            // offset. With the origin at (10, 20), an anchor at (3, 4) lies at (13, 24) in the
            // document, and that point is then mapped to the view.
            ImageEditorPathAnchor placed{anchor.point + origin, std::nullopt, std::nullopt};
            if (anchor.inControl)
                placed.inControl = *anchor.inControl + origin;
            if (anchor.outControl)
                placed.outControl = *anchor.outControl + origin;
            anchors.push_back(map(placed));
        }
        // A subpath without anchors still gets an entry, so the result keeps the count and order
        // of the shape's subpaths.
        subpaths.push_back(std::move(anchors));
    }
    return subpaths;
}

ImageEditorToolPreviewOverlayContent
ImageEditorToolPreviewOverlayGeometry::content(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state,
                                               ImageEditorTool tool, const QRectF& canvasRect,
                                               Qt::KeyboardModifiers applicationModifiers)
{
    const Mapper map{canvasRect, viewModel.document.get().canvasSize};
    Content content;
    content.penPath = penPath(viewModel, state, tool, map);
    content.anchorConversion = anchorConversion(state, map);
    content.pathShapeSubpaths = selectedPathShapeViewSubpaths(viewModel, canvasRect);
    // One end alone does not make a drag; the parts filled above are still returned.
    if (!state.dragStart || !state.dragEnd)
        return content;
    const QPointF start = *state.dragStart;
    const QPointF end = *state.dragEnd;
    if (tool == ImageEditorTool::gradient || tool == ImageEditorTool::patchTool) {
        // The Shift constraint applies to the gradient's drawn end only. The raw end is still
        // stored as the image end, so the two can differ while Shift is held.
        const QPointF constrained = tool == ImageEditorTool::gradient ? shiftConstrainedDragPoint(state, end) : end;
        // Set before the patch branch, which adds its contours through this optional.
        content.dragLine = Content::DragLine{map(start), map(constrained), start, end, {}};
        if (tool == ImageEditorTool::patchTool) {
            // The offset is taken in document pixels, so the outline lands
            // where the patch will be taken from at every zoom.
            const QPointF offset = end - start;
            // Each contour is moved by the whole drag vector: from (10, 10) to (30, 15), each
            // point shifts by (20, 5) before mapping. Without selection edges the line is shown
            // alone.
            if (const auto& edges = viewModel.selectionSettings.selectionEdgeGeometry.get()) {
                for (const std::vector<QPointF>& contour : edges->contours) {
                    if (contour.empty())
                        continue;
                    std::vector<QPointF> shifted;
                    shifted.reserve(contour.size());
                    for (const QPointF point : contour)
                        shifted.push_back(map(point + offset));
                    content.dragLine->shiftedSelectionContours.push_back(std::move(shifted));
                }
            }
        }
    } else if (drawsDragRect(tool)) {
        QRectF rect;
        if (tool == ImageEditorTool::marquee) {
            // The rectangle comes from marqueeDragRect, given the raw drag ends and the two keys,
            // so Alt and Shift take effect here without the pointer having to move.
            rect = marqueeDragRect(viewModel, applicationModifiers.testFlag(Qt::AltModifier),
                                   applicationModifiers.testFlag(Qt::ShiftModifier), start, end);
        } else {
            // Taking the smaller coordinates and absolute differences lets the drag run in any
            // direction: from (8, 9) to (3, 4) gives a 5 by 5 rectangle at (3, 4).
            rect = QRectF(std::min(start.x(), end.x()), std::min(start.y(), end.y()), std::abs(end.x() - start.x()),
                          std::abs(end.y() - start.y()));
        }
        // The flag is about the marquee's shape. A drag of the ellipse tool leaves it false, so
        // that tool has to be told apart by other means.
        content.dragRect =
            Content::DragRect{ImageEditorCanvasGeometry::viewRect(rect, canvasRect, map.canvasSize),
                              tool == ImageEditorTool::marquee && isElliptical(viewModel.tool.marqueeShape.get())};
    }
    return content;
}

} // namespace nilt
