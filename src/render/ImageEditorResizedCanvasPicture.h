#pragma once

#include "platform/PlatformImage.h"

#include <optional>

namespace nilt {

struct ImageEditorDocument;

// A picture of `current`, whose canvas changed size from that of `replaced`,
// made from `picture`, which shows `replaced` (at any size): to stand in the
// write's turn until the new composite, made on a worker, lands. Made at
// about the size a canvas fitted on screen draws, moved where the kept
// layers all moved alike (a crop, a canvas size) or scaled where they scaled
// with the canvas (an image size); clear where the old canvas did not reach.
// Nothing where the layers did neither, as when the document was replaced
// or turned.
[[nodiscard]] std::optional<PlatformImage> resizedCanvasPicture(const PlatformImage& picture,
                                                                const ImageEditorDocument& replaced,
                                                                const ImageEditorDocument& current);

} // namespace nilt
