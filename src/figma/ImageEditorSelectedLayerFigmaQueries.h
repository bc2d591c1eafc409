#pragma once

#include "document/figma/NiltFigmaComponentProperty.h"
#include "document/figma/NiltFigmaComponentRole.h"
#include "document/figma/NiltFigmaSizeConstraints.h"

#include <QString>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The selected layer's Figma component properties; empty without one.
[[nodiscard]] NiltFigmaComponentProperties
selectedLayerNiltFigmaComponentProperties(const ImageEditorViewModel& viewModel);
// The selected layer's Figma size constraints; nothing without a selected
// layer or constraints.
[[nodiscard]] std::optional<NiltFigmaSizeConstraints>
selectedLayerNiltFigmaSizeConstraints(const ImageEditorViewModel& viewModel);

// The selected layer's source node: its id, node type and component role;
// nothing without a selected layer or the value.
[[nodiscard]] std::optional<QString> selectedLayerNiltFigmaSourceID(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<QString> selectedLayerNiltFigmaNodeType(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<NiltFigmaComponentRole>
selectedLayerNiltFigmaComponentRole(const ImageEditorViewModel& viewModel);

} // namespace nilt
