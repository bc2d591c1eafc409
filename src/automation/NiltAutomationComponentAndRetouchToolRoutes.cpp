/*
 * Adds no routes; the table passed in is left unchanged.
 */
#include "automation/NiltAutomationToolRoutes.h"

namespace nilt {

void addComponentAndRetouchToolRoutes(NiltAutomationToolRoutes&)
{
}

} // namespace nilt
