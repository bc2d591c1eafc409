/*
 * Leaves the route table it is given as it was.
 */
#include "automation/NiltAutomationToolRoutes.h"

namespace nilt {

void addRegistryToolRoutes(NiltAutomationToolRoutes&)
{
}

} // namespace nilt
