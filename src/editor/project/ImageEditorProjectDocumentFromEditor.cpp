/*
 * Gathers what a project record is made of, either from the live view model or from a source
 * already taken, and hands it to the makeProjectDocument overload that takes each value
 * separately. A source carries the document with the theme, sampler and readout settings saved
 * beside it; a shell is the same source with the layers left out. The same eight values are listed
 * in several functions here, and these lists must agree for a record built from a source to match
 * one built straight from the view model.
 */
#include "editor/project/ImageEditorProjectDocumentFromEditor.h"

#include "editor/ImageEditorViewModel.h"

#include <utility>

namespace nilt {

namespace {

// Takes the document by value so that one list of settings serves both the full source and the
// shell.
ImageEditorProjectSource sourceWith(const ImageEditorViewModel& viewModel, ImageEditorDocument document)
{
    // A field missing from this list would still compile and silently keep its default.
    return {
        .document = std::move(document),
        .componentTheme = viewModel.workspace.niltComponentTheme.get(),
        .localThemeTokenSnapshot = viewModel.workspace.niltLocalThemeTokenSnapshot.get(),
        .colorSamplerPoints = viewModel.colors.colorSamplerPoints.get(),
        .readoutMode = viewModel.readouts.selectedColorSamplerReadoutMode.get(),
        .sampleSize = viewModel.readouts.selectedColorSamplerSampleSize.get(),
        .samplerSource = viewModel.readouts.selectedColorSamplerSource.get(),
        .samplersIgnoreAdjustmentLayers = viewModel.readouts.colorSamplerIgnoresAdjustmentLayers.get(),
    };
}

} // namespace

ImageEditorProjectSource projectSource(const ImageEditorViewModel& viewModel)
{
    return sourceWith(viewModel, viewModel.document.get());
}

ImageEditorProjectSource projectShell(const ImageEditorViewModel& viewModel)
{
    // Strips the layers before the source is built, so the result never holds them.
    return sourceWith(viewModel, viewModel.document.get().withoutLayers());
}

ImageEditorProjectSource projectShell(const ImageEditorProjectSource& source)
{
    // Must carry over each field beside the layers: a deferred baseline compares its shell with a
    // later source field by field, and one dropped here would make an unchanged project look
    // changed.
    return {
        .document = source.document.withoutLayers(),
        .componentTheme = source.componentTheme,
        .localThemeTokenSnapshot = source.localThemeTokenSnapshot,
        .colorSamplerPoints = source.colorSamplerPoints,
        .readoutMode = source.readoutMode,
        .sampleSize = source.sampleSize,
        .samplerSource = source.samplerSource,
        .samplersIgnoreAdjustmentLayers = source.samplersIgnoreAdjustmentLayers,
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
    // Reads the view model directly, without making a source first. The values must be those
    // sourceWith collects, in the order the overload expects.
    return makeProjectDocument(
        viewModel.document.get(), viewModel.workspace.niltComponentTheme.get(),
        viewModel.workspace.niltLocalThemeTokenSnapshot.get(), viewModel.colors.colorSamplerPoints.get(),
        viewModel.readouts.selectedColorSamplerReadoutMode.get(),
        viewModel.readouts.selectedColorSamplerSampleSize.get(), viewModel.readouts.selectedColorSamplerSource.get(),
        viewModel.readouts.colorSamplerIgnoresAdjustmentLayers.get(), imageEncoder);
}

} // namespace nilt
