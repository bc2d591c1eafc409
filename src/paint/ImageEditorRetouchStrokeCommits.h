#pragma once

#include "editor/paint/ImageEditorBrushStrokeSample.h"

#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The finished strokes of the dodge, burn, sponge, blur, sharpen and smudge
// tools, each one undo step on the selected layer through
// commitSelectedLayerImage. Samples are canvas points. A stroke without
// samples (a smudge with fewer than two) changes nothing and says nothing.
void applyDodgeBurnStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                          bool isBurn, const std::vector<ImageEditorBrushStrokeSample>& airbrushSamples = {});
void applySpongeStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples);
void applyBlurStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples);
void applySharpenStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples);
void applySmudgeStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples);

// The blur radius a stroke of this diameter (layer pixels) uses: a third
// of it or so, never beyond 18 so a huge brush stays affordable, never
// below 1.
[[nodiscard]] double retouchBlurRadius(double diameter);
// Sharpening weaker than 0.35 does not show; the strength still scales it.
[[nodiscard]] double retouchSharpenAmount(double opacity);

} // namespace nilt
