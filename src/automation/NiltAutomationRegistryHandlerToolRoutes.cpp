/*
 * Adds nothing to the route table and answers every layer style preset call with an error.
 */
#include "automation/NiltAutomationToolRoutes.h"

namespace nilt {

void addRegistryHandlerToolRoutes(NiltAutomationToolRoutes&)
{
}

NiltAutomationToolOutcome layerStylePresetTool(const NiltJSONObject&, ImageEditorViewModel&)
{
    return std::unexpected(NiltAutomationCallError::operationFailed(QStringLiteral("Layer style presets are not available")));
}

} // namespace nilt
