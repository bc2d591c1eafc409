#pragma once

#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/adjustments/ImageEditorPatternFillContent.h"

namespace nilt {

class ImageEditorViewModel;

// The fill controls from the selected fill layer, so the next edit starts
// from what the layer holds. Each loader acts only on a selected layer of
// its own kind; any other layer leaves its controls as they were, so a new
// fill is made from the last values shown.

// The colour, each component clamped to 0...1.
void loadSolidColorFillControlsFromSelectedLayer(ImageEditorViewModel& viewModel);
// Kind, colour, opacity, scale and offsets of the normalised content; the
// parts without a control (repeat mode, axis scales, angle, flips) are not
// loaded.
void loadPatternFillControlsFromSelectedLayer(ImageEditorViewModel& viewModel);
void loadPatternFillControls(ImageEditorViewModel& viewModel, const ImageEditorPatternFillContent& content);
void loadGradientFillControlsFromSelectedLayer(ImageEditorViewModel& viewModel);
// Preset, style, reverse, dither, angle, scale and the resolved stops of the
// normalised content; the start and end colours then follow the stops.
void loadGradientFillControls(ImageEditorViewModel& viewModel, const ImageEditorGradientFillContent& content);
// The start and end colour controls from the first and last stop; nothing
// without stops.
void syncGradientFillEndpointColors(ImageEditorViewModel& viewModel);

} // namespace nilt
