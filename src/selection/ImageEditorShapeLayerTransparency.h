#pragma once

namespace nilt {

struct ImageEditorDocument;
struct ImageEditorLayer;

// Whether a shape layer, drawn onto the canvas at about its own size with
// nothing over its shape (masks, filters, effects, blend-if, a thinner
// fill), surely has a pixel past `threshold` there: one read from a few
// pixels of its drawing alone, drawn as the whole shape draws them, all past
// it around a pixel that lands well on the canvas, so that the canvas pixel
// it lands in passes however the painter samples them. False says only that
// those pixels do not tell: the answer then needs the whole drawing.
[[nodiscard]] bool shapeLayerSurelyHasPixelAbove(int threshold, const ImageEditorDocument& document,
                                                 const ImageEditorLayer& layer);
// The same for a text layer, read from a few bands of its rows drawn alone
// where its first lines' glyphs are.
[[nodiscard]] bool textLayerSurelyHasPixelAbove(int threshold, const ImageEditorDocument& document,
                                                const ImageEditorLayer& layer);

} // namespace nilt
