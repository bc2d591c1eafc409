#pragma once

#include "document/ImageEditorColorSamplerOptions.h"

namespace nilt {

class ImageEditorViewModel;

// The eyedropper's and colour samplers' sampling options on the editor. A
// write of a different value stores it and reads the placed samplers again;
// an equal value (or an unavailable source) changes nothing.

[[nodiscard]] bool isColorSamplerSourceAvailable(const ImageEditorViewModel& viewModel,
                                                 ImageEditorColorSamplerSource source);
// The stored source while it is available, else the composite; the stored
// choice is kept, so it shows again once a suitable layer is selected.
[[nodiscard]] ImageEditorColorSamplerSource effectiveColorSamplerSource(const ImageEditorViewModel& viewModel);
// Whether the source is available; an unavailable one is not stored.
bool setColorSamplerSource(ImageEditorViewModel& viewModel, ImageEditorColorSamplerSource source);
void setColorSamplerSampleSize(ImageEditorViewModel& viewModel, ImageEditorColorSamplerSampleSize size);
void setColorSamplerIgnoresAdjustmentLayers(ImageEditorViewModel& viewModel, bool ignores);

} // namespace nilt
