#pragma once

#include "document/ImageEditorColorSamplerOptions.h"
#include "formats/project/ImageEditorProjectColorSamplerPoint.h"

#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDocument;

// Whether the colour samplers can read `source` in this document: the
// composite always; the selected layer when there is one that is neither an
// adjustment nor a filter layer (a group counts); the layer and those below
// it when any layer is selected.
[[nodiscard]] bool isColorSamplerSourceAvailable(const ImageEditorDocument& document,
                                                 ImageEditorColorSamplerSource source);

// The source the colour samplers read: `source` when it is available in
// this document, else the composite.
[[nodiscard]] ImageEditorColorSamplerSource effectiveColorSamplerSource(const ImageEditorDocument& document,
                                                                        ImageEditorColorSamplerSource source);

// Puts back the colour samplers and their settings a project saved: the
// settings first (an unavailable source falls back to the composite), then
// the first four saved points, in order, that lie inside the canvas and
// give a colour with those settings; the others are skipped. A repeated id
// gets a new one. Sets no status.
void restoreColorSamplers(ImageEditorViewModel& viewModel,
                          const std::vector<ImageEditorProjectColorSamplerPoint>& points,
                          ImageEditorColorSamplerReadoutMode readoutMode,
                          ImageEditorColorSamplerSampleSize sampleSize, ImageEditorColorSamplerSource source,
                          bool ignoresAdjustmentLayers);

} // namespace nilt
