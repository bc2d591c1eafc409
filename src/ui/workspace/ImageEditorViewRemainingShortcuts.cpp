/*
 * Turns a keyboard action into one call on the view model or the view, chosen by the action's kind
 * alone. Corrections, geometry and adjustments pass an enumerator on to a shared function for
 * their family, while paste into goes back through the view so that the clipboard gate is asked
 * there. The remaining cases act here, behind their own conditions where they have any. A kind
 * with no case ends without effect and without telling the caller.
 */
#include "ui/workspace/ImageEditorViewRemainingShortcuts.h"

#include "adjustments/ImageEditorAdjustmentSelection.h"
#include "commands/NiltGatedCommands.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelectionCommands.h"
#include "layers/ImageEditorLayerEditingState.h"
#include "panels/ImageEditorPanelSummaries.h"
#include "panels/ImageEditorWindowMenuCommands.h"
#include "selection/ImageEditorSelectionFillTargets.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "ui/workspace/ImageEditorView.h"

namespace nilt {

void performRemainingShortcutAction(ImageEditorView& view, const ImageEditorKeyboardShortcutAction& action)
{
    using Case = ImageEditorKeyboardShortcutActionCase;
    using Correction = ImageEditorPixelCorrectionCommandAction;
    using Geometry = ImageEditorImageGeometryCommandAction;
    ImageEditorViewModel& viewModel = view.viewModel();
    // The cases return the void result of the call they make, so control never runs from one into
    // the next.
    switch (action.kind) {
    case Case::desaturate:
        return performPixelCorrectionCommand(viewModel, Correction::desaturate);
    case Case::invertPixels:
        return performPixelCorrectionCommand(viewModel, Correction::invert);
    case Case::autoLevels:
        return performPixelCorrectionCommand(viewModel, Correction::autoLevels);
    case Case::autoContrast:
        return performPixelCorrectionCommand(viewModel, Correction::autoContrast);
    case Case::autoColor:
        return performPixelCorrectionCommand(viewModel, Correction::autoColor);
    case Case::resizeImage:
        return performImageGeometryCommand(viewModel, Geometry::resizeImage);
    case Case::resizeCanvas:
        return performImageGeometryCommand(viewModel, Geometry::resizeCanvas);
    case Case::levels:
        return selectAdjustment(viewModel, ImageEditorAdjustment::levels);
    case Case::curves:
        return selectAdjustment(viewModel, ImageEditorAdjustment::curves);
    case Case::colorBalance:
        return selectAdjustment(viewModel, ImageEditorAdjustment::colorBalance);
    case Case::hueSaturation:
        return selectAdjustment(viewModel, ImageEditorAdjustment::hueSaturation);
    // The view's method reads the current key event itself, so asking the clipboard gate here as
    // well would put the same press to it twice.
    case Case::pasteClipboardIntoSelection:
        return view.performClipboardCommand(ImageEditorClipboardCommandAction::pasteIntoSelection);
    // Without a selection the key does nothing, and the second test is not even reached.
    case Case::clearSelectionPixels:
        if (viewModel.document.get().selection && canClearSelectionPixels(viewModel))
            clearSelectionPixels(viewModel);
        return;
    case Case::selectAllLayers:
        // Never in the middle of a move or a pen path: the selection the
        // gesture works on would change under it.
        if (isMovingLayers(viewModel) || viewModel.isPathAnchorMoveUndoTransactionActive
            || viewModel.hasPendingPenPathHistory())
            return;
        return selectAllLayers(viewModel);
    case Case::showColorSummary:
        setStatusText(viewModel, colorPanelSummary(viewModel));
        return;
    // Raising the flag opens nothing by itself: the sheets show the manager when they next
    // refresh. With the export sheet up, for example, it waits until that one closes.
    case Case::showBrushesPanel:
        // As the Window menu's Brushes item that shows F5 does.
        viewModel.documentLevel.isBrushPresetManagerPresented = true;
        return;
    default:
        return;
    }
}

} // namespace nilt
