#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltJSONValue.h"

namespace nilt {

class ImageEditorViewModel;

// The text tools. Creating and updating write the requested values into the
// text tool's settings first (where they stay, as if typed into the options
// bar) and then run the same operation as the text tool; every check of the
// box comes before the first write.

// {"active": false} unless the selected layer is a text layer.
NiltJSONObject textInspectionObject(const ImageEditorViewModel& viewModel);
NiltAutomationResult<void> textCreateTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<void> textUpdateTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
// Point or paragraph text for the selected text layers ("mode").
NiltAutomationResult<void> textConvertTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
// Fixed boxes fitted to their text, or grown where it overflows ("mode").
NiltAutomationResult<void> textFitBoxTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

} // namespace nilt
