#include "automation/NiltAutomationToolCatalogue.h"

namespace nilt {

void appendLayerAndDocumentToolDefinitions(std::vector<NiltAutomationToolDefinition>&)
{
}

} // namespace nilt
