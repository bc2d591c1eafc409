/*
 * Shows the dialogs that exporting, saving PSD files and printing ask for, with the window from
 * NiltPanelHost as their parent. The file and folder panels return at once and report through a
 * completion, while the message boxes, page setup and printing block until answered and return a
 * bool. Cancelling arrives as an empty optional or as false. install makes one static instance the
 * shared presenter, which is how callers reach these methods.
 */
#include "ui/export/ImageEditorExportPanels.h"

#include "export/ImageEditorPrinting.h"
#include "platform/L10n.h"
#include "ui/workspace/NiltFilePanelStart.h"
#include "ui/workspace/NiltPanelHost.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <memory>
#include <utility>

namespace nilt {

// The static instance lives until the program ends, so the registered pointer stays valid. A
// presenter set earlier is kept, and repeated calls change nothing.
void ImageEditorExportPanels::install()
{
    static ImageEditorExportPanels panels;
    if (!ImageEditorExportPanelPresenter::shared())
        ImageEditorExportPanelPresenter::setShared(&panels);
}

// Returns before the user has chosen. The completion runs later with a local file URL, or with
// nullopt when the panel is cancelled.
void ImageEditorExportPanels::presentSavePanel(const ImageEditorExportSavePanelOptions& options,
                                               std::function<void(std::optional<QUrl>)> completion)
{
    auto* dialog = new QFileDialog(NiltPanelHost::window());
    dialog->setObjectName(QStringLiteral("image-editor-export-save-panel"));
    // The dialog outlives this function and deletes itself on closing, so nobody else may delete
    // it or keep its pointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // With a parent, only that window is blocked; without one, window modality would have nothing
    // to block, so the whole application is.
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    startInDocumentFolder(*dialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(options.nameFilters);
    // Added when the typed name has no extension: with a suffix of png, "cover" becomes
    // "cover.png".
    dialog->setDefaultSuffix(options.allowedFileExtension);
    dialog->selectFile(options.proposedFileName);
    // Shared with the handler to let the completion run at most once: exchange returns false the
    // first time and true on any repeat, which then leaves early.
    auto done = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, completion = std::move(completion), done](int result) {
                         if (std::exchange(*done, true))
                             return;
                         const QStringList files = dialog->selectedFiles();
                         // Accepting without a file counts as cancelling, which also keeps front()
                         // off an empty list.
                         if (result == QDialog::Accepted && !files.isEmpty())
                             completion(QUrl::fromLocalFile(files.front()));
                         else
                             completion(std::nullopt);
                     });
    dialog->open();
}

// Works like the save panel, but picks a folder and can also ask for a format. The index is passed
// on even when cancelled; without a chooser it is 0.
void ImageEditorExportPanels::presentFolderPanel(const ImageEditorExportFolderPanelOptions& options,
                                                 std::function<void(std::optional<QUrl>, int)> completion)
{
    auto* dialog = new QFileDialog(NiltPanelHost::window());
    dialog->setObjectName(QStringLiteral("image-editor-export-folder-panel"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    startInDocumentFolder(*dialog);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, options.prompt);
    QComboBox* formats = nullptr;
    if (!options.formatTitles.isEmpty()) {
        // The chooser sits below the file dialog's own rows; the platform
        // dialog has no accessory area, so the Qt dialog is used.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        // The Qt dialog lays its widgets out in a grid. If the cast fails, no chooser is added and
        // formats stays null, which the handler allows for.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
            formats = new QComboBox(dialog);
            formats->setObjectName(QStringLiteral("image-editor-export-layer-comp-format"));
            formats->addItems(options.formatTitles);
            formats->setCurrentIndex(options.selectedFormatIndex);
            // Read once before adding: the first addWidget makes the grid one row longer, so
            // asking again would put the chooser below its label.
            const int row = grid->rowCount();
            grid->addWidget(new QLabel(options.formatLabel, dialog), row, 0);
            grid->addWidget(formats, row, 1);
        }
    }
    auto done = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, formats, completion = std::move(completion), done](int result) {
                         if (std::exchange(*done, true))
                             return;
                         const QStringList files = dialog->selectedFiles();
                         const int index = formats ? formats->currentIndex() : 0;
                         if (result == QDialog::Accepted && !files.isEmpty())
                             completion(QUrl::fromLocalFile(files.front()), index);
                         else
                             completion(std::nullopt, index);
                     });
    dialog->open();
}

