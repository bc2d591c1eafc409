#include "paint/ImageEditorToolOptionShortcuts.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace nilt {

void adjustBrushSize(ImageEditorViewModel& viewModel, double delta)
{
    // The brush settings persist themselves on change when persistence is on.
    viewModel.brush.brushSize = std::max(std::min(viewModel.brush.brushSize.get() + delta, 96.0), 1.0);
    viewModel.workspace.statusText = optionsPanelSummary(viewModel);
}

void adjustBrushHardness(ImageEditorViewModel& viewModel, double delta)
{
    viewModel.brush.hardness = std::max(std::min(viewModel.brush.hardness.get() + delta, 1.0), 0.0);
    viewModel.workspace.statusText = optionsPanelSummary(viewModel);
}

void setOpacityFromDigitKey(ImageEditorViewModel& viewModel, int digit)
{
    setOpacityPercent(viewModel, digit == 0 ? 100.0 : 10.0 * std::clamp(digit, 1, 9));
}

void setOpacityPercent(ImageEditorViewModel& viewModel, double percent)
{
    viewModel.brush.opacity = std::clamp(percent, 5.0, 100.0) / 100.0;
    viewModel.workspace.statusText = optionsPanelSummary(viewModel);
}

QString optionsPanelSummary(const ImageEditorViewModel& viewModel)
{
    const auto& brush = viewModel.brush;
    return L10n::format(QStringLiteral("imageEditor.status.optionsPanelSummary"),
                        qint64(std::round(brush.brushSize.get())), qint64(std::round(brush.hardness.get() * 100)),
                        qint64(std::round(brush.opacity.get() * 100)));
}

} // namespace nilt
