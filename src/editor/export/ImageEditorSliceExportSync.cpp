/*
 * Keeps the export settings in step with the document's slices while the export scope is a slice,
 * and leaves them alone for any other scope. Both entry points end in the same sync, which edits a
 * copy of the settings and assigns it back once, so observers never meet a half-changed record.
 */
#include "editor/export/ImageEditorSliceExportSync.h"

#include "document/export/ImageEditorExportScope.h"
#include "editor/ImageEditorViewModel.h"

#include <algorithm>

namespace nilt {
namespace {

// The suffix is cleared first so that one from an earlier slice cannot linger. When no preset
// gives a scale for this slice's frame, the format, scale and batch scales stay as they were.
void applyFirstUsablePreset(ImageEditorExportSettings& settings, const ImageEditorSlice& slice)
{
    settings.filenameSuffix.clear();
    if (!slice.exportPresets)
        return;
    for (const ImageEditorSliceExportPreset& preset : *slice.exportPresets) {
        if (const std::optional<double> scale = preset.exportScale(slice.frame)) {
            settings.format = preset.format;
            settings.scale = *scale;
            settings.batchScales.clear();
            settings.filenameSuffix = preset.suffix;
            return;
        }
    }
}

} // namespace

void syncExportSettingsWithSelectedSlice(ImageEditorViewModel& viewModel)
{
    if (viewModel.documentLevel.exportSettings.get().scope != ImageEditorExportScope::slice)
        return;
    const std::vector<ImageEditorSlice>& slices = viewModel.document.get().slices;
    ImageEditorExportSettings settings = viewModel.documentLevel.exportSettings;
    // A missing ID and an ID that matches no slice both end at slices.end(), and so share the
    // fallback below.
    const auto chosen =
        settings.sliceID ? std::ranges::find(slices, *settings.sliceID, &ImageEditorSlice::id) : slices.end();
    if (chosen != slices.end()) {
        applyFirstUsablePreset(settings, *chosen);
    } else if (!slices.empty()) {
        settings.sliceID = slices.front().id;
        applyFirstUsablePreset(settings, slices.front());
    } else {
        settings.scope = ImageEditorExportScope::composited;
        settings.sliceID.reset();
        settings.filenameSuffix.clear();
    }
    viewModel.documentLevel.exportSettings = std::move(settings);
}

void syncExportSettingsAfterSlicesChange(ImageEditorViewModel& viewModel,
                                         const std::vector<ImageEditorSlice>& previousSlices)
{
    if (viewModel.document.get().slices == previousSlices)
        return;
    syncExportSettingsWithSelectedSlice(viewModel);
}

} // namespace nilt
