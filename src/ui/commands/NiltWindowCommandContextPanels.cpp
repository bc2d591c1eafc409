/*
 * Passes requests about the layer panel, saved path names and brush presets to the window's editor
 * view, and drops them while there is none.
 */
#include "ui/commands/NiltWindowCommandContext.h"

#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

namespace nilt {

void NiltWindowCommandContext::showLayersPanelTab(ImageEditorLayerPanelTab tab)
{
    if (ImageEditorView* view = editorView_ ? editorView_() : nullptr)
        view->updateState([tab](ImageEditorViewState& state) { state.selectedLayerPanelTab = tab; });
}

void NiltWindowCommandContext::enterSavedPathNameDraft(const QUuid& id, const QString& name)
{
    // The id and name are captured by reference, which relies on updateState running the change
    // before it returns. A draft already stored for the same id is replaced.
    if (ImageEditorView* view = editorView_ ? editorView_() : nullptr)
        view->updateState([&](ImageEditorViewState& state) { state.savedPathNameDrafts[id] = name; });
}

void NiltWindowCommandContext::renameSelectedBrushPreset()
{
    if (ImageEditorView* view = editorView_ ? editorView_() : nullptr)
        view->requestBrushPresetRename();
}

} // namespace nilt
