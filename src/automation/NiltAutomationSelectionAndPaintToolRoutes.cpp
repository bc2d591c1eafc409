#include "automation/NiltAutomationToolRoutes.h"

namespace nilt {

void addSelectionAndPaintToolRoutes(NiltAutomationToolRoutes&)
{
}

} // namespace nilt
