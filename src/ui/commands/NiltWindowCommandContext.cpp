/*
 * Carries out the commands of a window's menus and top bar on that window's editor. Commands that
 * need the editor ask the provider for the view each time and do nothing when there is none, so no
 * view pointer is kept between calls. The work then goes to the view, to its view model, or to
 * free functions that take one of the two. Opening a project or a clipboard canvas goes through
 * the shared replacement coordinator first, which is handed the actual step as a callback.
 */
#include "ui/commands/NiltWindowCommandContext.h"

#include "app/ImageEditorProjectFileOperations.h"
#include "app/NiltDocumentReplacementCoordinator.h"
#include "app/NiltRecentDocuments.h"
#include "commands/NiltGatedCommands.h"
#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorKeyboardShortcutEventSignature.h"
#include "import/ImageEditorClipboardSmartObject.h"
#include "ui/workspace/NiltClipboardCache.h"
#include "ui/import/ImageEditorFileImportPanel.h"
#include "ui/import/ImageEditorSmartObjectPanels.h"
#include "ui/workspace/ImageEditorView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace nilt {

// The provider is stored and not called here, so the context can be built before the editor view
// exists. The window may be null; window() then falls back to the view's own.
NiltWindowCommandContext::NiltWindowCommandContext(QWidget* window, EditorViewProvider editorView)
    : window_(window),
      editorView_(std::move(editorView))
{}

ImageEditorViewModel* NiltWindowCommandContext::viewModel() const
{
    // The pointer is only good as long as the view is, so callers fetch it for each command and do
    // not store it.
    ImageEditorView* view = editorView();
    return view ? &view->viewModel() : nullptr;
}

// Every command below acts only while the window has its editor: a window
// still loading its document shows the menus' fallback and runs nothing.
ImageEditorView* NiltWindowCommandContext::editorView() const { return editorView_ ? editorView_() : nullptr; }

void NiltWindowCommandContext::performHistoryCommand(NiltHistoryCommand command)
{
    using History = ImageEditorView::HistoryCommand;
    // Anything other than undo is carried out as redo.
    if (ImageEditorView* view = editorView())
        view->performHistoryCommand(command == NiltHistoryCommand::undo ? History::undo : History::redo);
}

void NiltWindowCommandContext::performFileCommand(ImageEditorFileCommandAction action)
{
    if (ImageEditorView* view = editorView())
        view->performFileCommand(action);
}

void NiltWindowCommandContext::performClipboardCommand(ImageEditorClipboardCommandAction action)
{
    if (ImageEditorView* view = editorView())
        view->performClipboardCommand(action);
}

void NiltWindowCommandContext::performSelectionFillCommand(ImageEditorSelectionFillCommandAction action)
{
    // The nilt:: prefix is needed: without it the name would find this member function, which
    // takes no view model, and not the free function. The same holds for the other qualified calls
    // below.
    if (ImageEditorView* view = editorView())
        nilt::performSelectionFillCommand(view->viewModel(), action);
}

void NiltWindowCommandContext::performTransformControlsCommand()
{
    if (ImageEditorView* view = editorView())
        nilt::performTransformControlsCommand(view->viewModel());
}

void NiltWindowCommandContext::performLayerCutCommand()
{
    if (ImageEditorView* view = editorView())
        view->performCutToLayerCommand();
}

void NiltWindowCommandContext::performNewLayerCommand()
{
    if (ImageEditorView* view = editorView())
        view->performNewLayerCommand();
}

void NiltWindowCommandContext::performLayerDuplicateCommand()
{
    if (ImageEditorView* view = editorView())
        view->performLayerDuplicateCommand();
}

void NiltWindowCommandContext::performLayerGroupingCommand(ImageEditorLayerGroupingCommandAction action)
{
    ImageEditorView* view = editorView();
    if (!view)
        return;
    // Anything other than group is carried out as ungroup.
    if (action == ImageEditorLayerGroupingCommandAction::group)
        view->performGroupCommand();
    else
        view->performUngroupCommand();
}

void NiltWindowCommandContext::performZoomCommand(ImageEditorZoomCommandAction action)
{
    if (ImageEditorView* view = editorView())
        view->performZoomCommand(action);
}

bool NiltWindowCommandContext::canDeleteSelectedObject() const
{
    ImageEditorView* view = editorView();
    // Without an editor the answer is false, so the delete command counts as unavailable while the
    // document loads.
    return view && view->canDeleteSelectedObject();
}

void NiltWindowCommandContext::deleteSelectedObject()
{
    if (ImageEditorView* view = editorView())
        view->deleteSelectedObject(ImageEditorKeyboardShortcutEventSignature::current());
}

std::vector<QString> NiltWindowCommandContext::recentDocumentPaths() const
{
    std::vector<QString> paths;
    ImageEditorView* view = editorView();
    if (!view)
        return paths;
    // The store's order is kept. toLocalFile gives an empty string for a URL that is not a local
    // file, and such an entry still takes its place in the list.
    for (const QUrl& url : view->recentDocumentStore().urls.get())
        paths.push_back(url.toLocalFile());
    return paths;
}

