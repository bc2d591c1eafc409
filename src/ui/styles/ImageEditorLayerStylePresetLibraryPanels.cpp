/*
 * Opens the file dialogs that export and import preset libraries. Both functions return at once
 * and do their work in a fileSelected handler, after the calling code has moved on. Since the
 * editor can close in between, the handlers hold the view model weakly and do nothing once it is
 * gone. Export ends in finishLayerStylePresetExport, while import only turns the file into a
 * request and hands that to the caller.
 */
#include "ui/styles/ImageEditorLayerStylePresetManager.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/styles/ImageEditorLayerStylePresetSheetWidgets.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/NiltFilePanelStart.h"

#include <QFileDialog>

#include <memory>

namespace nilt {

using namespace Qt::StringLiterals;
using namespace layerStylePresetSheets;

namespace {

// A file dialog takes its patterns from the parentheses: a translated name of Library and an
// extension of abc would give Library (*.abc).
QString libraryNameFilter()
{
    return text("imageEditor.layerStylePreset.libraryFileType") + u" (*."_s
           + ImageEditorLayerStylePresetLibrary::fileExtension + u')';
}

} // namespace

// The manager passes no value for its export of all presets and a list of one id for the selected
// one. The handler keeps a copy of presetIDs, since the caller's object may be gone when the user
// picks a file.
void presentLayerStylePresetExportPanel(ImageEditorView& view, QWidget* parent,
                                        const std::optional<std::vector<QString>>& presetIDs)
{
    auto* dialog = new QFileDialog(parent, text("imageEditor.action.layerStylePresetExport"));
    dialog->setObjectName(u"image-editor-layer-style-preset-export-panel"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    startInDocumentFolder(*dialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({libraryNameFilter()});
    dialog->setDefaultSuffix(ImageEditorLayerStylePresetLibrary::fileExtension);
    dialog->setLabelText(QFileDialog::Accept, text("imageEditor.action.layerStylePresetExport"));
    dialog->selectFile(layerStylePresetExportFileName(view.viewModel(), presetIDs));
    const std::weak_ptr<ImageEditorViewModel> weakModel = view.sharedViewModel();
    // Cancelling emits nothing and sets no status.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [weakModel, presetIDs](const QString& path) {
        const std::shared_ptr<ImageEditorViewModel> model = weakModel.lock();
        if (model && !path.isEmpty())
            finishLayerStylePresetExport(*model, path, presetIDs);
    });
    dialog->open();
}

// onRequest runs later, from the dialog's handler, and only when the file yields a request, so it
// has to guard whatever it captures against being gone by then.
void presentLayerStylePresetImportPanel(ImageEditorView& view, QWidget* parent,
                                        std::function<void(ImageEditorLayerStylePresetImportRequest)> onRequest)
{
    auto* dialog = new QFileDialog(parent, text("imageEditor.action.layerStylePresetImport"));
    dialog->setObjectName(u"image-editor-layer-style-preset-import-panel"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    startInDocumentFolder(*dialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({libraryNameFilter(), u"JSON (*.json)"_s});
    dialog->setLabelText(QFileDialog::Accept, text("imageEditor.action.layerStylePresetImport"));
    const std::weak_ptr<ImageEditorViewModel> weakModel = view.sharedViewModel();
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [weakModel, onRequest = std::move(onRequest)](const QString& path) {
                         const std::shared_ptr<ImageEditorViewModel> model = weakModel.lock();
                         if (!model || path.isEmpty())
                             return;
                         if (auto request = layerStylePresetImportRequest(*model, path))
                             onRequest(std::move(*request));
                     });
    dialog->open();
}

} // namespace nilt
