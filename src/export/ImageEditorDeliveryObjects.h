#pragma once

#include "document/ImageEditorHotspot.h"
#include "document/ImageEditorSlice.h"

#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The document's slices and hotspots, all of them in document order. The
// canvas draws them whatever the extras setting says.
const std::vector<ImageEditorSlice>& documentSlices(const ImageEditorViewModel& viewModel);
const std::vector<ImageEditorHotspot>& hotspots(const ImageEditorViewModel& viewModel);

} // namespace nilt
