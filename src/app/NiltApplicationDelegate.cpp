#include "app/NiltApplicationDelegate.h"

// Before the open coordinator, whose header needs the complete type.
#include "editor/ImageEditorViewModel.h"

#include "app/NiltAutomationServer.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"

namespace nilt {

NiltApplicationDelegate::NiltApplicationDelegate() = default;

NiltApplicationDelegate::NiltApplicationDelegate(
    NiltApplicationTerminationCoordinator::CandidateProvider candidateProvider,
    NiltApplicationTerminationCoordinator::ConfirmationPresenter presenter)
    : terminationCoordinator(std::move(candidateProvider), std::move(presenter))
{}

void NiltApplicationDelegate::openURLs(const QList<QUrl>& urls)
{
    auto& coordinator = NiltExternalDocumentOpenCoordinator::shared();
    coordinator.enqueue(urls);
    coordinator.openEditorWindowIfNeeded();
}

NiltTerminateReply NiltApplicationDelegate::applicationShouldTerminate(std::function<void(bool)> reply)
{
    return terminationCoordinator.handleTerminationRequest(std::move(reply));
}

void NiltApplicationDelegate::applicationWillTerminate()
{
    // The automation server is the only thing that must be told: its
    // endpoint file must not outlive the process.
    NiltAutomationServer::shared().stop();
}

} // namespace nilt
