#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltAutomationToolRoutes.h"
#include "automation/NiltJSONValue.h"

#include <QString>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// An optional histogram level: nothing when absent; otherwise a finite whole
// JSON number from 0 through 255, else "<name> must be an integer from 0
// through 255".
NiltAutomationResult<std::optional<int>> optionalHistogramLevelArgument(const QString& name,
                                                                        const NiltJSONObject& arguments);

// "nilt.document.get": the document, the canvas view and the histogram the
// histogram panel would show for the chosen source and channel.
NiltAutomationResult<NiltJSONValue> documentGetTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
// The same where the view model runs its work in the background: a
// histogram the document keeps no summary of (the composite's, or the
// selected layer's) is made on a worker from a lent copy of the document,
// kept as the panel keeps its own, and the call above answers from it.
void documentGetDeferredTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel,
                             NiltAutomationAnswer answer);

} // namespace nilt
