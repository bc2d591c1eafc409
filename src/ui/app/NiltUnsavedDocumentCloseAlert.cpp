#include "ui/app/NiltUnsavedDocumentCloseAlert.h"

#include "app/NiltDocumentWindowMetadata.h"
#include "app/NiltUnsavedDocumentActions.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace nilt::NiltUnsavedDocumentCloseAlert {

QMessageBox* present(QWidget* window, ImageEditorViewModel& viewModel, const QString& titleKey,
                     std::function<void(bool proceed)> completion)
{
    auto* box = new QMessageBox(window);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setText(L10n::string(titleKey));
    // The name the window's title shows: a project's file name, not the
    // picture the project was first made from.
    box->setInformativeText(L10n::format(QStringLiteral("imageEditor.confirmation.unsavedCloseMessage"),
                                         NiltDocumentWindowMetadata::titleOf(viewModel)));
    QPushButton* save =
        box->addButton(L10n::string(QStringLiteral("imageEditor.action.closeSave")), QMessageBox::AcceptRole);
    QPushButton* discard =
        box->addButton(L10n::string(QStringLiteral("imageEditor.action.closeDiscard")), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(L10n::string(QStringLiteral("button.cancel")), QMessageBox::RejectRole);
    save->setObjectName(saveButtonName);
    discard->setObjectName(discardButtonName);
    cancel->setObjectName(cancelButtonName);
    box->setDefaultButton(save);
    box->setEscapeButton(cancel);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);

    QPointer<ImageEditorViewModel> weakViewModel(&viewModel);
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, save, discard, weakViewModel, completion = std::move(completion)](int) {
                         const QAbstractButton* clicked = box->clickedButton();
                         const Response response = clicked == save      ? Response::save
                                                   : clicked == discard ? Response::discard
                                                                        : Response::cancel;
                         // After the sheet's own handling has returned, like a task
                         // queued once the sheet ended.
                         QTimer::singleShot(0, [response, weakViewModel, completion] {
                             handleResponse(response, weakViewModel.data(), completion);
                         });
                     });
    box->open();
    return box;
}

void handleResponse(Response response, ImageEditorViewModel* viewModel, std::function<void(bool proceed)> completion)
{
    auto answer = [completion](bool proceed) {
        if (completion)
            completion(proceed);
    };
    switch (response) {
    case Response::discard:
        answer(true);
        return;
    case Response::save:
        if (!viewModel) {
            answer(false);
            return;
        }
        NiltUnsavedDocumentActions::shared().saveProject(*viewModel, answer);
        return;
    case Response::cancel:
        answer(false);
        return;
    }
}

} // namespace nilt::NiltUnsavedDocumentCloseAlert
