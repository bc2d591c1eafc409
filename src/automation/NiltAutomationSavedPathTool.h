#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltJSONValue.h"

namespace nilt {

class ImageEditorViewModel;

// The document's saved paths, one object each in list order: where it
// stands, its anchors in canvas pixels, and whether the canvas draws it.
NiltJSONArray savedPathListValue(const ImageEditorViewModel& viewModel);

// "nilt.path.saved": the paths panel's commands picked by "action"
// (default "list"). Every success answers the saved path list as it is
// afterwards; a refused command is an error and changes nothing.
NiltAutomationResult<NiltJSONValue> savedPathTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

} // namespace nilt
