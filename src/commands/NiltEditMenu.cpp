/*
 * Builds the Edit menu as a list of items that mostly pair a closure running a command with one
 * telling whether it can run now. The closures hold raw context and model pointers and read the
 * current state when called, so both objects must outlive the menu. Items with a shortcut go
 * through the window's context, whose handlers are gated per key event; many of the others call a
 * view-model operation directly. Without a usable context the same rows are still built, then
 * disabled together.
 */
#include "commands/NiltCommandContext.h"
#include "commands/NiltDesktopShortcuts.h"
#include "commands/NiltMenuBuilder.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorExportOperations.h"
#include "export/ImageEditorExportSource.h"
#include "panels/NiltWorkspaceInputMode.h"
#include "selection/ImageEditorCopyAvailability.h"
#include "selection/ImageEditorHistoryFill.h"
#include "selection/ImageEditorPasteIntoSelection.h"
#include "selection/ImageEditorSelectedPixelLayers.h"
#include "selection/ImageEditorSelectedPixelTransforms.h"
#include "selection/ImageEditorSelectionFill.h"
#include "selection/ImageEditorSelectionFillTargets.h"
#include "selection/ImageEditorSelectionStroke.h"
#include "selection/channels/ImageEditorChannelQueries.h"

#include <QGuiApplication>
#include <QKeySequence>

#include <utility>

