#pragma once

#include "document/components/NiltComponentKind.h"

#include <QRectF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// A selected component of the library is a group carrying a component
// instance; the canvas frames it by the groups' own frames rather than by
// their content, so it keeps its box with every tool.

// The kind of the component group named by `selectedLayerID`; nothing when
// that layer is missing, not a group or no component.
[[nodiscard]] std::optional<NiltComponentKind> selectedComponentKind(const ImageEditorViewModel& viewModel);
// The union of the visible selected component groups' frames. Nothing as
// soon as one selected layer is not a component group, or none is visible.
[[nodiscard]] std::optional<QRectF> selectedLayersBounds(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasSelectedComponentBounds(const ImageEditorViewModel& viewModel);

} // namespace nilt
