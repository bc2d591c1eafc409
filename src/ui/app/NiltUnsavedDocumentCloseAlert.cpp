#include "ui/app/NiltUnsavedDocumentCloseAlert.h"

#include "app/NiltDocumentWindowMetadata.h"
#include "app/NiltUnsavedDocumentActions.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace nilt::NiltUnsavedDocumentCloseAlert {
namespace {

// Keeps an open sheet in front of the window it blocks. The window takes no
// input until the sheet is answered, so a sheet left behind it makes a
// window that looks alive and answers nothing. It can fall behind whenever
// the window is raised over it: the program bringing the window forward (a
// second start, a file handed over), or the desktop doing so where nothing
// keeps a dialog above its window. An exposed window has just been raised or
// uncovered, and the sheet goes up again (only raised: a window uncovered by
// another program's must not take the keys); an activated one hands the keys
// to its sheet as well.
class SheetInFront : public QObject {
public:
    SheetInFront(QMessageBox* sheet, QWidget* window) : QObject(sheet), sheet_(sheet)
    {
        window->installEventFilter(this);
        if (QWindow* handle = window->windowHandle())
            handle->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Expose || type == QEvent::WindowActivate) && sheet_ && sheet_->isVisible()) {
            const bool takesKeys = type == QEvent::WindowActivate;
            // After the raise or activation has run its course.
            QTimer::singleShot(0, sheet_, [sheet = sheet_, takesKeys] {
                if (!sheet || !sheet->isVisible())
                    return;
                sheet->raise();
                if (takesKeys)
                    sheet->activateWindow();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QMessageBox> sheet_;
};

} // namespace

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
    if (window) {
        // The question may come from outside the window (a quit asked by
        // the session or a signal, a file handed over) while it is
        // minimised or behind other windows: it is brought forward first.
        if (window->isMinimized())
            window->showNormal();
        window->raise();
    }
    box->open();
    if (window)
        new SheetInFront(box, window);
    box->raise();
    box->activateWindow();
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