namespace nilt {
namespace {

using namespace menu_items;
using Keys = std::vector<QKeySequence>;
using Clipboard = ImageEditorClipboardCommandAction;
using Fill = ImageEditorSelectionFillCommandAction;

// The Parts' Delete key is Backspace here, with Delete as a second key.
Keys deleteKeys(Qt::KeyboardModifiers modifiers)
{
    // The order matters, as the first sequence is the main key. With Qt::AltModifier the result is
    // Alt+Backspace, then Alt+Delete; with no modifiers it is the two bare keys.
    return {QKeySequence(modifiers | Qt::Key_Backspace), QKeySequence(modifiers | Qt::Key_Delete)};
}

Keys keys(QKeyCombination combination) { return {QKeySequence(combination)}; }

// The model may be null here when the menu is built without a context, so it is only captured and
// must not be dereferenced outside the closures.
std::vector<NiltMenuItem> historySnapshotItems(ImageEditorViewModel* model)
{
    // Restore, duplicate and delete share this one test, so the three are enabled and disabled
    // together.
    const auto selected = [model] { return model->canRestoreSelectedHistorySnapshot(); };
    return {
        action("imageEditor.action.historySnapshotCreate", [model] { model->createHistorySnapshot(); }),
        divider(),
        action(
            "imageEditor.action.historySnapshotRestoreSelected", [model] { model->restoreSelectedHistorySnapshot(); },
            selected),
        action(
            "imageEditor.action.historySnapshotDuplicate", [model] { model->duplicateSelectedHistorySnapshot(); },
            selected),
        action(
            "imageEditor.action.historySnapshotDeleteSelected", [model] { model->deleteSelectedHistorySnapshot(); },
            selected),
        divider(),
        action(
            "imageEditor.action.historySnapshotPrevious", [model] { model->selectPreviousHistorySnapshot(); },
            [model] { return model->canSelectPreviousHistorySnapshot(); }),
        action(
            "imageEditor.action.historySnapshotNext", [model] { model->selectNextHistorySnapshot(); },
            [model] { return model->canSelectNextHistorySnapshot(); }),
    };
}

// Expects a non-null context to come with a view model: only the context is tested at the end, and
// the closures dereference the model unchecked.
std::vector<NiltMenuItem> editItems(NiltCommandContext* context)
{
    ImageEditorViewModel* model = context ? context->viewModel() : nullptr;
    // This helper and the three after it turn a command or a plain function into the closure an
    // item stores. They capture by value, because the closures are called after this function has
    // returned and its locals are gone.
    const auto clipboard = [context](Clipboard command) {
        return [context, command] { context->performClipboardCommand(command); };
    };
    const auto fill = [context](Fill command) {
        return [context, command] { context->performSelectionFillCommand(command); };
    };
    // Takes a function pointer, so any free or static function over a const view model fits:
    // `on(canCopy)` gives a closure that calls `canCopy(*model)` anew each time it is asked.
    const auto on = [model](bool (*predicate)(const ImageEditorViewModel&)) {
        return [model, predicate] { return predicate(*model); };
    };
    // The operation is called straight on the model and bypasses the context's key gating. The
    // items built with it carry no shortcut; one that gains a key should go through a context
    // handler like the rest.
    const auto run = [model](void (*operation)(ImageEditorViewModel&)) {
        return [model, operation] { operation(*model); };
    };
    // Read once at build time and used only for the title of Paste. Whether Paste is enabled is
    // worked out again from the clipboard whenever its predicate is called.
    const NiltClipboardPasteDecision paste =
        context ? clipboardPasteRoute(context->clipboard()) : NiltClipboardPasteDecision{};

    // Layers, an image and a Figma link all enable this item and all run the same pasteAsLayer
    // command; which route is taken is not decided here.
    NiltMenuItem pasteItem = action(
        "imageEditor.action.pasteClipboardLayer", clipboard(Clipboard::pasteAsLayer),
        [context] { return clipboardPasteRoute(context->clipboard()).route != NiltClipboardPasteRoute::unavailable; },
        keys(Qt::CTRL | Qt::Key_V));
    // Only the title changes. The item keeps its id, command and Ctrl+V whichever route the
    // clipboard gives.
    if (paste.route == NiltClipboardPasteRoute::figmaLink)
        pasteItem.titleKey = QStringLiteral("imageEditor.action.pasteFigmaLink");

    // Takes the bare Backspace and Delete keys; the foreground and background fills below use the
    // same two with Alt and with Ctrl.
    NiltMenuItem deleteItem = action(
        "imageEditor.action.deleteSelectedObject", [context] { context->deleteSelectedObject(); },
        [context] { return context->canDeleteSelectedObject(); }, deleteKeys({}));
    deleteItem.showsShortcutOnly = true;

    // pasteItem and deleteItem are moved into this list, so any change to them has to come before
    // it. The paste commands differ in what they accept: with only a Figma link on the clipboard,
    // Paste is enabled, while pasting in place or as a smart object is not, since those need an
    // image or a layers archive. Pasting into the selection looks at offersImage alone, so an
    // archive without an image does not count for it.
    std::vector<NiltMenuItem> items{
        action(
            "imageEditor.action.undo", [context] { context->performHistoryCommand(NiltHistoryCommand::undo); },
            [model] { return model->canUndo(); }, keys(Qt::CTRL | Qt::Key_Z)),
        action(
            "imageEditor.action.redo", [context] { context->performHistoryCommand(NiltHistoryCommand::redo); },
            [model] { return model->canRedo(); }, keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)),
        divider(),
        submenu("imageEditor.menu.edit.historySnapshots", historySnapshotItems(model)),
        action("imageEditor.action.historyClear", [model] { model->clearHistory(); }),
        divider(),
        action("imageEditor.action.cutSelectionClipboard", clipboard(Clipboard::cutSelection), on(canCut),
               keys(Qt::CTRL | Qt::Key_X)),
        action("imageEditor.action.copySelectionClipboard", clipboard(Clipboard::copySelection), on(canCopy),
               keys(Qt::CTRL | Qt::Key_C)),
        action("imageEditor.action.copyMergedClipboard", clipboard(Clipboard::copyMerged),
               on(ImageEditorChannelQueries::hasNonEmptyCanvas), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_C)),
        action("imageEditor.action.copySelectedLayersClipboard", clipboard(Clipboard::copySelectedLayers),
               on(canCopySelectedLayers), keys(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_C)),
        action("imageEditor.action.copyQuickExportPNG",
               [model] { copyQuickExportPNG(*model, QGuiApplication::clipboard()); }),
        action(
            "imageEditor.action.copySelectedLayersAsSVG",
            [model] { copySelectedLayersAsSVG(*model, QGuiApplication::clipboard()); }, on(canCopySelectedLayersAsSVG)),
        std::move(pasteItem),
        action(
            "imageEditor.action.pasteClipboardIntoSelection", clipboard(Clipboard::pasteIntoSelection),
            [context, model] { return canPasteIntoSelection(*model, context->clipboard().offersImage); },
            keys(Qt::CTRL | Qt::SHIFT | Qt::Key_V)),
        action(
            "imageEditor.action.pasteClipboardInPlaceLayer", clipboard(Clipboard::pasteInPlace),
            [context] { return context->clipboard().offersImage || context->clipboard().offersLayersArchive; },
            keys(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_V)),
        action(
            "imageEditor.action.pasteClipboardAsSmartObject", [context] { context->pasteAsSmartObject(); },
            [context] { return context->clipboard().offersImage || context->clipboard().offersLayersArchive; }),
        action(
            "imageEditor.action.freeTransform", [context] { context->performTransformControlsCommand(); }, {},
            keys(Qt::CTRL | Qt::Key_T)),
        action("imageEditor.action.flipSelectedPixelsHorizontal", run(flipSelectedPixelsHorizontally),
               on(canFlipSelectedPixels)),
        action("imageEditor.action.flipSelectedPixelsVertical", run(flipSelectedPixelsVertically),
               on(canFlipSelectedPixels)),
        submenu(
            "imageEditor.menu.selectionPixelScale",
            {action("imageEditor.action.scaleSelectedPixelsUp", run(scaleSelectedPixelsUp), on(canScaleSelectedPixels)),
             action("imageEditor.action.scaleSelectedPixelsDown", run(scaleSelectedPixelsDown),
                    on(canScaleSelectedPixels))},
            on(canScaleSelectedPixels)),
        // Disabled as a whole only when not even the half turn can run.
        submenu("imageEditor.menu.selectionPixelRotation",
                {action("imageEditor.action.rotateSelectedPixelsClockwise", run(rotateSelectedPixelsClockwise),
                        on(canRotateSelectedPixelsQuarterTurn)),
                 action("imageEditor.action.rotateSelectedPixelsCounterclockwise",
                        run(rotateSelectedPixelsCounterclockwise), on(canRotateSelectedPixelsQuarterTurn)),
                 action("imageEditor.action.rotateSelectedPixels180", run(rotateSelectedPixels180),
                        on(canFlipSelectedPixels))},
                on(canFlipSelectedPixels)),
        divider(),
        action(
            "imageEditor.action.fillDialog", fill(Fill::dialog),
            [model] {
                // Only the dialog is also held back in the component library mode. The foreground
                // and background fills test canOpenSelectionFill by itself.
                return workspaceInputMode(*model).kind != NiltWorkspaceInputMode::Case::componentLibrary
                       && canOpenSelectionFill(*model);
            },
            keys(Qt::SHIFT | Qt::Key_F5)),
        action("imageEditor.action.fillSelection", fill(Fill::foreground), on(canOpenSelectionFill),
               deleteKeys(Qt::AltModifier)),
        action("imageEditor.action.fillSelectionBackground", fill(Fill::background), on(canOpenSelectionFill),
               deleteKeys(Qt::ControlModifier)),
        action("imageEditor.action.fillSelectionHistory", fill(Fill::history), on(canFillSelectionFromHistory),
               {desktopFreeShortcut(NiltDesktopShortcut::fillSelectionFromHistory)}),
        action(
            "imageEditor.action.contentAwareFillSelection", [context] { context->performContentAwareFill(); },
            on(canFillSelection)),
        action("imageEditor.action.strokeSelection", run(strokeSelection), on(canFillSelection)),
        action("imageEditor.action.selectionCopyLayer", run(copySelectionToLayer), on(canCopySelection)),
        action("imageEditor.action.selectionCopyMergedLayer", run(copyMergedToLayer),
               on(ImageEditorChannelQueries::hasNonEmptyCanvas)),
        action(
            "imageEditor.action.selectionCutLayer", [context] { context->performLayerCutCommand(); },
            on(canCutSelection)),
        std::move(deleteItem),
    };
    // In this case the closures above hold null pointers. The rows are kept, rather than an empty
    // list returned, so the menu has the same items with or without an editor.
    if (!context)
        disableAll(items);
    return items;
}

} // namespace

// The context passes through liveContext first, and editItems works with whatever that returns; a
// null result gives the disabled form of the menu.
NiltMenu buildEditMenu(NiltCommandContext* context)
{
    return NiltMenu{QStringLiteral("shell.menu.edit"), editItems(liveContext(context))};
}

} // namespace nilt
