#pragma once

#include "automation/NiltAutomationWireRecords.h"

namespace nilt {

// The layer effect toggle belongs with the layer style tools but stands
// after the path tools in the catalogue, so the second half appends it in
// its place.
NiltAutomationToolDefinition layerEffectToolDefinition();

} // namespace nilt
