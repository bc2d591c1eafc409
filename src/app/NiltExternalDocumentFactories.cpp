#include "app/NiltExternalDocumentFactories.h"

#include "document/layers/BitmapBackedCopy.h"
#include "document/layers/LayerContentImages.h"
#include "editor/import/ImageEditorPasteboardImage.h"
#include "formats/svg/NiltEditableSVGDocumentImport.h"
#include "platform/ImageLimits.h"
#include "platform/L10n.h"

#include <cmath>

namespace nilt {

namespace {

QString trimmed(const QString& text)
{
    // QString::trimmed knows the Unicode white space and line separators.
    return text.trimmed();
}

QString removingPathExtension(const QString& name)
{
    // The last dot and what follows it, unless the dot starts the name (a
    // hidden file's name has no extension) or ends a folder part.
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype slash = name.lastIndexOf(u'/');
    if (dot <= 0 || dot < slash || dot == slash + 1)
        return name;
    return name.left(dot);
}

// The opened picture as the upper, selected layer over a transparent locked
// background; `content` must already be framed on the canvas.
ImageEditorDocument documentWithContentLayer(const QString& fileName, const PlatformImage& clear,
                                             ImageEditorLayer content)
{
    ImageEditorDocument document = ImageEditorDocument::make(fileName, clear);
    const QUuid contentID = content.id;
    document.layers = {ImageEditorLayer::background(clear), std::move(content)};
    document.selectedLayerID = contentID;
    document.selectedLayerIDs = {contentID};
    return document;
}

bool isOpenableCanvasSize(QSizeF size)
{
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()) || size.width() <= 0 || size.height() <= 0)
        return false;
    const auto pixels = pixelSizeForPoints(size);
    return pixels && ImageLimits::allows(pixels->width(), pixels->height());
}

} // namespace

QString importedLayerName(const QString& fileName)
{
    const QString name = trimmed(removingPathExtension(trimmed(fileName)));
    if (name.isEmpty())
        return L10n::string(QStringLiteral("imageEditor.layer.importedFallbackName"));
    return name;
}

namespace NiltExternalImageDocumentFactory {

ImageEditorDocument makeDocument(const QString& fileName, const PlatformImage& image)
{
    const PlatformImage picture = sRGBBitmapCopy(image);
    const PlatformImage clear = makeClearImage(picture.size);
    ImageEditorLayer content = ImageEditorLayer::make(importedLayerName(fileName), picture.size);
    content.image = picture;
    return documentWithContentLayer(fileName, clear, std::move(content));
}

} // namespace NiltExternalImageDocumentFactory

namespace NiltExternalSVGDocumentFactory {

std::optional<ImageEditorDocument> makeDocument(const QString& fileName, QByteArrayView data,
                                                const NiltEditableSVGDocumentImporter& importer)
{
    const NiltEditableSVGDocumentImporter& import = importer ? importer : defaultImporter();
    if (!import)
        return std::nullopt;
    const std::optional<NiltEditableSVGImport> imported = import(data);
    if (!imported)
        return std::nullopt;
    return makeDocument(fileName, *imported);
}

std::optional<ImageEditorDocument> makeDocument(const QString& fileName, const NiltEditableSVGImport& imported)
{
    // The declared size becomes the canvas: a size no bitmap can have would
    // leave an empty or absurd canvas, so such a file is refused like any
    // other the importer cannot take.
    if (!isOpenableCanvasSize(imported.size))
        return std::nullopt;
    const PlatformImage clear = makeClearImage(imported.size);
    ImageEditorLayer content =
        ImageEditorLayer::shape(importedLayerName(fileName), imported.content, imported.layerFrame());
    content.opacity = imported.opacity;
    return documentWithContentLayer(fileName, clear, std::move(content));
}

} // namespace NiltExternalSVGDocumentFactory

namespace NiltExternalPSDDocumentFactory {

ImageEditorPSDCompatibilityReport
flattenedFallbackReport(const std::optional<ImageEditorPSDCompatibilityReport>& report, const PlatformImage& image)
{
    if (report)
        return report->addingFlattenedFallbackIssue();

    const PlatformImage copy = bitmapBackedCopy(image);
    const auto side = [](double value) -> qint64 {
        const double rounded = std::round(value);
        if (!(rounded >= 1))
            return 1;
        return rounded >= double(ImageLimits::maximumSide) ? ImageLimits::maximumSide : qint64(rounded);
    };
    ImageEditorPSDCompatibilityReport made;
    made.width = side(copy.size.width());
    made.height = side(copy.size.height());
    made.bitDepth = 8;
    made.colorMode = 3; // RGB in PSD numbering
    made.layerCount = 1;
    made.groupCount = 0;
    made.maskCount = 0;
    made.issues = {ImageEditorPSDCompatibilityIssue{ImageEditorPSDCompatibilityIssueKind::flattenedFallback, 1}};
    made.metadataSource = ImageEditorPSDCompatibilityMetadataSource::flattenedWorkingCopy;
    return made;
}

} // namespace NiltExternalPSDDocumentFactory

} // namespace nilt

namespace nilt::NiltExternalSVGDocumentFactory {

NiltEditableSVGDocumentImporter defaultImporter()
{
    return [](QByteArrayView data) { return NiltEditableSVGImporter::importDocument(data); };
}

} // namespace nilt::NiltExternalSVGDocumentFactory
