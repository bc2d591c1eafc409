#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltAutomationToolRoutes.h"
#include "automation/NiltJSONValue.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"

namespace nilt {

class ImageEditorViewModel;

// The layer tools that read their own arguments. Each takes the call's
// arguments and the active window; the ones answering a value of their own
// return it, the others return nothing and leave the state summary to the
// registry. Every check comes before the first change, unless a tool says
// otherwise.

// --- adjustment and filter layer settings -----------------------------------
// "get" lists the selected layers of the kind with their stored settings;
// "set" writes an amount (intensity), a complete settings object or both.
NiltAutomationResult<NiltJSONValue> adjustmentLayerSettings(const NiltJSONObject& arguments,
                                                            ImageEditorViewModel& viewModel);
NiltAutomationResult<NiltJSONValue> filterLayerSettings(const NiltJSONObject& arguments,
                                                        ImageEditorViewModel& viewModel);

// --- fill layers ---------------------------------------------------------------
NiltAutomationResult<NiltJSONValue> solidColorFillSettings(const NiltJSONObject& arguments,
                                                           ImageEditorViewModel& viewModel);
NiltAutomationResult<NiltJSONValue> gradientFillSettings(const NiltJSONObject& arguments,
                                                         ImageEditorViewModel& viewModel);
NiltAutomationResult<NiltJSONValue> patternFillSettings(const NiltJSONObject& arguments,
                                                        ImageEditorViewModel& viewModel);
// The whole gradient a client describes: preset, style, reverse, dither,
// angle, scale, the two end colours and optional stops, normalised.
NiltAutomationResult<ImageEditorGradientFillContent> parseGradientFillContent(const NiltJSONObject& arguments);
// New fill layers from the creation arguments ("solidRed"... or the
// gradient keys), or from the fill controls when none is given.
NiltAutomationResult<void> createSolidColorFillLayer(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<void> createGradientFillLayer(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

// --- creation, arrangement and commands ------------------------------------------
NiltAutomationResult<void> createLayer(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<void> layerOrderTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<void> layerTransformTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<void> layerRasterizeTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<void> layerAlignTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<void> layerSelectionTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<void> layerLinkTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
// Every smart object action but the source PNG export, which
// smartObjectDeferredTool answers once its file is written.
NiltAutomationResult<void> smartObjectTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
void smartObjectDeferredTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel,
                             NiltAutomationAnswer answer);
NiltAutomationResult<void> layerActionTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<void> layerPropertiesTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

} // namespace nilt
