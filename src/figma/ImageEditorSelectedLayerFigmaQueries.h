#pragma once

#include "document/figma/NiltFigmaComponentProperty.h"
#include "document/figma/NiltFigmaSizeConstraints.h"

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The selected layer's Figma component properties; empty without one.
[[nodiscard]] NiltFigmaComponentProperties selectedLayerNiltFigmaComponentProperties(const ImageEditorViewModel& viewModel);
// The selected layer's Figma size constraints; nothing without a selected
// layer or constraints.
[[nodiscard]] std::optional<NiltFigmaSizeConstraints> selectedLayerNiltFigmaSizeConstraints(const ImageEditorViewModel& viewModel);

} // namespace nilt
