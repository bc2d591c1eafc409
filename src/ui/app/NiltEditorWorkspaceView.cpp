#include "ui/app/NiltEditorWorkspaceView.h"

#include "platform/L10n.h"
// Before the open coordinator, whose header needs the complete type.
#include "editor/ImageEditorViewModel.h"

#include "app/NiltAutomationServer.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "automation/NiltAutomationRegistry.h"
#include "platform/UserDefaults.h"
#include "ui/app/NiltDocumentCloseGuard.h"
#include "ui/app/NiltDocumentLoadingView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QGraphicsOpacityEffect>
#include <QHideEvent>
#include <QPropertyAnimation>
#include <QShowEvent>
#include <QStackedLayout>

namespace nilt {
namespace {

std::shared_ptr<ImageEditorViewModel> makeStarterViewModel(UserDefaults& defaults)
{
    const QString name = L10n::string(QStringLiteral("imageEditor.developmentSampleName"));
    const PlatformImage image = ImageEditorViewModel::makeClearImage(
        QSizeF(NiltEditorWorkspaceView::starterWidth, NiltEditorWorkspaceView::starterHeight));
    return ImageEditorViewModel::makeShared(name, image, defaults, [](const PlatformImage&) {});
}

// The switch between editor and loading view fades the incoming view in.
void fadeIn(QWidget* widget)
{
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", widget);
    animation->setDuration(180);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // Without the effect the view paints straight to the window again.
    QObject::connect(animation, &QPropertyAnimation::finished, widget,
                     [widget] { widget->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

NiltEditorWorkspaceView::NiltEditorWorkspaceView(QWidget* parent)
    : NiltEditorWorkspaceView(UserDefaults::standard(), parent)
{}

NiltEditorWorkspaceView::NiltEditorWorkspaceView(UserDefaults& defaults, QWidget* parent)
    : QWidget(parent),
      defaults_(defaults),
      viewModel_(makeStarterViewModel(defaults))
{
    setObjectName(QStringLiteral("nilt.editorWorkspace"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    // Behind the content and outside the switch, so it stays bound while the
    // loading view shows.
    closeGuard_ = new NiltDocumentCloseGuard(viewModel_, this);
    closeGuard_->lower();

    editorView_ = new ImageEditorView(viewModel_, defaults_, this);
    stack_->addWidget(editorView_);
    presentationSubscription_ = NiltExternalDocumentOpenCoordinator::shared().presentation.subscribe(
        [this](const std::optional<NiltDocumentLoadingPresentation>& presentation) { showPresentation(presentation); });
}

NiltEditorWorkspaceView::~NiltEditorWorkspaceView()
{
    presentationSubscription_.reset();
    NiltExternalDocumentOpenCoordinator::shared().detach(*viewModel_);
    NiltAutomationRegistry::shared().clearActiveViewModel(viewModel_.get());
}

ImageEditorView* NiltEditorWorkspaceView::editorView() const { return loadingView_ ? nullptr : editorView_; }

QWidget* NiltEditorWorkspaceView::loadingView() const { return loadingView_.data(); }

void NiltEditorWorkspaceView::showPresentation(const std::optional<NiltDocumentLoadingPresentation>& presentation)
{
    if (presentation) {
        if (loadingView_) {
            loadingView_->setPresentation(*presentation);
            return;
        }
        loadingView_ = new NiltDocumentLoadingView(*presentation, this);
        stack_->addWidget(loadingView_);
        stack_->setCurrentWidget(loadingView_);
        fadeIn(loadingView_);
        return;
    }
    if (!loadingView_)
        return;
    // The editor waited behind the loading view, hidden, with its panels
    // built: building them again would hold up the first turn after a large
    // open far longer than refreshing them does.
    stack_->setCurrentWidget(editorView_);
    fadeIn(editorView_);
    stack_->removeWidget(loadingView_);
    delete loadingView_.data();
}

void NiltEditorWorkspaceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Un-minimising is not coming on screen anew.
    if (event->spontaneous())
        return;
    // The workspace shown last receives external opens, whichever window is key.
    NiltExternalDocumentOpenCoordinator::shared().attach(*viewModel_);
    // Automation follows the same window; the server starts with the first
    // one and keeps running when later windows come and go.
    NiltAutomationRegistry::shared().setActiveViewModel(viewModel_.get());
    NiltAutomationServer::shared().start();
}

void NiltEditorWorkspaceView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    // Clears the reference only if it is still ours.
    NiltExternalDocumentOpenCoordinator::shared().detach(*viewModel_);
    NiltAutomationRegistry::shared().clearActiveViewModel(viewModel_.get());
}

} // namespace nilt
