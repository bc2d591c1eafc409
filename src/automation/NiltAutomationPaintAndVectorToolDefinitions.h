#pragma once

#include "automation/NiltAutomationWireRecords.h"

#include <vector>

namespace nilt {

// The brush preset and painting tools, then the shape, text, mask and path
// tools: the middle of the second half of the catalogue, kept in a file of
// their own for their size.
void appendBrushAndPaintToolDefinitions(std::vector<NiltAutomationToolDefinition>& definitions);
void appendShapeTextMaskAndPathToolDefinitions(std::vector<NiltAutomationToolDefinition>& definitions);

} // namespace nilt
