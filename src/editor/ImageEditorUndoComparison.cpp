#include "editor/ImageEditorUndoComparison.h"

#include "editor/ImageEditorViewModel.h"

#include <algorithm>

namespace nilt {

bool layerChangedSinceNewestUndoStep(const ImageEditorViewModel& viewModel, const std::optional<QUuid>& layerID)
{
    if (!layerID || viewModel.undoStack.empty())
        return false;
    const auto& now = viewModel.document.get().layers;
    // Bitmaps the edit left alone come back as the live ones, so only a
    // changed one is made again to be told apart.
    const ImageEditorDocument recorded = viewModel.undoStack.back().document(viewModel.document.get());
    const auto& before = recorded.layers;
    const auto a = std::ranges::find(now, *layerID, &ImageEditorLayer::id);
    const auto b = std::ranges::find(before, *layerID, &ImageEditorLayer::id);
    if ((a == now.end()) != (b == before.end()))
        return true;
    return a != now.end() && !(*a == *b);
}

} // namespace nilt
