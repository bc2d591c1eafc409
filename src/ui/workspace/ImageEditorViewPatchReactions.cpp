// The patch reactions declared in ImageEditorViewPatchHandlers.h; kept apart
// from that header so the view can include it without a cycle.
#include "ui/workspace/ImageEditorViewPatchHandlers.h"

#include "editor/ImageEditorViewModel.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

namespace nilt {

void handlePatchSettingsChange(ImageEditorView& view, ImageEditorPatchSettingsSeen& seen)
{
    const auto& settings = view.viewModel().selectionSettings;
    const std::array<qint64, 5> now{qint64(settings.patchMode.get()), settings.patchTransparentEnabled.get() ? 1 : 0,
                                    qint64(settings.patchSampleSource.get()),
                                    settings.patchIgnoresAdjustmentLayers.get() ? 1 : 0, settings.patchDiffusion.get()};
    if (seen == now)
        return;
    const bool first = !seen.has_value();
    const bool modeChanged = !first && (*seen)[0] != now[0];
    seen = now;
    if (first)
        return;
    view.refreshPatchPreview();
    // The mode decides between source and destination cursors.
    if (modeChanged)
        view.refreshCanvasCursor();
}

void handlePatchModifierChange(ImageEditorView& view, Qt::KeyboardModifiers flags)
{
    const ImageEditorViewState& state = view.state();
    if (state.patchRawDragEnd && view.effectiveCanvasTool() == ImageEditorTool::patchTool
        && !state.isDrawingPatchSelection)
        view.updatePatchDrag(flags, true, *state.patchRawDragEnd);
}

} // namespace nilt
