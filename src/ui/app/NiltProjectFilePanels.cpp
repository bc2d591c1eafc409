/*
 * Shows the project file panels and alerts as non-blocking Qt dialogs: each present method sets up
 * a dialog, opens it and returns at once, and where there is an answer it arrives later through
 * the completion. Open and save share makeFilePanel, which turns the dialog's result into one
 * optional URL. The dialogs delete themselves on close, so no pointer to them is kept here.
 * install has to run before ImageEditorProjectFilePresenter can hand requests to this class.
 */
#include "ui/app/NiltProjectFilePanels.h"

#include "app/NiltDocumentWindowRegistry.h"
#include "ui/workspace/NiltFilePanelStart.h"
#include "ui/workspace/NiltPanelHost.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <memory>
#include <utility>

namespace nilt {
namespace {

QWidget* activeWindow() { return NiltPanelHost::window(); }

// The file name the user typed, with the project extension added when the
// name carries none of the allowed ones.
QUrl withAllowedExtension(const QString& path, const QStringList& extensions)
{
    // Without a list of extensions the name is taken as typed; this also guarantees that front()
    // below has an element.
    if (extensions.isEmpty())
        return QUrl::fromLocalFile(path);
    // Only the part after the last dot counts, in lower case, so the list has to hold lower-case
    // entries without a dot. With "abc" allowed, "Draft.ABC" stays as it is and "draft.v2" becomes
    // "draft.v2.abc".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (extensions.contains(suffix))
        return QUrl::fromLocalFile(path);
    return QUrl::fromLocalFile(path + u'.' + extensions.front());
}

// A file panel over the active window. Its completion runs once, with the
// chosen file made a URL by `toURL`, or with nothing when cancelled.
QFileDialog* makeFilePanel(QFileDialog::AcceptMode acceptMode, QFileDialog::FileMode fileMode,
                           const QStringList& nameFilters, std::function<QUrl(const QString&)> toURL,
                           std::function<void(std::optional<QUrl>)> completion)
{
    QWidget* window = activeWindow();
    auto* dialog = new QFileDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Without a parent there is no window to be modal to, so the panel blocks the whole
    // application instead.
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    startInDocumentFolder(*dialog);
    dialog->setAcceptMode(acceptMode);
    dialog->setFileMode(fileMode);
    dialog->setNameFilters(nameFilters);
    // Shared through a pointer because the lambda's own captures are const. The first finished
    // signal reads false and goes on; a second would read true and return.
    auto done = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, toURL = std::move(toURL), completion = std::move(completion), done](int result) {
                         if (std::exchange(*done, true))
                             return;
                         const QStringList files = dialog->selectedFiles();
                         // An accepted panel without a selected file counts as cancelled.
                         if (result == QDialog::Accepted && !files.isEmpty())
                             completion(toURL(files.front()));
                         else
                             completion(std::nullopt);
                     });
    // Returned unopened, so the caller can still set its own options before open().
    return dialog;
}

} // namespace

// The presenter gets a plain pointer, so the object is static and outlives every request. A second
// call sets the same object again.
void NiltProjectFilePanels::install()
{
    static NiltProjectFilePanels panels;
    ImageEditorProjectFilePresenter::setShared(&panels);
}

void NiltProjectFilePanels::presentOpenPanel(const ImageEditorProjectOpenPanelOptions& options,
                                             std::function<void(std::optional<QUrl>)> completion)
{
    QFileDialog* dialog = makeFilePanel(QFileDialog::AcceptOpen, QFileDialog::ExistingFile, options.nameFilters,
                                        QUrl::fromLocalFile, std::move(completion));
    if (!options.prompt.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, options.prompt);
    // Replaces the start folder chosen in makeFilePanel; an empty directory leaves that one in
    // force.
    if (!options.directory.isEmpty())
        dialog->setDirectory(options.directory);
    dialog->open();
}

void NiltProjectFilePanels::presentSavePanel(const ImageEditorProjectSavePanelOptions& options,
                                             std::function<void(std::optional<QUrl>)> completion)
{
    // Copied because the lambda runs after this method has returned, when the options reference
    // may no longer be valid.
    const QStringList extensions = options.allowedFileExtensions;
    QFileDialog* dialog = makeFilePanel(
        QFileDialog::AcceptSave, QFileDialog::AnyFile, options.nameFilters,
        [extensions](const QString& path) { return withAllowedExtension(path, extensions); }, std::move(completion));
    // The flag is negated: ReadOnly is the option that stops the dialog from creating folders.
    dialog->setOption(QFileDialog::ReadOnly, !options.canCreateDirectories);
    if (!options.directory.isEmpty())
        dialog->setDirectory(options.directory);
    dialog->selectFile(options.proposedFileName);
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
    // Return confirms, while Escape goes to the cancel button set below.
    box->setDefaultButton(confirm);
    box->setEscapeButton(cancel);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // The result code is ignored because custom buttons have no standard value; comparing the
    // clicked button makes every way out except the confirm button report false.
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, confirm, completion](int) { completion(box->clickedButton() == confirm); });
    box->open();
}

// Prefers the window registered for this view model, so the alert appears over the document it
// concerns even when another window is active. The cast gives null for no window or a non-widget,
// and the active window takes over.
void NiltProjectFilePanels::presentOpenFailure(ImageEditorViewModel& viewModel, const QString& message)
{
    QWidget* window = qobject_cast<QWidget*>(NiltDocumentWindowRegistry::shared().window(viewModel));
    if (!window)
        window = activeWindow();
    auto* box = new QMessageBox(window);
    box->setObjectName(openFailureAlertName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setText(message);
    box->setStandardButtons(QMessageBox::Ok);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}

} // namespace nilt
