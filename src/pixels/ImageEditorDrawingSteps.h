#pragma once

#include "platform/PlatformImage.h"

#include <QPainter>
#include <QRectF>

#include <optional>

namespace nilt {

// Drawing steps of the stroke effect's rings and of image masking, each run
// on a fresh canvas by ImageEditorImageProcessing::renderedImage. `canvas` is
// the rect that renderedImage hands its step, (0, 0, width, height), one
// pixel per point; placement rects are in the bottom-left drawing space of
// ImageEditorImageProcessing::drawImage. Every step leaves the painter's
// composition mode and opacity as it found them.
//
// The rings spread a silhouette in 24 directions (every 15 degrees) at
// radius 1 ... max(width, 1), so a width of 0 still gives one pixel.
namespace ImageEditorDrawingSteps {

inline constexpr int ringDirectionCount = 24;

// The offset of direction k at radius r: (r cos(k 2pi/24), r sin(k 2pi/24)).
QPointF ringOffset(int radius, int direction);

// The silhouette dilated by the width minus the layer's own pixels: a ring
// around the outside of the shape.
void drawOutsideStrokeRing(QPainter& painter, const QRectF& canvas, const PlatformImage& silhouette,
                           const PlatformImage& layer, int width, const QRectF& rect);

// The silhouette shrunk by the width. Pixels outside a moved copy's rect
// count as removed, so a shape that is opaque up to the edge of its rect is
// shrunk from that edge too.
void drawErodedSilhouette(QPainter& painter, const QRectF& canvas, const PlatformImage& silhouette, int width,
                          const QRectF& rect);

// The silhouette minus the eroded one: the band just inside the shape's
// edge; the whole silhouette when there is no eroded image.
void drawInsideStrokeRing(QPainter& painter, const QRectF& canvas, const PlatformImage& silhouette,
                          const std::optional<PlatformImage>& eroded, const QRectF& rect);

// The fill over the whole canvas, kept only where the ring is (all of it
// when there is no ring).
void drawFillThroughRing(QPainter& painter, const QRectF& canvas, const PlatformImage& fill,
                         const std::optional<PlatformImage>& ring);

// `image` copied over the whole canvas, then kept only where `mask` is
// opaque, weighted by the mask's alpha; both are stretched to the canvas.
void drawImageMaskedByImage(QPainter& painter, const QRectF& canvas, const PlatformImage& image,
                            const PlatformImage& mask);

// `image` over the whole canvas, source-over, at an opacity the caller has
// clamped to 0...1: each premultiplied byte scaled by it, rounded half away
// from zero.
void drawImageAtOpacity(QPainter& painter, const QRectF& canvas, const PlatformImage& image, double opacity);

} // namespace ImageEditorDrawingSteps

} // namespace nilt
