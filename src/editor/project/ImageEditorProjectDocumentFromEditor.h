#pragma once

#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentError.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"

#include <expected>

namespace nilt {

class ImageEditorViewModel;

// The project record of the view model's document together with the editor
// settings that travel with it: component theme, local token snapshot and
// colour samplers. Reads the view model only.
std::expected<ImageEditorProjectDocument, ImageEditorProjectDocumentError>
makeProjectDocument(const ImageEditorViewModel& viewModel,
                    const ImageEditorProjectImageEncoder& imageEncoder = defaultProjectImageEncoder());

} // namespace nilt
