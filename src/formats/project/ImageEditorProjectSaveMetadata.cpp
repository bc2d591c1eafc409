#include "formats/project/ImageEditorProjectSaveMetadata.h"

#include "document/project/ImageEditorProjectEncoding.h"
#include "formats/project/ImageEditorProjectDocument.h"

#include <QCryptographicHash>

namespace nilt {

std::expected<QByteArray, QString>
ImageEditorProjectSaveMetadata::encodedFields(const ImageEditorProjectDocument& project)
{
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

    return ImageEditorProjectEncoding::encode(toJson(light), ImageEditorProjectEncoding::Layout::compact);
}

std::expected<ImageEditorProjectSaveMetadata, QString>
ImageEditorProjectSaveMetadata::make(const ImageEditorProjectDocument& project)
{
    const auto fields = encodedFields(project);
    if (!fields)
        return std::unexpected(fields.error());
    ImageEditorProjectSaveMetadata metadata;
    // A saved baseline keeps its metadata while the window lives, and the
    // bytes would cost kilobytes a layer: their digest compares the same.
    metadata.fields = QCryptographicHash::hash(*fields, QCryptographicHash::Blake2b_256);
    metadata.selection = project.selection;
    metadata.savedSelection = project.savedSelection;
    metadata.alphaChannels = project.alphaChannels;
    metadata.layerComps = project.layerComps;
    return metadata;
}

} // namespace nilt
