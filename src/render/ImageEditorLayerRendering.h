#pragma once

#include "document/ImageEditorLayer.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "pixels/CoveragePathFill.h"
#include "platform/PlatformImage.h"
#include "render/ImageEditorLayerContent.h"

#include <QPoint>
#include <QRectF>

#include <memory>
#include <optional>
#include <utility>

namespace nilt {

// One layer rendered on its own, in its image's pixel space: content, smart
// filters, masks, cutout, blend-if source range, fill opacity and effects.
// Opacity, blend mode, group masks, clipping and the blend-if underlying
// range belong to the document compositor. Nothing here fails: a step that
// yields nothing leaves the image of the step before.

// The raster mask (density and feather applied) and the vector mask drawn at
// the image's size, combined; nothing when neither is enabled and present.
[[nodiscard]] std::optional<PlatformImage> combinedMaskImage(const ImageEditorLayer& layer);

// The combined mask (or a white image of the layer's size) further limited
// by the post-filter cutout mask; the mask of adjustment and filter layers.
[[nodiscard]] std::optional<PlatformImage> cutoutLimitedMaskImage(const ImageEditorLayer& layer);

// The content with the combined mask and then the cutout mask applied. A
// mask finer than the image renders the content at the finer density (the
// point size stays the image's).
[[nodiscard]] PlatformImage maskedContentImage(const ImageEditorLayer& layer);
// The masked content is the layer's own image, untouched: a pixel or smart
// object layer without masks, cutout, Figma fill or layer-local filter.
// Callers that only read pixels can then read `image` in place.
[[nodiscard]] bool isMaskedContentTheLayerImage(const ImageEditorLayer& layer);
// The layer's fill opacity as its image is drawn: within [0, 1], 1 where
// it has none.
[[nodiscard]] double drawnFillOpacity(const ImageEditorLayer& layer);

// The masked content with blend-if source and fill opacity, drawn with its
// effects on a canvas grown by the outset (or the style's effect margin)
// when `style` (already scaled for rendering) has a visible effect.
[[nodiscard]] PlatformImage styledImage(const ImageEditorLayer& layer, std::optional<double> globalLightAngle,
                                        const ImageEditorLayerStyle& style, std::optional<double> outset);

// The layer as the compositor places it, and the canvas rect it covers: the
// frame, grown by the effect margin (converted to canvas units per axis)
// when the style has a visible effect.
[[nodiscard]] PlatformImage renderedImage(const ImageEditorLayer& layer,
                                          std::optional<double> globalLightAngle = std::nullopt);
// A shape layer at its own size whose frame starts between pixels, with
// nothing drawn over its shape: its image drawn there in whole pixels and
// the whole-pixel rect it goes to. Nothing for any other layer.
[[nodiscard]] std::optional<std::pair<PlatformImage, QRectF>>
shapeLayerImageBetweenPixels(const ImageEditorLayer& layer);
// A shape layer at its own size, at a whole place or between pixels, with
// nothing drawn over its shape and nothing in it but its outline filled
// with one colour: the rows of the image it is composited from (renderedImage's,
// or shapeLayerImageBetweenPixels's), as runs, and the canvas pixel their
// top left lies on. Nothing for any other layer.
[[nodiscard]] std::optional<std::pair<std::shared_ptr<const CoveragePathFill::CoverageRows>, QPoint>>
shapeLayerFillRows(const ImageEditorLayer& layer);
// A premultiplied image moved right and down by fractions of a pixel (each
// 0 ≤ f < 1), one pixel larger: every pixel spread over the four it
// straddles by area, as drawing it there at that offset covers them, which
// is how the compositor places a text or shape layer between pixels. The
// painter would round a pure translation to whole pixels instead.
[[nodiscard]] QImage subpixelShiftedImage(const QImage& source, double fx, double fy);
// subpixelShiftedImage through the kernel of processors without AVX2 alone
// (it needs SSE4.1), whatever this one runs: the same image, or none where
// SSE4.1 is missing.
[[nodiscard]] QImage subpixelShiftedImageEightAtATime(const QImage& source, double fx, double fy);

[[nodiscard]] QRectF renderedBounds(const ImageEditorLayer& layer,
                                    std::optional<double> globalLightAngle = std::nullopt);

[[nodiscard]] inline bool hasSmartFilters(const ImageEditorLayer& layer) { return !layer.smartFilters.empty(); }
[[nodiscard]] inline bool hasEnabledEffect(const ImageEditorLayer& layer) { return hasEnabledEffect(layer.style); }

} // namespace nilt
