#pragma once

#include "document/ImageEditorLayer.h"

#include <optional>

namespace nilt::ImageEditorMaskSampling {

// A layer re-rendered as a pixel layer at `factor` times its density.
struct UpsampledLayer {
    ImageEditorLayer layer;
    double factor = 1; // a whole number, at least 2
};

// The layer re-rendered at a finer density when an enabled raster mask, an
// enabled vector mask (drawn at frame resolution) or the cutout mask is finer
// than its image: the content (fills, text, shapes, Figma fill and smart
// filters baked in) redrawn at the finer size, the masks carried over and
// the style's sizes scaled by the factor. Nothing for a group, an image
// without area, a layer whose masks are no finer than its image, or a finer
// size beyond the mask sampling pixel limit.
[[nodiscard]] std::optional<UpsampledLayer> upsampledLayer(const ImageEditorLayer& layer);

// The pixels and factor upsampledLayer redraws the layer at, told without
// redrawing it (a hit test reads one pixel of that layer); nothing where it
// gives nothing for the sizes alone.
struct UpsampledSize {
    QSize pixels;
    double factor = 1;
};
[[nodiscard]] std::optional<UpsampledSize> upsampledSize(const ImageEditorLayer& layer);

} // namespace nilt::ImageEditorMaskSampling
