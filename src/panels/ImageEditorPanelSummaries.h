#pragma once

#include "document/ImageEditorTool.h"

#include <QString>

namespace nilt {

class ImageEditorViewModel;

// The one-line status summaries of the panels the Window menu reaches
// without a dock of their own, and the brush panel's tool choice.
[[nodiscard]] QString brushesPanelSummary(const ImageEditorViewModel& viewModel);
// Sizes and spacings are clamped to the text limits for the summary only.
[[nodiscard]] QString characterPanelSummary(const ImageEditorViewModel& viewModel);
[[nodiscard]] QString paragraphPanelSummary(const ImageEditorViewModel& viewModel);
// The selected layer's enabled effects, whether or not its effects are
// switched on as a whole.
[[nodiscard]] QString stylesPanelSummary(const ImageEditorViewModel& viewModel);

// The tool made current, then its brush settings in the status line.
void selectBrushPanelTool(ImageEditorViewModel& viewModel, ImageEditorTool tool);

} // namespace nilt
