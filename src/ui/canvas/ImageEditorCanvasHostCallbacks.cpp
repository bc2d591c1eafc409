/*
 * Turns pointer, stylus, pinch and drop reports from the canvas into changes of the editor's view
 * state and calls on its view model. A drag runs as a series: a begin or activate call answers
 * whether it takes the press, change calls follow the pointer, and an end or cancel call clears
 * what the drag left behind. Progress lives in shared view state such as dragStart, dragEnd and
 * the gesture flags, which later calls read as their guards, so a flag left set would block or
 * misroute the next gesture. Image points come from the view's mapping of the view point, and an
 * empty result means the pointer is off the canvas.
 */
#include "ui/canvas/ImageEditorCanvasHostCallbacks.h"

#include "document/ImageEditorToolGroups.h"
#include "document/components/NiltComponentKind.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerTransformGestures.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "figma/NiltCanvasDropPolicies.h"
#include "components/NiltComponentInsertion.h"
#include "import/ImageEditorFileLayerImport.h"
#include "input/ImageEditorCanvasGestureResets.h"
#include "layers/ImageEditorLayerMove.h"
#include "layers/ImageEditorMoveToolSelection.h"
#include "paint/ImageEditorGradientDrag.h"
#include "pointer/ImageEditorMoveToolPicking.h"
#include "pointer/ImageEditorMoveToolPress.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "panels/NiltComponentLibraryCursorPolicy.h"
#include "ui/import/ImageEditorFilePanelKeyboardFocusRestorer.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

