#pragma once

#include "document/ImageEditorColorSamplerOptions.h"
#include "formats/project/ImageEditorProjectColorSamplerPoint.h"

#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Puts back the colour samplers and their settings a project saved: the
// settings first (an unavailable source falls back to the composite), then
// the first four saved points, in order, that lie inside the canvas and
// give a colour with those settings; the others are skipped. A repeated id
// gets a new one. Sets no status. Where reading the colours would composite
// a large canvas on the window's thread, the points on the canvas stand at
// once, clear, and take their colours as the image made on a worker lands.
void restoreColorSamplers(ImageEditorViewModel& viewModel,
                          const std::vector<ImageEditorProjectColorSamplerPoint>& points,
                          ImageEditorColorSamplerReadoutMode readoutMode, ImageEditorColorSamplerSampleSize sampleSize,
                          ImageEditorColorSamplerSource source, bool ignoresAdjustmentLayers);

} // namespace nilt
