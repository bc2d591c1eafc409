#include "editor/layers/ImageEditorLayerPropertyTransactions.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <algorithm>

namespace nilt {
namespace {

// Whether any target layer differs between the two documents (a layer that
// appeared or went counts as a difference).
bool targetsDiffer(const ImageEditorDocument& current, const ImageEditorDocument& recorded,
                   const std::set<QUuid>& targetIDs)
{
    const auto find = [](const ImageEditorDocument& document, const QUuid& id) -> const ImageEditorLayer* {
        const auto it = std::ranges::find(document.layers, id, &ImageEditorLayer::id);
        return it == document.layers.end() ? nullptr : &*it;
    };
    for (const QUuid& id : targetIDs) {
        const ImageEditorLayer* now = find(current, id);
        const ImageEditorLayer* before = find(recorded, id);
        if (!now || !before || !(*now == *before))
            return true;
    }
    return false;
}

// Ends one family's transaction. `title` is the history title of a kept edit.
void finishTransaction(ImageEditorViewModel& viewModel, std::set<QUuid>& targetIDs,
                       std::vector<ImageEditorDocument>& parkedDocuments,
                       std::vector<ImageEditorNiltThemeUndoState>& parkedThemes, const QString& title)
{
    const bool changed = !viewModel.undoStack.empty()
        && targetsDiffer(viewModel.document.get(), viewModel.undoStack.back(), targetIDs);
    if (changed) {
        viewModel.appendHistoryEntry(title);
    } else {
        viewModel.popUndoState();
        viewModel.redoStack = std::move(parkedDocuments);
        viewModel.undoTransactionState.redoThemes = std::move(parkedThemes);
        viewModel.resetStatusToReady();
    }
    targetIDs.clear();
    parkedDocuments.clear();
    parkedThemes.clear();
}

} // namespace

bool isLayerPropertyTransactionActive(const ImageEditorViewModel& viewModel)
{
    return viewModel.layerPropertyTransactionState->hasOpenTransaction();
}

void finishLayerPropertyTransactions(ImageEditorViewModel& viewModel)
{
    ImageEditorLayerPropertyTransactionState& state = *viewModel.layerPropertyTransactionState;
    state.activeGesture.reset();
    if (const auto edit = state.activeLayerOpacityEdit) {
        state.activeLayerOpacityEdit.reset();
        finishTransaction(viewModel, state.activeLayerOpacityTargetIDs, state.activeLayerOpacityRedoStack,
                          state.activeLayerOpacityRedoThemeStates,
                          L10n::string(*edit == ImageEditorLayerOpacityEditKind::opacity
                                           ? QStringLiteral("imageEditor.history.layerOpacity")
                                           : QStringLiteral("imageEditor.history.layerFillOpacity")));
    }
    if (state.activeLayerBlendIfEdit) {
        state.activeLayerBlendIfEdit.reset();
        finishTransaction(viewModel, state.activeLayerBlendIfTargetIDs, state.activeLayerBlendIfRedoStack,
                          state.activeLayerBlendIfRedoThemeStates,
                          L10n::string(QStringLiteral("imageEditor.history.layerBlendIf")));
    }
    if (const auto edit = state.activeLayerMaskPropertyEdit) {
        state.activeLayerMaskPropertyEdit.reset();
        finishTransaction(viewModel, state.activeLayerMaskPropertyTargetIDs, state.activeLayerMaskPropertyRedoStack,
                          state.activeLayerMaskPropertyRedoThemeStates,
                          L10n::string(*edit == ImageEditorLayerMaskPropertyEditKind::density
                                           ? QStringLiteral("imageEditor.history.layerMaskDensity")
                                           : QStringLiteral("imageEditor.history.layerMaskFeather")));
    }
}

void resetLayerPropertyTransactions(ImageEditorViewModel& viewModel)
{
    *viewModel.layerPropertyTransactionState = ImageEditorLayerPropertyTransactionState();
}

bool rollBackLayerPropertyTransaction(ImageEditorViewModel& viewModel)
{
    if (!isLayerPropertyTransactionActive(viewModel))
        return false;
    if (viewModel.undoStack.empty()) {
        resetLayerPropertyTransactions(viewModel);
        return true;
    }
    viewModel.document = viewModel.undoStack.back();
    finishLayerPropertyTransactions(viewModel);
    return true;
}

} // namespace nilt
