#pragma once

#include "document/ImageEditorSelection.h"
#include "editor/selection/ImageEditorQuickMaskOverlayTarget.h"
#include "platform/PlatformImage.h"
#include "platform/RGBAColor.h"

#include <optional>

namespace nilt {

// The quick-mask overlay of a selection at the canvas size: the colour, with
// the opacity (clamped to 0...1) times the mask coverage of the target areas
// as its alpha. Nothing when the selection cannot be rasterised there.
[[nodiscard]] std::optional<PlatformImage> quickMaskOverlayImage(const RGBAColor& color,
                                                                 ImageEditorQuickMaskOverlayTarget target,
                                                                 double canvasWidth, double canvasHeight,
                                                                 double opacity,
                                                                 const ImageEditorSelection& selection);

// The selection as an opaque grey picture at the canvas size, white where
// selected (black there when `inverted`). Nothing when it cannot be
// rasterised.
[[nodiscard]] std::optional<PlatformImage> quickMaskGrayscaleImage(const ImageEditorSelection& selection, bool inverted,
                                                                   double canvasWidth, double canvasHeight);

} // namespace nilt
