/*
 * Works out the transform box of the selection in two steps. read() collects what is needed from
 * the view model into a plain inputs value, and content() turns that value into screen geometry,
 * handles and a readout without touching the view model again. A selected component with bounds
 * shows the box under any tool, while an ordinary layer selection needs the move tool with extras
 * and transform controls visible. handlePoint() then gives the place of a single handle on a box.
 */
#include "canvas/ImageEditorTransformBoxOverlayContent.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "editor/layers/ImageEditorSelectedComponentBounds.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "editor/layers/ImageEditorTurnedTransformBox.h"
#include "layers/ImageEditorLayerMove.h"
#include "platform/EnumNames.h"
#include "platform/RectMath.h"
#include "workspace/state/ImageEditorViewGeometry.h"

#include <algorithm>
#include <map>

namespace nilt {
namespace {

using Handle = ImageEditorLayerResizeHandle;

constexpr Handle cornerHandles[] = {Handle::topLeft, Handle::topRight, Handle::bottomLeft, Handle::bottomRight};
constexpr Handle allHandles[] = {Handle::topLeft, Handle::top,        Handle::topRight, Handle::left,
                                 Handle::right,   Handle::bottomLeft, Handle::bottom,   Handle::bottomRight};

// Both sides must reach the threshold, so a long thin box counts as small.
bool passesFullHandleThreshold(const QRectF& box)
{
    return box.width() >= ImageEditorViewGeometry::fullSizeHandleThreshold
           && box.height() >= ImageEditorViewGeometry::fullSizeHandleThreshold;
}

// The order decides when several states are set: resizing wins over rotating, and rotating over
// moving. A nudge shows the moving frame but no readout.
std::optional<ImageEditorTransformHUDMode> readoutMode(const ImageEditorTransformBoxOverlayInputs& in)
{
    if (in.isResizing)
        return ImageEditorTransformHUDMode{ImageEditorTransformHUDMode::Resize{in.resizeScalePercent}};
    if (in.rotatingPreviewDegrees)
        return ImageEditorTransformHUDMode{ImageEditorTransformHUDMode::Rotate{*in.rotatingPreviewDegrees}};
    if (in.movingObjectPreviewFrame && !in.isNudging)
        return ImageEditorTransformHUDMode{ImageEditorTransformHUDMode::Move{in.moveDelta}};
    return std::nullopt;
}

} // namespace

ImageEditorTransformBoxOverlayInputs ImageEditorTransformBoxOverlayInputs::read(const ImageEditorViewModel& viewModel,
                                                                                ImageEditorTool effectiveTool)
{
    ImageEditorTransformBoxOverlayInputs in;
    in.effectiveTool = effectiveTool;
    const ImageEditorDocument& document = viewModel.document.get();
    in.areExtrasVisible = document.areExtrasVisible;
    in.areTransformControlsVisible = document.areTransformControlsVisible;
    in.selectedComponentKind = nilt::selectedComponentKind(viewModel);
    in.hasSelectedComponentBounds = in.selectedComponentKind && selectedLayersBounds(viewModel);
    // This is the same condition content() tests first, so inputs returned early here, with the
    // remaining fields at their defaults, produce no box there.
    const bool visible =
        in.hasSelectedComponentBounds
        || (effectiveTool == ImageEditorTool::move && in.areExtrasVisible && in.areTransformControlsVisible);
    if (!visible)
        return in;
    const ImageEditorLiveEditState& live = viewModel.liveEdit;
    in.movingObjectPreviewFrame = live.movingObjectPreviewFrame.get();
    const ImageEditorSelectedTransformState selection = selectedTransformState(viewModel);
    in.selectedLayersTransformBounds = selection.bounds;
    // With neither a moving frame nor selection bounds there is nothing to place a box around, so
    // the live edit values are not read.
    if (!in.movingObjectPreviewFrame && !in.selectedLayersTransformBounds)
        return in;
    in.isResizing = !live.resizingLayerIDs.empty();
    if (in.isResizing)
        in.resizeScalePercent = transformHUDResizeScalePercent(viewModel);
    in.rotatingPreviewDegrees = live.rotatingPreviewDegrees.get();
    if (in.movingObjectPreviewFrame) {
        in.moveDelta = transformHUDMoveDelta(viewModel);
        in.isNudging = isLayerNudgeRunning(viewModel);
    }
    // Rotation is enabled by the same test as the other transforms.
    in.canTransformSelectedLayers = selection.canTransform;
    in.canRotateSelectedLayers = selection.canTransform;
    // The turned outline is for layers at rest. A move preview or a selected component leaves it
    // unset.
    if (!in.movingObjectPreviewFrame && !in.selectedComponentKind
        && ImageEditorTurnedTransformBoxes::keepsTurnedFrameOf(viewModel, selection.targets.size())) {
        // Frames are keyed by layer id rather than by index, and standardized so that a negative
        // width or height does not reach the outline.
        std::map<QUuid, QRectF> frames;
        for (const qsizetype index : selection.targets) {
            const ImageEditorLayer& layer = document.layers[std::size_t(index)];
            frames.emplace(layer.id, RectMath::standardized(layer.frame));
        }
        in.turnedOutline = ImageEditorTurnedTransformBoxes::outline(viewModel, frames);
    }
    return in;
}

std::optional<ImageEditorTransformBoxOverlayContent>
ImageEditorTransformBoxOverlayGeometry::content(const ImageEditorTransformBoxOverlayInputs& in,
                                                const QRectF& canvasRect, QSizeF canvasSize, QSizeF viewSize)
{
    const bool component = in.hasSelectedComponentBounds;
    const bool isMove = in.effectiveTool == ImageEditorTool::move;
    // A selected component stands in for each of the three conditions, so hidden extras or another
    // tool do not hide its box.
    if (!(isMove || component) || !(in.areExtrasVisible || component) || !(in.areTransformControlsVisible || component))
        return std::nullopt;
    // The moving frame goes first, so the box follows the drag rather than the bounds of the
    // selection.
    const std::optional<QRectF> canvasBox =
        in.movingObjectPreviewFrame ? in.movingObjectPreviewFrame : in.selectedLayersTransformBounds;
    if (!canvasBox)
        return std::nullopt;

    ImageEditorTransformBoxOverlayContent content;
    content.canvasBox = *canvasBox;
    content.screenBox = ImageEditorCanvasGeometry::viewRect(*canvasBox, canvasRect, canvasSize);
    const QRectF& v = content.screenBox;

    content.componentKind = in.selectedComponentKind;
    content.isComponentMoving = in.movingObjectPreviewFrame.has_value();
    // Widened to at least one view point per side around the same centre, so a flat box can still
    // be drawn. A box of width 0 at x 50 gets an outline from 49.5 to 50.5.
    const QSizeF frame(std::max(v.width(), 1.0), std::max(v.height(), 1.0));
    content.outlineFrame = QRectF(v.center() - QPointF(frame.width() / 2, frame.height() / 2), frame);
    // Checks component and move again, so the outline is dropped even if the inputs were not
    // filled by read().
    if (in.turnedOutline && !component && !in.movingObjectPreviewFrame) {
        QPolygonF outline;
        for (const QPointF& corner : *in.turnedOutline)
            outline.append(ImageEditorCanvasGeometry::viewPoint(corner, canvasRect, canvasSize));
        content.turnedOutline = std::move(outline);
    }

    if (const std::optional<ImageEditorTransformHUDMode> mode = readoutMode(in)) {
        // The text is made from the box in document coordinates, while the label is placed by the
        // screen box. The steps run in order: the size needs the text, and the centre needs the
        // size.
        ImageEditorTransformBoxReadout readout{*mode, ImageEditorTransformHUD::text(*mode, *canvasBox), {}, {}};
        readout.size = ImageEditorTransformHUD::labelSize(readout.text);
        readout.center = ImageEditorTransformHUD::labelCenter(v, viewSize, readout.size);
        content.readout = std::move(readout);
    }

    // Stricter than showing the box: handles need the move tool and visible transform controls
    // even for a component, which is excused from the extras setting alone.
    const bool handlesAllowed = isMove && in.areTransformControlsVisible && (component || in.areExtrasVisible);
    // Measured on the screen box, so zooming in can bring the full set of handles to the same
    // selection.
    const bool large = passesFullHandleThreshold(v);
    if (handlesAllowed && in.canTransformSelectedLayers) {
        // Eight handles on a large box; the four corners on a small one, leaving out the edge
        // handles between them.
        if (large)
            content.resizeHandles.assign(std::begin(allHandles), std::end(allHandles));
        else
            content.resizeHandles.assign(std::begin(cornerHandles), std::end(cornerHandles));
    }
    if (handlesAllowed && in.canRotateSelectedLayers) {
        content.hasRotationHandle = true;
        // A small box keeps its rotation handle but loses the reference point.
        content.hasReferencePoint = large;
    }
    return content;
}

QPointF ImageEditorTransformBoxOverlayGeometry::handlePoint(ImageEditorLayerResizeHandle handle, const QRectF& box)
{
    // Ensures that left and top are the smaller coordinates, even for a box with negative sides.
    const QRectF b = box.normalized();
    // A handle that leaves the width alone sits at the horizontal centre, and the height is
    // treated likewise below. On a 100 by 40 box at the origin, a handle on the right edge that
    // changes just the width lands at (100, 20).
    const double x =
        changesWidth(handle) ? (
            handle == Handle::topLeft || handle == Handle::left || handle == Handle::bottomLeft ? b.left() : b.right())
                             : b.center().x();
    const double y =
        changesHeight(handle)
            ? (handle == Handle::topLeft || handle == Handle::top || handle == Handle::topRight ? b.top() : b.bottom())
            : b.center().y();
    return QPointF(x, y);
}

} // namespace nilt
