#pragma once

#include "document/ImageEditorDocument.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentError.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"

#include <expected>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Everything of the editor that a project file records: the document with
// the editor settings that travel with it (component theme, local token
// snapshot, colour samplers). A copy, cheap since the document's images are
// shared, that a worker can encode while the window goes on.
struct ImageEditorProjectSource {
    ImageEditorDocument document;
    NiltComponentTheme componentTheme = NiltComponentTheme::native;
    std::optional<NiltComponentThemeTokenSnapshot> localThemeTokenSnapshot;
    std::vector<ImageEditorColorSamplerPoint> colorSamplerPoints;
    ImageEditorColorSamplerReadoutMode readoutMode = ImageEditorColorSamplerReadoutMode::rgb;
    ImageEditorColorSamplerSampleSize sampleSize = ImageEditorColorSamplerSampleSize::threeByThree;
    ImageEditorColorSamplerSource samplerSource = ImageEditorColorSamplerSource::composite;
    bool samplersIgnoreAdjustmentLayers = false;
};

[[nodiscard]] ImageEditorProjectSource projectSource(const ImageEditorViewModel& viewModel);
// What the record holds beside its layers (and so beside the smart objects'
// sources): what a baseline's shell digest is taken of.
[[nodiscard]] ImageEditorProjectSource projectShell(const ImageEditorProjectSource& source);
[[nodiscard]] ImageEditorProjectSource projectShell(const ImageEditorViewModel& viewModel);

std::expected<ImageEditorProjectDocument, ImageEditorProjectDocumentError>
makeProjectDocument(const ImageEditorProjectSource& source,
                    const ImageEditorProjectImageEncoder& imageEncoder = defaultProjectImageEncoder());
// The project record of the view model's state; reads the view model only.
std::expected<ImageEditorProjectDocument, ImageEditorProjectDocumentError>
makeProjectDocument(const ImageEditorViewModel& viewModel,
                    const ImageEditorProjectImageEncoder& imageEncoder = defaultProjectImageEncoder());

} // namespace nilt
