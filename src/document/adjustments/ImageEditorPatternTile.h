#pragma once

#include "document/adjustments/ImageEditorPatternOverlayKind.h"
#include "platform/PlatformImage.h"
#include "platform/RGBAColor.h"

namespace nilt {

// One square motif tile of the pattern overlay, pattern strokes and pattern
// fills: side s = size clamped to 6…64, the motif in `color` with its alpha
// replaced by `opacity` clamped to 0.05…1, on a clear tile; `inverted` fills
// the tile with the colour and cuts the motif out of it instead. The tile's
// drawing has its origin at the bottom left, as the pattern renderers
// expect: the checkerboard's first square sits at the bottom-left corner.
// A tile whose bitmap cannot be made is an image of size s × s without one.
PlatformImage tileImage(ImageEditorPatternOverlayKind kind, const RGBAColor& color, double opacity, double size,
                        bool inverted);

} // namespace nilt
