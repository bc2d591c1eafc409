#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltJSONValue.h"

#include <optional>

namespace nilt {

// The clone source arguments of the special paint tool. A member that is
// absent or not a number means "keep the current value".

// "sourceSlot", numbered from 1 in requests: the editor's slot index (from 0).
NiltAutomationResult<std::optional<int>> cloneSourceSlotArgument(const NiltJSONObject& arguments);
// "scalePercent", "scaleXPercent" or "scaleYPercent", within the clone
// source's scale limits; fractions stay.
NiltAutomationResult<std::optional<double>> clonePercentArgument(const QString& key, const NiltJSONObject& arguments);

} // namespace nilt
