#include "automation/NiltAutomationLayerStyleTools.h"

namespace nilt {

NiltAutomationToolOutcome layerStyleSettingsTool(const NiltJSONObject&, ImageEditorViewModel&)
{
    return std::unexpected(NiltAutomationCallError::invalidArgument(QStringLiteral("Unknown layer style setting")));
}

} // namespace nilt
