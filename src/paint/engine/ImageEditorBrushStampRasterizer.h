#pragma once

#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "editor/paint/ImageEditorBrushStrokeSettings.h"

#include <vector>

namespace nilt {

class ImageEditorBrushCoverageGrid;

namespace ImageEditorBrushStrokeKernel {

// Lays the dabs of the samples into the grid (with wet edges when the
// settings ask), growing its dirty rectangle; the engine's renderer
// composites straight from the tiles.
void rasterizeInto(ImageEditorBrushCoverageGrid& grid, const std::vector<ImageEditorBrushStrokeSample>& samples,
                   const ImageEditorBrushStrokeSettings& settings);

} // namespace ImageEditorBrushStrokeKernel

} // namespace nilt
