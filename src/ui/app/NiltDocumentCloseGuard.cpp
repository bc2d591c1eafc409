#include "ui/app/NiltDocumentCloseGuard.h"

#include "ui/app/NiltDocumentCloseGuardCoordinator.h"

#include <QEvent>

namespace nilt {

NiltDocumentCloseGuard::NiltDocumentCloseGuard(std::shared_ptr<ImageEditorViewModel> viewModel, QWidget* parent)
    : QWidget(parent),
      coordinator_(new NiltDocumentCloseGuardCoordinator(std::move(viewModel), this))
{
    setObjectName(QStringLiteral("nilt.documentCloseGuard"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
    attachToCurrentWindow();
}

NiltDocumentCloseGuard::~NiltDocumentCloseGuard() { coordinator_->detach(); }

void NiltDocumentCloseGuard::setViewModel(std::shared_ptr<ImageEditorViewModel> viewModel)
{
    coordinator_->setViewModel(std::move(viewModel));
    attachToCurrentWindow();
}

void NiltDocumentCloseGuard::attachToCurrentWindow()
{
    QWidget* top = window();
    coordinator_->attach(top != this ? top : nullptr);
}

bool NiltDocumentCloseGuard::event(QEvent* event)
{
    // Qt says when this widget changes parent or is shown; an ancestor moved
    // into a window shows up by the time the guard is shown there.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        attachToCurrentWindow();
    return QWidget::event(event);
}

} // namespace nilt
