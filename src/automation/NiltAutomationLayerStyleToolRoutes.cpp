#include "automation/NiltAutomationToolRoutes.h"

namespace nilt {

void addLayerStyleToolRoutes(NiltAutomationToolRoutes&)
{
}

} // namespace nilt
