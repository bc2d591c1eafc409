#include "automation/NiltAutomationToolRoutes.h"

namespace nilt {

void addChannelHistoryAndViewToolRoutes(NiltAutomationToolRoutes&)
{
}

} // namespace nilt
