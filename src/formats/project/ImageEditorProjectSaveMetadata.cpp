#include "formats/project/ImageEditorProjectSaveMetadata.h"

#include "document/project/ImageEditorProjectEncoding.h"
#include "formats/project/ImageEditorProjectDocument.h"

#include <QJsonArray>

namespace nilt {

namespace {

// The record without everything compared as a value in the metadata and
// without its bitmap payloads, so that encoding it touches no pixels.
ImageEditorProjectDocument lightShell(const ImageEditorProjectDocument& project)
{
    ImageEditorProjectDocument light = project.withoutLayers();
    light.selection.reset();
    light.savedSelection.reset();
    light.layerComps.reset();
    light.alphaChannels.clear();
    if (light.smartObjectSources) {
        for (ImageEditorProjectSmartObjectSource& source : *light.smartObjectSources)
            source.imageData.clear();
    }
    return light;
}

QJsonValue lightLayerJson(const ImageEditorProjectLayer& layer)
{
    ImageEditorProjectLayer light = layer;
    light.imageData.reset();
    light.maskData.reset();
    light.postFilterCutoutMaskData.reset();
    light.niltFigmaImageFillSourceImageData.reset();
    return toJson(light);
}

} // namespace

std::expected<QByteArray, QString>
ImageEditorProjectSaveMetadata::encodedFields(const ImageEditorProjectDocument& project)
{
    QJsonObject tree = toJson(lightShell(project));
    QJsonArray layers;
    for (const ImageEditorProjectLayer& layer : project.layers)
        layers.append(lightLayerJson(layer));
    tree.insert(QLatin1String("layers"), layers);
    return ImageEditorProjectEncoding::encode(tree, ImageEditorProjectEncoding::Layout::compact);
}

std::expected<QByteArray, QString>
ImageEditorProjectSaveMetadata::fieldsDigest(const ImageEditorProjectDocument& project)
{
    // Layer by layer: the whole light tree of a large record, or its text,
    // would cost tens of kilobytes a layer for as long as it is hashed.
    return projectEncodingDigest(
        lightShell(project), project.layers.size(),
        [&project](std::size_t index) { return lightLayerJson(project.layers[index]); },
        ImageEditorProjectEncoding::Layout::compact);
}

std::expected<QByteArray, QString>
ImageEditorProjectSaveMetadata::shellDigest(const ImageEditorProjectDocument& project)
{
    ImageEditorProjectDocument light = lightShell(project);
    light.smartObjectSources.reset();
    // Hashed as written, as fieldsDigest is: the text is never made whole.
    return projectEncodingDigest(
        light, 0, [](std::size_t) { return QJsonValue(); }, ImageEditorProjectEncoding::Layout::compact);
}

std::expected<ImageEditorProjectSaveMetadata, QString>
ImageEditorProjectSaveMetadata::make(const ImageEditorProjectDocument& project)
{
    auto fields = fieldsDigest(project);
    if (!fields)
        return std::unexpected(fields.error());
    auto shell = shellDigest(project);
    if (!shell)
        return std::unexpected(shell.error());
    ImageEditorProjectSaveMetadata metadata;
    metadata.shell = std::move(*shell);
    // A saved baseline keeps its metadata while the window lives, and the
    // bytes would cost kilobytes a layer: their digest compares the same.
    metadata.fields = std::move(*fields);
    metadata.selection = project.selection;
    metadata.savedSelection = project.savedSelection;
    metadata.alphaChannels = project.alphaChannels;
    metadata.layerComps = project.layerComps;
    return metadata;
}

} // namespace nilt
