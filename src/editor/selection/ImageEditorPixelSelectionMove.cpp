/*
 * Ends a move of selected pixels by recording it, reverting it or merely forgetting it. Each
 * ending clears the transaction held in the view model and does nothing when none is open. The
 * live document already shows the move by then, so a commit compares it with the original kept in
 * the transaction and puts that original back before recording.
 */
#include "editor/selection/ImageEditorPixelSelectionMove.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorViewModel.h"
#include "pixels/ImageEditorPixelEquality.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"

#include <algorithm>

namespace nilt {
namespace {

bool moveChangedNothing(const ImageEditorDocument& current, const ImageEditorPixelSelectionMoveTransaction& move)
{
    const ImageEditorDocument& original = move.originalDocument;
    if (current.selection != original.selection)
        return false;
    // A layer missing from either document counts as a change, so the move is recorded rather than
    // dropped. The pixel comparison comes last, after the cheaper tests.
    const auto now = std::ranges::find(current.layers, move.layerID, &ImageEditorLayer::id);
    const auto before = std::ranges::find(original.layers, move.layerID, &ImageEditorLayer::id);
    if (now == current.layers.end() || before == original.layers.end())
        return false;
    if (!RectMath::equal(now->frame, before->frame))
        return false;
    return haveSamePixels(now->image, move.originalImage);
}

} // namespace

void commitPixelSelectionMove(ImageEditorViewModel& viewModel)
{
    if (!viewModel.pixelSelectionMoveTransaction)
        return;
    // Taken out first: the undo step below finishes live edits and must not
    // find this move still open.
    const ImageEditorPixelSelectionMoveTransaction move = std::move(*viewModel.pixelSelectionMoveTransaction);
    // Moving the value out leaves the optional engaged, so without this the move would still count
    // as open.
    viewModel.pixelSelectionMoveTransaction.reset();
    // Copied now, because both paths below overwrite the live document with the original.
    ImageEditorDocument moved = viewModel.document.get();
    if (moveChangedNothing(moved, move)) {
        viewModel.document = move.originalDocument;
        return;
    }
    // The step records the document the move began from.
    viewModel.document = move.originalDocument;
    ImageEditorEdit edit(viewModel);
    edit.document() = std::move(moved);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.selectionPixelsMove")),
                L10n::string(QStringLiteral("imageEditor.status.selectionPixelsMoved")));
}

bool cancelPixelSelectionMove(ImageEditorViewModel& viewModel)
{
    if (!viewModel.pixelSelectionMoveTransaction)
        return false;
    ImageEditorDocument original = std::move(viewModel.pixelSelectionMoveTransaction->originalDocument);
    // The original has to be moved out before this destroys the transaction that owns it.
    viewModel.pixelSelectionMoveTransaction.reset();
    viewModel.document = std::move(original);
    return true;
}

void discardPixelSelectionMove(ImageEditorViewModel& viewModel) { viewModel.pixelSelectionMoveTransaction.reset(); }

bool isPixelSelectionMoveOpen(const ImageEditorViewModel& viewModel)
{
    return viewModel.pixelSelectionMoveTransaction.has_value();
}

} // namespace nilt
