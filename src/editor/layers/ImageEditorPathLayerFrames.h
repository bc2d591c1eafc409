#pragma once

#include "document/ImageEditorLayer.h"

namespace nilt {

// A path shape layer grown by whole pixels, never shrunk, until its bitmap
// holds everything its content paints (the stroke with its caps, joins and
// miter tips, end marks), its points moved so nothing moves on the canvas:
// a bitmap cut at the outline would cut the stroke the exports draw whole.
// Other layers, and layers whose own pixels carry masks or filters that a
// grown bitmap would shift, come back unchanged.
[[nodiscard]] ImageEditorLayer pathLayerHoldingPaint(const ImageEditorLayer& layer);

} // namespace nilt
