#include "editor/project/ImageEditorProjectDocumentFromEditor.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

ImageEditorProjectSource projectSource(const ImageEditorViewModel& viewModel)
{
    return {
        .document = viewModel.document.get(),
        .componentTheme = viewModel.workspace.niltComponentTheme.get(),
        .localThemeTokenSnapshot = viewModel.workspace.niltLocalThemeTokenSnapshot.get(),
        .colorSamplerPoints = viewModel.colors.colorSamplerPoints.get(),
        .readoutMode = viewModel.readouts.selectedColorSamplerReadoutMode.get(),
        .sampleSize = viewModel.readouts.selectedColorSamplerSampleSize.get(),
        .samplerSource = viewModel.readouts.selectedColorSamplerSource.get(),
        .samplersIgnoreAdjustmentLayers = viewModel.readouts.colorSamplerIgnoresAdjustmentLayers.get(),
    };
}

std::expected<ImageEditorProjectDocument, ImageEditorProjectDocumentError>
makeProjectDocument(const ImageEditorProjectSource& source, const ImageEditorProjectImageEncoder& imageEncoder)
{
    return makeProjectDocument(source.document, source.componentTheme, source.localThemeTokenSnapshot,
                               source.colorSamplerPoints, source.readoutMode, source.sampleSize, source.samplerSource,
                               source.samplersIgnoreAdjustmentLayers, imageEncoder);
}

std::expected<ImageEditorProjectDocument, ImageEditorProjectDocumentError>
makeProjectDocument(const ImageEditorViewModel& viewModel, const ImageEditorProjectImageEncoder& imageEncoder)
{
    return makeProjectDocument(
        viewModel.document.get(), viewModel.workspace.niltComponentTheme.get(),
        viewModel.workspace.niltLocalThemeTokenSnapshot.get(), viewModel.colors.colorSamplerPoints.get(),
        viewModel.readouts.selectedColorSamplerReadoutMode.get(),
        viewModel.readouts.selectedColorSamplerSampleSize.get(), viewModel.readouts.selectedColorSamplerSource.get(),
        viewModel.readouts.colorSamplerIgnoresAdjustmentLayers.get(), imageEncoder);
}

} // namespace nilt
