#include "automation/NiltAutomationToolRoutes.h"

namespace nilt {

void addVectorToolRoutes(NiltAutomationToolRoutes&)
{
}

} // namespace nilt
