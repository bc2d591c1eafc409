#include "automation/NiltAutomationToolRoutes.h"

namespace nilt {

void addComponentAndSpecialPaintToolRoutes(NiltAutomationToolRoutes&)
{
}

} // namespace nilt
