#pragma once

#include "document/vector/ImageEditorRectangleCorner.h"

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Readers of the one selected rectangle shape (locks not consulted);
// nothing with another selection.
[[nodiscard]] std::optional<double> selectedShapeCornerRadius(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<bool> selectedShapeCornerRadiiAreIndependent(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<double> selectedShapeCornerSmoothingPercent(const ImageEditorViewModel& viewModel);
// Half the shorter side of the selected layer's image; 0 without one.
[[nodiscard]] double maximumShapeCornerRadius(const ImageEditorViewModel& viewModel);
// 0 when the selected layer is no shape.
[[nodiscard]] double selectedShapeRadiusAtCorner(const ImageEditorViewModel& viewModel,
                                                 ImageEditorRectangleCorner corner);

// Each edits the one selected, unlocked rectangle shape as one undo step
// with history and status, and does nothing when the value would not change.
// Setting the uniform radius links the corners again.
void setShapeCornerRadius(ImageEditorViewModel& viewModel, double radius);
void setShapeCornerRadiiIndependent(ImageEditorViewModel& viewModel, bool independent);
// Only while the corners are independent.
void setShapeCornerRadiusAtCorner(ImageEditorViewModel& viewModel, ImageEditorRectangleCorner corner, double radius);
void setShapeCornerSmoothing(ImageEditorViewModel& viewModel, double percent);

} // namespace nilt
