#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltJSONValue.h"

namespace nilt {

class ImageEditorViewModel;

// The tools on channels, history, guides and the viewport. Each drives the
// same operation a menu or panel runs; an id of nothing reaches the
// operation, which then changes nothing, and the call still succeeds.

// "nilt.channel.select", ".delete", ".duplicate", ".rename", ".action".
NiltAutomationResult<void> channelSelectTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<void> channelDeleteTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<void> channelDuplicateTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<void> channelRenameTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<void> channelActionTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

// "nilt.history.restore", "nilt.history.action".
NiltAutomationResult<void> historyRestoreTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<void> historyActionTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

// "nilt.guide.add", ".delete", ".list", ".settings".
NiltAutomationResult<void> guideAddTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<void> guideDeleteTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<NiltJSONValue> guideListTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<void> guideSettingsTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

// "nilt.layer.effect": one effect on or off over the selected layers.
NiltAutomationResult<void> layerEffectTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

// "nilt.view.zoom", "nilt.view.pan": the viewport only, never the history.
NiltAutomationResult<void> viewZoomTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<NiltJSONValue> viewPanTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

} // namespace nilt
