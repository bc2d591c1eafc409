#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltJSONValue.h"
#include "editor/paint/ImageEditorBrushPreset.h"
#include "editor/paint/ImageEditorBrushPresetLibrary.h"

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// One summary object per preset in the given order; all presets (built-in,
// then custom) without a list.
NiltJSONArray brushPresetListValue(const ImageEditorViewModel& viewModel,
                                   const std::optional<std::vector<ImageEditorBrushPreset>>& presets = std::nullopt);
// The client's message for a library file error; nothing for errors of the
// file system, which callers describe themselves.
std::optional<QString> brushPresetLibraryErrorMessage(ImageEditorBrushPresetLibraryError error);
// "presetIndexes": absent gives none; otherwise a nonempty array of distinct
// whole numbers from 0, answered in ascending order.
NiltAutomationResult<std::optional<std::vector<qint64>>> brushPresetIndexes(const NiltJSONObject& arguments);
// One entry of an inspected library's "previews".
NiltJSONObject brushPresetPreviewValue(qint64 sourceIndex, const ImageEditorBrushPreset& preset);

// "nilt.brush.preset": the brush preset library, by "action" (default
// "list").
NiltAutomationResult<NiltJSONValue> brushPresetTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

} // namespace nilt
