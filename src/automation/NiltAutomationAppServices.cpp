/*
 * Creates the process's single service table on first use, with its members empty.
 */
#include "automation/NiltAutomationAppServices.h"

namespace nilt {

NiltAutomationAppServices& NiltAutomationAppServices::shared()
{
    static NiltAutomationAppServices services;
    return services;
}

} // namespace nilt
