// The properties inspector's rename and Figma variable copy buttons.

#include "ui/workspace/ImageEditorView.h"

#include "editor/ImageEditorViewModel.h"
#include "figma/ImageEditorFigmaVariableCopy.h"
#include "layers/ImageEditorLayerRename.h"
#include "workspace/state/ImageEditorViewState.h"

namespace nilt {

void ImageEditorView::renameSelectedLayerFromDraft()
{
    // The draft as typed: the rename trims it.
    renameSelectedLayer(viewModel(), state().layerNameDraft);
    const QString name = viewModel().selectedLayerName();
    updateState([&](ImageEditorViewState& s) { s.layerNameDraft = name; });
}

void ImageEditorView::copyFigmaVariables() { nilt::copyFigmaVariables(viewModel()); }

void ImageEditorView::copyFigmaVariable(const QString& name, const QString& value)
{
    nilt::copyFigmaVariable(viewModel(), name, value);
}

} // namespace nilt
