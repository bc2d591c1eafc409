#pragma once

#include "document/filters/ImageEditorFilterSettings.h"

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Filter layers: a new one from the filter panel, directly above the
// selected layer (on top without one) and selected alone; and rewriting the
// selected, pixel-unlocked filter layers. Each is one undo step. A strength
// that is not a finite number is refused: it could never be saved.
void newFilterLayer(ImageEditorViewModel& viewModel);
// Filter, strength, settings and name from the panel, also when nothing
// differs.
void updateFilterLayer(ImageEditorViewModel& viewModel);
// Some selected filter layer has unlocked pixels.
[[nodiscard]] bool canUpdateFilterLayer(const ImageEditorViewModel& viewModel);
// A given strength (clamped to 0...1), given settings (normalised), or
// both; each layer keeps its filter and name. The number of layers
// changed; 0, with no status, when none would.
int setFilterLayerSettings(ImageEditorViewModel& viewModel, std::optional<double> intensity,
                           const std::optional<ImageEditorFilterSettings>& settings);

} // namespace nilt
