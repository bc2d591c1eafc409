#include "editor/project/ImageEditorProjectDocumentFromEditor.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

std::expected<ImageEditorProjectDocument, ImageEditorProjectDocumentError>
makeProjectDocument(const ImageEditorViewModel& viewModel, const ImageEditorProjectImageEncoder& imageEncoder)
{
    return makeProjectDocument(viewModel.document.get(), viewModel.workspace.niltComponentTheme.get(),
                               viewModel.workspace.niltLocalThemeTokenSnapshot.get(),
                               viewModel.colors.colorSamplerPoints.get(),
                               viewModel.readouts.selectedColorSamplerReadoutMode.get(),
                               viewModel.readouts.selectedColorSamplerSampleSize.get(),
                               viewModel.readouts.selectedColorSamplerSource.get(),
                               viewModel.readouts.colorSamplerIgnoresAdjustmentLayers.get(), imageEncoder);
}

} // namespace nilt
