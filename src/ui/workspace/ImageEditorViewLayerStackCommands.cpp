// The layer stack commands that a menu item and a key share: each asks its
// family's gate with the key event in hand, so a press that both the menu
// and the key monitor see runs the command once.
#include "ui/workspace/ImageEditorView.h"

#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorCommandDispatchGates.h"
#include "input/ImageEditorKeyboardShortcutEventSignature.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerStackCommands.h"
#include "selection/ImageEditorSelectedPixelLayers.h"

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
    copyToNewLayer(*viewModel_);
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
