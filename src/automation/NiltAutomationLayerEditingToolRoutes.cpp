/*
 * Defines a route hook that leaves the routes passed to it unchanged.
 */
#include "automation/NiltAutomationToolRoutes.h"

namespace nilt {

void addLayerEditingToolRoutes(NiltAutomationToolRoutes&)
{
}

} // namespace nilt
