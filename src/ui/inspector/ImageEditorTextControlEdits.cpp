/*
 * Hands changed text controls on to updateTextLayers, but only when no canvas text edit is open
 * and the active layer is a text layer.
 */
#include "ui/inspector/ImageEditorTextControlEdits.h"

#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorTextLayerEdits.h"

namespace nilt {

void applyTextControlsToSelection(ImageEditorView& view)
{
    if (view.state().canvasTextEditingLayerID || !isActiveLayerText(view.viewModel()))
        return;
    (void)updateTextLayers(view.viewModel());
}

} // namespace nilt
