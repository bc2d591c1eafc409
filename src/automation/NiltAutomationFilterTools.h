#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltAutomationToolRoutes.h"
#include "automation/NiltJSONValue.h"
#include "document/adjustments/ImageEditorCurveControlPoint.h"
#include "document/styles/ImageEditorBlendMode.h"

#include <QString>

#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorSmartFilter;

// --- setting readers of the configure tools ---------------------------------

// A finite JSON number; otherwise "Setting <name> must be numeric".
NiltAutomationResult<double> numericSettingValue(const NiltJSONValue& value, const QString& name);
// A JSON boolean; otherwise "Setting <name> must be boolean".
NiltAutomationResult<bool> booleanSettingValue(const NiltJSONValue& value, const QString& name);
// The "blendMode" argument of a smart filter: normal when absent or not a
// string, else a layer blend mode by its exact name.
NiltAutomationResult<ImageEditorBlendMode> smartFilterBlendModeArgument(const NiltJSONObject& arguments);

// A curve of at most 16 {input, output} points, as the curve rules keep
// them; points the rules would drop fail instead of vanishing.
NiltAutomationResult<std::vector<ImageEditorCurveControlPoint>> curvePointsSetting(const NiltJSONValue& value,
                                                                                   const QString& key);
NiltAutomationResult<ImageEditorCurveControlPoint> curvePointSetting(const NiltJSONValue& value, int index,
                                                                     const QString& key);

// One smart filter as "nilt.smart_filter.list" reports it.
NiltJSONObject smartFilterObject(const ImageEditorSmartFilter& filter);

// --- the tools ------------------------------------------------------------------

NiltAutomationToolOutcome filterListTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome filterApplyTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome filterConfigureTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

NiltAutomationToolOutcome smartFilterAddTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome smartFilterToggleTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome smartFilterClearTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome smartFilterListTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome manageSmartFilter(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

NiltAutomationToolOutcome adjustmentListTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome adjustmentApplyTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome configureAdjustment(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

} // namespace nilt
