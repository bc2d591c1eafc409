#pragma once

#include "automation/NiltJSONValue.h"

namespace nilt::NiltAutomationSchema {

// The `settings` argument of "nilt.adjustment.configure": 54 optional keys,
// named as the handler reads them rather than as the stored settings hold
// them. Built once.
NiltJSONValue adjustmentSettingsObject();

// The `settings` argument of "nilt.filter.configure": 54 optional keys; the
// two enumerations follow the filter setting types. Built once.
NiltJSONValue filterSettingsObject();

} // namespace nilt::NiltAutomationSchema
