/*
 * Defines a route function that leaves the table it receives unchanged.
 */
#include "automation/NiltAutomationToolRoutes.h"

namespace nilt {

void addVectorAndFilterToolRoutes(NiltAutomationToolRoutes&)
{
}

} // namespace nilt
