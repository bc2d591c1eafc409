#include "editor/layers/ImageEditorLayerTransformGestures.h"

#include "editor/ImageEditorTransformCommitPolicy.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorGroupMaskLanding.h"
#include "editor/layers/ImageEditorLayerFrameMapping.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

using Gesture = ImageEditorLiveEditState::Gesture;

bool frameMoved(const QRectF& now, const QRectF& before)
{
    const double tolerance = ImageEditorTransformCommitPolicy::frameChangeTolerance;
    const QRectF a = now.normalized();
    const QRectF b = before.normalized();
    return std::abs(a.x() - b.x()) > tolerance || std::abs(a.y() - b.y()) > tolerance
           || std::abs(a.width() - b.width()) > tolerance || std::abs(a.height() - b.height()) > tolerance;
}

} // namespace

void finishLayerRotate(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (live.rotatingLayerIDs.empty())
        return;
    const double degrees = live.rotatingPreviewDegrees.get().value_or(0);
    // NOTE: a NaN angle fails the comparison and counts as no rotation.
    const bool rotated = std::abs(degrees) > ImageEditorTransformCommitPolicy::minimumRotationDegrees;
    viewModel.undoTransactionState.transformStep.finish(
        viewModel, rotated, L10n::string(QStringLiteral("imageEditor.history.layerRotate")), true);
    live.returnToRest(Gesture::layerRotation);
}

void finishLayerResize(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (live.resizingLayerIDs.empty())
        return;
    // Released with its group masks being mapped: they land and end it.
    if (areGroupMasksBeingMapped(viewModel)) {
        finishGroupMasksBeingMapped(viewModel);
        return;
    }
    // Ended otherwise than by its release, it maps the masks its steps left
    // here.
    if (const std::vector<ImageEditorGroupMaskMapping> left = takeGroupMasksLeftToRelease(viewModel); !left.empty()) {
        // Tried again as the history's oldest steps go, before the gesture
        // is taken back: once cancelled, there would be nothing to try.
        ImageEditorMappedGroups groups;
        ImageEditorMemoryShortage::triedAsRoomIsMade(viewModel, [&] {
            groups = groupsWithMasksMapped(left);
            if (!groups)
                setStatus(viewModel, "imageEditor.status.layerTransformOutOfMemory");
        });
        if (!groups) {
            (void)cancelLayerResizeOrRotate(viewModel);
            return;
        }
        replaceLayers(viewModel, *groups);
    }
    bool changed = false;
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    for (const std::size_t index : layers.indicesOf(live.resizingLayerIDs)) {
        const ImageEditorLayer& layer = layers[index];
        const auto original = live.resizingOriginalFrames.find(layer.id);
        if (original != live.resizingOriginalFrames.end() && frameMoved(layer.frame, original->second)) {
            changed = true;
            break;
        }
    }
    viewModel.undoTransactionState.transformStep.finish(
        viewModel, changed,
        L10n::string(live.resizingOriginalParagraphTextContents.empty()
                         ? QStringLiteral("imageEditor.history.layerResize")
                         : QStringLiteral("imageEditor.history.textBoxResize")),
        true);
    live.returnToRest(Gesture::layerResize);
}

bool cancelLayerMove(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (live.movingLayerIDs.empty())
        return false;
    // Released (or nudged), its group masks still being mapped, the move is
    // done but for them: they land rather than the move being taken back,
    // and whatever else the key cancels goes on.
    if (areGroupMasksBeingMapped(viewModel)) {
        finishGroupMasksBeingMapped(viewModel);
        return false;
    }
    // The move's own step, with the copies a duplicating move made: dropping
    // it also gives back the redo history it parked. Without one, no step on
    // the stack is the move's to drop.
    if (viewModel.isTransformUndoTransactionOpen())
        viewModel.takeBackTransformUndoTransaction();
    live.returnToRest(Gesture::layerMove);
    viewModel.resetStatusToReady();
    return true;
}

bool cancelLayerResizeOrRotate(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if ((live.resizingLayerIDs.empty() && live.rotatingLayerIDs.empty()) || viewModel.undoStack.empty())
        return false;
    (void)takeGroupMasksLeftToRelease(viewModel);
    viewModel.takeBackTransformUndoTransaction();
    live.returnToRest(Gesture::layerResize);
    live.returnToRest(Gesture::layerRotation);
    viewModel.resetStatusToReady();
    return true;
}

void discardLayerResizeAndRotateState(ImageEditorViewModel& viewModel)
{
    viewModel.undoTransactionState.transformStep.close(viewModel);
    (void)takeGroupMasksLeftToRelease(viewModel);
    viewModel.liveEdit.returnToRest(Gesture::layerResize);
    viewModel.liveEdit.returnToRest(Gesture::layerRotation);
}

void resetTransformReferencePoint(ImageEditorViewModel& viewModel)
{
    viewModel.liveEdit.clearTransformReferencePoint();
}

std::optional<QUuid> topmostSelectedLayerID(const ImageEditorViewModel& viewModel)
{
    return topmostSelectedLayerID(viewModel.document.get());
}

} // namespace nilt
