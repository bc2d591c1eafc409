#include "export/ImageEditorDeliveryObjects.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

const std::vector<ImageEditorSlice>& documentSlices(const ImageEditorViewModel& viewModel)
{
    return viewModel.document.get().slices;
}

const std::vector<ImageEditorHotspot>& hotspots(const ImageEditorViewModel& viewModel)
{
    return viewModel.document.get().hotspots;
}

} // namespace nilt
