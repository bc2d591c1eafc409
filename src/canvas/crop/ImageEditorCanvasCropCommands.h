#pragma once

#include "editor/import/ImageEditorCanvasAnchor.h"

#include <QRectF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The canvas's central rectangle, 8 % in from each edge, cropped to as one
// undo step.
void cropToCenter(ImageEditorViewModel& viewModel);

// The part of the canvas the selection's bounds cover, in whole pixels;
// nothing without a selection, for an inverted one (it reaches every
// edge), or when that part is empty or the whole canvas.
[[nodiscard]] std::optional<QRectF> selectionCropRect(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canCropToSelection(const ImageEditorViewModel& viewModel);
// Crops to selectionCropRect; without one reports why and changes nothing.
void cropToSelection(ImageEditorViewModel& viewModel);

// Sides a canvas resize accepts, in pixels.
inline constexpr double minimumCanvasSide = 8;
inline constexpr double maximumCanvasSide = 12000;

// The canvas grown or cut to `width` × `height` (rounded, halves away from
// zero) around `anchor`: the content moves by none, half or all of the
// difference along each axis, as the anchor's column and row say. A size
// outside 8...12000 or equal to the current one reports
// "imageEditor.status.resizeInvalid" and changes nothing.
void resizeCanvas(ImageEditorViewModel& viewModel, ImageEditorCanvasAnchor anchor, double width, double height);
// resizeCanvas with the anchor and the target size the view model holds.
void resizeCanvasToTargets(ImageEditorViewModel& viewModel);

// The canvas cut to the bounds of the composite's non-transparent pixels.
// Reports "imageEditor.status.trimNoVisiblePixels" when nothing shows and
// "imageEditor.status.trimNoTransparentEdges" when no edge is transparent.
void trimCanvas(ImageEditorViewModel& viewModel);

// The canvas grown to take in every layer's pixels, in whole pixels;
// nothing when they all lie on the canvas already.
[[nodiscard]] std::optional<QRectF> revealAllRect(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canRevealAll(const ImageEditorViewModel& viewModel);
void revealAll(ImageEditorViewModel& viewModel);

} // namespace nilt
