// Undo and redo of whole documents, and the live-edit transactions that park
// the redo history while an interactive edit is open.

#include "editor/ImageEditorViewModel.h"

#include "document/ImageEditorHistoryLettingGo.h"
#include "document/ImageEditorLentDocument.h"
#include "document/ImageEditorRetainedBitmapsAhead.h"

#include "editor/ImageEditorInputSteps.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorRestoreOnAWorker.h"
#include "editor/adjustments/ImageEditorAdjustmentControlLoading.h"
#include "editor/export/ImageEditorSliceExportSync.h"
#include "editor/filters/ImageEditorFilterControlLoading.h"
#include "editor/import/ImageEditorResizeTargets.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/panels/ImageEditorSampleCaches.h"
#include "editor/selection/ImageEditorSelectionMatching.h"
#include "editor/vector/ImageEditorPathAnchorMove.h"
#include "editor/vector/ImageEditorSelectedLayerControlLoading.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorReleasedWorkLanding.h"
#include "platform/L10n.h"
#include "platform/LettingGo.h"
#include "platform/MemoryHeadroom.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorFrameBudget.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <utility>

namespace nilt {
namespace {

// Whether a live edit that undo and redo end or take back first is open.
bool liveEditIsOpen(const ImageEditorViewModel& viewModel) { return viewModel.liveGestures.isAnyOpen(viewModel); }

enum class Direction { undo, redo };

// The document taken from one stack, the current one pushed onto the other,
// with their theme states; the bitmaps `madeAhead` made are taken.
void stepStacks(ImageEditorViewModel& viewModel, Direction direction, ImageEditorRetainedBitmapsAhead* madeAhead)
{
    const bool undoing = direction == Direction::undo;
    std::vector<ImageEditorRetainedDocument>& from = undoing ? viewModel.undoStack : viewModel.redoStack;
    std::vector<ImageEditorRetainedDocument>& to = undoing ? viewModel.redoStack : viewModel.undoStack;
    std::vector<ImageEditorNiltThemeUndoState>& fromThemes =
        undoing ? viewModel.undoTransactionState.undoThemes : viewModel.undoTransactionState.redoThemes;
    std::vector<ImageEditorNiltThemeUndoState>& toThemes =
        undoing ? viewModel.undoTransactionState.redoThemes : viewModel.undoTransactionState.undoThemes;
    if (from.empty())
        return;
    // What may be refused memory comes before the step is taken.
    const QSizeF previousCanvasSize = viewModel.document.get().canvasSize;
    const std::vector<ImageEditorSlice> previousSlices = viewModel.document.get().slices;
    ImageEditorNiltThemeUndoState theme = viewModel.currentThemeUndoState();
    ImageEditorRetainedDocument retained = std::move(from.back());
    from.pop_back();

    viewModel.optionClickLayerIsolationSnapshot.reset();
    viewModel.optionClickLayerIsolationTargetID.reset();
    viewModel.documentLevel.lastDocumentLayerCompState = nullptr;
    viewModel.liveEdit.clearTransformReferencePoint();
    const bool themeTaken = !fromThemes.empty();
    if (themeTaken) {
        std::swap(theme, fromThemes.back());
        fromThemes.pop_back();
    }
    // Refused memory before the document is restored, the step goes back
    // where it was taken from, in the room it left: moved onto the other
    // stack with the document left as it was, the step was lost for undo
    // and a redo would have given back the document it never left.
    const std::size_t toDepth = to.size();
    const std::size_t toThemesDepth = toThemes.size();
    try {
        to.push_back(viewModel.document.get());
        toThemes.push_back(viewModel.currentThemeUndoState());
        viewModel.restoreOverLiveDocument(retained, to.back(), madeAhead);
    } catch (...) {
        while (to.size() > toDepth)
            to.pop_back();
        while (toThemes.size() > toThemesDepth)
            toThemes.pop_back();
        from.push_back(std::move(retained));
        if (themeTaken)
            fromThemes.push_back(std::move(theme));
        throw;
    }
    // The step has landed: refused memory from here on, what follows it
    // (controls loaded from the restored layer, the ready text) stays as it
    // was, each apart, and the step is not reported as failed where it was
    // made.
    const auto followingTheStep = [](auto&& upkeep) {
        try {
            upkeep();
        } catch (const std::bad_alloc&) {}
    };
    followingTheStep([&] {
        viewModel.workspace.niltComponentTheme = theme.theme;
        viewModel.workspace.niltLocalThemeTokenSnapshot = theme.tokenSnapshot;
    });
    followingTheStep([&] { syncExportSettingsAfterSlicesChange(viewModel, previousSlices); });
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    if (canvasSize.width() != previousCanvasSize.width() || canvasSize.height() != previousCanvasSize.height())
        followingTheStep([&] { syncResizeTargetsToCanvas(viewModel); });
    followingTheStep([&] {
        const auto& history = viewModel.document.get().history;
        viewModel.documentLevel.selectedHistoryEntryID =
            history.empty() ? std::nullopt : std::optional<QUuid>(history.back().id);
    });
    followingTheStep([&] { viewModel.reconcileSelectionAfterHistoryRestore(); });
    followingTheStep([&] { loadAdjustmentControlsFromSelectedLayer(viewModel); });
    followingTheStep([&] { loadFilterControlsFromSelectedLayer(viewModel); });
    followingTheStep([&] { loadTextControlsFromSelectedLayer(viewModel); });
    followingTheStep([&] { loadShapeControlsFromSelectedLayer(viewModel); });
    followingTheStep([&] { revalidateColorSamplerPoints(viewModel); });
    followingTheStep([&] { viewModel.resetStatusToReady(); });
}

// Whether making the composite again where a restore wrote takes the
// window's thread more than a few milliseconds: the pixels written times
// the layers shown over them. A fill of a fifth of a 4096 x 4096 canvas
// under ten layers (28 million) took some 7 ms of it with the helpers; a
// soft brush's stroke 400 pixels wide (14 million) stays under the mark.
bool restoreCompositesOverAFrame(const ImageEditorDocument& restored,
                                 const ImageEditorViewModel::LayerPixelsChange& written)
{
    constexpr qint64 layerPixelsInAFewMilliseconds = pixelsWorkedInAFrame * 4;
    const QRect canvas(QPoint(0, 0), restored.canvasSize.toSize());
    QRect bounds;
    qint64 pixels = 0;
    for (const ImageEditorLayerPixelsWrite& write : written) {
        const ImageEditorLayer* layer = nullptr;
        if (const std::optional<std::size_t> at = restored.layers.indexOf(write.layerID))
            layer = &restored.layers[*at];
        if (!layer || !layer->isVisible)
            continue;
        const QPoint origin = layer->frame.topLeft().toPoint();
        for (const QRect& rect : write.rects) {
            const QRect region = rect.translated(origin).intersected(canvas);
            pixels += qint64(region.width()) * region.height();
            bounds |= region;
        }
    }
    if (pixels == 0)
        return false;
    qint64 layers = 0;
    const QRectF within(bounds);
    for (const ImageEditorLayer& layer : restored.layers) {
        if (!layer.isVisible || layer.isGroup() || !layer.frame.intersects(within))
            continue;
        ++layers;
        if (pixels * layers > layerPixelsInAFewMilliseconds)
            return true;
    }
    return false;
}

bool stepsOnAWorker(ImageEditorViewModel& viewModel, Direction direction)
{
    const ImageEditorRetainedDocument& target =
        direction == Direction::undo ? viewModel.undoStack.back() : viewModel.redoStack.back();
    const QString status =
        L10n::string(direction == Direction::undo ? QStringLiteral("imageEditor.status.undoRunning")
                                                  : QStringLiteral("imageEditor.status.redoRunning"));
    if (!restoreOnAWorker(viewModel, target, status,
                          [direction](ImageEditorViewModel& landing, ImageEditorRetainedBitmapsAhead* madeAhead) {
                              stepStacks(landing, direction, madeAhead);
                          }))
        return false;
    // Refused memory on its worker, the work runs again once the history's
    // oldest steps have gone: in a history of one step that was the step
    // itself, and the undo landed with nothing to take back.
    if (direction == Direction::undo) {
        viewModel.undoUnderWayOnAWorker = true;
        try {
            ImageEditorBackgroundWork::whenLanded(viewModel, [&viewModel](ImageEditorBackgroundWork::Outcome outcome) {
                if (outcome != ImageEditorBackgroundWork::Outcome::gone)
                    viewModel.undoUnderWayOnAWorker = false;
            });
        } catch (...) {
            viewModel.undoUnderWayOnAWorker = false;
            throw;
        }
    }
    return true;
}

// Whether the step was made on a worker; `hold`, when given, lives until it
// has landed. The wait is made before the work starts: made after, memory
// refused for it answered that the step ran short of memory while it went
// on and landed, its hold let go under it.
bool stepsOnAWorkerHeld(ImageEditorViewModel& viewModel, Direction direction,
                        const std::shared_ptr<ImageEditorLentDocument::Hold>& hold)
{
    std::function<void(ImageEditorBackgroundWork::Outcome)> keep;
    if (hold)
        keep = [hold](ImageEditorBackgroundWork::Outcome) {};
    if (!stepsOnAWorker(viewModel, direction))
        return false;
    if (keep)
        ImageEditorBackgroundWork::whenLanded(viewModel, std::move(keep));
    return true;
}

// The step, on a worker when its bitmaps take one.
void stepNow(ImageEditorViewModel& viewModel, Direction direction, std::shared_ptr<ImageEditorLentDocument::Hold> hold)
{
    if (!stepsOnAWorkerHeld(viewModel, direction, hold))
        stepStacks(viewModel, direction, nullptr);
}

// Bitmaps of a megabyte or more: what a reading of a lent copy would keep
// shared for longer than a step would wait.
constexpr qsizetype largeBitmapBytes = qsizetype(1) << 20;

std::shared_ptr<ImageEditorLentDocument::Hold> heldLargeBitmaps(const ImageEditorLentDocument::BitmapKeys& large)
{
    return large.empty() ? nullptr : std::make_shared<ImageEditorLentDocument::Hold>(large);
}

// Whether the step is done with here: there is none to take, or no work
// goes to the background and it was taken at once.
bool steppedOrNoneToStep(ImageEditorViewModel& viewModel, Direction direction)
{
    const auto& from = direction == Direction::undo ? viewModel.undoStack : viewModel.redoStack;
    if (from.empty())
        return true;
    if (ImageEditorBackgroundWork::runsInBackground(viewModel))
        return false;
    stepStacks(viewModel, direction, nullptr);
    return true;
}

// The step once whatever it follows has landed: nothing when its stack
// has emptied meanwhile.
void stepLanding(ImageEditorViewModel& viewModel, Direction direction)
{
    if (steppedOrNoneToStep(viewModel, direction))
        return;
    // Work lent the document while the step waited is given up too; a
    // reading still under way (the step landed by input) is not waited for.
    std::shared_ptr<ImageEditorLentDocument::Hold> hold =
        heldLargeBitmaps(ImageEditorLentDocument::largeBitmapsOf(viewModel.document.get(), largeBitmapBytes));
    const ImageEditorLentDocument::UnwaitedWrites unwaited;
    stepNow(viewModel, direction, std::move(hold));
}

// A reading the hold gave up still reading one of `read` hears its stop
// tens of milliseconds late on a busy host, and a write in place beside it
// makes the layer again from the history's tiles (15 to 100 ms of a
// 4096 x 4096 layer), or waited for it: the step waits for it in the queue
// a stroke released meanwhile waits in, behind whatever waits there, and
// lands at the turn after it ends. Whatever lands that queue (input that
// edits, a save) lands the step with it, the reading or not.
bool stepsAfterReadingsOf(ImageEditorViewModel& viewModel, Direction direction,
                          const ImageEditorLentDocument::BitmapKeys& read,
                          const std::shared_ptr<ImageEditorLentDocument::Hold>& hold)
{
    if (!hold || ImageEditorBackgroundWork::isRunningWorkThatEdits(viewModel)
        || !ImageEditorLentDocument::isReadAfterGivingUp(read))
        return false;
    // Held until it lands: work given up waits for that to lend the
    // document again.
    afterLayerTurnAndReadingsOf(viewModel, read,
                                [direction, hold](ImageEditorViewModel& landing) { stepLanding(landing, direction); });
    return true;
}

// A step asked while a stroke or another step waits for a reading to end
// follows it in that queue, rather than land it now beside the reading;
// not while anything the step would first end or take back is open.
bool stepsBehindWhatWaitsForReadings(ImageEditorViewModel& viewModel, Direction direction)
{
    if (!ImageEditorBackgroundWork::runsInBackground(viewModel) || !isWaitingForLayerTurn(viewModel)
        || isLayerTurnBeingMade(viewModel) || liveEditIsOpen(viewModel) || viewModel.hasPendingPenPathHistory())
        return false;
    // The hold of what waits gave those readings up already.
    const ImageEditorLentDocument::BitmapKeys large =
        ImageEditorLentDocument::largeBitmapsOf(viewModel.document.get(), largeBitmapBytes);
    return ImageEditorLentDocument::isReadAfterGivingUp(large)
           && stepsAfterReadingsOf(viewModel, direction, large, heldLargeBitmaps(large));
}

// Whether a step may wait for a reading slow to stop rather than land now.
enum class Asked { byCaller, byInput };

// One step of undo or redo.
void step(ImageEditorViewModel& viewModel, Direction direction, Asked asked)
{
    const bool mayWait = asked == Asked::byInput;
    if (mayWait && stepsBehindWhatWaitsForReadings(viewModel, direction))
        return;
    // The step under way lands first: this one follows it.
    ImageEditorBackgroundWork::landWorkThatGivesWay(viewModel);
    // A released drag undone before its turn lands is undone whole.
    finishLayerTurnBeingMade(viewModel);
    // An open live edit is taken back first, then the pen path's points.
    if (viewModel.liveGestures.cancelLatest(viewModel))
        return;
    if (viewModel.hasPendingPenPathHistory()) {
        if (direction == Direction::undo)
            undoPendingPenPoint(viewModel);
        else
            redoPendingPenPoint(viewModel);
        return;
    }
    if (steppedOrNoneToStep(viewModel, direction))
        return;
    const auto& from = direction == Direction::undo ? viewModel.undoStack : viewModel.redoStack;
    // The step writes the layers it gives back in place where it can, as a
    // stroke does: a reading of a lent copy holding one is asked to stop
    // now, as a stroke's press asks, and the step is held until it lands,
    // so that a step made on a worker finds the bitmaps it writes alone as
    // it lands, no reading having begun on them meanwhile.
    const ImageEditorLentDocument::BitmapKeys large =
        ImageEditorLentDocument::largeBitmapsOf(viewModel.document.get(), largeBitmapBytes);
    std::shared_ptr<ImageEditorLentDocument::Hold> hold = heldLargeBitmaps(large);
    // A step made on a worker lands once its bitmaps are made, the reading
    // mostly over by then.
    if (stepsOnAWorkerHeld(viewModel, direction, hold))
        return;
    // Only the bitmaps the step writes hold it up: a step that gives the
    // large layers back as they are (an opacity's) lands now.
    if (mayWait && hold && ImageEditorLentDocument::isReadAfterGivingUp(large)
        && stepsAfterReadingsOf(viewModel, direction,
                                from.back().liveBitmapsWrittenOver(viewModel.document.get(), largeBitmapBytes), hold))
        return;
    stepStacks(viewModel, direction, nullptr);
}

} // namespace

bool restoreOnAWorker(ImageEditorViewModel& viewModel, const ImageEditorRetainedDocument& target, const QString& status,
                      ImageEditorRestoreLanding land)
{
    if (!ImageEditorBackgroundWork::runsInBackground(viewModel)
        || ImageEditorBackgroundWork::isRunningWorkThatEdits(viewModel))
        return false;
    const ImageEditorDocument& live = viewModel.document.get();
    if (!canvasTakesOverAFrame(live.canvasSize) && !canvasTakesOverAFrame(target.withoutLayers().canvasSize))
        return false;
    // A frame's worth of RGBA pixels.
    constexpr qsizetype bytesOverAFrame = qsizetype(pixelsWorkedInAFrame) * 4;
    // Bitmaps under a megabyte are made here about as quick as handed over.
    // A write in place costs the window's thread the tiles it writes and the
    // copy the history keeps of what they held, in fresh memory whose pages
    // the system clears first: for a quarter of a 4096 x 4096 layer (16 MiB,
    // the undo of a fill of a quarter of the canvas) 6 to 8 ms, and 20 to
    // over 100 when memory was short. Past a quarter of a frame's bytes the
    // bitmap is made on the worker instead, and the step lands in a few.
    constexpr qsizetype bytesWrittenInPlaceUpTo = bytesOverAFrame / 4;
    auto ahead = std::make_shared<ImageEditorRetainedBitmapsAhead>(
        target.bitmapsToMakeOver(live, qsizetype(1) << 20, bytesWrittenInPlaceUpTo));
    if (ahead->bytes() < bytesOverAFrame)
        return false;
    return ImageEditorBackgroundWork::start(
        viewModel, status,
        [ahead, land = std::move(land)] {
            ahead->make();
            return ImageEditorBackgroundWork::Finish(
                [ahead, land](ImageEditorViewModel& landing) { land(landing, ahead.get()); });
        },
        ImageEditorBackgroundWork::Landing::givesWay);
}

ImageEditorNiltThemeUndoState ImageEditorViewModel::currentThemeUndoState() const
{
    return {workspace.niltComponentTheme.get(), workspace.niltLocalThemeTokenSnapshot.get()};
}

void ImageEditorViewModel::recordUndoStep()
{
    finishLiveTransactions();
    pushUndoState();
}

void ImageEditorViewModel::finishLiveTransactions() { liveGestures.finishAll(*this); }

void ImageEditorViewModel::pushUndoState()
{
    undoStack.push_back(document.get());
    undoTransactionState.undoThemes.push_back(currentThemeUndoState());
    letGoOfUnreachedVersions(std::exchange(redoStack, {}));
    undoTransactionState.redoThemes.clear();
}

std::optional<ImageEditorRetainedDocument> ImageEditorViewModel::popUndoState()
{
    std::optional<ImageEditorRetainedDocument> popped;
    if (!undoStack.empty()) {
        popped = std::move(undoStack.back());
        undoStack.pop_back();
    }
    if (!undoTransactionState.undoThemes.empty())
        undoTransactionState.undoThemes.pop_back();
    return popped;
}

void ImageEditorGestureStep::requireRoomToLand()
{
    // Every edit lands on the window's thread, whose paints come next, and
    // the libraries under them do not survive an allocation they are
    // refused: an edit that took the window's share is refused as short of
    // memory here, once made and before it is written, and taken back whole
    // with what it took (the history's oldest steps go, and it runs again,
    // where its guard lets them). One probe an edit, none per allocation.
    MemoryHeadroom::requireRoomBesideTheWindow();
}

void ImageEditorGestureStep::open(ImageEditorViewModel& viewModel)
{
    viewModel.finishLiveTransactions();
    parkedRedo_ = std::exchange(viewModel.redoStack, {});
    parkedRedoThemes_ = std::exchange(viewModel.undoTransactionState.redoThemes, {});
    undoDepth_ = viewModel.undoStack.size();
    try {
        viewModel.pushUndoState();
    } catch (...) {
        // A step that could not be recorded leaves the histories as they were.
        if (viewModel.undoStack.size() > undoDepth_)
            viewModel.undoStack.pop_back();
        viewModel.redoStack = std::move(parkedRedo_);
        viewModel.undoTransactionState.redoThemes = std::move(parkedRedoThemes_);
        throw;
    }
    open_ = true;
}

void ImageEditorGestureStep::open(ImageEditorViewModel& viewModel, const ImageEditorLiveGesture& gesture)
{
    open(viewModel);
    ImageEditorLiveGesture registered = gesture;
    registered.step = this;
    viewModel.liveGestures.begin(registered);
}

void ImageEditorGestureStep::close(ImageEditorViewModel& viewModel)
{
    viewModel.letGoOfUnreachedVersions(std::exchange(parkedRedo_, {}));
    parkedRedoThemes_.clear();
    open_ = false;
}

void ImageEditorGestureStep::commit(ImageEditorViewModel& viewModel, const QString& historyTitle)
{
    // The step stays open until its entry is there: an entry that fails
    // leaves it to be taken back.
    requireRoomToLand();
    viewModel.appendHistoryEntry(historyTitle);
    close(viewModel);
}

void ImageEditorGestureStep::commit(ImageEditorViewModel& viewModel, const QString& historyTitle,
                                    ImageEditorDocument&& edited)
{
    requireRoomToLand();
    viewModel.appendHistoryEntry(historyTitle, std::move(edited));
    close(viewModel);
}

void ImageEditorGestureStep::finish(ImageEditorViewModel& viewModel, bool changed, const QString& historyTitle,
                                    bool restoreUnchanged)
{
    if (changed) {
        // A gesture's end is not run again: refused, its change goes with
        // its step, rather than stay in the document with no step to undo.
        try {
            commit(viewModel, historyTitle);
        } catch (...) {
            if (!takeBack(viewModel, true))
                close(viewModel);
            throw;
        }
        return;
    }
    if (!takeBack(viewModel, restoreUnchanged))
        close(viewModel);
    viewModel.resetStatusToReady();
}

bool ImageEditorGestureStep::takeBack(ImageEditorViewModel& viewModel, bool restoreDocument)
{
    if (!open_ || viewModel.undoStack.size() <= undoDepth_)
        return false;
    // The oldest step popped is the one this edit recorded.
    std::optional<ImageEditorRetainedDocument> recorded;
    while (viewModel.undoStack.size() > undoDepth_)
        recorded = viewModel.popUndoState();
    if (restoreDocument) {
        // What the failed edit said of its next write is not true of this one.
        viewModel.preservesRenderedImageCachesForNextDocumentMutation = false;
        viewModel.nextDocumentMutationChangesLayerPixels.reset();
        viewModel.nextDocumentMutationWritesLayersAt.reset();
        viewModel.document = recorded->document(viewModel.document.get());
    }
    viewModel.redoStack = std::move(parkedRedo_);
    viewModel.undoTransactionState.redoThemes = std::move(parkedRedoThemes_);
    close(viewModel);
    return true;
}

bool ImageEditorViewModel::beginTransformUndoTransaction(const ImageEditorLiveGesture& gesture)
{
    finishLayerTurnBeingMade(*this);
    if (undoTransactionState.transformStep.isOpen())
        return false;
    undoTransactionState.transformStep.open(*this, gesture);
    return true;
}

void ImageEditorViewModel::takeBackTransformUndoTransaction()
{
    ImageEditorGestureStep& step = undoTransactionState.transformStep;
    if (!step.takeBack(*this, true))
        step.close(*this);
}

bool ImageEditorViewModel::isTransformUndoTransactionOpen() const
{
    return undoTransactionState.transformStep.isOpen();
}

bool ImageEditorViewModel::hasPendingPenPathHistory() const
{
    return !readouts.pendingPenPathAnchors.get().empty() || !readouts.undonePendingPenPathAnchors.get().empty();
}

bool ImageEditorViewModel::canUndoPendingPenPoint() const
{
    return qint64(readouts.pendingPenPathAnchors.get().size())
           > qint64(readouts.pendingPenContinuationInitialAnchorCount);
}

bool ImageEditorViewModel::canUndo() const
{
    // A live edit that holds its own start (a move of selected pixels) is
    // taken back with no step on the stack.
    if (liveEditIsOpen(*this))
        return true;
    if (hasPendingPenPathHistory())
        return canUndoPendingPenPoint();
    return !undoStack.empty();
}

bool ImageEditorViewModel::canRedo() const
{
    if (liveEditIsOpen(*this))
        return true;
    if (hasPendingPenPathHistory())
        return !readouts.undonePendingPenPathAnchors.get().empty();
    return !redoStack.empty();
}

namespace {

// Refused memory, an undo makes its room from the steps below the one it
// takes back, never from that one, and says so where none is left: the
// caller's retry lets the oldest half go, which in a history of one step
// was the step itself, and the undo tried again then read as done with
// nothing undone.
void undoMakingRoomBelow(ImageEditorViewModel& viewModel, Asked asked)
{
    for (;;) {
        try {
            step(viewModel, Direction::undo, asked);
            return;
        } catch (...) {
            if (!OutOfMemory::is(std::current_exception()))
                throw;
        }
        try {
            if (viewModel.letGoOfOldestStepsToMakeRoom(1) > 0)
                continue;
        } catch (...) {
            if (!OutOfMemory::is(std::current_exception()))
                throw;
        }
        ImageEditorMemoryShortage::report(&viewModel);
        return;
    }
}

} // namespace

void ImageEditorViewModel::undo() { undoMakingRoomBelow(*this, Asked::byCaller); }

void ImageEditorViewModel::redo() { step(*this, Direction::redo, Asked::byCaller); }

void undoAsInputAsks(ImageEditorViewModel& viewModel) { undoMakingRoomBelow(viewModel, Asked::byInput); }

void redoAsInputAsks(ImageEditorViewModel& viewModel) { step(viewModel, Direction::redo, Asked::byInput); }

void ImageEditorViewModel::restoreOverLiveDocument(const ImageEditorRetainedDocument& retained,
                                                   const ImageEditorRetainedDocument& replaced,
                                                   ImageEditorRetainedBitmapsAhead* madeAhead)
{
    // NOTE: the live document was retained just before, so its bitmaps'
    // bytes are the history's; restoring writes a layer's bitmap in place
    // where nothing else holds it, at the cost of the tiles that differ,
    // instead of making the layer again and leaving the one it replaces
    // to the history whole. The live document goes without those bitmaps
    // until the restored one replaces it, before anything else runs.
    auto& live = const_cast<ImageEditorDocument&>(document.get());
    std::optional<LayerPixelsChange> written;
    ImageEditorDocument restored = retained.documentWrittenOver(live, &written, madeAhead);
    // The skeletons hold every field but the pixels: equal layers there
    // mean that the pixels written are all the composite can show changed,
    // once no layer shown has pixels besides its image (a mask, a fill's
    // source), which the restore makes anew without saying where.
    const ImageEditorDocument& before = replaced.withoutLayers();
    const ImageEditorDocument& after = retained.withoutLayers();
    const bool onlyPixelsWritten =
        written && before.canvasSize.width() == after.canvasSize.width()
        && before.canvasSize.height() == after.canvasSize.height() && before.globalLightAngle == after.globalLightAngle
        && retained.hasTheLayersOf(replaced) && compositesPixelByPixel(restored, std::nullopt);
    // Made again here, the composite of a restore over much of a large
    // canvas (a fill's undo) would hold the window's turn past the write
    // itself: the one it replaces stands until a worker's lands, as it
    // does for the edit being undone.
    std::optional<PlatformImage> standing;
    if (onlyPixelsWritten && cachedCurrentImage && canvasTakesOverAFrame(restored.canvasSize)
        && restoreCompositesOverAFrame(restored, *written))
        standing = std::exchange(cachedCurrentImage, std::nullopt);
    if (onlyPixelsWritten)
        nextDocumentMutationChangesLayerPixels = std::move(written);
    else
        nextDocumentMutationWritesLayersAt = retained.layersDifferingFrom(replaced);
    applyHistoryDocumentKeepingViewOptions(std::move(restored));
    if (standing)
        compositeLeftStanding = std::move(standing);
}

void ImageEditorViewModel::applyHistoryDocumentKeepingViewOptions(ImageEditorDocument restored)
{
    // The view flags belong to the window, not to the document a step saved.
    using Flag = bool ImageEditorDocument::*;
    static constexpr Flag viewFlags[] = {
        &ImageEditorDocument::areSelectionEdgesVisible,
        &ImageEditorDocument::areExtrasVisible,
        &ImageEditorDocument::areGuidesVisible,
        &ImageEditorDocument::areRulersVisible,
        &ImageEditorDocument::isGuideSnappingEnabled,
        &ImageEditorDocument::areTransformControlsVisible,
        &ImageEditorDocument::isGridVisible,
        &ImageEditorDocument::isGridSnappingEnabled,
    };
    // One write: each further one would drop the composite made for this.
    for (const Flag flag : viewFlags)
        restored.*flag = document.get().*flag;
    ImageEditorHistoryLettingGo::laterWhenOfManyLayers(document.exchange(std::move(restored)));
}

void ImageEditorViewModel::reconcileSelectionAfterHistoryRestore()
{
    // Worked out first and written once, if at all: every write of the
    // document copies it whole.
    const ImageEditorDocument& current = document.get();
    // Mostly every selected layer is there, the primary among them: asked of
    // the list in one search, that leaves the selection as it is without a
    // set of thousands of ids made only to be found equal to it, nor a
    // search of each of them.
    const bool primaryListed = current.selectedLayerID && current.layers.indexOf(*current.selectedLayerID);
    if (primaryListed && current.selectedLayerIDs.contains(*current.selectedLayerID)
        && current.layers.namesEvery(current.selectedLayerIDs)) {
        const std::optional<ImageEditorLayer> selected = current.selectedLayer();
        if (!selected || !selected->mask)
            readouts.isEditingLayerMask = false;
        return;
    }
    std::set<QUuid> kept;
    for (const std::size_t index : current.layers.indicesOf(current.selectedLayerIDs))
        kept.insert(current.layers[index].id);
    std::optional<QUuid> primary = current.selectedLayerID;
    if (primaryListed) {
        kept.insert(*primary);
    } else {
        primary = topmostSelectedLayerID(current);
        if (!primary && !current.layers.empty())
            primary = current.layers.back().id;
        kept.clear();
        if (primary)
            kept.insert(*primary);
    }
    if (kept != current.selectedLayerIDs || primary != current.selectedLayerID) {
        // Only the layer selection changes: the composite stays.
        nextDocumentMutationChangesLayerPixels = LayerPixelsChange{};
        document.modify([&](ImageEditorDocument& changed) {
            changed.selectedLayerIDs = std::move(kept);
            changed.selectedLayerID = primary;
        });
    }
    if (primaryListed) {
        const std::optional<ImageEditorLayer> selected = document.get().selectedLayer();
        if (!selected || !selected->mask)
            readouts.isEditingLayerMask = false;
        return;
    }
    readouts.isEditingLayerMask = false;
}

std::size_t ImageEditorViewModel::letGoOfOldestStepsToMakeRoom(std::size_t keepingNewest)
{
    keepingNewest = std::max<std::size_t>(keepingNewest, undoUnderWayOnAWorker ? 1 : 0);
    if (undoStack.size() <= keepingNewest || liveEditIsOpen(*this))
        return 0;
    const std::size_t count = std::min((undoStack.size() + 1) / 2, undoStack.size() - keepingNewest);
    const auto end = undoStack.begin() + std::ptrdiff_t(count);
    std::vector<ImageEditorRetainedDocument> oldest(std::make_move_iterator(undoStack.begin()),
                                                    std::make_move_iterator(end));
    undoStack.erase(undoStack.begin(), end);
    auto& themes = undoTransactionState.undoThemes;
    themes.erase(themes.begin(), themes.begin() + std::ptrdiff_t(std::min(count, themes.size())));
    // The snapshots of the entries those steps ended with are the same
    // versions, whose pixels would otherwise stay.
    std::map<QUuid, ImageEditorRetainedDocument> snapshots;
    for (const ImageEditorRetainedDocument& version : oldest) {
        const std::vector<ImageEditorHistoryEntry>& history = version.withoutLayers().history;
        if (!history.empty())
            if (auto stored = historySnapshots.extract(history.back().id))
                snapshots.insert(std::move(stored));
    }
    std::optional<qint64>& quickMaskOrigin = selectionSettings.quickMaskSelectionOriginUndoIndex;
    if (quickMaskOrigin)
        quickMaskOrigin =
            *quickMaskOrigin >= qint64(count) ? std::optional<qint64>(*quickMaskOrigin - qint64(count)) : std::nullopt;
    ImageEditorHistoryLettingGo::later(std::move(oldest));
    ImageEditorHistoryLettingGo::later(std::move(snapshots));
    // Freed now: the work tried again needs the memory, not its promise.
    LettingGo::drain();
    documentLevel.historyStepsLetGoForMemory = documentLevel.historyStepsLetGoForMemory.get() + qint64(count);
    // The room made may be what the composite lacked.
    forgetCompositeRefused(true);
    return count;
}

void ImageEditorViewModel::resetUndoHistory()
{
    documentLevel.historyStepsLetGoForMemory = 0;
    ImageEditorHistoryLettingGo::later(std::exchange(undoStack, {}));
    ImageEditorHistoryLettingGo::later(std::exchange(redoStack, {}));
    undoTransactionState.undoThemes.clear();
    undoTransactionState.redoThemes.clear();
    // The stacks every open live edit would roll back to are gone: leaving one
    // open would let a later undo install a document of the old history.
    discardOpenLiveEdits();
    if (selectionSettings.quickMaskSelectionOriginUndoIndex) {
        const ImageEditorDocument& current = document.get();
        const bool wholeCanvas =
            selectionsMatch(current.selection, fullCanvasSelection(current.canvasSize), current.canvasSize);
        selectionSettings.quickMaskSelectionOriginUndoIndex =
            wholeCanvas ? std::optional<qint64>(0) : std::optional<qint64>();
    }
}

void ImageEditorViewModel::letGoOfHistory()
{
    resetUndoHistory();
    ImageEditorHistoryLettingGo::later(std::exchange(historySnapshots, {}));
}

void ImageEditorViewModel::discardOpenLiveEdits()
{
    liveGestures.discardAll(*this);
    liveEdit.returnAllToRest();
}

} // namespace nilt
