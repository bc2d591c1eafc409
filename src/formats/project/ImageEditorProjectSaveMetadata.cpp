#include "formats/project/ImageEditorProjectSaveMetadata.h"

#include "document/project/ImageEditorProjectEncoding.h"
#include "formats/project/ImageEditorProjectDocument.h"

namespace nilt {

std::expected<ImageEditorProjectSaveMetadata, QString>
ImageEditorProjectSaveMetadata::make(const ImageEditorProjectDocument& project)
{
    ImageEditorProjectSaveMetadata metadata;
    metadata.selection = project.selection;
    metadata.savedSelection = project.savedSelection;
    metadata.alphaChannels = project.alphaChannels;
    metadata.layerComps = project.layerComps;

    // The light copy: everything that is compared as a value above, and
    // every bitmap payload, is taken out, so encoding it touches no pixels.
    ImageEditorProjectDocument light = project;
    light.selection.reset();
    light.savedSelection.reset();
    light.layerComps.reset();
    light.alphaChannels.clear();
    for (ImageEditorProjectLayer& layer : light.layers) {
        layer.imageData.reset();
        layer.maskData.reset();
        layer.postFilterCutoutMaskData.reset();
        layer.niltFigmaImageFillSourceImageData.reset();
    }
    if (light.smartObjectSources) {
        for (ImageEditorProjectSmartObjectSource& source : *light.smartObjectSources)
            source.imageData.clear();
    }

    auto fields = ImageEditorProjectEncoding::encode(toJson(light), ImageEditorProjectEncoding::Layout::compact);
    if (!fields)
        return std::unexpected(fields.error());
    metadata.fields = std::move(*fields);
    return metadata;
}

} // namespace nilt
