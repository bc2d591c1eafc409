#include "paint/ImageEditorBrushPresetRenaming.h"

#include "editor/ImageEditorPreferenceRecords.h"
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
    const std::optional<ImageEditorBrushPreset> preset = selectedCustomBrushPreset(viewModel);
    renameBrushPreset(viewModel, preset ? preset->id : QString(), name);
}

void renameBrushPreset(ImageEditorViewModel& viewModel, const QString& id, const QString& name)
{
    const auto status = [&viewModel](const char* key) { viewModel.workspace.statusText = L10n::string(QString::fromLatin1(key)); };
    const std::vector<ImageEditorBrushPreset>& custom = viewModel.brush.customBrushPresets.get();
    const auto found = std::ranges::find(custom, id, &ImageEditorBrushPreset::id);
    if (id.isEmpty() || found == custom.end()) {
        status("imageEditor.status.brushPresetRenameUnavailable");
        return;
    }
    const std::optional<ImageEditorBrushPreset> preset = *found;
    const std::optional<QString> sanitized = ImageEditorBrushPreset::sanitizedName(name);
    if (!sanitized) {
        status("imageEditor.status.brushPresetNameRequired");
        return;
    }
    if (preset->name == sanitized) {
        status("imageEditor.status.brushPresetRenameUnchanged");
        return;
    }
    viewModel.brush.customBrushPresets.modify([&](std::vector<ImageEditorBrushPreset>& presets) {
        for (ImageEditorBrushPreset& candidate : presets) {
            if (candidate.id == preset->id)
                candidate.name = sanitized;
        }
    });
    if (UserDefaults* defaults = viewModel.documentLevel.workspacePreferencesDefaults)
        persistCustomBrushPresets(viewModel.brush, *defaults);
    status("imageEditor.status.brushPresetRenamed");
}

} // namespace nilt
