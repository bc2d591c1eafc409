/*
 * Builds small images, layers, documents and project records for the tests of project conversion,
 * and compares images by their pixels. The helpers feed one another: an image goes into a layer,
 * layers into a document, and the document through `projectOf` into a record. All are inline, so
 * several test sources can include them, and none keeps state between calls.
 */
#pragma once

#include "document/ImageEditorAlphaChannel.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/import/ImagePNGData.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"
#include "platform/PlatformImage.h"

#include <QColor>
#include <QImage>

#include <cstring>

#include <gtest/gtest.h>

namespace nilt::test {

inline PlatformImage filledImage(int width, int height, QColor color)
{
    QImage bitmap(width, height, workingFormat);
    bitmap.fill(color);
    return PlatformImage(bitmap);
}

// Two opaque colours and a translucent one, so that a round trip through
// PNG shows any loss of premultiplied bytes.
inline PlatformImage patternedImage(int width, int height)
{
    QImage bitmap(width, height, workingFormat);
    for (int y = 0; y < height; ++y) {
        uchar* row = bitmap.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // The bytes are stored as they stand, with colour already multiplied by alpha, the
            // last byte. In the third pixel 40 at alpha 80 means 40 * 255 / 80 = 127.5, which must
            // be rounded for PNG; either 127 or 128 comes back as 40.
            const uchar pixel[3][4] = {{200, 10, 0, 255}, {0, 0, 0, 0}, {40, 20, 10, 80}};
            // The pattern runs diagonally: row 0 begins 0, 1, 2 and row 1 begins 1, 2, 0.
            // Neighbouring rows and columns therefore differ, and a shifted or swapped one shows.
            std::memcpy(row + 4 * x, pixel[(x + y) % 3], 4);
        }
    }
    return PlatformImage(bitmap);
}

inline ImageEditorLayer pixelLayer(const QString& name, const PlatformImage& image)
{
    ImageEditorLayer layer = ImageEditorLayer::make(name, image.size);
    layer.image = image;
    return layer;
}

inline ImageEditorLayer smartObjectLayer(const QString& name, const PlatformImage& image, const QUuid& sourceID)
{
    ImageEditorLayer layer = ImageEditorLayer::smartObjectLayer(name, image, QStringLiteral("placed.png"));
    ImageEditorSmartObjectContent content = *layer.smartObjectContent();
    // The caller chooses the source identifier, so that several layers can refer to one source.
    // The content is copied, altered and put back as a new kind.
    content.sourceID = sourceID;
    layer.kind = ImageEditorLayerKind::SmartObject{content};
    return layer;
}

// A document of the given layers on a 4 x 3 canvas, the top one selected.
inline ImageEditorDocument documentOf(std::vector<ImageEditorLayer> layers)
{
    ImageEditorDocument document;
    document.sourceName = QStringLiteral("Poster");
    document.canvasSize = QSizeF(4, 3);
    document.layers = std::move(layers);
    // The identifiers are read from `document.layers`, since `layers` has been moved from. An
    // empty list leaves the document without a selection, because `back()` has no element to
    // return.
    if (!document.layers.empty()) {
        document.selectedLayerID = document.layers.back().id;
        document.selectedLayerIDs = {document.layers.back().id};
    }
    return document;
}

// `count` small layers over a 256 x 256 canvas, whose records and pixels
// together take a few MB.
inline ImageEditorDocument documentOfManySmallLayers(int count)
{
    std::vector<ImageEditorLayer> layers;
    layers.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        ImageEditorLayer layer = pixelLayer(QStringLiteral("Layer %1").arg(i),
                                            filledImage(16, 16, QColor::fromHsv((i * 37) % 360, 200, 220)));
        // Offsets stop at 239, so a frame ends at 255 at most and stays inside the 256 x 256
        // canvas. Positions repeat after 240 layers, hues after 360.
        layer.frame = QRectF((i * 7) % 240, (i * 13) % 240, 16, 16);
        layers.push_back(std::move(layer));
    }
    ImageEditorDocument document = documentOf(std::move(layers));
    // This has to follow `documentOf`, which sets the canvas to 4 x 3.
    document.canvasSize = QSizeF(256, 256);
    return document;
}

inline std::expected<ImageEditorProjectDocument, ImageEditorProjectDocumentError>
projectOf(const ImageEditorDocument& document,
          const ImageEditorProjectImageEncoder& encoder = defaultProjectImageEncoder())
{
    return makeProjectDocument(document, NiltComponentTheme::native, std::nullopt, {},
                               ImageEditorColorSamplerReadoutMode::rgb, ImageEditorColorSamplerSampleSize::threeByThree,
                               ImageEditorColorSamplerSource::composite, false, encoder);
}

inline ImageEditorAlphaChannel alphaChannel(const QString& name, ImageEditorSelectionMask mask)
{
    ImageEditorAlphaChannel channel;
    channel.name = name;
    channel.mask = std::move(mask);
    return channel;
}

// The same pixels, byte for byte, in the working format.
inline bool samePixels(const PlatformImage& a, const PlatformImage& b)
{
    // Two images without bitmaps count as the same; an image with a bitmap never equals one
    // without.
    if (!a.hasBitmap() || !b.hasBitmap())
        return a.hasBitmap() == b.hasBitmap();
    return toWorkingFormat(a.bitmap) == toWorkingFormat(b.bitmap);
}

} // namespace nilt::test
