/*
 * Builds the File menu as a list of rows, where a row pairs a title key with a closure to run and,
 * where needed, an availability test and shortcuts. buildFileMenu passes its context through
 * liveContext, fileItems lays out the rows, and recentDocumentsSubmenu fills in the nested list of
 * recent paths. Project, import and window rows call the context, while export, slice, hotspot,
 * layer comp and print rows act on its view model. The closures keep raw pointers to both objects
 * and run long after the build, so context and model must outlive the usable rows.
 */
#include "commands/NiltCommandContext.h"
#include "commands/NiltDesktopShortcuts.h"
#include "commands/NiltMenuBuilder.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorDeliveryObjectCreation.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "export/ImageEditorExportOperations.h"
#include "export/ImageEditorExportSource.h"
#include "export/ImageEditorPSDSaveNotice.h"
#include "export/ImageEditorPrinting.h"

#include <QFileInfo>
#include <QKeySequence>

#include <utility>

namespace nilt {
namespace {

using namespace menu_items;
using Keys = std::vector<QKeySequence>;
using File = ImageEditorFileCommandAction;

// Wraps a single chord in a list, because a row takes a vector of sequences and could carry
// several alternatives.
Keys fileMenuKeys(QKeyCombination combination) { return {QKeySequence(combination)}; }

// The recent paths are read once, while the menu is built. A document opened later appears only in
// a menu built after that.
NiltMenuItem recentDocumentsSubmenu(NiltCommandContext* context)
{
    std::vector<NiltMenuItem> children;
    // A null context gives an empty list, so the fallback menu takes the same branch as a user
    // with no recent documents.
    const std::vector<QString> paths = context ? context->recentDocumentPaths() : std::vector<QString>{};
    if (paths.empty()) {
        // A disabled placeholder row keeps the submenu from being empty.
        children.push_back(disabled("imageEditor.action.noRecent"));
    } else {
        for (const QString& path : paths) {
            // The path is captured by value: `paths` is a local that is gone by the time the row
            // is chosen, so a captured reference would dangle.
            NiltMenuItem item =
                action("imageEditor.action.openRecent", [context, path] { context->openRecentDocument(path); });
            // These rows start from one shared title key, so the path is appended to give each its
            // own identity. For /work/a/logo.psd the id becomes
            // imageEditor.action.openRecent:/work/a/logo.psd.
            item.id = QStringLiteral("imageEditor.action.openRecent:") + path;
            // The literal title is the bare file name, logo.psd in that example. Files of the same
            // name in /work/a and /work/b read alike here, and the full path in the tooltip tells
            // them apart.
            item.literalTitle = QFileInfo(path).fileName();
            item.toolTip = path;
            children.push_back(std::move(item));
        }
        // The divider and the clear row are added only when there are paths to clear.
        children.push_back(divider());
        children.push_back(action("imageEditor.action.clearRecent", [context] { context->clearRecentDocuments(); }));
    }
    return submenu("imageEditor.action.openRecent", std::move(children), [context] { return context != nullptr; });
}

// Every row of the File menu; `context` is null for the fallback, whose
// rows are all disabled.
std::vector<NiltMenuItem> fileItems(NiltCommandContext* context)
{
    // The model is null exactly when there is no context or the context has none. Row closures
    // dereference it unchecked, so they must not run in the fallback; disableAll at the end sees
    // to that.
    ImageEditorViewModel* model = context ? context->viewModel() : nullptr;
    // Evaluated whenever a row's availability is asked, not at build time. A canvas without a
    // project file has these rows disabled until currentProjectURL holds a value, with no need to
    // rebuild the menu.
    const auto hasProjectFile = [model] { return model->documentLevel.currentProjectURL.get().has_value(); };
    // The arguments of a row are title key, command, availability and shortcuts. An empty `{}` in
    // third place states no condition and is there only so that shortcuts can follow. Related rows
    // share one test: the layer comp file and PDF rows ask the same question for a given scope,
    // and page setup and printing both ask canPrintDocument.
    std::vector<NiltMenuItem> items{
        action(
            "imageEditor.action.canvasNew", [context] { context->performFileCommand(File::createCanvas); }, {},
            fileMenuKeys(Qt::CTRL | Qt::Key_N)),
        action(
            "imageEditor.action.canvasNewFromClipboard", [context] { context->createCanvasFromClipboard(); },
            [context] { return context->clipboard().offersImage; }, fileMenuKeys(Qt::CTRL | Qt::ALT | Qt::Key_N)),
        action(
            "imageEditor.action.projectOpen", [context] { context->performFileCommand(File::openProject); }, {},
            fileMenuKeys(Qt::CTRL | Qt::Key_O)),
        recentDocumentsSubmenu(context),
        action(
            "imageEditor.action.projectSave", [context] { context->performFileCommand(File::saveProject); }, {},
            fileMenuKeys(Qt::CTRL | Qt::Key_S)),
        action(
            "imageEditor.action.projectSaveAs", [context] { context->saveProjectAs(); }, {},
            fileMenuKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_S)),
        action(
            "imageEditor.action.projectSaveCopy", [context] { context->saveProjectCopy(); }, {},
            fileMenuKeys(Qt::CTRL | Qt::ALT | Qt::Key_S)),
        action(
            "imageEditor.action.projectRevert", [context] { context->revertProject(); }, hasProjectFile),
        action(
            "imageEditor.action.projectRevealInFinder", [context] { context->revealProject(); }, hasProjectFile),
        action(
            "imageEditor.action.psdCompatibilityReport",
            [model] { ImageEditorPSDSaveNotice::presentCompatibilityNotes(*model); },
            [model] { return ImageEditorPSDSaveNotice::hasCompatibilityNotes(*model); }),
        divider(),
        action("imageEditor.action.fileImport", [context] { context->presentFileImportPanel(); }),
        action("imageEditor.action.placeEmbeddedSmartObject",
               [context] { context->presentPlaceEmbeddedSmartObjectPanel(); }),
        action(
            "imageEditor.action.figmaLinkImport", [context] { context->performFileCommand(File::importFigmaLink); }, {},
            fileMenuKeys(Qt::CTRL | Qt::ALT | Qt::Key_F)),
        // The export and print rows reach the export operations.
        action("imageEditor.action.quickExportPNG", [model] { presentQuickExportPNGPanel(*model); }),
        action(
            "imageEditor.action.export", [model] { presentExportSheet(*model); }, {},
            fileMenuKeys(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_S)),
        action("imageEditor.action.exportAsPSD", [model] { presentPSDExportSavePanel(*model); }),
        action(
            "imageEditor.action.exportSelection",
            [model] {
                // The scope goes into the document's export settings before the sheet is
                // presented, so the sheet starts from the selection. The row does not put the
                // earlier scope back afterwards.
                model->documentLevel.exportSettings.modify(
                    [](ImageEditorExportSettings& s) { s.scope = ImageEditorExportScope::selection; });
                presentExportSheet(*model);
            },
            [model] { return canExportSelection(*model); }, fileMenuKeys(Qt::CTRL | Qt::ALT | Qt::Key_E)),
        action(
            "imageEditor.action.sliceCreate", [model] { createSliceFromSelection(*model, std::nullopt); },
            [model] { return canCreateSliceFromSelection(*model); }, fileMenuKeys(Qt::CTRL | Qt::ALT | Qt::Key_K)),
        action(
            "imageEditor.export.saveSelectedSlicePresets", [model] { exportSelectedSlicePresets(*model); },
            [model] { return canSaveSelectedSlicePresets(*model); }),
        action(
            "imageEditor.action.exportAllSlices", [model] { exportAllSlices(*model); },
            [model] { return canExportSlices(*model); }),
        action(
            "imageEditor.action.hotspotCreate",
            [model] { createHotspotFromSelection(*model, std::nullopt, std::nullopt); },
            [model] { return canCreateHotspotFromSelection(*model); }, fileMenuKeys(Qt::CTRL | Qt::ALT | Qt::Key_H)),
        action(
            "imageEditor.action.hotspotHTMLExport", [model] { exportHotspotHTML(*model); },
            [model] { return canExportHotspotHTML(*model); }, fileMenuKeys(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_H)),
        action(
            "imageEditor.action.exportLayers",
            [model] {
                // The scope is worked out again here although the availability test has already
                // asked for it, since the layer selection decides it and may have changed in
                // between. With no scope, the settings stay untouched and no sheet appears.
                if (const std::optional<ImageEditorExportScope> scope = layerSelectionExportScope(*model)) {
                    model->documentLevel.exportSettings.modify(
                        [scope](ImageEditorExportSettings& s) { s.scope = *scope; });
                    presentExportSheet(*model);
                }
            },
            [model] { return layerSelectionExportScope(*model).has_value(); },
            {desktopFreeShortcut(NiltDesktopShortcut::exportLayers)}),
        action(
            "imageEditor.action.exportLayerComps",
            [model] { presentLayerCompExportPanel(*model, ImageEditorLayerCompExportScope::all); },
            [model] { return canExportLayerComps(*model); }),
        action(
            "imageEditor.action.exportLayerCompsPDF",
            [model] { presentLayerCompPDFSavePanel(*model, ImageEditorLayerCompExportScope::all); },
            [model] { return canExportLayerComps(*model); }),
        action(
            "imageEditor.action.exportFavoriteLayerComps",
            [model] { presentLayerCompExportPanel(*model, ImageEditorLayerCompExportScope::favorites); },
            [model] { return canExportFavoriteLayerComps(*model); }),
        action(
            "imageEditor.action.exportFavoriteLayerCompsPDF",
            [model] { presentLayerCompPDFSavePanel(*model, ImageEditorLayerCompExportScope::favorites); },
            [model] { return canExportFavoriteLayerComps(*model); }),
        action(
            "imageEditor.action.pageSetup", [model] { runPageSetup(*model, defaultPageLayoutRunner()); },
            [model] { return canPrintDocument(*model); }, fileMenuKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_P)),
        action(
            "imageEditor.action.printDocument",
            [model] { printDocument(*model, std::nullopt, defaultPrintOperationRunner()); },
            [model] { return canPrintDocument(*model); }, fileMenuKeys(Qt::CTRL | Qt::Key_P)),
        divider(),
        action("imageEditor.action.apply", [context] { context->applyAndClose(); }),
        action(
            "imageEditor.action.close", [context] { context->closeWindow(); }, {}, fileMenuKeys(Qt::CTRL | Qt::Key_W)),
    };
    // Disabling comes after the whole list is built, so the fallback shows the same rows in the
    // same order as the live menu. Without this step a row could run its closure on a null context
    // or model.
    if (!context)
        disableAll(items);
    return items;
}

} // namespace

// A null result from liveContext selects the disabled fallback, so callers may ask for the menu
// before there is a window to act on.
NiltMenu buildFileMenu(NiltCommandContext* context)
{
    return NiltMenu{QStringLiteral("shell.menu.file"), fileItems(liveContext(context))};
}

} // namespace nilt
