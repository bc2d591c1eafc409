#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltJSONValue.h"

namespace nilt {

class ImageEditorViewModel;

// The shape tools: a new rectangle or ellipse with its final geometry and
// normalised style, the description of the selected shape layer, and the
// restyling of the selected shape layers with only the values given.

// {"active": false} unless the selected layer is a shape layer.
NiltJSONObject shapeInspectionObject(const ImageEditorViewModel& viewModel);
// The description of the new layer with `created`, the selected layer, the
// history count and the status; the state summary when no layer is
// selected.
NiltAutomationResult<NiltJSONObject> shapeCreateTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
// {"updatedLayerCount": n}; fails when no layer changed.
NiltAutomationResult<NiltJSONObject> shapeUpdateTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

} // namespace nilt
