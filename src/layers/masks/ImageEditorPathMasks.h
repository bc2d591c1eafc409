#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Outlines moved between path layers and masks. The vector mask from a path
// replaces the path layer; the layer mask from a path keeps it. Editing a
// vector mask's path lifts the outline into a path layer right above its
// layer (carrying the inversion), and the vector mask from that path puts it
// back. Each refuses with its own status and changes nothing then.
void makeVectorMaskFromPath(ImageEditorViewModel& viewModel);
void makeLayerMaskFromPath(ImageEditorViewModel& viewModel);
void editVectorMaskPath(ImageEditorViewModel& viewModel);

// The path layer for editing `mask`, the vector mask of `layer`.
[[nodiscard]] std::optional<ImageEditorLayer> vectorMaskPathLayer(const ImageEditorViewModel& viewModel,
                                                                  const ImageEditorShapeContent& mask,
                                                                  const ImageEditorLayer& layer);

} // namespace nilt
