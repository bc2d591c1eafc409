#pragma once

#include "document/ImageEditorLayer.h"

#include <optional>

namespace nilt {

// The layer with its image at a whole multiple of its own pixels that holds
// at least one pixel per canvas unit of its frame, so a selection can be
// applied pixel for pixel; styles and non-backdrop smart filters scale with
// it, and masks stay where they were on the canvas. The layer itself when
// its image already has that size; nothing for unusable geometry, a size
// beyond the pixel limit, or a failed redraw.
std::optional<ImageEditorLayer> pixelAlignedForEditing(const ImageEditorLayer& layer);

} // namespace nilt