namespace nilt {
namespace {

// Lists the enum's names as the texts a dragged component may carry. onDropStrings gives them to
// the drop policy and later turns the matching text back into a kind with fromString.
QStringList componentKindRawValues()
{
    QStringList values;
    // The length is passed along because a string_view need not end in a null character.
    for (const std::string_view name : EnumNames<NiltComponentKind>::names)
        values.push_back(QString::fromUtf8(name.data(), qsizetype(name.size())));
    return values;
}

} // namespace

// --- sequence, hover and stylus ---------------------------------------------------

void ImageEditorCanvasHostCallbacks::onCanvasPointerSequenceBegan()
{
    ImageEditorViewModel& viewModel = view_.viewModel();
    // Put to rest for each new sequence without an announcement, since the flag lives in the view
    // model's capture state and not in the view state reset below.
    viewModel.canvasPointerCaptureState->isCanvasDragActive = false;
    const bool isPen = view_.effectiveCanvasTool() == ImageEditorTool::pen;
    // The mark of a cancelled anchor drag is lifted by the next press, but not while the anchor
    // move's undo transaction is still active.
    const bool clearsCancel =
        view_.state().isPathAnchorDragCancelled && !viewModel.isPathAnchorMoveUndoTransactionActive;
    // Announced only when a flag was not at rest: an announcement refreshes
    // the whole window, which a brush press would otherwise pay for on its
    // first move.
    if (ImageEditorCanvasGestureResets::beginPointerSequence(view_.state(), isPen, clearsCancel))
        view_.notifyStateChanged();
}

// Drops the captured state in three places: the capture flag on the view model, the drag fields of
// the view state, and the path gestures, which the view cancels itself.
void ImageEditorCanvasHostCallbacks::onCanvasLifecycleInterrupted(ImageEditorCanvasLifecycleInterruption)
{
    // Every kind ends the same way: nothing the canvas captured survives it.
    view_.viewModel().canvasPointerCaptureState->isCanvasDragActive = false;
    // With dragStart gone, a gradient release that still arrives finds no start point and applies
    // nothing.
    view_.updateState([](ImageEditorViewState& state) {
        state.objectSelectionBoxDrag.reset();
        state.eyedropperSamplingRing.reset();
        state.marqueeDragIntent.reset();
        state.dragStart.reset();
        state.dragEnd.reset();
    });
    view_.cancelPathEditingGestures();
}

void ImageEditorCanvasHostCallbacks::onZoom(double magnification, QPointF anchor, QSizeF viewSize)
{
    // Each scroll-wheel step is a whole magnify gesture of its own.
    magnifyCanvas(view_.viewModel(), magnification, anchor, viewSize);
    // The gesture is closed in the same call, so no magnify stays open between wheel steps. A
    // pinch differs: it stays open from onMagnifyChanged until onMagnifyEnded.
    endCanvasMagnify(view_.viewModel());
}

void ImageEditorCanvasHostCallbacks::onMouseMoved(QPointF viewPoint, const ImageEditorStylusEventSample& sample,
                                                  QSizeF viewSize)
{
    // Pressure and tilt are kept for paint and retouch tools alone. With another tool they are
    // stored as empty, so the readings of an earlier brush do not linger.
    const bool keepsStylus = ImageEditorToolGroups::isPaintOrRetouchTool(view_.viewModel().tool.selectedTool.get());
    // A hover update instead of updateState, because moves arrive in quick succession and should
    // not refresh the whole window.
    view_.updateHoverState([&](ImageEditorViewState& state) {
        state.isPointerInsideCanvas = true;
        state.hoverViewPoint = viewPoint;
        state.activeBrushPressure = keepsStylus ? sample.pressure : std::nullopt;
        state.activeBrushTilt = keepsStylus ? sample.tilt : std::nullopt;
    });
    // Off the canvas the mapped point is empty, and that empty value is passed on as the pointer
    // location.
    updatePointerLocation(view_.viewModel(), view_.imagePointInsideCanvas(viewPoint, viewSize));
    canvasCursor_.refresh();
}

void ImageEditorCanvasHostCallbacks::onStylusProximityChanged(ImageEditorStylusProximity proximity)
{
    // Readings belong to the pen as it was before the change, so they are dropped whether it came
    // near or went away. The next move or stroke sample brings new ones.
    view_.updateState([proximity](ImageEditorViewState& state) {
        state.stylusProximity = proximity;
        state.activeBrushPressure.reset();
        state.activeBrushTilt.reset();
    });
    canvasCursor_.refresh();
}

bool ImageEditorCanvasHostCallbacks::canBeginPrimaryOrRangeToolCapture() const
{
    // Panning wins over tools: a held spacebar, a pan under way or the hand tool each refuse the
    // capture.
    const ImageEditorViewState& state = view_.state();
    return !state.isSpacebarPanning && !state.isCanvasPanGestureActive
           && view_.effectiveCanvasTool() != ImageEditorTool::hand;
}

// --- middle-button pan --------------------------------------------------------------

bool ImageEditorCanvasHostCallbacks::canBeginMiddleMousePan() const
{
    // A pan may not start on top of another gesture or of a pan already running, since it would
    // shift the canvas under the drag in progress.
    return !view_.isCanvasGestureInProgress() && !view_.state().isCanvasPanGestureActive;
}

void ImageEditorCanvasHostCallbacks::onMiddleMousePanBegan()
{
    // This flag makes canBeginPrimaryOrRangeToolCapture and canBeginMiddleMousePan answer false
    // until onMiddleMousePanEnded clears it.
    view_.updateState([](ImageEditorViewState& state) { state.isCanvasPanGestureActive = true; });
    canvasCursor_.set(Qt::ClosedHandCursor);
}

void ImageEditorCanvasHostCallbacks::onMiddleMousePanChanged(QSizeF delta)
{
    panCanvas(view_.viewModel(), delta.width(), delta.height());
}

void ImageEditorCanvasHostCallbacks::onMiddleMousePanEnded()
{
    // The flag is cleared before the cursor is refreshed, so the refresh that replaces the closed
    // hand already sees the pan as over.
    view_.updateState([](ImageEditorViewState& state) { state.isCanvasPanGestureActive = false; });
    canvasCursor_.refresh();
}

// --- marquee and gradient -----------------------------------------------------------

bool ImageEditorCanvasHostCallbacks::onRangeToolDragBegan(QPointF viewPoint, Qt::KeyboardModifiers modifiers,
                                                          QSizeF viewSize)
{
    // A false answer leaves the view state untouched. It is given for tools other than marquee and
    // gradient, and for a press off the canvas.
    const ImageEditorTool tool = view_.effectiveCanvasTool();
    if (tool != ImageEditorTool::marquee && tool != ImageEditorTool::gradient)
        return false;
    // The press has to land on the canvas, while the changes and the release that follow are
    // mapped without that condition.
    const std::optional<QPointF> point = view_.imagePointInsideCanvas(viewPoint, viewSize);
    if (!point)
        return false;
    // The marquee start goes through the view because the modifiers count at the press. The
    // gradient needs just its two ends.
    if (tool == ImageEditorTool::marquee) {
        view_.beginMarqueeDrag(modifiers, *point);
    } else {
        // Both ends start at the press point, so the drag has a valid end before the first move: a
        // press at (40, 30) stores (40, 30) twice.
        view_.updateState([&](ImageEditorViewState& state) {
            state.dragStart = *point;
            state.dragEnd = *point;
        });
    }
    updatePointerLocation(view_.viewModel(), *point);
    return true;
}

void ImageEditorCanvasHostCallbacks::onRangeToolDragChanged(QPointF viewPoint, QSizeF viewSize)
{
    const ImageEditorTool tool = view_.effectiveCanvasTool();
    if (tool == ImageEditorTool::marquee) {
        // The location readout gets the plain mapping, which is empty off the canvas, while the
        // marquee's end below uses the clamped one and so has a value there too.
        updatePointerLocation(view_.viewModel(), view_.imagePointInsideCanvas(viewPoint, viewSize));
        const QPointF end =
            view_.mapPointThroughCanvasRect(ImageEditorCanvasGeometry::clampedImagePoint, viewPoint, viewSize);
        view_.updateState([&](ImageEditorViewState& state) { state.dragEnd = end; });
    } else if (tool == ImageEditorTool::gradient) {
        // Unlike the marquee, the gradient's end uses the unclamped mapping.
        const QPointF end = view_.mapPointThroughCanvasRect(ImageEditorCanvasGeometry::imagePoint, viewPoint, viewSize);
        view_.updateState([&](ImageEditorViewState& state) { state.dragEnd = end; });
        // The Shift constraint shapes the readout here but is not written to dragEnd, which keeps
        // the unconstrained point. onRangeToolDragEnded applies the constraint again to the
        // release point.
        updatePointerLocation(view_.viewModel(), view_.shiftConstrainedDragPoint(end));
    }
}

void ImageEditorCanvasHostCallbacks::onRangeToolDragEnded(QPointF viewPoint, Qt::KeyboardModifiers modifiers,
                                                          QSizeF viewSize)
{
    const ImageEditorTool tool = view_.effectiveCanvasTool();
    if (tool == ImageEditorTool::marquee) {
        // The release uses the same clamped mapping as the moves, so the finished marquee ends
        // where the last drag position would put it.
        view_.finishMarqueeDrag(modifiers, view_.mapPointThroughCanvasRect(ImageEditorCanvasGeometry::clampedImagePoint,
                                                                           viewPoint, viewSize));
    } else {
        // The start may be missing, for instance after onCanvasLifecycleInterrupted reset it. Then
        // no gradient is applied, but the fields below are still cleared.
        if (const std::optional<QPointF> start = view_.state().dragStart) {
            const QPointF end =
                view_.mapPointThroughCanvasRect(ImageEditorCanvasGeometry::imagePoint, viewPoint, viewSize);
            applyGradientDrag(view_.viewModel(), *start, view_.shiftConstrainedDragPoint(end));
        }
        view_.updateState([](ImageEditorViewState& state) {
            state.dragStart.reset();
            state.dragEnd.reset();
        });
    }
    canvasCursor_.refresh();
}

// Clears the fields of both range tools without asking which tool is active, so it also works if
// the tool changed during the drag. No gradient is applied and no marquee is finished.
void ImageEditorCanvasHostCallbacks::onRangeToolDragCancelled()
{
    view_.updateState([](ImageEditorViewState& state) {
        state.marqueeDragIntent.reset();
        state.dragStart.reset();
        state.dragEnd.reset();
    });
    canvasCursor_.refresh();
}

// --- painting, text and shapes ----------------------------------------------------------

bool ImageEditorCanvasHostCallbacks::onPrimaryToolDragBegan(QPointF viewPoint, QSizeF viewSize)
{
    // The view owns the start and the finish of the drag and decides whether the press is taken;
    // the moves in between are sorted by tool in onPrimaryToolDragChanged.
    return view_.beginPrimaryToolPointer(viewPoint, viewSize);
}

void ImageEditorCanvasHostCallbacks::onPrimaryToolDragChanged(QPointF viewPoint,
                                                              const ImageEditorStylusEventSample& sample,
                                                              QSizeF viewSize)
{
    // A move off the canvas is skipped whole, so dragEnd and the stylus readings keep their last
    // values from inside.
    const std::optional<QPointF> point = view_.imagePointInsideCanvas(viewPoint, viewSize);
    if (!point)
        return;
    // The tool recorded in the capture comes first, so a change of the effective tool halfway does
    // not turn a stroke into another kind of drag. The effective tool is asked when the capture
    // names none.
    const ImageEditorTool tool =
        view_.viewModel().canvasPointerCaptureState->activeTool.value_or(view_.effectiveCanvasTool());
    const bool isStroke = tool == ImageEditorTool::brush || tool == ImageEditorTool::pencil
                          || tool == ImageEditorTool::historyBrush || tool == ImageEditorTool::eraser;
    // Tools that do not lay down a stroke need just the current end point, and they return before
    // the stylus and stroke steps.
    if (!isStroke) {
        view_.updateState([&](ImageEditorViewState& state) { state.dragEnd = *point; });
        updatePointerLocation(view_.viewModel(), *point);
        return;
    }
    // Stylus readings of a stroke under way: only the ring and the readout
    // follow them, so the window is not refreshed per event.
    view_.updateHoverState([&](ImageEditorViewState& state) {
        state.activeBrushPressure = sample.pressure;
        state.activeBrushTilt = sample.tilt;
    });
    // The airbrush step is for the brush alone; pencil, history brush and eraser go straight to
    // the live stroke capture.
    if (tool == ImageEditorTool::brush)
        view_.advancePaintAirbrushStroke(sample.pressure, *point);
    view_.appendLiveStrokeCapture(viewSize);
    canvasCursor_.refresh();
}

void ImageEditorCanvasHostCallbacks::onPrimaryToolDragEnded(QPointF viewPoint,
                                                            const std::vector<ImageEditorPrimaryPointerSample>& samples,
                                                            const ImageEditorStylusEventSample& releaseSample,
                                                            QSizeF viewSize)
{
    // The collected samples and the release reading are handed over together. There is no test
    // here for being on the canvas, so a stroke let go outside still reaches the view to be
    // finished.
    view_.finishPrimaryToolPointer(samples, viewPoint, viewSize, releaseSample);
}

void ImageEditorCanvasHostCallbacks::onPrimaryToolDragCancelled()
{
    // Resets the view state without passing on samples, so finishPrimaryToolPointer is not called
    // for a cancelled drag.
    view_.updateState(
        [](ImageEditorViewState& state) { ImageEditorCanvasGestureResets::applyPrimaryPointerRelease(state); });
    canvasCursor_.refresh();
}

// --- layer chooser ---------------------------------------------------------------------

std::vector<ImageEditorCanvasLayerChoice> ImageEditorCanvasHostCallbacks::onLayerChooserRequested(QPointF viewPoint,
                                                                                                  QSizeF viewSize)
{
    ImageEditorViewModel& viewModel = view_.viewModel();
    // A captured pointer or either kind of object move returns an empty list, on which
    // openLayerChooser opens no menu.
    if (viewModel.canvasPointerCaptureState->isCapturingPointer() || view_.state().isSelectedObjectMoveGestureActive
        || view_.state().isObjectMoveGestureActive)
        return {};
    const std::optional<QPointF> point = view_.imagePointInsideCanvas(viewPoint, viewSize);
    if (!point)
        return {};
    return canvasLayerChoices(viewModel, *point);
}

void ImageEditorCanvasHostCallbacks::onLayerChooserSelected(const QUuid& id)
{
    selectCanvasLayerChoice(view_.viewModel(), id);
}

// --- move tool -------------------------------------------------------------------------

bool ImageEditorCanvasHostCallbacks::onObjectMoveCandidateBegan(QPointF viewPoint, Qt::KeyboardModifiers modifiers,
                                                                int clickCount, QSizeF viewSize)
{
    // Decides just whether the press is captured. The drag itself starts in onObjectMoveActivated,
    // and a click goes to onObjectMoveClicked.
    return view_.shouldCaptureObjectMovePress(modifiers, clickCount, viewPoint, viewSize);
}

bool ImageEditorCanvasHostCallbacks::onObjectMoveActivated(QPointF viewPoint, Qt::KeyboardModifiers, QSizeF viewSize)
{
    const std::optional<QPointF> point = view_.imagePointInsideCanvas(viewPoint, viewSize);
    if (!point)
        return false;
    // The last translation and the axis lock are reset before the move begins, so a new drag does
    // not start with an offset or a locked axis from an earlier one.
    view_.updateState([](ImageEditorViewState& state) {
        state.lastMoveTranslation = QSizeF(0, 0);
        state.objectMoveAxisLock.reset();
    });
    // The three checks below run in order and stop at the first false: settle the selection, ask
    // whether it can move, then open the layer move. Asking earlier would judge the old selection.
    ImageEditorViewModel& viewModel = view_.viewModel();
    // A drag that starts over something not yet selected picks it first, so
    // the press moves what is under the pointer.
    if (!prepareObjectMoveSelection(viewModel, *point) || !canMoveSelectedLayers(viewModel)
        || !beginLayerMove(viewModel))
        return false;
    // Set only once beginLayerMove has succeeded. The change, end and cancel calls return at once
    // without this flag, so a refused move is neither released nor cancelled.
    view_.updateState([](ImageEditorViewState& state) { state.isSelectedObjectMoveGestureActive = true; });
    canvasCursor_.set(Qt::SizeAllCursor);
    return true;
}

void ImageEditorCanvasHostCallbacks::onObjectMoveClicked(QPointF viewPoint, Qt::KeyboardModifiers modifiers,
                                                         int clickCount, QSizeF viewSize)
{
    view_.handleMoveToolClick(modifiers, clickCount, viewPoint, viewSize);
}

void ImageEditorCanvasHostCallbacks::onObjectMoveChanged(QSizeF translation, QSizeF viewSize,
                                                         Qt::KeyboardModifiers flags)
{
    if (!view_.state().isSelectedObjectMoveGestureActive)
        return;
    view_.applyObjectMoveDrag(translation, viewSize, flags);
    canvasCursor_.set(Qt::SizeAllCursor);
}

void ImageEditorCanvasHostCallbacks::onObjectMoveEnded()
{
    if (!view_.state().isSelectedObjectMoveGestureActive)
        return;
    // The layer move is released while the gesture flag is still set; clearing the flag afterwards
    // makes a second end or a late cancel do nothing.
    releaseLayerMove(view_.viewModel());
    view_.updateState([](ImageEditorViewState& state) {
        state.isSelectedObjectMoveGestureActive = false;
        state.lastMoveTranslation = QSizeF(0, 0);
        state.objectMoveAxisLock.reset();
    });
    canvasCursor_.refresh();
}

void ImageEditorCanvasHostCallbacks::onObjectMoveCancelled()
{
    if (!view_.state().isSelectedObjectMoveGestureActive)
        return;
    // The counterpart of the release in onObjectMoveEnded: the same state is cleared, but the
    // layer move is cancelled and the cursor is set to the plain arrow instead of being refreshed.
    cancelLayerMove(view_.viewModel());
    view_.updateState([](ImageEditorViewState& state) {
        state.isSelectedObjectMoveGestureActive = false;
        state.lastMoveTranslation = QSizeF(0, 0);
        state.objectMoveAxisLock.reset();
    });
    canvasCursor_.set(Qt::ArrowCursor);
}

// --- drops, pinch and hover ----------------------------------------------------------

bool ImageEditorCanvasHostCallbacks::onDropStrings(const QStringList& strings, QPointF viewPoint, QSizeF viewSize)
{
    const NiltCanvasStringDropRoute route = NiltCanvasStringDropPolicy::route(strings, componentKindRawValues());
    const std::optional<QPointF> point = view_.imagePointInsideCanvas(viewPoint, viewSize);
    if (const auto* link = std::get_if<NiltCanvasStringDropRoute::FigmaLink>(&route.value)) {
        // A link was recognised, but without a point on the canvas there is no place for it, so
        // the drop is refused.
        if (!point)
            return false;
        view_.presentFigmaLinkImport(link->link, point);
        return true;
    }
    if (const auto* payload = std::get_if<NiltCanvasStringDropRoute::ComponentPayload>(&route.value)) {
        const std::optional<NiltComponentKind> kind = fromString<NiltComponentKind>(payload->text);
        // The text is parsed again here, and text that names no kind is refused before anything is
        // inserted.
        if (!kind || !point)
            return false;
        ImageEditorViewModel& viewModel = view_.viewModel();
        insertComponent(viewModel, *kind, componentInsertionOrigin(viewModel, *kind, *point));
        // The library's drag ends with the plain arrow.
        NiltComponentLibraryCursorPolicy::apply(NiltComponentLibraryCursorEvent::dropCompleted, canvasCursor_.set);
        return true;
    }
    // Reached when the route holds neither a link nor a component, so other text is not accepted.
    return false;
}

bool ImageEditorCanvasHostCallbacks::onDropURLs(const QList<QUrl>& urls, QPointF viewPoint, QSizeF viewSize)
{
    const NiltCanvasURLDropRoute route = NiltCanvasURLDropPolicy::route(urls);
    const std::optional<QPointF> point = view_.imagePointInsideCanvas(viewPoint, viewSize);
    if (!point)
        return false;
    if (const auto* link = std::get_if<NiltCanvasURLDropRoute::FigmaLink>(&route.value)) {
        view_.presentFigmaLinkImport(link->link, point);
        return true;
    }
    // The pointer is null for routes other than local files. The test below checks that first, so
    // files->urls is not read through null, and a failed import refuses the drop as well.
    const auto* files = std::get_if<NiltCanvasURLDropRoute::LocalFiles>(&route.value);
    if (!files || !importFilesAsLayers(view_.viewModel(), files->urls, *point))
        return false;
    // The drop came from another application: the keys go back to the canvas.
    ImageEditorFilePanelKeyboardFocusRestorer::focusEditor(view_.window());
    return true;
}

bool ImageEditorCanvasHostCallbacks::onDropRichText(const std::optional<QByteArray>& html,
                                                    const std::optional<QByteArray>& rtf, QPointF viewPoint,
                                                    QSizeF viewSize)
{
    // Both formats go to the policy, either of which may be absent, and it returns at most one
    // link.
    const std::optional<QString> link = NiltCanvasRichLinkDropPolicy::route(html, rtf);
    const std::optional<QPointF> point = view_.imagePointInsideCanvas(viewPoint, viewSize);
    if (!link || !point)
        return false;
    view_.presentFigmaLinkImport(*link, point);
    return true;
}

void ImageEditorCanvasHostCallbacks::onMagnifyChanged(std::optional<QPointF> startLocation, double magnification,
                                                      QSizeF viewSize)
{
    // A pinch without a start location zooms about the middle of the view: a size of 800 by 600
    // gives the anchor (400, 300).
    const QPointF anchor = startLocation.value_or(QPointF(viewSize.width() / 2, viewSize.height() / 2));
    magnifyCanvas(view_.viewModel(), magnification, anchor, viewSize);
}

void ImageEditorCanvasHostCallbacks::onMagnifyEnded() { endCanvasMagnify(view_.viewModel()); }

void ImageEditorCanvasHostCallbacks::onHover(bool isHovering, std::optional<QPointF> viewPoint, QSizeF)
{
    // The stylus readings are dropped on leaving but left alone on entering. The view point is
    // stored as it comes, even when empty.
    view_.updateState([&](ImageEditorViewState& state) {
        state.isPointerInsideCanvas = isHovering;
        state.hoverViewPoint = viewPoint;
        if (!isHovering) {
            state.activeBrushPressure.reset();
            state.activeBrushTilt.reset();
        }
    });
    if (isHovering) {
        canvasCursor_.refresh();
        return;
    }
    // Once the pointer has left, the location is emptied and the arrow replaces the tool's cursor.
    updatePointerLocation(view_.viewModel(), std::nullopt);
    canvasCursor_.set(Qt::ArrowCursor);
}

} // namespace nilt
