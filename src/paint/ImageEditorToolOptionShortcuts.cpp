/*
 * Changes one brush option of the view model per call and then writes a status text. The size,
 * opacity and hardness functions clamp, store, and then show optionsPanelSummary, which reads the
 * values back from the model, so the store has to come first. The tone range and sponge mode
 * functions check the active canvas tool before they touch anything, and their text names just the
 * chosen option.
 */
#include "paint/ImageEditorToolOptionShortcuts.h"

#include "document/ImageEditorSelectionMode.h"
#include "document/ImageEditorTool.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorToolModeShortcuts.h"
#include "paint/ImageEditorStylusToolOverride.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace nilt {

void adjustBrushSize(ImageEditorViewModel& viewModel, double delta)
{
    // The brush settings persist themselves on change when persistence is on.
    viewModel.brush.brushSize = std::max(std::min(viewModel.brush.brushSize.get() + delta, 96.0), 1.0);
    setStatusText(viewModel, optionsPanelSummary(viewModel));
}

void adjustBrushHardness(ImageEditorViewModel& viewModel, double delta)
{
    // Hardness is held as a fraction: 0.95 plus a step of 0.1 stops at 1.
    viewModel.brush.hardness = std::max(std::min(viewModel.brush.hardness.get() + delta, 1.0), 0.0);
    setStatusText(viewModel, optionsPanelSummary(viewModel));
}

void setToolOpacityFromDigit(ImageEditorViewModel& viewModel, int digit)
{
    // 3 gives 30 % and 0 gives 100 %; a value outside the digits is pulled to the nearest of 1 and
    // 9, so 12 gives 90 %.
    setToolOpacityPercent(viewModel, digit == 0 ? 100.0 : 10.0 * std::clamp(digit, 1, 9));
}

void setToolOpacityPercent(ImageEditorViewModel& viewModel, double percent)
{
    // The limits apply to the percentage, before the division: 2 is raised to 5 and stored as
    // 0.05, so the stored opacity does not reach 0 from here.
    viewModel.brush.opacity = std::min(std::max(percent, 5.0), 100.0) / 100.0;
    setStatusText(viewModel, optionsPanelSummary(viewModel));
}

void setToolHardnessPercent(ImageEditorViewModel& viewModel, double percent)
{
    // The hardness persists itself on change when persistence is on.
    viewModel.brush.hardness = std::min(std::max(percent, 0.0), 100.0) / 100.0;
    setStatusText(viewModel, optionsPanelSummary(viewModel));
}

bool applyToneRangeShortcut(ImageEditorViewModel& viewModel, ImageEditorToneRange range)
{
    // The tool comes from activeCanvasTool, while optionsPanelSummary reads the selected tool.
    // Dodge and burn share one tone range, so a change made with either holds for both.
    const ImageEditorTool tool = activeCanvasTool(viewModel);
    if (tool != ImageEditorTool::dodge && tool != ImageEditorTool::burn)
        return false;
    viewModel.brush.toneRange = range;
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.toneRangeShortcut"), title(range),
                                          ImageEditorToneRangeShortcut::label(range)));
    return true;
}

bool applySpongeModeShortcut(ImageEditorViewModel& viewModel, ImageEditorSpongeMode mode)
{
    // Returning here leaves the mode and the status text as they were, and tells the caller that
    // the shortcut did not apply.
    if (activeCanvasTool(viewModel) != ImageEditorTool::sponge)
        return false;
    viewModel.brush.spongeMode = mode;
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.spongeModeShortcut"), title(mode),
                                          ImageEditorSpongeModeShortcut::label(mode)));
    return true;
}

QString optionsPanelSummary(const ImageEditorViewModel& viewModel)
{
    // Rounds instead of truncating, since 0.29 * 100 falls just under 29 as a double. NaN passes
    // through a clamp, so it is caught first and shown as 0, and the clamp keeps the conversion to
    // qint64 within range.
    const auto whole = [](double value) {
        return std::isfinite(value) ? qint64(std::round(std::clamp(value, -1e12, 1e12))) : qint64(0);
    };
    const auto& brush = viewModel.brush;
    const auto& selection = viewModel.selectionSettings;
    const ImageEditorTool tool = viewModel.tool.selectedTool.get();
    const QString modeTitle = L10n::string(titleKey(selection.selectionMode.get()) + QStringLiteral(".short"));
    // The sponge has no feather or tolerance of its own to report.
    if (tool == ImageEditorTool::sponge)
        return L10n::format(QStringLiteral("imageEditor.status.spongeOptionsPanelSummary"), title(tool), modeTitle,
                            whole(brush.brushSize.get()), whole(brush.opacity.get() * 100),
                            whole(brush.hardness.get() * 100));
    // Opacity, hardness and tolerance are fractions and are shown times 100, so 0.25 reads 25;
    // brush size and feather are shown unscaled.
    return L10n::format(QStringLiteral("imageEditor.status.optionsPanelSummary"), title(tool), modeTitle,
                        whole(brush.brushSize.get()), whole(brush.opacity.get() * 100),
                        whole(brush.hardness.get() * 100), whole(selection.feather.get()),
                        whole(selection.tolerance.get() * 100));
}

} // namespace nilt
