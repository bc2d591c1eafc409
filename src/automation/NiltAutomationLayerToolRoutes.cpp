#include "automation/NiltAutomationToolRoutes.h"

namespace nilt {

void addLayerToolRoutes(NiltAutomationToolRoutes&)
{
}

} // namespace nilt
