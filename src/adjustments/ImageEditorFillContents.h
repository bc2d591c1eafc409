#pragma once

#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/adjustments/ImageEditorGradientFillPreset.h"
#include "document/adjustments/ImageEditorPatternFillContent.h"
#include "document/adjustments/ImageEditorSolidColorFillContent.h"

namespace nilt {

class ImageEditorViewModel;

// The fill contents a new or updated fill layer takes from the fill
// controls; each comes out normalised. (Loading the controls from a layer
// lives beside the controls, in editor/adjustments.)
[[nodiscard]] ImageEditorSolidColorFillContent solidColorFillContentFromControls(const ImageEditorViewModel& viewModel);
// Repeat mode, axis scales, angle and flips have no control and take their
// fixed values: tile, 1, 0, no flips.
[[nodiscard]] ImageEditorPatternFillContent patternFillContentFromControls(const ImageEditorViewModel& viewModel);
// The `custom` preset carries the edited stops resolved, with the first and
// last recoloured from the start and end colour controls; the
// foreground/background preset carries two stops of this window's colours
// now, so the layer keeps them. Other presets carry no stops.
[[nodiscard]] ImageEditorGradientFillContent gradientFillContentFromControls(const ImageEditorViewModel& viewModel);

// The stops of a newly chosen preset replace the edited ones (and the end
// colours follow); choosing `custom` keeps the stops for editing.
void applyGradientFillPresetStops(ImageEditorViewModel& viewModel, ImageEditorGradientFillPreset preset);

} // namespace nilt
