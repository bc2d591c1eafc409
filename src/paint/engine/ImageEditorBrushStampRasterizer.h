#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "editor/paint/ImageEditorBrushStrokeSettings.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "platform/RGBAColor.h"

#include <QRect>
#include <QtGlobal>

#include <span>
#include <vector>

class QImage;

namespace nilt {

class ImageEditorBrushCoverageGrid;
class ImageEditorBrushTileCopies;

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

// paintCoverageInto over blocks of the bitmap's pixels held apart from it,
// each a run of tiles of one row of tiles (as ImageEditorBrushTileCopies
// gives them): the block `rects[i]` at `pixels[i]`, its rows rect.width() × 4
// bytes apart, gets the bytes the bitmap would have there.
void paintCoverageIntoBlocks(std::span<const QRect> rects, std::span<uchar* const> pixels,
                             const ImageEditorBrushCoverageGrid& grid, const RGBAColor& color, bool erases,
                             ImageEditorBlendMode blendMode);

// The grid's coverage written into `bitmap` itself (paintStrokeInPlace's
// bitmap), the blocks it reaches copied first, or taken from `copies` made
// while the stroke was drawn.
std::optional<ReplacedPixels> writeGridInPlace(QImage& bitmap, const ImageEditorBrushCoverageGrid& grid,
                                               const RGBAColor& color, bool erases, ImageEditorBlendMode blendMode,
                                               ImageEditorBrushTileCopies* copies = nullptr);
// A bitmap a stroke may be written into in place.
[[nodiscard]] bool paintsInPlace(const QImage& bitmap);

// The widest vector paths the rasteriser and the compositing may take on a
// processor that has them (all it has, unless told otherwise). Every path
// gives the same bytes, which a test holds each vector path to by telling
// the brush to take the baseline ones.
enum class VectorPaths { avx2, sse41, baseline };
void setWidestVectorPaths(VectorPaths widest);
// AVX2 is there and allowed.
[[nodiscard]] bool takesAvx2Paths();
// SSE4.1 is there and allowed.
[[nodiscard]] bool takesSse41Paths();

} // namespace ImageEditorBrushStrokeKernel

} // namespace nilt
