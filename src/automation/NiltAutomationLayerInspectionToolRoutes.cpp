#include "automation/NiltAutomationToolRoutes.h"

namespace nilt {

void addLayerInspectionToolRoutes(NiltAutomationToolRoutes&)
{
}

} // namespace nilt
