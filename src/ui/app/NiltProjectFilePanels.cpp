#include "ui/app/NiltProjectFilePanels.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace nilt {
namespace {

QWidget* activeWindow()
{
    return QApplication::activeWindow();
}

// The file name the user typed, with the project extension added when the
// name carries none of the allowed ones.
QUrl withAllowedExtension(const QString& path, const QStringList& extensions)
{
    if (extensions.isEmpty())
        return QUrl::fromLocalFile(path);
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (extensions.contains(suffix))
        return QUrl::fromLocalFile(path);
    return QUrl::fromLocalFile(path + u'.' + extensions.front());
}

} // namespace

void NiltProjectFilePanels::install()
{
    static NiltProjectFilePanels panels;
    ImageEditorProjectFilePresenter::setShared(&panels);
}

void NiltProjectFilePanels::presentOpenPanel(const ImageEditorProjectOpenPanelOptions& options,
                                             std::function<void(std::optional<QUrl>)> completion)
{
    auto* dialog = new QFileDialog(activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(options.nameFilters);
    if (!options.prompt.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, options.prompt);
    auto done = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, completion, done](int result) {
        if (std::exchange(*done, true))
            return;
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty())
            completion(QUrl::fromLocalFile(files.front()));
        else
            completion(std::nullopt);
    });
    dialog->open();
}

void NiltProjectFilePanels::presentSavePanel(const ImageEditorProjectSavePanelOptions& options,
                                             std::function<void(std::optional<QUrl>)> completion)
{
    auto* dialog = new QFileDialog(activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(options.nameFilters);
    dialog->setOption(QFileDialog::ReadOnly, !options.canCreateDirectories);
    dialog->selectFile(options.proposedFileName);
    const QStringList extensions = options.allowedFileExtensions;
    auto done = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, completion, extensions, done](int result) {
        if (std::exchange(*done, true))
            return;
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty())
            completion(withAllowedExtension(files.front(), extensions));
        else
            completion(std::nullopt);
    });
    dialog->open();
}

void NiltProjectFilePanels::presentRevertConfirmation(const ImageEditorProjectRevertConfirmation& confirmation,
                                                      std::function<void(bool confirmed)> completion)
{
    QWidget* window = activeWindow();
    auto* box = new QMessageBox(window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setText(confirmation.messageText);
    box->setInformativeText(confirmation.informativeText);
    QPushButton* confirm = box->addButton(confirmation.confirmButtonTitle, QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(confirmation.cancelButtonTitle, QMessageBox::RejectRole);
    box->setDefaultButton(confirm);
    box->setEscapeButton(cancel);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, confirm, completion](int) { completion(box->clickedButton() == confirm); });
    box->open();
}

} // namespace nilt
