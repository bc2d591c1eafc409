/*
 * Looks up the selected custom brush preset and renames custom presets in the view model's brush
 * state. Renaming the selection hands its id to the rename by id, which checks, edits, saves and
 * sets the status text. The checks come before the edit, so a refused rename leaves the list and
 * the stored library as they were.
 */
#include "paint/ImageEditorBrushPresetRenaming.h"

#include "editor/ImageEditorPreferenceRecords.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <algorithm>

namespace nilt {

std::optional<ImageEditorBrushPreset> selectedCustomBrushPreset(const ImageEditorViewModel& viewModel)
{
    const std::optional<QString>& selected = viewModel.brush.selectedBrushPresetID.get();
    if (!selected)
        return std::nullopt;
    const auto& presets = viewModel.brush.customBrushPresets.get();
    const auto found = std::ranges::find(presets, *selected, &ImageEditorBrushPreset::id);
    if (found == presets.end())
        return std::nullopt;
    return *found;
}

void renameSelectedBrushPreset(ImageEditorViewModel& viewModel, const QString& name)
{
    const std::optional<QString>& selected = viewModel.brush.selectedBrushPresetID.get();
    renameBrushPreset(viewModel, selected.value_or(QString()), name);
}

bool renameBrushPreset(ImageEditorViewModel& viewModel, const QString& id, const QString& name)
{
    // Answers false so that a refusal can set its status and return in one statement.
    const auto status = [&viewModel](const char* key) {
        setStatusText(viewModel, L10n::string(QString::fromLatin1(key)));
        return false;
    };
    const auto& custom = viewModel.brush.customBrushPresets.get();
    const auto found = std::ranges::find(custom, id, &ImageEditorBrushPreset::id);
    const std::optional<ImageEditorBrushPreset> preset = found == custom.end() ? std::nullopt : std::optional(*found);
    if (!preset) {
        return status("imageEditor.status.brushPresetRenameUnavailable");
    }
    const std::optional<QString> sanitized = ImageEditorBrushPreset::sanitizedName(name);
    if (!sanitized) {
        return status("imageEditor.status.brushPresetNameRequired");
    }
    // The sanitized name is compared, so input that differs from the current name only in what
    // sanitizing removes counts as unchanged and saves nothing.
    if (preset->name == sanitized) {
        return status("imageEditor.status.brushPresetRenameUnchanged");
    }
    viewModel.brush.customBrushPresets.modify([&](std::vector<ImageEditorBrushPreset>& presets) {
        for (ImageEditorBrushPreset& candidate : presets) {
            if (candidate.id == preset->id)
                candidate.name = sanitized;
        }
    });
    // Must follow the edit, because the brush state is what gets written. Without a preferences
    // store the new name lives in memory only.
    if (UserDefaults* defaults = viewModel.documentLevel.workspacePreferencesDefaults)
        persistCustomBrushPresets(viewModel.brush, *defaults);
    // The helper's false is dropped here, as the rename has succeeded.
    status("imageEditor.status.brushPresetRenamed");
    return true;
}

} // namespace nilt
