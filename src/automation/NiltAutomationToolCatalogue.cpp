/*
 * Builds tool definitions and keeps the complete list, put together on first use and handed out by
 * reference.
 */
#include "automation/NiltAutomationToolCatalogue.h"

#include "automation/NiltAutomationRegistry.h"
#include "automation/NiltAutomationSchema.h"

namespace nilt {

NiltAutomationToolDefinition toolDefinition(QString name, QString description, NiltJSONObject properties,
                                            const QStringList& required)
{
    return {.name = std::move(name),
            .description = std::move(description),
            .inputSchema = NiltAutomationSchema::object(std::move(properties), required)};
}

const std::vector<NiltAutomationToolDefinition>& NiltAutomationRegistry::toolDefinitions()
{
    // A function-local static is initialised once, even when threads race for the first call, so
    // callers share one vector that no longer changes. The append order fixes the order of the
    // entries.
    static const std::vector<NiltAutomationToolDefinition> definitions = [] {
        std::vector<NiltAutomationToolDefinition> table;
        appendLayerAndDocumentToolDefinitions(table);
        appendEditingAndOutputToolDefinitions(table);
        return table;
    }();
    return definitions;
}

} // namespace nilt
