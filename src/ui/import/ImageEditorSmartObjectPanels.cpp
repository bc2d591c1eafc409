/*
 * Opens the file dialogs for placing, replacing and exporting smart objects and connects their
 * results to the import code. Each dialog is built, given its handlers and shown with open(),
 * which returns at once, so the work happens later in callbacks. Those callbacks hold the view
 * model through a weak_ptr and capture everything else by value, since the caller's references may
 * be gone by then. When a dialog finishes, accepted or not, the focus restorer runs on the window
 * noted before the dialog was shown.
 */
#include "ui/import/ImageEditorSmartObjectPanels.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "import/ImageEditorSmartObjectContextActions.h"
#include "import/ImageEditorSmartObjectConversion.h"
#include "import/ImageEditorSmartObjectPlacement.h"
#include "platform/L10n.h"
#include "ui/import/ImageEditorFilePanelChoice.h"
#include "ui/import/ImageEditorFilePanelKeyboardFocusRestorer.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/NiltFilePanelStart.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

namespace nilt {
namespace {

// The raster types a smart object embeds.
const QStringList& rasterNameFilters()
{
    static const QStringList filters{QStringLiteral("Images (*.png *.jpg *.jpeg *.tif *.tiff *.heic *.webp)")};
    return filters;
}

// The caller still has to attach a handler and call open(). The dialog deletes itself on close, so
// the returned pointer must not be kept beyond that.
QFileDialog* makeOpenPanel(QWidget* parent, const QString& objectName, const QString& promptKey)
{
    auto* dialog = new QFileDialog(parent, L10n::string(promptKey));
    dialog->setObjectName(objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    startInDocumentFolder(*dialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(rasterNameFilters());
    dialog->setLabelText(QFileDialog::Accept, L10n::string(promptKey));
    // Chosen or cancelled, the window that had the keyboard gets it back.
    QPointer<QWidget> keyWindow = QApplication::activeWindow() ? QApplication::activeWindow() : parent;
    // finished is emitted for both accept and reject, so one connection covers both outcomes. The
    // window is looked up before the dialog opens; afterwards the active window could be the
    // dialog itself.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [keyWindow] { ImageEditorFilePanelKeyboardFocusRestorer::restoreFocus(keyWindow); });
    return dialog;
}

// Runs `completion` with the one chosen file while the editor still exists.
void onChosenFile(QFileDialog* dialog, const std::weak_ptr<ImageEditorViewModel>& weakModel,
                  std::function<void(ImageEditorViewModel&, const QUrl&)> completion)
{
    // The model is locked only for the length of the call, so an open dialog does not keep it
    // alive. An expired model or an empty list skips completion; the dialogs made above use
    // ExistingFile, so front() is the single chosen file.
    onFilePanelAccepted(dialog, [weakModel, completion = std::move(completion)](const QList<QUrl>& urls) {
        const std::shared_ptr<ImageEditorViewModel> model = weakModel.lock();
        if (model && !urls.isEmpty())
            completion(*model, urls.front());
    });
}

} // namespace

void presentPlaceEmbeddedSmartObjectPanel(ImageEditorView& view, QWidget* parent)
{
    QFileDialog* dialog = makeOpenPanel(parent, QStringLiteral("image-editor-place-embedded-smart-object-panel"),
                                        QStringLiteral("imageEditor.action.placeEmbeddedSmartObject"));
    onChosenFile(dialog, view.sharedViewModel(),
                 [](ImageEditorViewModel& model, const QUrl& url) { placeEmbeddedSmartObject(model, url); });
    dialog->open();
}

void presentSmartObjectReplacementPanel(ImageEditorView& view, QWidget* parent, const std::set<QUuid>& sourceIDs)
{
    if (sourceIDs.empty()) {
        setStatus(view.viewModel(), "imageEditor.status.smartObjectReplaceNeedsSmartObject");
        return;
    }
    QFileDialog* dialog = makeOpenPanel(parent, QStringLiteral("image-editor-smart-object-replace-panel"),
                                        QStringLiteral("imageEditor.action.layerSmartObjectReplace"));
    // The set is copied into the callback: the sources fixed when the panel opened are the ones
    // replaced, even if the selection changes while it is up.
    onChosenFile(dialog, view.sharedViewModel(), [sourceIDs](ImageEditorViewModel& model, const QUrl& url) {
        replaceSmartObjectContentsFromFile(model, url, sourceIDs);
    });
    dialog->open();
}

void presentSelectedSmartObjectReplacementPanel(ImageEditorView& view, QWidget* parent)
{
    presentSmartObjectReplacementPanel(view, parent, selectedSmartObjectReplacementSourceIDs(view.viewModel()));
}

void presentSmartObjectSourcePNGSavePanel(ImageEditorView& view, QWidget* parent, const PlatformImage& image,
                                          const QString& suggestedFileName)
{
    // Unlike makeOpenPanel there is no fallback to parent: with no active window this stays null,
    // and restoreFocus then has nothing to raise.
    QPointer<QWidget> keyWindow = QApplication::activeWindow();
    auto* dialog =
        new QFileDialog(parent, L10n::string(QStringLiteral("imageEditor.action.smartObjectSourcePNGExport")));
    dialog->setObjectName(QStringLiteral("image-editor-smart-object-source-png-export-panel"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    startInDocumentFolder(*dialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({QStringLiteral("PNG (*.png)")});
    dialog->setLabelText(QFileDialog::Accept,
                         L10n::string(QStringLiteral("imageEditor.action.smartObjectSourcePNGExport")));
    dialog->selectFile(suggestedFileName);
    const std::weak_ptr<ImageEditorViewModel> weakModel = view.sharedViewModel();
    // image is captured by value because the caller's reference need not outlive this function,
    // while the write happens only after the user accepts.
    onFilePanelAccepted(dialog, [weakModel, image](const QList<QUrl>& urls) {
        const std::shared_ptr<ImageEditorViewModel> model = weakModel.lock();
        if (model && !urls.isEmpty())
            writeSmartObjectSourcePNG(*model, image, urls.front(), defaultSmartObjectSourcePNGWriter());
    });
    // Saved or cancelled, the window that had the keyboard gets it back.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [keyWindow] { ImageEditorFilePanelKeyboardFocusRestorer::restoreFocus(keyWindow); });
    dialog->open();
}

void exportSmartObjectSourcePNG(ImageEditorView& view, QWidget* parent)
{
    if (const std::optional<ImageEditorSmartObjectSourcePNG> source = smartObjectSourcePNGForExport(view.viewModel()))
        presentSmartObjectSourcePNGSavePanel(view, parent, source->image, source->suggestedFileName);
}

} // namespace nilt
