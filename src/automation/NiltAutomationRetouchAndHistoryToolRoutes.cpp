/*
 * Leaves the route table it is given as it was.
 */
#include "automation/NiltAutomationToolRoutes.h"

namespace nilt {

void addRetouchAndHistoryToolRoutes(NiltAutomationToolRoutes&)
{
}

} // namespace nilt
