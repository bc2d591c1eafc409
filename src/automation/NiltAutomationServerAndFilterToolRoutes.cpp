#include "automation/NiltAutomationToolRoutes.h"

namespace nilt {

void addServerAndFilterToolRoutes(NiltAutomationToolRoutes&)
{
}

} // namespace nilt
