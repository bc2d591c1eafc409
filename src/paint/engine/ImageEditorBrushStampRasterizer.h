#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "editor/paint/ImageEditorBrushStrokeSettings.h"
#include "platform/RGBAColor.h"

#include <vector>

class QImage;

namespace nilt {

class ImageEditorBrushCoverageGrid;

namespace ImageEditorBrushStrokeKernel {

// Lays the dabs of the samples into the grid (with wet edges when the
// settings ask), growing its dirty rectangle; the engine's renderer
// composites straight from the tiles.
void rasterizeInto(ImageEditorBrushCoverageGrid& grid, const std::vector<ImageEditorBrushStrokeSample>& samples,
                   const ImageEditorBrushStrokeSettings& settings);

// The colour laid through the grid's coverage onto `bitmap` (premultiplied
// RGBA8 of the grid's size, not shared) in the blend mode, or erased by it,
// tile by tile over the tiles that exist.
void paintCoverageInto(QImage& bitmap, const ImageEditorBrushCoverageGrid& grid, const RGBAColor& color, bool erases,
                       ImageEditorBlendMode blendMode);

// Whether the rasteriser and the compositing take their AVX2 paths on a
// processor that has them (they do unless told otherwise). Both paths give
// the same bytes; turned off, a test holds the baseline one to them.
void setAvx2PathsAllowed(bool allowed);
// AVX2 is there and allowed.
[[nodiscard]] bool takesAvx2Paths();

} // namespace ImageEditorBrushStrokeKernel

} // namespace nilt
