#pragma once

#include "document/styles/ImageEditorLayerStyle.h"
#include "platform/PlatformImage.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace nilt {

// The rendered image of a layer with visible effects: a canvas of
// `canvasSize` points holding, in their stacking order, drop shadow, the
// stroke's outer part, outer glow, the content (into `contentRect`, a
// bottom-left based rect, at the fill opacity clamped to 0...1), the
// stroke's inner part, inner shadow, colour, gradient and pattern overlays,
// satin, bevel and inner glow. `style` is the effect-scaled style; its sizes
// are points of the content. Fill opacity never reaches the effects.
//
// Effects inside the shape are clipped to the content's coverage, so none of
// them reaches past the layer's pixels even where the content touches its
// image's edge.
//
// Results are kept for the last few (content, style, light, fill, geometry)
// combinations: a styled layer is recomposited far more often than its
// pixels or its style change. Nothing when the canvas cannot be made.
[[nodiscard]] std::optional<PlatformImage> effectCanvasImage(const ImageEditorLayerStyle& style,
                                                             std::optional<double> globalLightAngle, QSizeF canvasSize,
                                                             const PlatformImage& content, const QRectF& contentRect,
                                                             double fillOpacity);

// The stroke's fill over a whole canvas of `pixelSize`: colour, gradient or
// pattern at the stroke opacity, before the rings cut it.
[[nodiscard]] QImage strokeFillImage(const ImageEditorLayerStyle& style, QSize pixelSize, double pixelsPerPoint = 1);

} // namespace nilt