void NiltWindowCommandContext::openRecentDocument(const QString& path)
{
    ImageEditorViewModel* model = viewModel();
    if (!model)
        return;
    // The reverse of the conversion in recentDocumentPaths, whose strings are what comes back
    // here.
    const QUrl url = QUrl::fromLocalFile(path);
    // Kinds the external-open coordinator knows ask about unsaved changes
    // themselves; a project is asked about here, before it is read.
    if (routesToExternalDocumentOpen(url)) {
        nilt::openRecentDocument(*model, url);
        return;
    }
    // The URL is copied into the callback, which may run after this function has returned. The
    // model is held as a plain pointer and has to live until then.
    NiltDocumentReplacementCoordinator::shared().requestReplacement(
        *model, [model, url] { nilt::openRecentDocument(*model, url); });
}

void NiltWindowCommandContext::clearRecentDocuments()
{
    if (ImageEditorView* view = editorView())
        view->recentDocumentStore().clear();
}

void NiltWindowCommandContext::createCanvasFromClipboard()
{
    ImageEditorViewModel* model = viewModel();
    if (!model)
        return;
    // The clipboard is read inside the callback, so the canvas is made from what it holds when the
    // replacement goes ahead, not from what it held when the command was chosen.
    NiltDocumentReplacementCoordinator::shared().requestReplacement(
        *model, [model] { model->createCanvasFromClipboard(QGuiApplication::clipboard()); });
}

void NiltWindowCommandContext::saveProjectAs()
{
    if (ImageEditorViewModel* model = viewModel())
        nilt::saveProjectAs(*model);
}

void NiltWindowCommandContext::saveProjectCopy()
{
    if (ImageEditorViewModel* model = viewModel())
        nilt::saveProjectCopy(*model);
}

void NiltWindowCommandContext::revertProject()
{
    if (ImageEditorViewModel* model = viewModel())
        nilt::revertProject(*model);
}

void NiltWindowCommandContext::revealProject()
{
    // The result is dropped on purpose: nothing is reported from here when the project could not
    // be revealed.
    if (ImageEditorViewModel* model = viewModel())
        (void)revealProjectInFinder(*model);
}

void NiltWindowCommandContext::presentFigmaLinkImport(const QString& linkText)
{
    if (ImageEditorView* view = editorView())
        view->presentFigmaLinkImport(linkText, std::nullopt);
}

void NiltWindowCommandContext::presentFileImportPanel()
{
    // With a view at hand, window() gives the stored window or else the view's own, so the panel
    // has a window to belong to.
    if (ImageEditorView* view = editorView())
        nilt::presentFileImportPanel(*view, window());
}

void NiltWindowCommandContext::presentPlaceEmbeddedSmartObjectPanel()
{
    if (ImageEditorView* view = editorView())
        nilt::presentPlaceEmbeddedSmartObjectPanel(*view, window());
}

void NiltWindowCommandContext::presentSmartObjectReplacementPanel()
{
    if (ImageEditorView* view = editorView())
        presentSelectedSmartObjectReplacementPanel(*view, window());
}

void NiltWindowCommandContext::exportSmartObjectSourcePNG()
{
    if (ImageEditorView* view = editorView())
        nilt::exportSmartObjectSourcePNG(*view, window());
}

void NiltWindowCommandContext::performContentAwareFill()
{
    if (ImageEditorView* view = editorView())
        view->performContentAwareFillCommand();
}

void NiltWindowCommandContext::pasteAsSmartObject()
{
    // The mime data belongs to the clipboard and may go away when its content changes, so it is
    // passed straight on and not kept.
    if (ImageEditorViewModel* model = viewModel())
        pasteClipboardAsSmartObject(*model, QGuiApplication::clipboard()->mimeData());
}

QWidget* NiltWindowCommandContext::window() const
{
    if (window_)
        return window_;
    ImageEditorView* view = editorView();
    return view ? view->window() : nullptr;
}

// Unlike the editor commands, this also works while the editor is not there yet, provided the
// context was given a window.
void NiltWindowCommandContext::closeWindow()
{
    // Through this window's own close guard, whichever window is active.
    if (QWidget* target = window())
        target->close();
}

void NiltWindowCommandContext::applyAndClose()
{
    ImageEditorViewModel* model = viewModel();
    if (!model)
        return;
    // The callback may run after the window has been destroyed; the QPointer is null by then, and
    // the close is skipped.
    QPointer<QWidget> target(window());
    // The window is closed from the callback alone, so it stays open for as long as the model has
    // not called it.
    model->applyRenderedImage([target] {
        if (target)
            target->close();
    });
}

// Needs no editor view: the snapshot comes from the shared cache, not from the window.
NiltClipboardSnapshot NiltWindowCommandContext::clipboard() const { return NiltClipboardCache::shared().snapshot(); }

} // namespace nilt
