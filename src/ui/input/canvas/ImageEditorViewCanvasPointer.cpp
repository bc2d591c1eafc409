// The presses and releases the canvas's pointer capture takes, the text
// entry points, and the resets of tool, sidebar tab and teardown.
#include "canvas/ImageEditorCanvasMapping.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorPixelSelectionMove.h"
#include "input/ImageEditorActiveCanvasPointerTransaction.h"
#include "input/ImageEditorCanvasDragOperations.h"
#include "input/ImageEditorCanvasGestureResets.h"
#include "layers/ImageEditorLayerMove.h"
#include "layers/ImageEditorMoveToolSelection.h"
#include "paint/history/ImageEditorHistoryBrush.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "pointer/ImageEditorMoveToolPicking.h"
#include "pointer/ImageEditorMoveToolPress.h"
#include "pointer/ImageEditorPrimaryToolPointerCapture.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "panels/NiltComponentLibraryCursorPolicy.h"
#include "ui/input/ImageEditorCanvasTextEditor.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorShapeLayers.h"
#include "workspace/ImageEditorWorkspaceHooks.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <utility>

namespace nilt {
namespace {

// Tells the tools that work from a list of samples from those that need only a start and an end
// point. The history brush belongs here although beginLiveStroke lays no live stroke for it.
bool isStrokeTool(ImageEditorTool tool)
{
    return tool == ImageEditorTool::brush || tool == ImageEditorTool::pencil || tool == ImageEditorTool::historyBrush
           || tool == ImageEditorTool::eraser;
}

// A text press that moved more than this many view points draws a box.
constexpr double textBoxDragThreshold = 3;

} // namespace

// Prepares the stroke that is laid while the pointer is still down. The history brush and an
// eraser that restores history get none, so liveStroke_ stays null and the release works from the
// samples alone.
void ImageEditorView::beginLiveStroke(ImageEditorTool tool)
{
    const bool lays = tool == ImageEditorTool::brush || tool == ImageEditorTool::pencil
                      || (tool == ImageEditorTool::eraser && !state_.isEraserHistoryGestureActive);
    // Tools that lay nothing also come out as eraser here. That has no effect, since both uses
    // below are guarded by lays.
    const ImageEditorPaintStrokeTool laid = tool == ImageEditorTool::brush    ? ImageEditorPaintStrokeTool::brush
                                            : tool == ImageEditorTool::pencil ? ImageEditorPaintStrokeTool::pencil
                                                                              : ImageEditorPaintStrokeTool::eraser;
    // Begun at the press, the stroke its first sample begins again is the
    // same one, and keeps what it took back from the workers then.
    if (lays && liveStroke_ && liveStroke_->tool() == laid && !liveStroke_->wasFed())
        return;
    liveStroke_.reset();
    // This counts how many captured samples the stroke has taken, so it has to go back to zero
    // whenever the stroke is replaced. The old stroke is destroyed before the new one is built.
    liveStrokeCaptured_ = 0;
    if (lays)
        liveStroke_ = std::make_unique<ImageEditorLiveStroke>(laid);
}

void ImageEditorView::appendLiveStrokeSample(const ImageEditorBrushStrokeSample& sample)
{
    if (liveStroke_)
        liveStroke_->append(*viewModel_, std::span(&sample, 1));
}

// Feeds the live stroke the captured samples it has not seen yet. They come from the running
// pointer transaction when there is one, otherwise from the capture state.
void ImageEditorView::appendLiveStrokeCapture(QSizeF viewSize)
{
    if (!liveStroke_)
        return;
    const std::shared_ptr<ImageEditorActiveCanvasPointerTransaction>& running =
        ImageEditorActiveCanvasPointerTransaction::current();
    const std::vector<ImageEditorPrimaryPointerSample>& samples =
        running ? running->samples() : viewModel_->canvasPointerCaptureState->primaryToolSamples;
    std::vector<ImageEditorBrushStrokeSample> taken;
    // Goes on from where the last call stopped: with 5 samples taken and 8 present, it reads
    // indexes 5 to 7. A sample off the canvas is passed over but still counted, so it is not
    // looked at again.
    for (; liveStrokeCaptured_ < samples.size(); ++liveStrokeCaptured_) {
        const ImageEditorPrimaryPointerSample& sample = samples[liveStrokeCaptured_];
        if (const std::optional<QPointF> point = imagePointInsideCanvas(sample.location, viewSize))
            taken.push_back({*point, sample.pressure, sample.tilt});
    }
    liveStroke_->append(*viewModel_, taken);
}

// Returns whether the press was taken. Both refusals come before any state is changed, so a
// refused press leaves nothing to undo.
bool ImageEditorView::beginPrimaryToolPointer(QPointF viewPoint, QSizeF viewSize)
{
    const ImageEditorTool tool = effectiveCanvasTool();
    const NiltLeftSidebarTab tab = viewModel_->workspace.selectedLeftSidebarTab.get();
    if (ImageEditorPrimaryToolPointerCapture::kind(tab, tool, state_.canvasTextEditingOrigin.has_value())
        != ImageEditorPrimaryToolPointerCaptureKind::primaryTool)
        return false;
    const std::optional<QPointF> point = imagePointInsideCanvas(viewPoint, viewSize);
    if (!point)
        return false;
    ImageEditorCanvasPointerCaptureState& capture = *viewModel_->canvasPointerCaptureState;
    // finishPrimaryToolPointer reads this, so that a gesture ends with the tool it began with even
    // if the effective tool has changed by then.
    capture.activeTool = tool;
    if (tool == ImageEditorTool::eraser) {
        // Decided from the keys at the press and kept for the whole stroke. It must be set before
        // beginLiveStroke, which reads it to choose whether to lay a live stroke.
        const bool restores = eraserErasesToHistory(*viewModel_, QGuiApplication::queryKeyboardModifiers());
        updateState([restores](ImageEditorViewState& state) { state.isEraserHistoryGestureActive = restores; });
    }
    if (tool == ImageEditorTool::brush) {
        // Started on the next turn, and only if the press is still the
        // brush's by then.
        QPointer<ImageEditorView> self(this);
        // Copied by value, since the local point is gone by the time the timer runs.
        const QPointF at = *point;
        QTimer::singleShot(0, this, [self, at] {
            if (self && self->viewModel().canvasPointerCaptureState->activeTool == ImageEditorTool::brush)
                self->advancePaintAirbrushStroke(std::nullopt, at);
        });
    }
    if (isStrokeTool(tool)) {
        // One a gesture left unfinished is not this one.
        liveStroke_.reset();
        // The reset above is needed because beginLiveStroke would otherwise keep an old stroke of
        // the same kind that was never fed.
        beginLiveStroke(tool);
        if (liveStroke_)
            liveStroke_->press(*viewModel_);
        // Stroke tools leave dragStart and the view start alone; those serve the text and shape
        // tools below.
        return true;
    }
    // Both spaces are kept: the view point measures how far a text press moved, and the canvas
    // points give the corners of the text box or shape.
    updateState([&](ImageEditorViewState& state) {
        state.primaryToolViewStart = viewPoint;
        state.dragStart = *point;
        state.dragEnd = *point;
    });
    updatePointerLocation(*viewModel_, *point);
    return true;
}

// Ends the gesture in stages: it settles the tool and the release point, chooses the samples that
// make up the stroke, commits the text, shape or stroke, and last resets the gesture state. The
// commits read that state, so the reset must not move up.
void ImageEditorView::finishPrimaryToolPointer(const std::vector<ImageEditorPrimaryPointerSample>& samples,
                                               QPointF viewPoint, QSizeF viewSize,
                                               const ImageEditorStylusEventSample& releaseSample)
{
    const ImageEditorTool tool = viewModel_->canvasPointerCaptureState->activeTool.value_or(effectiveCanvasTool());
    const std::optional<QPointF> inside = imagePointInsideCanvas(viewPoint, viewSize);
    // A release off the canvas falls back to the last drag point, which lets a text box or an
    // airbrush stroke still end somewhere. Shapes do not use this and need the release itself to
    // be inside.
    const std::optional<QPointF> release = inside ? inside : state_.dragEnd;

    std::vector<ImageEditorBrushStrokeSample> captured;
    captured.reserve(samples.size());
    for (const ImageEditorPrimaryPointerSample& sample : samples) {
        if (const std::optional<QPointF> point = imagePointInsideCanvas(sample.location, viewSize))
            captured.push_back({*point, sample.pressure, sample.tilt});
    }
    // The release counts as a last sample, with its own pressure and tilt, so the stroke reaches
    // the point where the pointer was lifted.
    if (isStrokeTool(tool) && inside) {
        updateState([&](ImageEditorViewState& state) {
            state.brushStrokeSamples.push_back({*inside, releaseSample.pressure, releaseSample.tilt});
        });
    }
    // A stroke the drag handlers never fed has one sample now, which is not
    // enough to stand in for what the capture collected.
    const std::vector<ImageEditorBrushStrokeSample> stroke =
        state_.brushStrokeSamples.size() > 1 ? state_.brushStrokeSamples : captured;

    // Moved into a local, so the member is empty from here on and the stroke is destroyed when
    // this function returns, whichever branch runs.
    const std::unique_ptr<ImageEditorLiveStroke> live = std::move(liveStroke_);
    if (tool == ImageEditorTool::text) {
        if (state_.dragStart && release) {
            const QPointF viewStart = state_.primaryToolViewStart.value_or(viewPoint);
            const QPointF moved = viewPoint - viewStart;
            // Measured in view points, so the zoom does not change what counts as a click. A move
            // of 2 by 2 is about 2.8 and starts point text; 3 by 1 is about 3.2 and draws a box.
            // Without a recorded view start the distance is zero.
            if (std::hypot(moved.x(), moved.y()) > textBoxDragThreshold)
                beginCanvasTextBox(QRectF(*state_.dragStart, *release).normalized());
            else
                beginCanvasPointText(release, viewSize);
        }
    } else {
        // Finished once, ahead of the block below, because that block can run again: a repeat has
        // to lay the same pulses.
        const std::vector<ImageEditorBrushStrokeSample> pulses = tool == ImageEditorTool::brush
                                                                     ? finishPaintAirbrushStroke(release)
                                                                     : std::vector<ImageEditorBrushStrokeSample>{};
        // The landing is an edit, taken back whole when it is refused
        // memory, so it is tried again here as the history's oldest steps go
        // (the release around it cannot be). The stroke laid ahead may have
        // been written into halfway: tried again, it is laid from its samples.
        ImageEditorLiveStroke* laidAhead = live.get();
        (void)ImageEditorMemoryShortage::caught(viewModel_.get(), [&] {
            // The first try gets the live stroke and any repeat gets null.
            ImageEditorLiveStroke* const ahead = std::exchange(laidAhead, nullptr);
            switch (tool) {
            case ImageEditorTool::brush:
                commitPaintStroke(*viewModel_, stroke, ImageEditorPaintStrokeTool::brush, pulses, ahead);
                break;
            case ImageEditorTool::pencil:
                commitPencilStroke(*viewModel_, stroke, ahead);
                break;
            case ImageEditorTool::eraser:
                applyEraserStroke(*viewModel_, stroke, state_.isEraserHistoryGestureActive, ahead);
                break;
            case ImageEditorTool::historyBrush:
                // Takes no live stroke, because beginLiveStroke makes none for this tool.
                applyHistoryBrushStrokeWithCurrentMode(*viewModel_, stroke);
                break;
            case ImageEditorTool::rectangle:
            case ImageEditorTool::ellipse:
                if (inside && state_.dragStart)
                    addShapeLayer(*viewModel_,
                                  tool == ImageEditorTool::ellipse ? ImageEditorShapeKind::ellipse
                                                                   : ImageEditorShapeKind::rectangle,
                                  *state_.dragStart, *inside);
                break;
            default:
                break;
            }
        });
    }
    // Comes after the commits, which still need the drag start, the brush samples and the eraser's
    // history flag.
    updateState([](ImageEditorViewState& state) { ImageEditorCanvasGestureResets::applyPrimaryPointerRelease(state); });
    refreshCanvasCursor();
}

// Answers whether a press should go to the object move, without changing anything. The checks run
// from the tool and the keys to the point, and a press off the canvas is declined.
bool ImageEditorView::shouldCaptureObjectMovePress(Qt::KeyboardModifiers flags, int clickCount, QPointF viewPoint,
                                                   QSizeF viewSize) const
{
    if (effectiveCanvasTool() != ImageEditorTool::move || state_.isSpacebarPanning || state_.isCanvasPanGestureActive)
        return false;
    // One of these keys is enough to decline the press; Shift alone goes on to the checks below.
    if (flags.testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // The transform box's handles and knob take their own presses before
    // this is asked (they are handles of the layer stack).
    const std::optional<QPointF> point = imagePointInsideCanvas(viewPoint, viewSize);
    if (!point)
        return false;
    const bool toolsTab = viewModel_->workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::tools;
    // A double click is taken whenever it reaches something, so that its
    // click arrives and can go one level deeper.
    if (toolsTab && clickCount > 1 && flags == Qt::NoModifier && moveToolDoubleClickTarget(*viewModel_, *point))
        return true;
    // Without Shift, a pixel selection under the press comes before the objects, matching
    // moveToolDragChanged, which starts a pixel move only with no modifier held. Shift skips this
    // test and leaves the press to the objects.
    if (!flags.testFlag(Qt::ShiftModifier) && pixelSelectionMoveAvailable(*viewModel_, *point))
        return false;
    return canStartObjectMove(*viewModel_, *point);
}

// Tries a double click first and treats it as an ordinary click when it finds no deeper target. A
// click off the canvas does nothing.
void ImageEditorView::handleMoveToolClick(Qt::KeyboardModifiers flags, int clickCount, QPointF viewPoint,
                                          QSizeF viewSize)
{
    const std::optional<QPointF> point = imagePointInsideCanvas(viewPoint, viewSize);
    if (!point)
        return;
    const bool toolsTab = viewModel_->workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::tools;
    if (toolsTab && clickCount > 1 && flags == Qt::NoModifier) {
        // One level deeper than a click: the layer itself, or its text.
        const auto target = selectMoveToolDoubleClickTarget(*viewModel_, *point);
        // The target was selected by the call above, which this depends on: it edits whichever
        // text layer is selected.
        if (target && target->isEditableText())
            beginEditingSelectedTextLayer();
        if (target)
            return;
    }
    if (isMoveToolPickingEnabled(*viewModel_))
        clickSelectObject(*viewModel_, flags.testFlag(Qt::ShiftModifier), *point);
}

bool ImageEditorView::beginEditingSelectedTextLayer() { return nilt::beginEditingSelectedTextLayer(*this); }

void ImageEditorView::beginCanvasTextBox(const QRectF& rect) { nilt::beginCanvasTextBox(*this, rect); }

// The point is optional because a release can lack one; in that case no text is begun.
void ImageEditorView::beginCanvasPointText(std::optional<QPointF> point, QSizeF viewSize)
{
    if (point)
        nilt::beginCanvasPointText(*this, *point, viewSize);
}

// Switching to another tool commits an open text edit instead of dropping it. The cursor is
// refreshed last, so that it reflects the state after the reset and the commit.
void ImageEditorView::handleCanvasToolChange(ImageEditorTool tool, QSizeF)
{
    updateState(
        [tool](ImageEditorViewState& state) { ImageEditorCanvasGestureResets::resetForCanvasToolChange(state, tool); });
    if (tool != ImageEditorTool::text && state_.canvasTextEditingOrigin)
        commitCanvasTextEditing(*this);
    refreshCanvasCursor();
}

void ImageEditorView::handleLeftSidebarTabChange(NiltLeftSidebarTab tab, QSizeF)
{
    updateState([tab](ImageEditorViewState& state) {
        ImageEditorCanvasGestureResets::resetForLeftSidebarTabChange(state, tab);
    });
    // The components tab ends text editing as a tool change does, and sets its own cursor through
    // the policy.
    if (tab == NiltLeftSidebarTab::components) {
        if (state_.canvasTextEditingOrigin)
            commitCanvasTextEditing(*this);
        NiltComponentLibraryCursorPolicy::apply(NiltComponentLibraryCursorEvent::modeActivated,
                                                [this](const QCursor& cursor) { setCanvasCursor(cursor); });
    }
    // Follows the components cursor, so with the pointer over the canvas the refresh has the last
    // word. Elsewhere the cursor is left as it is.
    if (state_.isPointerInsideCanvas)
        refreshCanvasCursor();
}

void ImageEditorView::commitPendingPixelSelectionMove()
{
    // Either sign is enough: the view's flag and the view model's transaction are separate, and a
    // move known to just one of them still has to be landed.
    if (!state_.isPixelSelectionMoveGestureActive && !viewModel_->pixelSelectionMoveTransaction)
        return;
    commitPixelSelectionMove(*viewModel_);
    updateState([](ImageEditorViewState& state) { state.isPixelSelectionMoveGestureActive = false; });
}

// Drops whatever gesture is under way without committing it. A caller that wants to keep a pending
// pixel move has to call commitPendingPixelSelectionMove first, since the move is cancelled here.
void ImageEditorView::resetCanvasGestureState()
{
    // A stroke that will not be released lets go of what it took back from
    // the workers, whose work would otherwise wait for the next press.
    liveStroke_.reset();
    liveStrokeCaptured_ = 0;
    cancelGradientOverlayMidpointDrag();
    cancelGradientOverlayStopDrag();
    cancelGradientOverlayAxisDrag();
    cancelGradientOverlayCenterDrag();
    // The view model's move is cancelled by its own function, because clearing the view's flag
    // alone would leave the transaction behind.
    cancelPixelSelectionMove(*viewModel_);
    updateState([](ImageEditorViewState& state) { state.isPixelSelectionMoveGestureActive = false; });
    cancelPathEditingGestures();
    // Clears the remaining fields in a single state update. A pen action, eyedropper target or
    // crop handle left here could be taken up by the next press as a gesture already under way.
    updateState([](ImageEditorViewState& state) {
        state.pendingPenCreationAction.reset();
        ImageEditorCanvasGestureResets::resetPenAnchorConversionGesture(state);
        state.penAnchorDeletionGestureState = ImageEditorPenAnchorDeletionState::none;
        // While this is false, handleLeftSidebarTabChange does not refresh the canvas cursor.
        state.isPointerInsideCanvas = false;
        state.activeBrushPressure.reset();
        state.activeBrushTilt.reset();
        state.isTemporaryEyedropperGestureActive = false;
        state.eyedropperGestureTarget.reset();
        state.eyedropperSamplingRing.reset();
        state.isEraserHistoryGestureActive = false;
        state.paintAirbrushStroke.reset();
        state.isPatchGestureBlocked = false;
        state.activeCropHandle.reset();
        state.cropInteractionStartPoint.reset();
        state.cropInteractionOriginalRect.reset();
        ImageEditorCanvasGestureResets::clearColorSamplerDrag(state);
        state.objectSelectionBoxDrag.reset();
    });
    // Set directly and not through refreshCanvasCursor, as the pointer now counts as outside the
    // canvas.
    setCanvasCursor(Qt::ArrowCursor);
}

} // namespace nilt
