#pragma once

#include "automation/NiltAutomationToolRoutes.h"
#include "styles/ImageEditorLayerStylePresetLibrary.h"

namespace nilt {

// "nilt.layer.style": an action text beginning with "preset" (any other
// kind of value counts as no text) goes to the preset tool, everything else
// to the clipboard and visibility tool.
NiltAutomationToolOutcome layerStyleTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

// The preset library: lists, create, apply, duplicate, favourite, delete,
// rename, move, and library file preview, import and export.
NiltAutomationToolOutcome layerStylePresetTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
// copy, paste, clear and the effect visibility actions, each answering the
// number of layers really changed and failing when none would change.
NiltAutomationToolOutcome layerStyleClipboardTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

// {total, importable, duplicates, capacitySkipped, skipped, items}.
NiltJSONObject automationLayerStylePresetImportObject(const ImageEditorLayerStylePresetImportPreview& preview);

// "nilt.layer.style_settings": one parameter of the selected layers' style,
// or the document's global light, through the style panel's setters.
NiltAutomationToolOutcome layerStyleSettingsTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
// The settings it knows, in the order of its input schema.
const std::vector<QString>& layerStyleSettingProperties();

} // namespace nilt
