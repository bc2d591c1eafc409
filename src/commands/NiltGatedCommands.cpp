/*
 * Runs fill, transform, image geometry and pixel correction commands once a dispatch gate has
 * agreed. Each function gives its gate the signature of the current keyboard event, plus the
 * action where there is one, and returns without touching the view model if refused. Code that
 * calls the underlying operation directly skips this check.
 */
#include "commands/NiltGatedCommands.h"

#include "adjustments/ImageEditorPixelCorrections.h"
#include "editor/ImageEditorViewModel.h"
#include "canvas/crop/ImageEditorCanvasCropCommands.h"
#include "import/ImageEditorImageResize.h"
#include "input/ImageEditorKeyboardShortcutEventSignature.h"
#include "selection/ImageEditorHistoryFill.h"
#include "selection/ImageEditorSelectionFill.h"
#include "pointer/ImageEditorCanvasAidToggles.h"

namespace nilt {

// Foreground, background and history fills each come in a plain form and one that preserves
// transparency; the dialog action presents a sheet instead of filling.
void performSelectionFillCommand(ImageEditorViewModel& viewModel, ImageEditorSelectionFillCommandAction action)
{
    if (!ImageEditorSelectionFillCommandDispatchGate::shouldDispatch(
            action, ImageEditorKeyboardShortcutEventSignature::current()))
        return;
    using Action = ImageEditorSelectionFillCommandAction;
    // There is no default case, so compilers that check enum switches can point out a newly added
    // action. Until it has a case, such an action does nothing.
    switch (action) {
    case Action::dialog:
        presentSelectionFillSheet(viewModel);
        return;
    case Action::foreground:
        fillSelectionWithForegroundColor(viewModel);
        return;
    case Action::foregroundPreservingTransparency:
        fillSelectionWithForegroundColorPreservingTransparency(viewModel);
        return;
    case Action::background:
        fillSelectionWithBackgroundColor(viewModel);
        return;
    case Action::backgroundPreservingTransparency:
        fillSelectionWithBackgroundColorPreservingTransparency(viewModel);
        return;
    case Action::history:
        fillSelectionFromHistory(viewModel);
        return;
    case Action::historyPreservingTransparency:
        fillSelectionFromHistoryPreservingTransparency(viewModel);
        return;
    }
}

// A toggle shows why the gate matters: handled twice for one key press, the controls would go from
// off to on and back to off.
void performTransformControlsCommand(ImageEditorViewModel& viewModel)
{
    if (ImageEditorTransformControlsCommandDispatchGate::shouldDispatch(
            ImageEditorKeyboardShortcutEventSignature::current()))
        toggleTransformControls(viewModel);
}

void performImageGeometryCommand(ImageEditorViewModel& viewModel, ImageEditorImageGeometryCommandAction action)
{
    if (!ImageEditorImageGeometryCommandDispatchGate::shouldDispatch(
            action, ImageEditorKeyboardShortcutEventSignature::current()))
        return;
    // The action does not change between the two tests, so at most one resize runs.
    if (action == ImageEditorImageGeometryCommandAction::resizeCanvas)
        resizeCanvasToTargets(viewModel);
    if (action == ImageEditorImageGeometryCommandAction::resizeImage)
        resizeImageToTargets(viewModel);
}

// Whether there is anything to correct is not tested here; the Image menu asks that through its
// rows' availability.
void performPixelCorrectionCommand(ImageEditorViewModel& viewModel, ImageEditorPixelCorrectionCommandAction action)
{
    if (!ImageEditorPixelCorrectionCommandDispatchGate::shouldDispatch(
            action, ImageEditorKeyboardShortcutEventSignature::current()))
        return;
    using Action = ImageEditorPixelCorrectionCommandAction;
    // Invert undoes itself when repeated: an 8-bit value of 200 becomes 55, and a second run
    // brings back 200. The gate above must therefore stay ahead of the switch.
    switch (action) {
    case Action::desaturate:
        desaturate(viewModel);
        return;
    case Action::invert:
        invert(viewModel);
        return;
    case Action::autoLevels:
        autoLevels(viewModel);
        return;
    case Action::autoContrast:
        autoContrast(viewModel);
        return;
    case Action::autoColor:
        autoColor(viewModel);
        return;
    }
}

} // namespace nilt
