#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltJSONValue.h"

namespace nilt {

class ImageEditorViewModel;

// One of the layer mask commands of the Layer menu, picked by its name in
// "action". The command chooses its targets, records its own history and
// reports a refusal in the status line, never as a tool error.
NiltAutomationResult<void> maskActionTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

} // namespace nilt
