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
                                                                 double opacity, const ImageEditorSelection& selection);

// What an overlay is drawn from besides the selection's pixels.
struct ImageEditorQuickMaskOverlayLook {
    RGBAColor color;
    ImageEditorQuickMaskOverlayTarget target = ImageEditorQuickMaskOverlayTarget::maskedAreas;
    double opacity = 0;

    friend bool operator==(const ImageEditorQuickMaskOverlayLook&, const ImageEditorQuickMaskOverlayLook&) = default;
};

// Draws `rect` of `overlay` (a working-format bitmap of `mask`'s size) again
// from `mask`, as quickMaskOverlayImage draws it there: after an edit that
// changed the mask only inside `rect`.
void redrawQuickMaskOverlay(QImage& overlay, const ImageEditorQuickMaskOverlayLook& look,
                            const ImageEditorSelectionMask& mask, const QRect& rect);

// The selection as an opaque grey picture at the canvas size, white where
// selected (black there when `inverted`). Nothing when it cannot be
// rasterised.
[[nodiscard]] std::optional<PlatformImage> quickMaskGrayscaleImage(const ImageEditorSelection& selection, bool inverted,
                                                                   double canvasWidth, double canvasHeight);

} // namespace nilt
