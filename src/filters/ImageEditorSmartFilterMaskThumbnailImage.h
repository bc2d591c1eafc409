#pragma once

#include "platform/PlatformImage.h"

#include <optional>

namespace nilt {

struct ImageEditorSelectionMask;

// A smart filter's mask as a square grey picture of `side` pixels: scaled to
// fill (the longer side cropped, centred), nearest pixel, so a mask of any
// size costs side² reads. Nothing for a malformed mask or a side below 1.
[[nodiscard]] std::optional<PlatformImage> smartFilterMaskThumbnailImage(const ImageEditorSelectionMask& mask,
                                                                         int side);

} // namespace nilt
