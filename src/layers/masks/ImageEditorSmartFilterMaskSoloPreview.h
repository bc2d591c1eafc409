#pragma once

#include "platform/PlatformImage.h"

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The previewed smart filter's mask alone, as the canvas shows it instead
// of the composite: opaque gray of the canvas size, the stored values at
// the layer's frame and black around it. Inversion, density, feather and
// the enabled switch are not applied; a backdrop filter's mask shows too.
// Cached per smart filter until the document changes.
std::optional<PlatformImage> smartFilterMaskSoloPreviewImage(ImageEditorViewModel& viewModel);

} // namespace nilt
