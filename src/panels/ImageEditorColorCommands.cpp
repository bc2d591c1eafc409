/*
 * Clears the colour samplers and resets or swaps the two paint colours through the view model's
 * colour state. Each action writes the state first and then sets a status message; clearing when
 * no sampler is placed does neither.
 */
#include "panels/ImageEditorColorCommands.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

namespace nilt {

int clearColorSamplers(ImageEditorViewModel& viewModel)
{
    const int count = int(viewModel.colors.colorSamplerPoints.get().size());
    if (count == 0)
        return 0;
    viewModel.colors.colorSamplerPoints = {};
    setStatus(viewModel, "imageEditor.status.colorSamplerCleared");
    return count;
}

void resetColorsToDefault(ImageEditorViewModel& viewModel)
{
    viewModel.colors.foregroundColor = RGBAColor::black();
    viewModel.colors.backgroundColor = RGBAColor::white();
    setStatus(viewModel, "imageEditor.status.colorDefaultForegroundBackground");
}

void swapColors(ImageEditorViewModel& viewModel)
{
    // Copied before the first write; otherwise both colours would end up as the old background.
    const RGBAColor foreground = viewModel.colors.foregroundColor;
    viewModel.colors.foregroundColor = viewModel.colors.backgroundColor.get();
    viewModel.colors.backgroundColor = foreground;
    setStatus(viewModel, "imageEditor.status.colorSwapForegroundBackground");
}

} // namespace nilt
