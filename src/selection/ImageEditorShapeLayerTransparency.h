#pragma once

namespace nilt {

struct ImageEditorDocument;
struct ImageEditorLayer;

// Whether a shape layer, drawn unscaled onto the canvas with nothing over
// its shape (masks, filters, effects, blend-if, a thinner fill), surely has
// a pixel past `threshold` there: one read from a pixel or two of its
// drawing alone, each drawn as the whole shape draws it and known to land on
// the canvas. False says only that those pixels do not tell: the answer then
// needs the whole drawing.
[[nodiscard]] bool shapeLayerSurelyHasPixelAbove(int threshold, const ImageEditorDocument& document,
                                                 const ImageEditorLayer& layer);

} // namespace nilt
