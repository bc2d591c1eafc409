/*
 * Reads and writes the colour sampling options held in the view model's readouts. The queries
 * forward to functions on the document. The setters store a value only when it differs and then
 * revalidate the placed points, in that order, so the new option is already in place.
 */
#include "panels/ImageEditorColorSamplerOptions.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/panels/ImageEditorSampleCaches.h"

namespace nilt {

bool isColorSamplerSourceAvailable(const ImageEditorViewModel& viewModel, ImageEditorColorSamplerSource source)
{
    // The argument is the document here, so this picks the document overload and does not call
    // itself.
    return nilt::isColorSamplerSourceAvailable(viewModel.document.get(), source);
}

ImageEditorColorSamplerSource effectiveColorSamplerSource(const ImageEditorViewModel& viewModel)
{
    return nilt::effectiveColorSamplerSource(viewModel.document.get(),
                                             viewModel.readouts.selectedColorSamplerSource.get());
}

bool setColorSamplerSource(ImageEditorViewModel& viewModel, ImageEditorColorSamplerSource source)
{
    if (!isColorSamplerSourceAvailable(viewModel, source))
        return false;
    // Compares with the stored choice, not the effective one. Choosing the stored source again
    // still answers true but revalidates nothing.
    if (viewModel.readouts.selectedColorSamplerSource.get() != source) {
        viewModel.readouts.selectedColorSamplerSource = source;
        revalidateColorSamplerPoints(viewModel);
    }
    return true;
}

void setColorSamplerSampleSize(ImageEditorViewModel& viewModel, ImageEditorColorSamplerSampleSize size)
{
    if (viewModel.readouts.selectedColorSamplerSampleSize.get() == size)
        return;
    viewModel.readouts.selectedColorSamplerSampleSize = size;
    revalidateColorSamplerPoints(viewModel);
}

void setColorSamplerIgnoresAdjustmentLayers(ImageEditorViewModel& viewModel, bool ignores)
{
    if (viewModel.readouts.colorSamplerIgnoresAdjustmentLayers.get() == ignores)
        return;
    viewModel.readouts.colorSamplerIgnoresAdjustmentLayers = ignores;
    revalidateColorSamplerPoints(viewModel);
}

} // namespace nilt
