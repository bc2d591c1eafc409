#include "editor/selection/ImageEditorPixelSelectionMove.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"

#include <algorithm>
#include <cstring>

namespace nilt {
namespace {

bool samePixels(const PlatformImage& a, const PlatformImage& b)
{
    if (a == b)
        return true;
    if (a.size != b.size || a.bitmap.isNull() != b.bitmap.isNull())
        return false;
    if (a.bitmap.isNull())
        return true;
    const QImage left = toWorkingFormat(a.bitmap);
    const QImage right = toWorkingFormat(b.bitmap);
    if (left.size() != right.size())
        return false;
    const auto rowBytes = std::size_t(left.width()) * 4;
    for (int y = 0; y < left.height(); ++y) {
        if (std::memcmp(left.constScanLine(y), right.constScanLine(y), rowBytes) != 0)
            return false;
    }
    return true;
}

bool moveChangedNothing(const ImageEditorDocument& current, const ImageEditorPixelSelectionMoveTransaction& move)
{
    const ImageEditorDocument& original = move.originalDocument;
    if (current.selection != original.selection)
        return false;
    const auto now = std::ranges::find(current.layers, move.layerID, &ImageEditorLayer::id);
    const auto before = std::ranges::find(original.layers, move.layerID, &ImageEditorLayer::id);
    if (now == current.layers.end() || before == original.layers.end())
        return false;
    if (!RectMath::equal(now->frame, before->frame))
        return false;
    return samePixels(now->image, move.originalImage);
}

} // namespace

void commitPixelSelectionMove(ImageEditorViewModel& viewModel)
{
    if (!viewModel.pixelSelectionMoveTransaction)
        return;
    // Taken out first: the undo step below finishes live edits and must not
    // find this move still open.
    const ImageEditorPixelSelectionMoveTransaction move = std::move(*viewModel.pixelSelectionMoveTransaction);
    viewModel.pixelSelectionMoveTransaction.reset();
    ImageEditorDocument moved = viewModel.document.get();
    if (moveChangedNothing(moved, move)) {
        viewModel.document = move.originalDocument;
        return;
    }
    viewModel.document = move.originalDocument;
    viewModel.recordUndoStep();
    viewModel.document = std::move(moved);
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.selectionPixelsMove")));
    viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.selectionPixelsMoved"));
}

bool cancelPixelSelectionMove(ImageEditorViewModel& viewModel)
{
    if (!viewModel.pixelSelectionMoveTransaction)
        return false;
    ImageEditorDocument original = std::move(viewModel.pixelSelectionMoveTransaction->originalDocument);
    viewModel.pixelSelectionMoveTransaction.reset();
    viewModel.document = std::move(original);
    return true;
}

} // namespace nilt
