#pragma once

#include "automation/NiltAutomationToolRoutes.h"
#include "document/ImageEditorHotspot.h"
#include "document/ImageEditorLayerComp.h"
#include "document/ImageEditorSlice.h"

#include <optional>

namespace nilt {

// Layer comps, export slices, image-map hotspots and the pixel selection as
// automation tools. Each drives the same operations as the comps, slices
// and hotspots panels.

// {id, name, x, y, width, height}.
NiltJSONObject automationSliceObject(const ImageEditorSlice& slice);
// {id, name, url, x, y, width, height}.
NiltJSONObject automationHotspotObject(const ImageEditorHotspot& hotspot);
// {id, name, selected, layerStateCount, createdAt}.
NiltJSONObject automationLayerCompSummary(const ImageEditorLayerComp& comp,
                                          const std::optional<QUuid>& selectedLayerCompID);

NiltAutomationToolOutcome layerCompActionTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome layerCompListTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome selectionGetTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

NiltAutomationToolOutcome createSliceTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome listSlicesTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome deleteSliceTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome updateSliceTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

NiltAutomationToolOutcome createHotspotTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome listHotspotsTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome deleteHotspotTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome updateHotspotTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
// The image-map page of the hotspots over the composite, as Base64; every
// name and link in it is HTML-escaped and links keep only safe schemes.
NiltAutomationToolOutcome exportHotspotHTMLTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

} // namespace nilt
