#include "automation/NiltAutomationToolCatalogue.h"

namespace nilt {

void appendEditingAndOutputToolDefinitions(std::vector<NiltAutomationToolDefinition>&)
{
}

} // namespace nilt
