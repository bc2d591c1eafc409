// The view's reactions to the patch tool's options and to the keys held
// during a patch drag.
#include "ui/workspace/ImageEditorView.h"

#include "editor/ImageEditorViewModel.h"
#include "workspace/state/ImageEditorViewState.h"

namespace nilt {

void ImageEditorView::reactToPatchSettingsChange()
{
    const auto& settings = viewModel_->selectionSettings;
    const std::array<qint64, 5> now{qint64(settings.patchMode.get()), settings.patchTransparentEnabled.get() ? 1 : 0,
                                    qint64(settings.patchSampleSource.get()),
                                    settings.patchIgnoresAdjustmentLayers.get() ? 1 : 0, settings.patchDiffusion.get()};
    if (lastPatchSettings_ == now)
        return;
    const bool first = !lastPatchSettings_.has_value();
    const bool modeChanged = !first && (*lastPatchSettings_)[0] != now[0];
    lastPatchSettings_ = now;
    if (first)
        return;
    refreshPatchPreview();
    // The mode decides between source and destination cursors.
    if (modeChanged)
        refreshCanvasCursor();
}

void ImageEditorView::reactToPatchModifierChange(Qt::KeyboardModifiers flags)
{
    if (state_.patchRawDragEnd && effectiveCanvasTool() == ImageEditorTool::patchTool
        && !state_.isDrawingPatchSelection)
        updatePatchDrag(flags, true, *state_.patchRawDragEnd);
}

} // namespace nilt
