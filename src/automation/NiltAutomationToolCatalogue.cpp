#include "automation/NiltAutomationRegistry.h"

namespace nilt {

const std::vector<NiltAutomationToolDefinition>& NiltAutomationRegistry::toolDefinitions()
{
    static const std::vector<NiltAutomationToolDefinition> definitions;
    return definitions;
}

} // namespace nilt
