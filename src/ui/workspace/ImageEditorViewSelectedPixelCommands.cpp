// The commands on selected pixels that the Edit and Layer menus share with
// the key monitor: the clipboard, Layer via Cut and content-aware fill.
#include "ui/workspace/ImageEditorView.h"

#include "commands/NiltClipboardSnapshot.h"
#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorCommandDispatchGates.h"
#include "input/ImageEditorKeyboardShortcutEventSignature.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "selection/ImageEditorContentAwareFillOperation.h"
#include "selection/ImageEditorPasteIntoSelection.h"
#include "selection/ImageEditorSelectedPixelLayers.h"
#include "selection/ImageEditorSelectionClipboard.h"
#include "ui/workspace/NiltClipboardCache.h"

#include <QClipboard>
#include <QGuiApplication>

namespace nilt {

// The gate is asked before the clipboard is reached, so a refused press leaves both clipboard and
// document as they were. The switch has no default: an action added without a case would pass the
// gate and then do nothing.
void ImageEditorView::performClipboardCommand(ImageEditorClipboardCommandAction action)
{
    using Action = ImageEditorClipboardCommandAction;
    if (!ImageEditorClipboardCommandDispatchGate::shouldDispatch(action,
                                                                 ImageEditorKeyboardShortcutEventSignature::current()))
        return;
    ImageEditorViewModel& viewModel = *viewModel_;
    // Cut and copy hand this pointer on as it is, while the pastes take its MIME data, or null
    // where there is no clipboard. That data belongs to the clipboard and may go when its contents
    // change, so it is fetched for each paste and not kept.
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (action) {
    case Action::cutSelection:
        cutSelectionToClipboard(viewModel, clipboard);
        return;
    case Action::copySelection:
        copySelectionToClipboard(viewModel, clipboard);
        return;
    case Action::copyMerged:
        copyMergedToClipboard(viewModel, clipboard);
        return;
    case Action::copySelectedLayers:
        copySelectedLayersToClipboard(viewModel, clipboard);
        return;
    case Action::pasteAsLayer: {
        // A Figma link on the clipboard opens its import instead, asked
        // again now: the clipboard may have changed since the menu showed.
        const NiltClipboardPasteDecision route = clipboardPasteRoute(NiltClipboardCache::shared().snapshot());
        // Returning here keeps the link from also being pasted as a layer. The import is placed at
        // the canvas point in the middle of the viewport.
        if (route.route == NiltClipboardPasteRoute::figmaLink) {
            presentFigmaLinkImport(route.linkText, viewportCenterCanvasPoint(viewModel));
            return;
        }
        pasteClipboardAsLayer(viewModel, clipboard ? clipboard->mimeData() : nullptr);
        return;
    }
    // This paste and the one into the selection don't ask for a route, so a link on the clipboard
    // opens no import from them.
    case Action::pasteInPlace:
        pasteClipboardInPlace(viewModel, clipboard ? clipboard->mimeData() : nullptr);
        return;
    case Action::pasteIntoSelection:
        pasteClipboardIntoSelection(viewModel, clipboard ? clipboard->mimeData() : nullptr);
        return;
    }
}

void ImageEditorView::performCutToLayerCommand()
{
    if (ImageEditorLayerCutCommandDispatchGate::shouldDispatch(ImageEditorKeyboardShortcutEventSignature::current()))
        cutSelectionToLayer(*viewModel_);
}

// No gate is asked here, so every call runs the fill: two calls for one press would fill twice.
void ImageEditorView::performContentAwareFillCommand() { contentAwareFillSelectionWithDefaults(*viewModel_); }

} // namespace nilt