// Blocks until answered. Cancel is the default button, so pressing Return at once does not
// overwrite files, and closing the box counts as no.
bool ImageEditorExportPanels::confirmReplacingFiles(const QStringList& fileNames)
{
    QMessageBox box(QMessageBox::Warning, L10n::string(QStringLiteral("imageEditor.export.replaceFilesTitle")),
                    L10n::format(QStringLiteral("imageEditor.export.replaceFilesMessage"), fileNames.join(u'\n')),
                    QMessageBox::NoButton, NiltPanelHost::window());
    box.setObjectName(QStringLiteral("image-editor-export-replace-alert"));
    QPushButton* replace =
        box.addButton(L10n::string(QStringLiteral("imageEditor.export.replaceFilesConfirm")), QMessageBox::AcceptRole);
    QPushButton* cancel =
        box.addButton(L10n::string(QStringLiteral("imageEditor.action.cancel")), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.exec();
    return box.clickedButton() == replace;
}

// Lists what a PSD save would lose. When asksToSave is false it only informs and returns false, so
// that result does not mean the user refused.
bool ImageEditorExportPanels::presentPSDSaveLosses(const QStringList& losses, bool asksToSave)
{
    QWidget* window = NiltPanelHost::window();
    QMessageBox box(asksToSave ? QMessageBox::Warning : QMessageBox::Information,
                    L10n::string(QStringLiteral("imageEditor.psd.saveLoss.title")),
                    L10n::string(QStringLiteral("imageEditor.psd.saveLoss.message")), QMessageBox::NoButton, window);
    box.setObjectName(QStringLiteral("image-editor-psd-save-losses"));
    // The separator carries the bullet for all entries but the first, which gets it from the
    // prefix: A and B become two lines, each with its bullet.
    box.setInformativeText(QStringLiteral("\u2022 ") + losses.join(QStringLiteral("\n\u2022 ")));
    box.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    if (!asksToSave) {
        box.addButton(QMessageBox::Ok);
        box.exec();
        return false;
    }
    QPushButton* save =
        box.addButton(L10n::string(QStringLiteral("imageEditor.psd.saveLoss.saveAnyway")), QMessageBox::AcceptRole);
    QPushButton* cancel =
        box.addButton(L10n::string(QStringLiteral("imageEditor.action.cancel")), QMessageBox::RejectRole);
    save->setObjectName(QStringLiteral("image-editor-psd-save-losses-save"));
    cancel->setObjectName(QStringLiteral("image-editor-psd-save-losses-cancel"));
    // Return saves and Escape cancels, unlike the replace box above, where Return cancels.
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == save;
}

// The layout is both input and output: it is the dialog's starting point and is overwritten only
// on acceptance. The printer object just carries it in and out of the dialog.
bool ImageEditorExportPanels::runPageLayout(QPageLayout& printInfo)
{
    QPrinter printer;
    printer.setPageLayout(printInfo);
    QPageSetupDialog dialog(&printer, NiltPanelHost::window());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printInfo = printer.pageLayout();
    return true;
}

// Returns true only if the user accepted and the painter both started and ended successfully;
// cancelling and a failed start both give false.
bool ImageEditorExportPanels::runPrintOperation(const ImageEditorPrintPage& page, const QPageLayout& printInfo)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(printInfo);
    QPrintDialog dialog(&printer, NiltPanelHost::window());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The layout is read back from the printer, as the dialog may have changed it. The painter's
    // origin is already the corner of the printable area, so only the size is used: Letter with
    // one-inch margins at 600 dpi gives a 3900 by 5400 rectangle at 0, 0.
    page.draw(painter, QRectF(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size()));
    return painter.end();
}

} // namespace nilt
