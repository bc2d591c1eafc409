/*
 * Adds no routes: its one function leaves the routes untouched.
 */
#include "automation/NiltAutomationToolRoutes.h"

namespace nilt {

void addDocumentInspectionToolRoutes(NiltAutomationToolRoutes&)
{
}

} // namespace nilt
