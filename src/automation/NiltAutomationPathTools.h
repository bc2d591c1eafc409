#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltJSONValue.h"

namespace nilt {

class ImageEditorViewModel;

// The path tools: the anchors, handles and subpaths of the selected path
// layer with the anchor selection, and the pen, anchor, subpath and
// path-to-pixels commands of the path menus, picked by "action".

// {"active": false} unless the selected layer is a path shape. Points are
// in the path's own (layer) coordinates.
NiltJSONObject pathGetTool(const ImageEditorViewModel& viewModel);
// Every argument is checked before the first command runs; a command that
// declines says so in the status line.
NiltAutomationResult<void> pathActionTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

} // namespace nilt
