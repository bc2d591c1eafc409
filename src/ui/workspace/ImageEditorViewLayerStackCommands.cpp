// The layer stack commands that a menu item and a key share: each asks its
// family's gate with the key event in hand, so a press that both the menu
// and the key monitor see runs the command once.
#include "ui/workspace/ImageEditorView.h"

#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorCommandDispatchGates.h"
#include "input/ImageEditorKeyboardShortcutEventSignature.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerStackCommands.h"

namespace nilt {

void ImageEditorView::performNewLayerCommand()
{
    if (ImageEditorNewLayerCommandDispatchGate::shouldDispatch(ImageEditorKeyboardShortcutEventSignature::current()))
        newLayer(*viewModel_);
}

void ImageEditorView::performLayerDuplicateCommand()
{
    if (!ImageEditorLayerDuplicateCommandDispatchGate::shouldDispatch(
            ImageEditorKeyboardShortcutEventSignature::current()))
        return;
    // NOTE: with a pixel selection the command copies the selected pixels to
    // a new layer; until that copy arrives it leaves the layers alone.
    if (!viewModel_->document.get().selection)
        duplicateSelectedLayers(*viewModel_);
}

void ImageEditorView::performGroupCommand()
{
    if (ImageEditorLayerGroupingCommandDispatchGate::shouldDispatch(
            ImageEditorLayerGroupingCommandAction::group, ImageEditorKeyboardShortcutEventSignature::current()))
        groupSelectedLayers(*viewModel_);
}

void ImageEditorView::performUngroupCommand()
{
    if (ImageEditorLayerGroupingCommandDispatchGate::shouldDispatch(
            ImageEditorLayerGroupingCommandAction::ungroup, ImageEditorKeyboardShortcutEventSignature::current()))
        ungroupSelectedLayers(*viewModel_);
}

} // namespace nilt
