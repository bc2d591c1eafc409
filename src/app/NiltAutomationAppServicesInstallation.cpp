/*
 * Fills the callbacks of the shared services object, sending external documents to the shared open
 * coordinator and projects to openProjectInBackground. The lambdas capture nothing and pass the
 * completions on, so when those are called is up to the openers.
 */
#include "app/NiltAutomationAppServicesInstallation.h"

// Before the open coordinator, whose header needs the complete type.
#include "editor/ImageEditorViewModel.h"

#include "app/ImageEditorProjectFileOperations.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "automation/NiltAutomationAppServices.h"

namespace nilt {

void installAutomationAppServices()
{
    NiltAutomationAppServices& services = NiltAutomationAppServices::shared();
    services.openExternalDocument = [](const QUrl& url, NiltAutomationAppServices::ExternalOpenCompletion opened,
                                       NiltAutomationAppServices::ExternalOpenQuestionNotice asking) {
        NiltExternalDocumentOpenCoordinator::shared().open(url, std::move(opened), std::move(asking));
    };
    // The bytes are moved along, not copied, which matters for a large project.
    services.openProject = [](ImageEditorViewModel& viewModel, QByteArray data,
                              NiltAutomationAppServices::ProjectOpenCompletion completion) {
        openProjectInBackground(viewModel, std::move(data), std::move(completion));
    };
}

} // namespace nilt
