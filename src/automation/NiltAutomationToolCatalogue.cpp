#include "automation/NiltAutomationToolCatalogue.h"

#include "automation/NiltAutomationRegistry.h"

namespace nilt {

const std::vector<NiltAutomationToolDefinition>& NiltAutomationRegistry::toolDefinitions()
{
    static const std::vector<NiltAutomationToolDefinition> definitions = [] {
        std::vector<NiltAutomationToolDefinition> table;
        appendLayerAndDocumentToolDefinitions(table);
        appendEditingAndOutputToolDefinitions(table);
        return table;
    }();
    return definitions;
}

} // namespace nilt
