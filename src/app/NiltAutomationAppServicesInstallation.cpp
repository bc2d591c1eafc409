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
    services.openExternalDocument = [](const QUrl& url) { NiltExternalDocumentOpenCoordinator::shared().open(url); };
    services.openProject = [](ImageEditorViewModel& viewModel, const QByteArray& data) {
        return openProject(viewModel, data);
    };
}

} // namespace nilt
