#include "editor/ImageEditorUndoComparison.h"

#include "editor/ImageEditorViewModel.h"

#include <algorithm>

namespace nilt {

bool layerChangedSinceNewestUndoStep(const ImageEditorViewModel& viewModel, const std::optional<QUuid>& layerID)
{
    if (!layerID || viewModel.undoStack.empty())
        return false;
    const auto& now = viewModel.document.get().layers;
    const auto& before = viewModel.undoStack.back().layers;
    const auto a = std::ranges::find(now, *layerID, &ImageEditorLayer::id);
    const auto b = std::ranges::find(before, *layerID, &ImageEditorLayer::id);
    if ((a == now.end()) != (b == before.end()))
        return true;
    return a != now.end() && !(*a == *b);
}

} // namespace nilt
