#include "commands/NiltCommandContext.h"
#include "commands/NiltDesktopShortcuts.h"
#include "commands/NiltMenuBuilder.h"
#include "editor/ImageEditorViewModel.h"

#include <QFileInfo>
#include <QKeySequence>

#include <utility>

namespace nilt {
namespace {

using namespace menu_items;
using Keys = std::vector<QKeySequence>;
using File = ImageEditorFileCommandAction;

Keys keys(QKeyCombination combination)
{
    return {QKeySequence(combination)};
}

// A row whose command belongs to an area not built yet (the export sheet,
// slices and hotspots, printing, file import): shown, never available.
NiltMenuItem notYetAvailable(const char* titleKey, Keys shortcuts = {})
{
    NiltMenuItem item = disabled(titleKey);
    item.shortcuts = std::move(shortcuts);
    return item;
}

NiltMenuItem recentDocumentsSubmenu(NiltCommandContext* context)
{
    std::vector<NiltMenuItem> children;
    const std::vector<QString> paths = context ? context->recentDocumentPaths() : std::vector<QString>{};
    if (paths.empty()) {
        children.push_back(disabled("imageEditor.action.noRecent"));
    } else {
        for (const QString& path : paths) {
            NiltMenuItem item = action("imageEditor.action.openRecent", [context, path] {
                context->openRecentDocument(path);
            });
            item.id = QStringLiteral("imageEditor.action.openRecent:") + path;
            item.literalTitle = QFileInfo(path).fileName();
            item.toolTip = path;
            children.push_back(std::move(item));
        }
        children.push_back(divider());
        children.push_back(action("imageEditor.action.clearRecent", [context] { context->clearRecentDocuments(); }));
    }
    return submenu("imageEditor.action.openRecent", std::move(children),
                   [context] { return context != nullptr; });
}

// Every row of the File menu; `context` is null for the fallback, whose
// rows are all disabled.
std::vector<NiltMenuItem> fileItems(NiltCommandContext* context)
{
    ImageEditorViewModel* model = context ? context->viewModel() : nullptr;
    const auto hasProjectFile = [model] { return model->documentLevel.currentProjectURL.get().has_value(); };
    std::vector<NiltMenuItem> items{
        action("imageEditor.action.canvasNew", [context] { context->performFileCommand(File::createCanvas); }, {},
               keys(Qt::CTRL | Qt::Key_N)),
        action("imageEditor.action.canvasNewFromClipboard", [context] { context->createCanvasFromClipboard(); },
               [context] { return context->clipboard().offersImage; }, keys(Qt::CTRL | Qt::ALT | Qt::Key_N)),
        action("imageEditor.action.projectOpen", [context] { context->performFileCommand(File::openProject); }, {},
               keys(Qt::CTRL | Qt::Key_O)),
        recentDocumentsSubmenu(context),
        action("imageEditor.action.projectSave", [context] { context->performFileCommand(File::saveProject); }, {},
               keys(Qt::CTRL | Qt::Key_S)),
        action("imageEditor.action.projectSaveAs", [context] { context->saveProjectAs(); }, {},
               keys(Qt::CTRL | Qt::SHIFT | Qt::Key_S)),
        action("imageEditor.action.projectSaveCopy", [context] { context->saveProjectCopy(); }, {},
               keys(Qt::CTRL | Qt::ALT | Qt::Key_S)),
        action("imageEditor.action.projectRevert", [context] { context->revertProject(); }, hasProjectFile),
        action("imageEditor.action.projectRevealInFinder", [context] { context->revealProject(); }, hasProjectFile),
        action(
            "imageEditor.action.psdCompatibilityReport",
            [model] { model->documentLevel.isPSDCompatibilityReportPresented = true; },
            [model] { return model->documentLevel.psdCompatibilityReport.get().has_value(); }),
        divider(),
        notYetAvailable("imageEditor.action.fileImport"),
        notYetAvailable("imageEditor.action.placeEmbeddedSmartObject"),
        action("imageEditor.action.figmaLinkImport", [context] { context->performFileCommand(File::importFigmaLink); },
               {}, keys(Qt::CTRL | Qt::ALT | Qt::Key_F)),
        notYetAvailable("imageEditor.action.quickExportPNG"),
        notYetAvailable("imageEditor.action.export", keys(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_S)),
        notYetAvailable("imageEditor.action.exportSelection", keys(Qt::CTRL | Qt::ALT | Qt::Key_E)),
        notYetAvailable("imageEditor.action.sliceCreate", keys(Qt::CTRL | Qt::ALT | Qt::Key_K)),
        notYetAvailable("imageEditor.export.saveSelectedSlicePresets"),
        notYetAvailable("imageEditor.action.exportAllSlices"),
        notYetAvailable("imageEditor.action.hotspotCreate", keys(Qt::CTRL | Qt::ALT | Qt::Key_H)),
        notYetAvailable("imageEditor.action.hotspotHTMLExport", keys(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_H)),
        notYetAvailable("imageEditor.action.exportLayers", {desktopFreeShortcut(NiltDesktopShortcut::exportLayers)}),
        notYetAvailable("imageEditor.action.exportLayerComps"),
        notYetAvailable("imageEditor.action.exportLayerCompsPDF"),
        notYetAvailable("imageEditor.action.exportFavoriteLayerComps"),
        notYetAvailable("imageEditor.action.exportFavoriteLayerCompsPDF"),
        notYetAvailable("imageEditor.action.pageSetup", keys(Qt::CTRL | Qt::SHIFT | Qt::Key_P)),
        notYetAvailable("imageEditor.action.printDocument", keys(Qt::CTRL | Qt::Key_P)),
        divider(),
        action("imageEditor.action.apply", [context] { context->applyAndClose(); }),
        action("imageEditor.action.close", [context] { context->closeWindow(); }, {}, keys(Qt::CTRL | Qt::Key_W)),
    };
    if (!context)
        disableAll(items);
    return items;
}

} // namespace

NiltMenu buildFileMenu(NiltCommandContext* context)
{
    return NiltMenu{QStringLiteral("shell.menu.file"), fileItems(liveContext(context))};
}

} // namespace nilt
