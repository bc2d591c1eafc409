/*
 * Opens, finishes and rolls back the undo step of a path-anchor drag, and moves points between the
 * pending pen path and its list of undone points. A drag has two pieces of state: the transaction
 * flag, set once a step is open, and the live pathAnchorMove gesture. Finishing and cancelling end
 * the gesture as well as the step, while the rollback alone leaves the gesture under way.
 */
#include "editor/vector/ImageEditorPathAnchorMove.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorUndoComparison.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

namespace nilt {
namespace {

using Gesture = ImageEditorLiveEditState::Gesture;

// Reads the count as it stands, so it has to be called after the anchors have changed.
void setPenStatus(ImageEditorViewModel& viewModel)
{
    const auto count = qint64(viewModel.readouts.pendingPenPathAnchors.get().size());
    setStatusText(viewModel, count > 0 ? L10n::format(QStringLiteral("imageEditor.status.penPointAdded"), count)
                                       : L10n::string(QStringLiteral("imageEditor.status.penReady")));
}

void finishOpenPathAnchorMove(ImageEditorViewModel& viewModel)
{
    if (viewModel.isPathAnchorMoveUndoTransactionActive)
        finishPathAnchorMove(viewModel);
}

// Clears the flag alone; the document and the gesture are left as they are.
void discardPathAnchorMove(ImageEditorViewModel& viewModel) { viewModel.isPathAnchorMoveUndoTransactionActive = false; }

bool isPathAnchorMoveOpen(const ImageEditorViewModel& viewModel)
{
    return viewModel.isPathAnchorMoveUndoTransactionActive;
}

} // namespace

void ImageEditorViewModel::beginPathAnchorMoveUndoTransaction()
{
    // A repeated call within one drag keeps the first step, so the drag still undoes to where it
    // began.
    if (isPathAnchorMoveUndoTransactionActive)
        return;
    pathAnchorMoveStep.open(*this, {.finish = finishOpenPathAnchorMove,
                                    .discard = discardPathAnchorMove,
                                    .cancel = cancelPathAnchorMove,
                                    .isOpen = isPathAnchorMoveOpen});
    // Set only after the step is open, so isPathAnchorMoveOpen answers false while open runs.
    isPathAnchorMoveUndoTransactionActive = true;
}

bool ImageEditorViewModel::rollBackPathAnchorMoveUndoTransaction()
{
    if (!isPathAnchorMoveUndoTransactionActive)
        return false;
    // When the step can't be taken back the flag stays set, and the transaction still counts as
    // open.
    if (!pathAnchorMoveStep.takeBack(*this, true))
        return false;
    isPathAnchorMoveUndoTransactionActive = false;
    return true;
}

void finishPathAnchorMove(ImageEditorViewModel& viewModel)
{
    // Either piece of state is enough to go on, so a gesture without an open step is still put to
    // rest.
    if (!viewModel.isPathAnchorMoveUndoTransactionActive && !viewModel.liveEdit.isUnderWay(Gesture::pathAnchorMove))
        return;
    // Compared before the step is finished and the gesture reset, because it relies on the newest
    // undo step and on the layer id kept in the live edit.
    const bool changed = layerChangedSinceNewestUndoStep(viewModel, viewModel.liveEdit.movingPathAnchorOriginalLayerID);
    // An unchanged document still equals the step, so nothing is restored.
    viewModel.pathAnchorMoveStep.finish(viewModel, changed,
                                        L10n::string(QStringLiteral("imageEditor.history.pathAnchorMove")), false);
    viewModel.isPathAnchorMoveUndoTransactionActive = false;
    viewModel.liveEdit.returnToRest(Gesture::pathAnchorMove);
}

bool cancelPathAnchorMove(ImageEditorViewModel& viewModel)
{
    if (!viewModel.liveEdit.isUnderWay(Gesture::pathAnchorMove))
        return false;
    // Returns false for a drag that opened no step; the gesture ends and the status is reset all
    // the same.
    viewModel.rollBackPathAnchorMoveUndoTransaction();
    viewModel.liveEdit.returnToRest(Gesture::pathAnchorMove);
    viewModel.resetStatusToReady();
    return true;
}

void undoPendingPenPoint(ImageEditorViewModel& viewModel)
{
    ImageEditorReadoutState& readouts = viewModel.readouts;
    const auto initialCount = qsizetype(readouts.pendingPenContinuationInitialAnchorCount);
    // Points a continued path began with can't be undone here: with 3 initial anchors and 5
    // pending, two calls each remove one and the third returns. Raising a negative count to 0
    // makes an empty list return too, before back() is called on it.
    if (qsizetype(readouts.pendingPenPathAnchors.get().size()) <= std::max<qsizetype>(initialCount, 0))
        return;
    // A copy, since pop_back destroys the element before it is added to the other list.
    const ImageEditorPathAnchor last = readouts.pendingPenPathAnchors.get().back();
    readouts.pendingPenPathAnchors.modify([](auto& anchors) { anchors.pop_back(); });
    readouts.undonePendingPenPathAnchors.modify([&last](auto& anchors) { anchors.push_back(last); });
    setPenStatus(viewModel);
}

void redoPendingPenPoint(ImageEditorViewModel& viewModel)
{
    ImageEditorReadoutState& readouts = viewModel.readouts;
    if (readouts.undonePendingPenPathAnchors.get().empty())
        return;
    // The last point undone comes back first: undoing twice from A, B, C leaves A with C, B
    // undone, and a redo then restores B.
    const ImageEditorPathAnchor last = readouts.undonePendingPenPathAnchors.get().back();
    readouts.undonePendingPenPathAnchors.modify([](auto& anchors) { anchors.pop_back(); });
    readouts.pendingPenPathAnchors.modify([&last](auto& anchors) { anchors.push_back(last); });
    setPenStatus(viewModel);
}

} // namespace nilt
