#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltAutomationToolRoutes.h"
#include "automation/NiltJSONValue.h"

namespace nilt {

class ImageEditorViewModel;

// "nilt.export.render": the document rendered as the export panel would,
// from the default settings and the call's format, scope, slice, scale and
// quality, answered as Base64 with a file name and a MIME type. Nothing is
// written and nothing in the editor changes.
NiltAutomationResult<NiltJSONValue> exportRenderTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
// The same rendered and encoded on the document's worker where the view
// model runs its work in the background, as the window's own exports are:
// answered once the export is made, with what the call above answers.
void exportRenderDeferredTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel,
                              NiltAutomationAnswer answer);

} // namespace nilt
