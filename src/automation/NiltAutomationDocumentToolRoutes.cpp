#include "automation/NiltAutomationToolRoutes.h"

namespace nilt {

void addDocumentToolRoutes(NiltAutomationToolRoutes&)
{
}

} // namespace nilt
